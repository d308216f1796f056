#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace engine {

// Ids are never reused, so a stale handle can never cancel a newer timer.
struct TimerHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TimerHandle&) const = default;
};

struct TimerEvent {
    TimerHandle source;
    int count = 0;        // how many times it has fired, this one included
    int64_t time = 0;     // engine ms
};

struct TimerInfo {
    TimerHandle handle;
    std::string tag;
    int64_t delay = 0;
    int iterations = 0;   // 0 endless
    int count = 0;
    bool paused = false;
    int64_t remaining = 0;
};

// Timers fire at most once per frame, and never in the frame that made them,
// so a 0 ms timer fires on the next frame.
class Timers {
public:
    using Fn = std::function<void(const TimerEvent&)>;

    // iterations: 1 once, n times, 0 or negative endless.
    TimerHandle add(int64_t delay_ms, Fn fn, int iterations = 1, std::string tag = {});
    bool cancel(TimerHandle h);
    // Returns the time left, or -1 when there is no such timer.
    int64_t pause(TimerHandle h);
    int64_t resume(TimerHandle h);
    void cancel_all();
    bool exists(TimerHandle h) const { return timers_.count(h.id) != 0; }
    size_t size() const { return timers_.size(); }
    std::vector<TimerInfo> list() const;

    void begin_frame(uint64_t frame, int64_t now) { frame_ = frame; now_ = now; }
    void update();
    void set_dispatch(std::function<void(const std::function<void()>&)> guard) { guard_ = std::move(guard); }

private:
    struct Timer {
        int64_t delay;
        int64_t due;
        int iterations;
        int count = 0;
        uint64_t made_in_frame;
        bool paused = false;
        int64_t remaining = 0;
        std::string tag;
        Fn fn;
    };
    void schedule(uint64_t id, const Timer& t) { due_.emplace(t.due, id); }
    void unschedule(uint64_t id, const Timer& t) { due_.erase({t.due, id}); }
    std::map<uint64_t, Timer> timers_;  // ordered by id: older timers fire first
    // The running timers by due time, so a frame looks only at the ones that are due.
    std::set<std::pair<int64_t, uint64_t>> due_;
    uint64_t next_ = 1;
    uint64_t frame_ = 0;
    int64_t now_ = 0;
    std::function<void(const std::function<void()>&)> guard_;
};

}  // namespace engine
