#pragma once
#include <cstdint>

namespace engine {

// The engine's time. Virtual in tests (moved only by advance), real in the window.
// The wall clock (seconds since the epoch, for saved dates) moves with it so tests can move it too.
class Clock {
public:
    explicit Clock(bool is_virtual);

    bool is_virtual() const { return virtual_; }
    int64_t now_ms() const;
    void advance(int64_t ms);               // virtual clocks only
    double wall_seconds() const;
    void shift_wall(double seconds) { wall_shift_ += seconds; }

private:
    bool virtual_;
    int64_t virtual_ms_ = 0;
    int64_t real_start_ns_ = 0;
    double wall_start_ = 0;
    double wall_shift_ = 0;
};

}  // namespace engine
