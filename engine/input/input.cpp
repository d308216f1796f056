/*
 * Turns one finger's phases into events for display objects. A touch goes to the focused object if
 * there is one, otherwise down a front-to-back hit list until a listener accepts it, and finally
 * to the bus. "began" must come first: other phases are dropped while no touch is active.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void Input::collect(const DisplayPtr& obj, Vec2 p, std::vector<DisplayPtr>& out) const {
    if (!obj->touchable()) return;
    if (obj->is_group()) {
        const auto& g = static_cast<const Group&>(*obj);
        if (std::string_view(obj->kind()) == "container" && !obj->hit_self(p)) return;  // clipped away
        size_t before = out.size();
        const auto& kids = g.children();
        // Children are walked from last to first, and a group is added after its descendants, so
        // inner objects get the event before the group does. A group is listed only if something
        // inside it was hit.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) collect(*it, p, out);
        if (out.size() > before && (obj->has_touch() || obj->has_tap())) out.push_back(obj);
        return;
    }
    if (obj->hit_self(p)) out.push_back(obj);
}

std::vector<DisplayPtr> Input::hit_list(Vec2 p) const {
    std::vector<DisplayPtr> out;
    if (stage_) collect(stage_, p, out);
    return out;
}

bool Input::route(TouchEvent& ev, const std::vector<DisplayPtr>& targets, bool tap) {
    for (const auto& t : targets) {
        if (t->removed()) continue;  // an earlier listener took it off the screen
        if (tap ? !t->has_tap() : !t->has_touch()) continue;
        ev.target = t;
        if (t->deliver(ev)) return true;
    }
    Event global{ev.name};
    global.data = {{"phase", ev.phase}, {"x", ev.x}, {"y", ev.y}, {"xStart", ev.xStart}, {"yStart", ev.yStart}};
    return bus_.dispatch(global);
}

void Input::touch(const std::string& phase, Vec2 p, int64_t time) {
    if (phase == "began") {
        if (active_) return;  // one finger at a time
        active_ = true;
        ++touch_id_;
        start_ = p;
        start_time_ = time;
        focus_.reset();
    } else if (!active_) {
        return;
    }
    last_ = p;
    TouchEvent ev;
    ev.phase = phase;
    ev.x = p.x;
    ev.y = p.y;
    ev.xStart = start_.x;
    ev.yStart = start_.y;
    ev.time = time;
    ev.id = touch_id_;
    // A focused object gets the event wherever the finger is, and its return value is ignored:
    // neither other objects nor the bus see the event.
    if (auto f = focus_.lock(); f && !f->removed()) {
        ev.target = f;
        f->deliver(ev);
    } else {
        focus_.reset();
        route(ev, hit_list(p), false);
    }
    if (phase == "ended" || phase == "cancelled") {
        active_ = false;
        // Focus is cleared before the tap, so the tap is routed by position. Only the start and
        // end points are compared; a finger that wandered off and came back still taps.
        focus_.reset();
        if (phase == "ended" && std::hypot(p.x - start_.x, p.y - start_.y) <= kTapSlop) {
            TouchEvent tap = ev;
            tap.name = "tap";
            tap.phase = "";
            // The hit list is built again because listeners of "ended" may have changed the scene.
            route(tap, hit_list(p), true);
        }
    }
}

void Input::cancel_touch(int64_t time) {
    if (!active_) return;
    touch("cancelled", last_, time);
}

bool Input::dispatch_to(const DisplayPtr& obj, TouchEvent ev) {
    if (!obj) return false;
    ev.synthetic = true;
    ev.target = obj;
    return obj->deliver(ev);
}

// focus_ is weak and does not keep obj alive. The next "began" clears it, so focus must be set
// during a touch to have effect.
void Input::set_focus(const DisplayPtr& obj) { focus_ = obj; }

}  // namespace engine
