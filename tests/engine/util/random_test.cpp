/*
 * Checks the seeded generator for repeatable draws and for the bounds of its integer, call-style
 * and unit draws. The seeds are fixed, so a failing run fails again in the same way.
 */
#include "engine/util/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

namespace {

using engine::Random;

TEST(Random, SameSeedSameDrawsOnEveryPlatform) {
    // Pinned values: a change here changes every seeded replay.
    Random r(42);
    std::vector<int> got;
    for (int i = 0; i < 8; ++i) got.push_back(r.range(1, 100));
    Random again(0);
    // Seeding must replace the state left by the constructor's 0, so that the draws match those of
    // a generator built with 42.
    again.seed(42);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(again.range(1, 100), got[i]);
    EXPECT_EQ(got, (std::vector<int>{43, 3, 10, 94, 77, 85, 55, 8}));
    EXPECT_NE(Random(43).next(), Random(42).next());
}

TEST(Random, RangeCoversBothEndsAndNothingElse) {
    struct Case {
        int lo, hi;
    };
    // {5, 5} has a single possible result, and {3, 1} gives its bounds in reverse, which range
    // must accept as 1..3.
    const Case cases[] = {{1, 3}, {-2, 2}, {5, 5}, {3, 1}};
    Random r(7);
    for (const auto& c : cases) {
        const int lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            const int v = r.range(c.lo, c.hi);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(hi - lo + 1)) << c.lo << ".." << c.hi;
    }
}

TEST(Random, ScriptStyleDrawsStayInTheirIntervals) {
    Random r(9);
    bool below_zero = false, above_zero = false;
    for (int i = 0; i < 200; ++i) {
        const int n = r(6);
        EXPECT_TRUE(n >= 1 && n <= 6) << n;
        EXPECT_EQ(r(0), 1);
        const double u = r.unit();
        EXPECT_TRUE(u >= 0.0 && u < 1.0) << u;
        // This span holds 2^32 values, more than an int can count, so a width computed as int
        // would overflow.
        const int wide = r.range(INT_MIN, INT_MAX);
        (wide < 0 ? below_zero : above_zero) = true;
    }
    EXPECT_TRUE(below_zero && above_zero);
}

}  // namespace
