#include "engine/core/timers.hpp"

#include <algorithm>

namespace engine {

TimerHandle Timers::add(int64_t delay_ms, Fn fn, int iterations, std::string tag) {
    delay_ms = std::max<int64_t>(0, delay_ms);
    uint64_t id = next_++;
    timers_.emplace(id, Timer{delay_ms, now_ + delay_ms, iterations <= 0 ? 0 : iterations, 0, frame_, false, 0,
                              std::move(tag), std::move(fn)});
    return TimerHandle{id};
}

bool Timers::cancel(TimerHandle h) { return timers_.erase(h.id) != 0; }

int64_t Timers::pause(TimerHandle h) {
    auto it = timers_.find(h.id);
    if (it == timers_.end()) return -1;
    Timer& t = it->second;
    if (!t.paused) {
        t.paused = true;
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
    }
    return t.remaining;
}

void Timers::cancel_all() { timers_.clear(); }

std::vector<TimerInfo> Timers::list() const {
    std::vector<TimerInfo> out;
    for (const auto& [id, t] : timers_)
        out.push_back({TimerHandle{id}, t.tag, t.delay, t.iterations, t.count, t.paused,
                       t.paused ? t.remaining : std::max<int64_t>(0, t.due - now_)});
    return out;
}

void Timers::update() {
    std::vector<uint64_t> due;
    for (const auto& [id, t] : timers_)
        if (!t.paused && t.made_in_frame < frame_ && t.due <= now_) due.push_back(id);
    for (uint64_t id : due) {
        auto it = timers_.find(id);
        if (it == timers_.end() || it->second.paused) continue;  // cancelled or paused by an earlier timer
        Timer& t = it->second;
        t.count++;
        TimerEvent ev{TimerHandle{id}, t.count, now_};
        bool last = t.iterations != 0 && t.count >= t.iterations;
        Fn fn = last ? std::move(t.fn) : t.fn;
        if (last) {
            timers_.erase(it);
        } else {
            // Keep the cadence, but a short timer that fell behind fires once a frame, not in bursts.
            t.due = std::max(t.due + t.delay, now_ + (t.delay == 0 ? 0 : 1));
        }
        if (guard_) guard_([&] { fn(ev); });
        else fn(ev);
    }
}

}  // namespace engine
