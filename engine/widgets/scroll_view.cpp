/*
 * Scrolls by moving a content group inside the view. Every change of position goes through
 * set_position(), which also places the bars; the resting range on each axis runs from
 * min_position() up to 0. A touch passes through start_drag(), drag_to() and release(), and
 * release() ends in a spring back, a fling or rest. The spring and timed scrolls are tweens, the
 * fling is a per-frame hook, and stop_motion() ends both before a drag or a new tween begins.
 */
#include "engine/widgets/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"

namespace engine {

namespace {
constexpr double kMinSpeed = 0.01;      // units per ms under which a fling has come to rest
constexpr int64_t kVelocityWindow = 100;  // ms of the last moves that make the release speed
constexpr double kEdgeBrake = 0.6;      // share of the speed kept per frame beyond an edge
constexpr double kFrame = 1000.0 / 60;  // ms
constexpr int kSettleMs = 300;
constexpr double kBarThickness = 4, kBarMinLength = 20, kBarInset = 3;

// Returns a reference, so the per-axis loops can write through it; 0 is x, anything else y.
double& axis_of(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

std::shared_ptr<ScrollView> ScrollView::make(Engine& e, ScrollViewOptions opts) {
    auto v = std::shared_ptr<ScrollView>(new ScrollView(e, std::move(opts)));
    v->build();
    return v;
}

void ScrollView::build() {
    id = opts_.id;
    if (!id.empty()) name = id;
    width_ = std::max(0.0, opts_.width);
    height_ = std::max(0.0, opts_.height);
    // The negated test also catches NaN, which fails both comparisons. A friction of 1 would let a
    // fling keep its full speed.
    if (!(opts_.friction >= 0 && opts_.friction < 1)) opts_.friction = ScrollViewOptions{}.friction;
    // An edge is turned into the anchor's place: left 10 with width 300 and anchorX 0.5 gives x
    // 160.
    x = opts_.left ? *opts_.left + anchorX * width_ : opts_.x;
    y = opts_.top ? *opts_.top + anchorY * height_ : opts_.y;

    background_ = Rect::make(width_, height_);
    background_->x = (0.5 - anchorX) * width_;
    background_->y = (0.5 - anchorY) * height_;
    background_->fill = Paint::solid(opts_.backgroundColor);
    if (opts_.hideBackground) {
        background_->isVisible = false;
        background_->isHitTestable = true;
    }
    content_ = Group::make();
    // The base insert is named because the view's own insert() puts children into content_. The
    // order keeps the background behind the content and the bars in front.
    Group::insert(background_);
    Group::insert(content_);
    for (auto* bar : {&hbar_, &vbar_}) {
        *bar = RoundedRect::make(kBarThickness, kBarThickness, kBarThickness / 2);
        (*bar)->setFillColor(0, 0, 0, 0.5);
        (*bar)->isVisible = false;
        Group::insert(*bar);
    }
    add_touch([this](TouchEvent& ev) { return on_touch(ev); });
    // Must come after the content and the bars are made, since it moves them.
    set_position({0, 0});
}

void ScrollView::insert(DisplayPtr child) { content_->insert(std::move(child)); }
void ScrollView::insert(size_t index, DisplayPtr child) { content_->insert(index, std::move(child)); }

// Measured anew from the children on each call, so added or moved children count at once. Height
// 480 with content down to 1000 and paddings of 10 gives an area of 1020 and a limit of -540.
// Content that fits gives 0, which also keeps the range valid for clamped(). Children left of or
// above the content's origin don't enlarge the area.
Vec2 ScrollView::min_position() const {
    Bounds b = content_->children_bounds();
    double right = b.empty ? 0 : std::max(0.0, b.xMax), bottom = b.empty ? 0 : std::max(0.0, b.yMax);
    double ext_x = opts_.leftPadding + std::max(opts_.scrollWidth, right) + opts_.rightPadding;
    double ext_y = opts_.topPadding + std::max(opts_.scrollHeight, bottom) + opts_.bottomPadding;
    return {std::min(0.0, width_ - ext_x), std::min(0.0, height_ - ext_y)};
}

Vec2 ScrollView::clamped(Vec2 p) const {
    Vec2 lo = min_position();
    return {std::clamp(p.x, lo.x, 0.0), std::clamp(p.y, lo.y, 0.0)};
}

void ScrollView::set_position(Vec2 p) {
    pos_ = p;
    content_->x = -anchorX * width_ + opts_.leftPadding + p.x;
    content_->y = -anchorY * height_ + opts_.topPadding + p.y;
    Vec2 lo = min_position();
    // Bars: length by the visible share of the area, place by the scrolled share.
    if (lo.x < 0) {
        double len = std::max(kBarMinLength, width_ * width_ / (width_ - lo.x));
        double frac = std::clamp(p.x / lo.x, 0.0, 1.0);
        hbar_->set_size(len, kBarThickness);
        hbar_->x = -anchorX * width_ + len / 2 + frac * (width_ - len);
        hbar_->y = (1 - anchorY) * height_ - kBarInset;
    }
    if (lo.y < 0) {
        // height_ - lo.y is the height of the whole area. With height 480 and lo.y -480 the bar is
        // 480 * 480 / 960 = 240 long; at p.y -240 its centre lies 120 + 0.5 * 240 = 240 below the
        // top. The clamped share keeps the bar from following the content beyond an edge.
        double len = std::max(kBarMinLength, height_ * height_ / (height_ - lo.y));
        double frac = std::clamp(p.y / lo.y, 0.0, 1.0);
        vbar_->set_size(kBarThickness, len);
        vbar_->x = (1 - anchorX) * width_ - kBarInset;
        vbar_->y = -anchorY * height_ + len / 2 + frac * (height_ - len);
    }
}

void ScrollView::show_bars(bool on) {
    Vec2 lo = min_position();
    hbar_->isVisible = on && !opts_.hideScrollBar && axis_on(0) && lo.x < 0;
    vbar_->isVisible = on && !opts_.hideScrollBar && axis_on(1) && lo.y < 0;
}

void ScrollView::notify(const std::string& phase, const TouchEvent& ev) {
    if (!opts_.listener) return;
    ScrollViewEvent sv{phase, std::static_pointer_cast<ScrollView>(shared_from_this()), ev.x, ev.y};
    opts_.listener(sv);
}

void ScrollView::stop_motion() {
    if (tween_) e_.transitions().cancel(tween_);
    tween_ = {};
    if (hook_) e_.remove_stage_hook(hook_);
    hook_ = 0;
    velocity_ = {};
}

// Stopping first lets a finger catch moving content where it is. The first sample goes in here, so
// release() can rely on samples_ not being empty.
void ScrollView::start_drag(const TouchEvent& ev) {
    stop_motion();
    tracking_ = true;
    finger_start_ = {ev.x, ev.y};
    pos_start_ = pos_;
    samples_.clear();
    samples_.push_back({ev.time, pos_});
    e_.input().set_focus(shared_from_this());
}

// Skips the drag threshold and reports "began" itself, since on_touch() gets only the later phases
// of this touch.
void ScrollView::takeFocus(const TouchEvent& ev) {
    start_drag(ev);
    dragging_ = true;  // the child saw the finger travel already
    show_bars(true);
    notify("began", ev);
}

// Works from the start of the touch, not from the last move, so the edge damping isn't applied
// twice. From position 0, a finger 40 units down moves the content by 20 with bounce and by 0
// without. A disabled axis keeps its position.
void ScrollView::drag_to(const TouchEvent& ev) {
    Vec2 p = pos_, lo = min_position();
    Vec2 finger{ev.x, ev.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axis_on(axis)) continue;
        double q = axis_of(pos_start_, axis) + axis_of(finger, axis) - axis_of(finger_start_, axis);
        double low = axis_of(lo, axis);
        // Beyond an edge the content follows at half the finger's pace, or not at all without bounce.
        if (q < low) q = opts_.isBounceEnabled ? low + (q - low) / 2 : low;
        if (q > 0) q = opts_.isBounceEnabled ? q / 2 : 0;
        axis_of(p, axis) = q;
    }
    set_position(p);
    // Samples the content, not the finger, so the release speed includes the damping.
    samples_.push_back({ev.time, pos_});
    while (samples_.size() > 2 && samples_.front().time < ev.time - kVelocityWindow) samples_.pop_front();
}

void ScrollView::release(const TouchEvent& ev) {
    tracking_ = false;
    if (e_.input().focus().get() == this) e_.input().set_focus(nullptr);
    if (!dragging_) return;
    dragging_ = false;
    // Adds a sample at the moment of lifting. If the finger rested for more than 100 ms before,
    // that sample is alone in the window, dt is 0 and no speed is computed; 30 units in 60 ms give
    // 0.5 units per ms.
    drag_to(ev);
    const Sample& last = samples_.back();
    const Sample* first = &last;
    for (const auto& s : samples_)
        if (s.time >= last.time - kVelocityWindow) {
            first = &s;
            break;
        }
    double dt = static_cast<double>(last.time - first->time);
    Vec2 v;
    if (dt > 0) v = {(last.pos.x - first->pos.x) / dt, (last.pos.y - first->pos.y) / dt};
    Vec2 c = clamped(pos_);
    // Content beyond an edge springs back however fast it was released; only content within the
    // range can fling.
    if (c.x != pos_.x || c.y != pos_.y) settle();
    else if (std::hypot(v.x, v.y) > kMinSpeed) start_momentum(v);
    else show_bars(false);
}

bool ScrollView::on_touch(TouchEvent& ev) {
    if (ev.phase == "began") {
        start_drag(ev);
        dragging_ = false;
        notify("began", ev);
        return true;
    }
    if (!tracking_) return false;
    if (ev.phase == "moved") {
        if (!dragging_) {
            double dx = ev.x - finger_start_.x, dy = ev.y - finger_start_.y;
            // Travel along a disabled axis doesn't count, and exactly 5 units is not yet enough.
            // Once past the threshold, the whole travel since the touch began is applied.
            if (!(axis_on(0) && std::abs(dx) > kDragThreshold) && !(axis_on(1) && std::abs(dy) > kDragThreshold))
                return true;
            dragging_ = true;
            show_bars(true);
        }
        drag_to(ev);
        notify("moved", ev);
        return true;
    }
    if (ev.phase == "ended" || ev.phase == "cancelled") {
        // The release comes before the event, so a scroll started by the listener replaces the
        // fling or spring instead of being replaced by it.
        release(ev);
        notify("ended", ev);
        return true;
    }
    return false;
}

void ScrollView::start_momentum(Vec2 velocity) {
    velocity_ = {axis_on(0) ? velocity.x : 0, axis_on(1) ? velocity.y : 0};
    last_tick_ = e_.now();
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    Engine& e = e_;
    // The callback needs its own hook id to remove itself once the view is gone, but the id is
    // known only after registering, hence the shared box.
    auto id = std::make_shared<uint64_t>(0);
    *id = e.add_stage_hook(Engine::Stage::EnterFrame, [weak, &e, id] {
        auto self = weak.lock();
        if (!self) {
            e.remove_stage_hook(*id);
        } else if (self->removed()) {
            self->stop_motion();
        } else {
            self->tick();
        }
    });
    hook_ = *id;
}

void ScrollView::tick() {
    int64_t now = e_.now();
    double dt = static_cast<double>(now - last_tick_);
    last_tick_ = now;
    if (dt <= 0) return;
    // Scaled to the elapsed time, so slowing doesn't depend on the frame rate: a tick of two
    // frames keeps 0.972 * 0.972, about 0.945.
    double keep = std::pow(opts_.friction, dt / kFrame), brake = std::pow(kEdgeBrake, dt / kFrame);
    Vec2 p = pos_, lo = min_position();
    bool moving = false;
    for (int axis = 0; axis < 2; ++axis) {
        double& v = axis_of(velocity_, axis);
        double& q = axis_of(p, axis);
        if (v == 0) continue;
        q += v * dt;
        v *= keep;
        double low = axis_of(lo, axis);
        if (q < low || q > 0) {
            if (opts_.isBounceEnabled) {
                // On top of the friction, so an overshoot dies out within a few frames; settle()
                // then brings the content back.
                v *= brake;
            } else {
                q = std::clamp(q, low, 0.0);
                v = 0;
            }
        }
        if (std::abs(v) < kMinSpeed) v = 0;
        else moving = true;
    }
    set_position(p);
    if (moving) return;
    // The hook goes once both axes rest. Zeroing hook_ keeps stop_motion(), reached through
    // settle(), from removing it twice.
    e_.remove_stage_hook(hook_);
    hook_ = 0;
    settle();
}

void ScrollView::settle() {
    Vec2 c = clamped(pos_);
    if (c.x == pos_.x && c.y == pos_.y) {
        show_bars(false);
        return;
    }
    animate_to(c, kSettleMs, "outQuad", {});
}

void ScrollView::animate_to(Vec2 target, int time_ms, const std::string& easing, std::function<void()> done) {
    stop_motion();
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    Vec2 from = pos_;
    TweenParams p;
    p.time = time_ms;
    p.easing = easing;
    p.on_update = [weak, from, target](double k) {
        auto self = weak.lock();
        if (!self || self->removed()) return;
        self->set_position({from.x + (target.x - from.x) * k, from.y + (target.y - from.y) * k});
    };
    p.on_complete = [weak, done = std::move(done)] {
        auto self = weak.lock();
        if (!self || self->removed()) return;
        // Cleared before done runs, since done may start another scroll and store a new handle.
        self->tween_ = {};
        if (!self->tracking_) self->show_bars(false);
        if (done) done();
    };
    tween_ = e_.transitions().run(std::move(p));
}

void ScrollView::scrollTo(double x, double y, int time_ms, std::function<void()> on_complete) {
    scrollToPosition({.x = x, .y = y, .time = time_ms, .onComplete = std::move(on_complete)});
}

void ScrollView::scrollToPosition(ScrollToOptions o) {
    Vec2 target{o.x.value_or(pos_.x), o.y.value_or(pos_.y)};
    // A jump calls onComplete before returning, whereas a timed scroll calls it later, and not if
    // the view has been removed by then.
    if (o.time <= 0) {
        stop_motion();
        set_position(target);
        if (o.onComplete) o.onComplete();
        return;
    }
    animate_to(target, o.time, "outQuad", std::move(o.onComplete));
}

}  // namespace engine
