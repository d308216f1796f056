/*
 * Shows short-lived messages, each driven through its life by a chain of timers and transitions.
 * show only schedules starts; when one fires, its handle leaves the starts list and build puts a
 * hidden pop-up in the live list. Each later step is begun by the one before it, and the last fade
 * removes the pop-up. destroy cuts in at either stage, so both lists must stay exact.
 */
#include "game/framework/osd.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/owner.hpp"
#include "engine/display/image.hpp"
#include "engine/display/text.hpp"
#include "game/framework/globals.hpp"

namespace game::osd {

namespace {

// The owner runs this pop-up's timers and transitions, so ending it stops whichever step is under
// way.
struct Popup {
    explicit Popup(engine::Engine& e) : owner(e) {}
    engine::DisplayPtr obj;
    engine::TimerHandle timer;
    engine::TransitionHandle transition, transition1;
    engine::Owner owner;
};
using PopupPtr = std::shared_ptr<Popup>;

// The module's lists, one per run.
struct State {
    explicit State(engine::Engine& e) : engine(e), owner(e) {}
    engine::Engine& engine;
    engine::Owner owner;
    std::vector<PopupPtr> live;
    std::vector<engine::TimerHandle> starts;
};

State& state() { return game::G().engine.service<State>(); }

// Steps are ended before the object goes, so none runs on a removed object. Pass take_out as false
// when the list has already been emptied.
void destroy_popup(State& s, const PopupPtr& p, bool take_out) {
    p->owner.end();
    p->timer = {};
    p->transition = p->transition1 = {};
    if (p->obj) p->obj->remove_self();
    if (take_out) s.live.erase(std::remove(s.live.begin(), s.live.end(), p), s.live.end());
}

void build(State& s, const Options& o) {
    auto& e = s.engine;
    engine::DisplayPtr obj;
    if (!o.image.empty()) {
        obj = engine::Image::make(e.resources(), o.image, o.width, o.height);
    } else {
        auto text = engine::Text::make(e.resources(), o.text.value, {.font = o.font, .size = o.size});
        // Missing color components count as 1, so {1, 0, 0} is opaque red.
        auto c = [&](size_t i, double def) { return i < o.color.size() ? o.color[i] : def; };
        text->setFillColor(c(0, 1), c(1, 1), c(2, 1), c(3, 1));
        obj = text;
    }
    obj->x = o.x;
    obj->y = o.y;
    if (o.group) {
        o.group->insert(obj);
    } else {
        e.stage()->insert(obj);
    }
    obj->xScale = obj->yScale = 0.01;
    obj->isVisible = false;

    auto shared = std::make_shared<Popup>(e);
    shared->obj = obj;
    s.live.push_back(shared);
    // The popup's own steps end with it, so each may use it; the last one keeps it while it takes it out of the list.
    Popup* p = shared.get();
    State* sp = &s;
    // The options are captured by copy because these steps run long after build has returned.
    p->timer = p->owner.timer(o.delay, [sp, p, o](const engine::TimerEvent&) {
        p->timer = {};
        p->obj->isVisible = true;
        // The rise spans all three phases: by default 250 ms growing, 100 ms waiting and 250 ms
        // fading make 600 ms, in which y drops by 50.
        if (!o.fixed)
            p->transition1 = p->owner.to(
                p->obj, {.time = o.scalein_time + o.fadeout_time + o.fadeout_delay, .y = o.y - o.distance});
        p->transition = p->owner.to(p->obj, {.time = o.scalein_time, .xScale = 1, .yScale = 1,
            .on_complete = [sp, p, o] {
                p->transition = {};
                p->timer = p->owner.timer(o.fadeout_delay, [sp, p, o](const engine::TimerEvent&) {
                    p->timer = {};
                    p->transition = p->owner.to(p->obj, {.time = o.fadeout_time, .alpha = 0,
                        .on_complete = [sp, p] {
                            auto it = std::find_if(sp->live.begin(), sp->live.end(),
                                                   [p](const PopupPtr& q) { return q.get() == p; });
                            if (it == sp->live.end()) return;
                            // The copy matters: a reference into the list would be overwritten by
                            // the very erase that takes the pop-up out.
                            PopupPtr keep = *it;
                            destroy_popup(*sp, keep, true);
                        }});
                });
            }});
    });
}

}  // namespace

void init() { state(); }

void show(Options options) {
    State& s = state();
    State* sp = &s;
    for (int i = 1; i <= options.cnt; ++i) {
        // The callback needs its own handle to leave the starts list, but the handle exists only
        // once the timer is made, so both share this slot. With cnt 3 and cnt_delay 200 the starts
        // come at 0, 200 and 400 ms, each followed by the pop-up's own delay. A cnt below 1 starts
        // nothing.
        auto slot = std::make_shared<engine::TimerHandle>();
        *slot = s.owner.timer(
            static_cast<int64_t>(i - 1) * options.cnt_delay, [sp, slot, options](const engine::TimerEvent&) {
                sp->starts.erase(std::remove(sp->starts.begin(), sp->starts.end(), *slot), sp->starts.end());
                build(*sp, options);
            });
        s.starts.push_back(*slot);
    }
}

void destroy() {
    State& s = state();
    for (auto h : s.starts) s.engine.timers().cancel(h);
    s.starts.clear();
    // The list is moved out first, so the loop walks a vector that nothing else changes.
    auto live = std::move(s.live);
    s.live.clear();
    for (auto& p : live) destroy_popup(s, p, false);
}

// A pop-up counts as live from build on, even while its delay keeps it hidden.
size_t live_count() { return state().live.size(); }
size_t pending_count() { return state().starts.size(); }

}  // namespace game::osd
