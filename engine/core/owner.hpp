#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/event_bus.hpp"
#include "engine/core/timers.hpp"
#include "engine/core/transitions.hpp"

namespace engine {

class Engine;

// The later work of one object, scene or record. Timers, tweens and bus listeners made through an Owner end
// with it (end(), or its destruction), so none of their callbacks can run for an owner that is gone and
// callbacks may use the owner directly. Once ended it takes no more work: what is asked of it afterwards
// never runs, as work asked of a destroyed object should not. An owner may outlive the engine (the game's
// records are dropped after it): its work went with the engine then.
class Owner {
public:
    explicit Owner(Engine& e);
    ~Owner();
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    // iterations: 1 once, n times, 0 endless (as Timers::add).
    TimerHandle timer(int64_t delay_ms, Timers::Fn fn, int iterations = 1, std::string tag = {});
    TimerHandle after(int64_t delay_ms, std::function<void()> fn);
    TransitionHandle to(const DisplayPtr& obj, TweenParams p);
    TransitionHandle from(const DisplayPtr& obj, TweenParams p);
    TransitionHandle run(TweenParams p);
    ListenerId listen(const std::string& name, EventListener fn);

    // For callbacks handed to what knows no owner (HTTP answers, touch handlers, a helper's chain of tweens,
    // the platform's events): the call runs only while the owner lives and has not ended, with its object
    // held for the call; otherwise it does nothing and returns a default value.
    template <typename F>
    auto bind(F fn) {
        return [alive = std::weak_ptr<Owner*>(self_), fn = std::move(fn)](auto&&... args) mutable {
            using R = decltype(fn(std::forward<decltype(args)>(args)...));
            auto self = alive.lock();
            if (!self || (*self)->ended_) {
                if constexpr (std::is_void_v<R>) return;
                else return R{};
            }
            auto keep = (*self)->hold_ ? (*self)->hold_() : nullptr;
            return fn(std::forward<decltype(args)>(args)...);
        };
    }

    // While one of its callbacks runs, the owner's object is kept alive by what this returns (a callback
    // may remove the last reference to it, as a germ that pops itself does).
    void hold_with(std::function<std::shared_ptr<const void>()> hold) { hold_ = std::move(hold); }
    // The same for an object held by shared_ptr, which the owner is part of.
    template <typename T>
    void hold(T& object) {
        hold_with([&object] { return std::shared_ptr<const void>(object.weak_from_this().lock()); });
    }
    // Ends the owner when the object leaves the display.
    void end_with(DisplayObject& o);

    void end();
    bool ended() const { return ended_; }
    // Pauses and resumes its running timers and tweens.
    void pause();
    void resume();
    size_t live_work() const;
    Engine& engine() const { return e_; }

private:
    template <typename F>
    auto held(F fn);
    void prune();
    TransitionHandle tween(const DisplayPtr& obj, TweenParams p,
                           TransitionHandle (Transitions::*make)(const std::shared_ptr<DisplayObject>&, TweenParams));

    Engine& e_;
    std::weak_ptr<const void> engine_alive_;
    bool ended_ = false;
    std::vector<TimerHandle> timers_;
    std::vector<TransitionHandle> tweens_;
    std::vector<ListenerId> listeners_;
    size_t prune_at_ = 32;
    std::function<std::shared_ptr<const void>()> hold_;
    std::shared_ptr<Owner*> self_;  // what end_with's hooks hold weakly
};

}  // namespace engine
