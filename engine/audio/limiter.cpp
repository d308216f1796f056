/*
 * Takes a mix back from kMixHeadroom to playing level in place, sample by sample, folding the
 * peaks under a ceiling so the result fits 16 bits.
 */
#include "engine/audio/limiter.hpp"

#include <cmath>

namespace engine {

namespace {
constexpr double kKnee = 0.5;      // -6 dBFS
constexpr double kCeiling = 0.97;  // about -0.3 dBFS
}  // namespace

void soft_limit(std::span<int16_t> samples) {
    for (int16_t& s : samples) {
        const double x = s / 32768.0 / kMixHeadroom;
        const double a = std::abs(x);
        // Both branches meet at 0.5 with slope 1; a sample of 4096 lands there, and 8192 (1.0)
        // becomes about 0.87.
        const double y = a <= kKnee ? a : kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
        s = static_cast<int16_t>(std::lround(std::copysign(y, x) * 32767.0));
    }
}

}  // namespace engine
