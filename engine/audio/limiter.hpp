#pragma once
#include <cstdint>
#include <span>

namespace engine {

// The channels are mixed this far under full scale, so a dozen effects peaking together still fit in the
// mixer's 16-bit sum; the output makes it up again through soft_limit.
inline constexpr double kMixHeadroom = 0.25;

// Brings a mix made with kMixHeadroom back to its level. Below the knee (just over the peak every effect is
// rendered to) samples pass unchanged, so one effect plays as loud as it was made; above it they bend smoothly
// towards a ceiling under full scale, so stacked effects never clip.
void soft_limit(std::span<int16_t> samples);

}  // namespace engine
