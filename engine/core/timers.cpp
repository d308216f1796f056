/*
 * Runs delayed and repeating callbacks against a clock that moves when begin_frame() sets it.
 * timers_ owns the timers and due_ indexes the running ones by due time, so a timer has an entry
 * in due_ exactly while it is not paused. update() comes after begin_frame(): it collects the due
 * ids, then fires them in id order, through guard_ when one is set.
 */
#include "engine/core/timers.hpp"

#include <algorithm>

namespace engine {

TimerHandle Timers::add(int64_t delay_ms, Fn fn, int iterations, std::string tag) {
    delay_ms = std::max<int64_t>(0, delay_ms);
    uint64_t id = next_++;
    auto [it, _] = timers_.emplace(id, Timer{delay_ms, now_ + delay_ms, iterations <= 0 ? 0 : iterations, 0, frame_,
                                             false, 0, std::move(tag), std::move(fn)});
    schedule(id, it->second);
    return TimerHandle{id};
}

bool Timers::cancel(TimerHandle h) {
    auto it = timers_.find(h.id);
    if (it == timers_.end()) return false;
    if (!it->second.paused) unschedule(h.id, it->second);
    timers_.erase(it);
    return true;
}

int64_t Timers::pause(TimerHandle h) {
    auto it = timers_.find(h.id);
    if (it == timers_.end()) return -1;
    Timer& t = it->second;
    if (!t.paused) {
        // The entry in due_ is keyed by due time and id, so it has to go while t.due still holds
        // the value it was scheduled with.
        unschedule(h.id, t);
        t.paused = true;
        // Due at 500 and paused at 380 leaves 120; resumed at 1000 it is due at 1120.
        t.remaining = std::max<int64_t>(0, t.due - now_);
    }
    return t.remaining;
}

int64_t Timers::resume(TimerHandle h) {
    auto it = timers_.find(h.id);
    if (it == timers_.end()) return -1;
    Timer& t = it->second;
    if (t.paused) {
        t.paused = false;
        t.due = now_ + t.remaining;
        schedule(h.id, t);
    }
    return t.remaining;
}

void Timers::cancel_all() {
    timers_.clear();
    due_.clear();
}

std::vector<TimerInfo> Timers::list() const {
    std::vector<TimerInfo> out;
    for (const auto& [id, t] : timers_)
        out.push_back({TimerHandle{id}, t.tag, t.delay, t.iterations, t.count, t.paused,
                       t.paused ? t.remaining : std::max<int64_t>(0, t.due - now_)});
    return out;
}

void Timers::update() {
    // Ids are gathered before anything fires, because a callback may add or cancel timers and so
    // change due_ under the loop.
    std::vector<uint64_t> due;
    for (auto it = due_.begin(); it != due_.end() && it->first <= now_; ++it)
        if (timers_.at(it->second).made_in_frame < frame_) due.push_back(it->second);
    std::sort(due.begin(), due.end());
    for (uint64_t id : due) {
        auto it = timers_.find(id);
        if (it == timers_.end() || it->second.paused) continue;  // cancelled or paused by an earlier timer
        Timer& t = it->second;
        t.count++;
        TimerEvent ev{TimerHandle{id}, t.count, now_};
        bool last = t.iterations != 0 && t.count >= t.iterations;
        // A repeating timer's function is copied: the callback may cancel its own timer, which
        // destroys t.fn while the copy runs.
        Fn fn = last ? std::move(t.fn) : t.fn;
        unschedule(id, t);
        if (last) {
            timers_.erase(it);
        } else {
            // Keep the cadence, but a short timer that fell behind fires once a frame, not in bursts.
            t.due = std::max(t.due + t.delay, now_ + (t.delay == 0 ? 0 : 1));
            // With delay 100 and due 1000, firing at 1016 gives 1100, but firing at 1350 gives
            // 1351.
            schedule(id, t);
        }
        if (guard_) guard_([&] { fn(ev); });
        else fn(ev);
    }
}

}  // namespace engine
