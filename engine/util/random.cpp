#include "engine/util/random.hpp"

#include <utility>

namespace engine {

namespace {

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

void Random::seed(uint64_t value) {
    for (auto& word : s_) word = splitmix64(value);
}

uint64_t Random::next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    // At most 2^32 values, so span fits and the modulo below cannot overflow.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - static_cast<int64_t>(lo)) + 1;
    // Draws below this threshold would favour the low residues; redraw them.
    const uint64_t threshold = (0 - span) % span;
    uint64_t x = next();
    while (x < threshold) x = next();
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(x % span));
}

double Random::unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

int Random::operator()(int n) { return range(1, n < 1 ? 1 : n); }

}  // namespace engine
