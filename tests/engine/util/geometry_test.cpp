/*
 * Checks the plane geometry helpers in screen coordinates, where y grows downwards and positive
 * angles therefore turn clockwise. Tables cover the polygon test and rotation, and angle_between()
 * is checked against rotate_about() so that both keep the same direction and unit.
 */
#include "engine/util/geometry.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Point;

TEST(Geometry, PointInPolygonUsesTheEvenOddRule) {
    const std::vector<Point> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // A five-pointed star drawn in one stroke: its centre pentagon is crossed twice, so it is outside.
    const std::vector<Point> star{{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    const std::vector<Point> concave{{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}};
    const std::vector<Point> diamond{{5, 0}, {10, 5}, {5, 10}, {0, 5}};
    struct Case {
        const char* what;
        const std::vector<Point>& poly;
        Point p;
        bool inside;
    };
    // A ray running right along y = 5 meets the diamond at its corners, where two edges join, and
    // each corner must count as one crossing. From (-1, 5) it meets two, so the point is outside;
    // from (5, 5) it meets one, so it is inside.
    const Case cases[] = {
        {"square centre", square, {5, 5}, true},
        {"square left of it", square, {-1, 5}, false},
        {"square beyond a corner", square, {11, 11}, false},
        {"ray through two corners", diamond, {-1, 5}, false},
        {"ray through one corner", diamond, {5, 5}, true},
        {"star point", star, {50, 10}, true},
        {"star centre", star, {50, 50}, false},
        {"concave notch", concave, {5, 8}, false},
        {"concave left leg", concave, {1, 8}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::point_in_polygon(c.p, c.poly), c.inside) << c.what;
    // Two points enclose no area, so even the midpoint between them is outside.
    EXPECT_FALSE(engine::point_in_polygon({0, 0}, {{-1, -1}, {1, 1}}));
}

TEST(Geometry, RotateAboutTurnsClockwiseOnScreen) {
    struct Case {
        Point p, centre;
        double degrees;
        Point expected;
    };
    const Case cases[] = {
        {{1, 0}, {0, 0}, 90, {0, 1}},  // +x turns to straight down
        {{1, 0}, {0, 0}, -90, {0, -1}},
        {{3, 2}, {1, 2}, 180, {-1, 2}},
        {{3, 2}, {1, 2}, 450, {1, 4}},
        {{2, 0}, {0, 0}, 45, {1.4142135623730951, 1.4142135623730951}},
        {{5, 5}, {5, 5}, 33, {5, 5}},
    };
    for (const auto& c : cases) {
        const Point r = engine::rotate_about(c.p, c.centre, c.degrees);
        EXPECT_NEAR(r.x, c.expected.x, 1e-12) << c.degrees;
        EXPECT_NEAR(r.y, c.expected.y, 1e-12) << c.degrees;
    }
    // Quarter turns are exact, so a corner turned four times comes back to the same bits.
    Point q{7, -3};
    // The corner passes through (5, 7), (-5, 5) and (-3, -5) before it returns to (7, -3).
    for (int i = 0; i < 4; ++i) q = engine::rotate_about(q, {1, 1}, 90);
    EXPECT_EQ(q.x, 7);
    EXPECT_EQ(q.y, -3);
}

TEST(Geometry, AngleAgreesWithRotation) {
    EXPECT_DOUBLE_EQ(engine::angle_between({0, 0}, {0, 5}), 90);
    EXPECT_DOUBLE_EQ(engine::angle_between({0, 0}, {-5, 0}), 180);
    const Point turned = engine::rotate_about({10, 0}, {0, 0}, 30);
    EXPECT_NEAR(engine::angle_between({0, 0}, turned), 30, 1e-12);
}

TEST(Geometry, CircleEdgeCountsInsideAndClampSwapsBounds) {
    // (3, 4) lies exactly 5 from the centre, so the edge belongs to the circle.
    EXPECT_TRUE(engine::point_in_circle({3, 4}, {0, 0}, 5));
    EXPECT_FALSE(engine::point_in_circle({3, 4.0001}, {0, 0}, 5));
    // Bounds given high first still mean 0 to 10.
    EXPECT_EQ(engine::clamp(15, 10, 0), 10);
    EXPECT_EQ(engine::clamp(-1, 10, 0), 0);
}

}  // namespace
