/*
 * Counts milliseconds from a hand-moved counter or from the steady clock, and derives wall time by
 * adding that count to a start sampled once.
 */
#include "engine/core/clock.hpp"

#include <chrono>

namespace engine {

namespace {
int64_t steady_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Clock::Clock(bool is_virtual) : virtual_(is_virtual), real_start_ns_(steady_ns()) {
    wall_start_ = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int64_t Clock::now_ms() const {
    if (virtual_) return virtual_ms_;
    return (steady_ns() - real_start_ns_) / 1000000;
}

void Clock::advance(int64_t ms) {
    // Zero and negative steps are ignored, so virtual time never runs backwards.
    if (virtual_ && ms > 0) virtual_ms_ += ms;
}

double Clock::wall_seconds() const { return wall_start_ + wall_shift_ + static_cast<double>(now_ms()) / 1000.0; }

}  // namespace engine
