/*
 * Builds single eyes and pairs of eyes and moves their pupils. new_eye picks one source of look
 * points: a followed object, the touches on one object, or touches on the screen. The source
 * writes the point to touch_x and touch_y, and updateEye turns it into a pupil position within
 * follow_distance of the eye's origin. The end of a touch sends the pupil back to its rest point
 * through a transition, which the next look point cancels. A pair is two such eyes laid side by
 * side, blinking as one group.
 */
#include "game/hub/eyes.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "game/framework/globals.hpp"

namespace game::eyes {

namespace {

constexpr const char* kTag = "EYES";
constexpr int kReturnMs = 100;

// Where a group's children bounds centre lies, in its own units.
engine::Vec2 bounds_centre(const engine::Group& g) {
    engine::Bounds b = g.children_bounds();
    // A group with empty bounds counts as centred on its own origin.
    if (b.empty) return {};
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

}  // namespace

std::shared_ptr<Eye> new_eye(const EyeOptions& o) {
    if (o.white_image.empty() && !o.white_size) {
        game::debug(kTag, "new_eye needs white_image or white_size");
        return nullptr;
    }
    auto& e = game::G().engine;
    auto eye = std::shared_ptr<Eye>(new Eye(e));
    eye->center_x = o.center_x;
    eye->center_y = o.center_y;
    eye->follow_distance = o.follow_distance;
    eye->force_target_mode = o.force_target_mode;

    if (!o.white_image.empty()) {
        auto img = engine::Image::make(e.resources(), o.white_image, o.white_width, o.white_height);
        img->x = o.center_x;
        img->y = o.center_y;
        eye->white = img;
    } else {
        auto circle = engine::Circle::make(*o.white_size);
        circle->setFillColor(1, 1, 1);
        circle->setStrokeColor(0, 0, 0);
        circle->strokeWidth = o.stroke;
        eye->white = circle;
    }
    // The white is hidden but stays a child, because new_eyes and other callers place the eye by
    // the bounds of its children.
    eye->white->isVisible = false;
    eye->insert(eye->white);

    if (!o.black_image.empty()) {
        eye->black = engine::Image::make(e.resources(), o.black_image, o.black_width, o.black_height);
    } else {
        auto circle = engine::Circle::make(o.black_size);
        circle->setFillColor(0, 0, 0);
        eye->black = circle;
    }
    eye->black->x = o.center_x;
    eye->black->y = o.center_y;
    eye->insert(eye->black);

    // The first match wins: a target, or the forced mode without one, takes the per-frame listener
    // and a touch_target given beside it is ignored. In the forced mode on_frame does nothing
    // until somebody sets target.
    if (o.target || o.force_target_mode) {
        eye->target = o.target;
        eye->listen_frames();
    } else if (o.touch_target) {
        eye->touch_target = o.touch_target;
        eye->listen_touches_on(o.touch_target);
    } else {
        eye->listen_screen();
    }
    return eye;
}

Eye::Eye(engine::Engine& e) : owner(e), e_(e) {
    owner.hold(*this);
}

void Eye::listen_frames() {
    frame_listener_ = owner.listen("enterFrame", [this](const engine::Event&) {
        on_frame();
        return false;
    });
}

void Eye::listen_touches_on(const engine::DisplayPtr& object) {
    target_listener_ = object->add_touch(owner.bind([this](engine::TouchEvent& ev) {
        touch(ev.phase, ev.x, ev.y);
        return false;
    }));
}

void Eye::listen_screen() {
    screen_listener_ = owner.listen("touch", [this](const engine::Event& ev) {
        touch(ev.data.value("phase", ""), ev.data.value("x", 0.0), ev.data.value("y", 0.0));
        return false;
    });
}

void Eye::remove_listeners() {
    // Needs touch_target still set, since the handler is removed through that object; if the
    // object is already gone there is nothing to remove from. Zeroing the ids makes a second call
    // do nothing.
    if (frame_listener_) e_.events().remove(frame_listener_);
    if (screen_listener_) e_.events().remove(screen_listener_);
    if (target_listener_)
        if (auto t = touch_target.lock()) t->remove_touch(target_listener_);
    frame_listener_ = screen_listener_ = 0;
    target_listener_ = 0;
}

void Eye::on_frame() {
    auto t = target.lock();
    // Returning before the cancel matters: without a target, a return to rest started by
    // center_eye runs on undisturbed.
    if (!t) return;
    if (transition) e_.transitions().cancel(transition);
    transition = {};
    touch_x = t->x;
    touch_y = t->y;
    updateEye();
}

void Eye::updateEye() {
    if (removed() || !black) return;
    // The look point is in content units, so it is converted first and the eye may sit in any
    // moved or scaled parent.
    engine::Vec2 p = content_to_local({touch_x.value_or(0), touch_y.value_or(0)});
    const double d = std::hypot(p.x, p.y);
    // The origin itself gives no direction, and dividing by a zero distance would spoil the
    // position.
    if (d == 0) {
        black->x = 0;
        black->y = 0;
        return;
    }
    // Beyond follow_distance the pupil stops on that circle, and nearer points are met exactly.
    // With a distance of 20, a point at (30, 40) is 50 away, so the pupil goes to (12, 16), while
    // (3, 4) stays (3, 4).
    const double reach = std::min(follow_distance, d);
    black->x = p.x / d * reach;
    black->y = p.y / d * reach;
}

void Eye::center_eye() {
    if (transition) e_.transitions().cancel(transition);
    transition = {};
    if (!black) return;
    transition = owner.to(black, {.time = kReturnMs, .x = center_x, .y = center_y});
}

void Eye::touch(const std::string& phase, double x, double y) {
    touch_x = x;
    touch_y = y;
    // A return to rest still running would pull the pupil away from the new point, so it is
    // dropped before the phase is looked at.
    if (transition) e_.transitions().cancel(transition);
    transition = {};
    if (phase == "began" || phase == "moved") {
        updateEye();
    } else if (phase == "ended" || phase == "cancelled") {
        center_eye();
    }
}

void Eye::swap_target(const std::string& mode, const engine::DisplayPtr& object) {
    // The old listeners go before touch_target is reset, as remove_listeners reaches the touched
    // object through it.
    remove_listeners();
    target.reset();
    touch_target.reset();
    if (!object) return;
    if (mode == "target") {
        target = object;
        listen_frames();
    } else if (mode == "touch") {
        touch_target = object;
        listen_touches_on(object);
    }
}

void Eye::destroy() {
    // Follows the order of swap_target. With black reset afterwards, a late updateEye or
    // center_eye leaves before using the pupil.
    remove_listeners();
    target.reset();
    touch_target.reset();
    if (transition) e_.transitions().cancel(transition);
    transition = {};
    if (black) black->remove_self();
    if (white) white->remove_self();
    black.reset();
    white.reset();
    remove_self();
}

// ---- the pair

namespace {

template <typename T>
std::optional<T> first(const std::optional<T>& a, const std::optional<T>& b) {
    return a ? a : b;
}

// One side's options as references into the caller's EyesOptions, so both sides share side_eye. It
// must not outlive those options.
struct Side {
    const std::optional<double>& white_size;
    const std::optional<double>& black_size;
    const std::optional<double>& follow_distance;
    const std::optional<double>& stroke;
    const std::optional<std::string>& white_image;
    const std::optional<std::string>& black_image;
    const std::optional<double>& white_width;
    const std::optional<double>& white_height;
    const std::optional<double>& black_width;
    const std::optional<double>& black_height;
};

std::shared_ptr<Eye> side_eye(const EyesOptions& o, const Side& s) {
    EyeOptions eo;
    // This always yields a size, so new_eye cannot return null for want of a white and new_eyes
    // uses the result unchecked. A left size of 30 beats a shared 40; with neither, it is 50.
    eo.white_size = first(s.white_size, o.white_size).value_or(50);
    eo.black_size = s.black_size.value_or(25);
    eo.follow_distance = first(s.follow_distance, o.follow_distance).value_or(20);
    eo.stroke = s.stroke.value_or(2);
    eo.target = o.target;
    eo.touch_target = o.touch_target;
    eo.white_image = first(s.white_image, o.white_image).value_or("");
    eo.black_image = first(s.black_image, o.black_image).value_or("");
    // Sizes given nowhere keep the defaults of EyeOptions, 50 for the white and 25 for the pupil.
    if (auto v = first(s.white_width, o.white_width)) eo.white_width = *v;
    if (auto v = first(s.white_height, o.white_height)) eo.white_height = *v;
    if (auto v = first(s.black_width, o.black_width)) eo.black_width = *v;
    if (auto v = first(s.black_height, o.black_height)) eo.black_height = *v;
    return new_eye(eo);
}

}  // namespace

std::shared_ptr<Eyes> new_eyes(const EyesOptions& o) {
    auto& e = game::G().engine;
    auto pair = std::shared_ptr<Eyes>(new Eyes(e));
    pair->left_eye = side_eye(o, {o.left_white_size, o.left_black_size, o.left_follow_distance, o.left_stroke,
                                  o.left_white_image, o.left_black_image, o.left_white_width, o.left_white_height,
                                  o.left_black_width, o.left_black_height});
    pair->right_eye = side_eye(o, {o.right_white_size, o.right_black_size, o.right_follow_distance, o.right_stroke,
                                   o.right_white_image, o.right_black_image, o.right_white_width,
                                   o.right_white_height, o.right_black_width, o.right_black_height});
    // The left eye's centre-right point and the right eye's centre-left point meet at the origin.
    for (const auto& [eye, left] : {std::pair{pair->left_eye, true}, std::pair{pair->right_eye, false}}) {
        engine::Bounds b = eye->children_bounds();
        // With bounds from -50 to 50 the left eye goes to x = -50 and the right one to x = 50, so
        // their edges touch at 0. The y shift puts both middles on one line, even for eyes of
        // different heights.
        eye->x = left ? -b.xMax : -b.xMin;
        eye->y = -bounds_centre(*eye).y;
        pair->insert(eye);
    }
    pair->anchorChildren = true;
    return pair;
}

Eyes::Eyes(engine::Engine& e) : owner(e), e_(e) {
    owner.hold(*this);
}

void Eyes::blink(std::function<void()> callback) {
    // A blink that interrupts another starts again from fully open. The reopening replaces the
    // handle of the closing, so cancelling blink_transition stops whichever half is running.
    if (blink_transition) e_.transitions().cancel(blink_transition);
    blink_transition = {};
    yScale = 1;
    blink_transition = owner.to(shared_from_this(), {.time = 75, .yScale = 0.1, .on_complete = [this, callback] {
        blink_transition = owner.to(shared_from_this(), {.time = 100, .yScale = 1});
        if (callback) callback();
    }});
}

void Eyes::destroy() {
    if (blink_transition) e_.transitions().cancel(blink_transition);
    if (transition) e_.transitions().cancel(transition);
    blink_transition = transition = {};
    if (left_eye) left_eye->destroy();
    if (right_eye) right_eye->destroy();
    left_eye.reset();
    right_eye.reset();
    remove_self();
}

}  // namespace game::eyes
