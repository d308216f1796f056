/*
 * Collects the timers, tweens and listeners started on behalf of one object, so they can be paused
 * together and cancelled in one call. Each start goes through the engine's own service, with
 * callbacks wrapped by held(), and the returned handle is kept here. end() is final: afterwards
 * new work is refused with an empty handle. The engine's lifetime token is checked before its
 * services are touched by starting, ending, pausing or resuming, since an owner may outlive the
 * engine.
 */
#include "engine/core/owner.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"

namespace engine {

// self_ holds a pointer to this owner and shares no ownership of it; it exists so that others can
// hold a weak reference that dies with the owner.
Owner::Owner(Engine& e) : e_(e), engine_alive_(e.lifetime()), self_(std::make_shared<Owner*>(this)) {}

Owner::~Owner() { end(); }

// Wraps a callback so the owner's object outlives the call even when the call removes it.
template <typename F>
auto Owner::held(F fn) {
    return [this, fn = std::move(fn)](auto&&... args) {
        // Kept in a local until fn has returned. Without a hold_ function it is null and nothing
        // is kept alive.
        auto keep = hold_ ? hold_() : nullptr;
        return fn(std::forward<decltype(args)>(args)...);
    };
}

TimerHandle Owner::timer(int64_t delay_ms, Timers::Fn fn, int iterations, std::string tag) {
    // Refused work yields an empty handle and leaves no trace in the lists.
    if (ended_ || !fn || engine_alive_.expired()) return {};
    prune();
    auto h = e_.timers().add(delay_ms, held(std::move(fn)), iterations, std::move(tag));
    timers_.push_back(h);
    return h;
}

TimerHandle Owner::after(int64_t delay_ms, std::function<void()> fn) {
    if (!fn) return {};
    return timer(delay_ms, [fn = std::move(fn)](const TimerEvent&) { fn(); });
}

// Common path of to(), from() and run(). A null make means there is no target object, and the
// parameters go straight to run().
TransitionHandle Owner::tween(const DisplayPtr& obj, TweenParams p, TransitionHandle (Transitions::*make)(
                                 const std::shared_ptr<DisplayObject>&, TweenParams)) {
    if (ended_ || engine_alive_.expired()) return {};
    prune();
    // Empty callbacks stay empty; wrapping one would make it look set and then fail when called.
    if (p.on_start) p.on_start = held(std::move(p.on_start));
    if (p.on_complete) p.on_complete = held(std::move(p.on_complete));
    if (p.on_update) p.on_update = held(std::move(p.on_update));
    auto h = make ? (e_.transitions().*make)(obj, std::move(p)) : e_.transitions().run(std::move(p));
    if (h) tweens_.push_back(h);
    return h;
}

TransitionHandle Owner::to(const DisplayPtr& obj, TweenParams p) { return tween(obj, std::move(p), &Transitions::to); }
TransitionHandle Owner::from(const DisplayPtr& obj, TweenParams p) {
    return tween(obj, std::move(p), &Transitions::from);
}
TransitionHandle Owner::run(TweenParams p) { return tween(nullptr, std::move(p), nullptr); }

ListenerId Owner::listen(const std::string& name, EventListener fn) {
    if (ended_ || !fn || engine_alive_.expired()) return 0;
    auto id = e_.events().add(name, held(std::move(fn)));
    listeners_.push_back(id);
    return id;
}

void Owner::end_with(DisplayObject& o) {
    // The object may outlive this owner, so its handler holds only the weak reference and does
    // nothing once the owner is gone.
    o.on_removed.push_back([w = std::weak_ptr<Owner*>(self_)](DisplayObject&) {
        if (auto p = w.lock()) (*p)->end();
    });
}

void Owner::end() {
    if (ended_) return;
    // Set before anything is cancelled, so a callback that calls end() again returns at once and
    // one that starts new work is refused.
    ended_ = true;
    if (engine_alive_.expired()) {
        timers_.clear();
        tweens_.clear();
        listeners_.clear();
        return;
    }
    // Cancelled in one go, so a callback that a cancellation sets off finds nothing of this owner still running.
    auto timers = std::move(timers_);
    auto tweens = std::move(tweens_);
    auto listeners = std::move(listeners_);
    for (auto h : timers) e_.timers().cancel(h);
    for (auto h : tweens) e_.transitions().cancel(h);
    for (auto id : listeners) e_.events().remove(id);
}

void Owner::pause() {
    if (engine_alive_.expired()) return;
    for (auto h : timers_) e_.timers().pause(h);
    for (auto h : tweens_) e_.transitions().pause(h);
}

void Owner::resume() {
    if (engine_alive_.expired()) return;
    for (auto h : timers_) e_.timers().resume(h);
    for (auto h : tweens_) e_.transitions().resume(h);
}

size_t Owner::live_work() const {
    size_t n = 0;
    // Asks the service about each handle, since finished work stays listed until the next prune;
    // listeners count as long as they are listed.
    for (auto h : timers_) n += e_.timers().exists(h);
    for (auto h : tweens_) n += e_.transitions().exists(h);
    return n + listeners_.size();
}

// Finished timers and tweens leave their handles behind; forget them once the list has doubled, so an owner
// that makes one short timer after another keeps a short list.
void Owner::prune() {
    if (timers_.size() + tweens_.size() < prune_at_) return;
    std::erase_if(timers_, [&](TimerHandle h) { return !e_.timers().exists(h); });
    std::erase_if(tweens_, [&](TransitionHandle h) { return !e_.transitions().exists(h); });
    // With 20 handles left the next sweep waits for 40; with 5 left it waits for the minimum of
    // 32.
    prune_at_ = std::max<size_t>(32, 2 * (timers_.size() + tweens_.size()));
}

}  // namespace engine
