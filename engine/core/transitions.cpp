/*
 * Moves numeric properties of display objects, or a bare progress value, from one end to the other
 * over time. Properties are handled by index: param() reads the request, get() and set() the
 * object. add() stores a tween, and update(), called after begin_frame(), waits out its delay,
 * lets begin() fix both ends, then steps it until it completes. Callbacks may make or cancel
 * tweens meanwhile, so new ones wait in added_ and ended ones are marked dead and swept after the
 * loop.
 */
#include "engine/core/transitions.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/easing.hpp"

namespace engine {

// An empty result means the caller did not ask for this property. This switch, get() and set()
// need a case for each Prop, since the loops run over all indexes up to kProps.
std::optional<double> Transitions::param(const TweenParams& p, int prop) {
    switch (prop) {
        case X: return p.x;
        case Y: return p.y;
        case XS: return p.xScale;
        case YS: return p.yScale;
        case A: return p.alpha;
        case R: return p.rotation;
        case W: return p.width;
        case H: return p.height;
        case MX: return p.maskX;
        case MY: return p.maskY;
        case MSX: return p.maskScaleX;
        case MSY: return p.maskScaleY;
        case C1X: return p.x1;
        case C1Y: return p.y1;
        case C2X: return p.x2;
        case C2Y: return p.y2;
        case C3X: return p.x3;
        case C3Y: return p.y3;
        case C4X: return p.x4;
        case C4Y: return p.y4;
    }
    return std::nullopt;
}

// Mask properties are empty for an object without a mask, which makes begin() leave them out of
// the animation.
std::optional<double> Transitions::get(const DisplayObject& o, int prop) {
    switch (prop) {
        case X: return o.x;
        case Y: return o.y;
        case XS: return o.xScale;
        case YS: return o.yScale;
        case A: return o.alpha;
        case R: return o.rotation;
        case W: return o.get_width();
        case H: return o.get_height();
        case MX: return o.mask ? std::optional<double>(o.mask->x) : std::nullopt;
        case MY: return o.mask ? std::optional<double>(o.mask->y) : std::nullopt;
        case MSX: return o.mask ? std::optional<double>(o.mask->xScale) : std::nullopt;
        case MSY: return o.mask ? std::optional<double>(o.mask->yScale) : std::nullopt;
        case C1X: return o.path.x1;
        case C1Y: return o.path.y1;
        case C2X: return o.path.x2;
        case C2Y: return o.path.y2;
        case C3X: return o.path.x3;
        case C3Y: return o.path.y3;
        case C4X: return o.path.x4;
        case C4Y: return o.path.y4;
    }
    return std::nullopt;
}

void Transitions::set(DisplayObject& o, int prop, double v) {
    switch (prop) {
        case X: o.x = v; break;
        case Y: o.y = v; break;
        case XS: o.xScale = v; break;
        case YS: o.yScale = v; break;
        // A delta can aim past the range: alpha 0.8 with delta 0.5 has target 1.3, so a linear
        // tween shows full alpha from progress 0.4 on.
        case A: o.alpha = std::clamp(v, 0.0, 1.0); break;
        case R: o.rotation = v; break;
        case W: o.set_width(v); break;
        case H: o.set_height(v); break;
        // The mask is tested on each write because it may have been taken away since begin() read
        // it.
        case MX: if (o.mask) o.mask->x = v; break;
        case MY: if (o.mask) o.mask->y = v; break;
        case MSX: if (o.mask) o.mask->xScale = v; break;
        case MSY: if (o.mask) o.mask->yScale = v; break;
        case C1X: o.path.x1 = v; break;
        case C1Y: o.path.y1 = v; break;
        case C2X: o.path.x2 = v; break;
        case C2Y: o.path.y2 = v; break;
        case C3X: o.path.x3 = v; break;
        case C3Y: o.path.y3 = v; break;
        case C4X: o.path.x4 = v; break;
        case C4Y: o.path.y4 = v; break;
    }
}

TransitionHandle Transitions::add(const std::shared_ptr<DisplayObject>& obj, TweenParams p, bool is_from) {
    uint64_t id = next_++;
    auto tp = std::make_unique<Tween>();
    Tween& t = *tp;
    t.id = id;
    t.obj = obj;
    t.has_obj = obj != nullptr;
    // A negative delay counts as none. now_ is the time of the current frame, not of the call.
    t.start = now_ + std::max(0, p.delay);
    t.is_from = is_from;
    t.ease = easing_by_name(p.easing);
    if (is_from && obj) {
        // The object jumps to the given values now and returns to where it was.
        for (int i = 0; i < kProps; ++i)
            if (auto v = param(p, i)) {
                // The old value is saved as the target before it is overwritten. With x at 100, a
                // from() of 20 jumps to 20, or to 120 with delta, and either way returns to 100.
                t.target[i] = get(*obj, i);
                set(*obj, i, p.delta && t.target[i] ? *t.target[i] + *v : *v);
            }
    }
    // Moved last, as the delay, easing and values above are still read from p.
    t.p = std::move(p);
    (updating_ ? added_ : tweens_).push_back(std::move(tp));
    return TransitionHandle{id};
}

TransitionHandle Transitions::to(const std::shared_ptr<DisplayObject>& obj, TweenParams p) {
    // The empty handle has id 0, which no tween gets because ids start at 1; cancel, pause and
    // resume return false for it.
    if (!obj) return {};
    return add(obj, std::move(p), false);
}

TransitionHandle Transitions::from(const std::shared_ptr<DisplayObject>& obj, TweenParams p) {
    if (!obj) return {};
    return add(obj, std::move(p), true);
}

TransitionHandle Transitions::run(TweenParams p) { return add(nullptr, std::move(p), false); }

// Binary search in both lists, so each must stay sorted by id. Tweens marked dead are still found;
// callers check the flag.
const Transitions::Tween* Transitions::find(uint64_t id) const {
    for (const auto* list : {&tweens_, &added_}) {
        auto it = std::lower_bound(list->begin(), list->end(), id, [](const auto& t, uint64_t v) { return t->id < v; });
        if (it != list->end() && (*it)->id == id) return it->get();
    }
    return nullptr;
}

Transitions::Tween* Transitions::find(uint64_t id) {
    return const_cast<Tween*>(static_cast<const Transitions*>(this)->find(id));
}

// During an update a cancelled tween is only marked, and swept once after it.
bool Transitions::cancel(TransitionHandle h) {
    Tween* t = find(h.id);
    if (!t || t->dead) return false;
    if (updating_) {
        t->dead = any_dead_ = true;
        return true;
    }
    // Outside an update added_ is empty, so the tween that find() returned must be in tweens_ and
    // the search hits it.
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), h.id, [](const auto& x, uint64_t v) { return x->id < v; });
    tweens_.erase(it);
    return true;
}

size_t Transitions::size() const {
    size_t n = 0;
    for (const auto* list : {&tweens_, &added_})
        for (const auto& t : *list) n += t->dead ? 0 : 1;
    return n;
}

void Transitions::erase_dead() {
    if (!any_dead_) return;
    // Sweeps tweens_ alone; update() moves the waiting tweens over before it calls this.
    std::erase_if(tweens_, [](const auto& t) { return t->dead; });
    any_dead_ = false;
}

void Transitions::cancel_where(const std::function<bool(const Tween&)>& match) {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (!t->dead && match(*t)) t->dead = any_dead_ = true;
    if (!updating_) erase_dead();
}

void Transitions::cancel_object(const DisplayObject* obj) {
    // has_obj keeps tweens made by run() out: their empty pointer would otherwise equal a null
    // obj.
    cancel_where([obj](const Tween& t) { return t.has_obj && t.obj.lock().get() == obj; });
}

bool Transitions::pause(TransitionHandle h) {
    Tween* t = find(h.id);
    if (!t || t->dead || t->paused) return false;
    t->paused = true;
    t->paused_at = now_;
    return true;
}

bool Transitions::resume(TransitionHandle h) {
    Tween* t = find(h.id);
    if (!t || t->dead || !t->paused) return false;
    t->paused = false;
    // Shifts the start by the length of the pause. Started at 1000, paused at 1200 and resumed at
    // 1700, it now starts at 1500 and has still run 200 ms. A pause during the delay keeps the
    // rest of the delay in the same way.
    t->start += now_ - t->paused_at;
    return true;
}

void Transitions::cancel_all() {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list) t->dead = true;
    any_dead_ = true;
    if (!updating_) erase_dead();
}

// Runs once, at the first step after the delay, so a to() tween starts from the values the object
// has then, not those at creation. A from() tween got its targets in add() and reads just its
// starting values here.
void Transitions::begin(Tween& t) {
    t.started = true;
    auto obj = t.obj.lock();
    if (obj) {
        for (int i = 0; i < kProps; ++i) {
            if (t.is_from) {
                if (t.target[i]) t.from[i] = get(*obj, i);
            } else if (auto v = param(t.p, i)) {
                t.from[i] = get(*obj, i);
                // A delta is taken from the value just read: x at 100 with delta 20 ends at 120.
                if (t.from[i]) t.target[i] = t.p.delta ? *t.from[i] + *v : *v;
            }
            if (t.from[i] && t.target[i]) t.anims.push_back({i, *t.from[i], *t.target[i]});
        }
    }
}

void Transitions::update() {
    auto call = [&](const std::function<void()>& fn) {
        if (!fn) return;
        if (guard_) guard_(fn);
        else fn();
    };
    // Tweens made while this runs wait in added_ for the next frame.
    updating_ = true;
    for (auto& tp : tweens_) {
        Tween& t = *tp;
        if (t.dead || t.paused || now_ < t.start) continue;
        // Holds the object through this step, since a callback may drop the last other reference
        // to it.
        std::shared_ptr<DisplayObject> obj;
        if (t.has_obj) {
            obj = t.obj.lock();
            if (!obj || obj->removed()) {
                t.dead = any_dead_ = true;  // its object left the display: end quietly
                continue;
            }
        }
        if (!t.started) {
            begin(t);
            if (t.p.on_start) {
                auto fn = t.p.on_start;
                call(fn);
                // on_start may cancel or pause its own tween. A paused one keeps started set, so
                // on_start does not run again after resume.
                if (t.dead || t.paused) continue;
            }
        }
        // A time of 0 or less finishes at the first step and avoids dividing by zero. With time
        // 500, 125 ms after the start gives 0.25.
        double progress = t.p.time <= 0 ? 1.0 : std::clamp(static_cast<double>(now_ - t.start) / t.p.time, 0.0, 1.0);
        // The last step uses exactly 1 whatever the easing would return, so the object lands on
        // its target.
        double e = progress >= 1.0 ? 1.0 : t.ease(progress);
        if (obj)
            for (const auto& a : t.anims) set(*obj, a.prop, a.from + (a.to - a.from) * e);
        if (t.p.on_update) {
            auto fn = t.p.on_update;
            call([&] { fn(e); });
            // A tween cancelled by its own on_update does not reach on_complete.
            if (t.dead) continue;
        }
        if (progress >= 1.0) {
            // Marked dead before the callback, so inside on_complete exists() is already false for
            // this tween.
            t.dead = any_dead_ = true;
            auto done = std::move(t.p.on_complete);
            call(done);
        }
    }
    updating_ = false;
    // Waiting tweens have higher ids than those in tweens_, so appending them keeps the order
    // find() relies on. One cancelled while it waited comes over dead and is swept below.
    for (auto& t : added_) {
        any_dead_ = any_dead_ || t->dead;
        tweens_.push_back(std::move(t));
    }
    added_.clear();
    erase_dead();
}

}  // namespace engine
