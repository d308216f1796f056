#pragma once
#include <array>
#include <cstdint>

namespace engine {

// xoshiro256** seeded through splitmix64: the same seed gives the same draws on every platform.
class Random {
public:
    explicit Random(uint64_t seed_value = 1) { seed(seed_value); }
    void seed(uint64_t value);

    // Inclusive at both ends; bounds given the wrong way round are swapped.
    int range(int lo, int hi);
    // [0, 1) in steps of 2^-53.
    double unit();
    // 1..n, as a script's random(n); n below 1 counts as 1.
    int operator()(int n);

    uint64_t next();

private:
    std::array<uint64_t, 4> s_{};
};

}  // namespace engine
