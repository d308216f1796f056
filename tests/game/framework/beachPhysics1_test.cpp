/*
 * Checks the collision outlines of the beach pictures: their geometry at two scales, the bodies
 * built from them, and their use in a running physics world. The raw data holds each outline as a
 * flat list of coordinates around the picture's centre, and get() turns it into bodies with corner
 * points. The last test adds every body to a world and lets one real contact happen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/display/shapes.hpp"
#include "engine/physics/physics.hpp"
#include "game/framework/beachPhysics1.hpp"
#include "tests/support/harness.hpp"

namespace {

// Twice the signed area, positive for a polygon that runs clockwise on screen (y down).
double turn(const std::vector<double>& p, size_t a, size_t b, size_t c) {
    // Corner i has its x at 2i and its y at 2i + 1, and the result is the cross product of the
    // edges a-b and b-c. For (0,0), (1,0), (1,1), right and then down, it is 1 * 1 - 0 * 0 = 1, a
    // clockwise turn.
    return (p[2 * b] - p[2 * a]) * (p[2 * c + 1] - p[2 * b + 1]) - (p[2 * b + 1] - p[2 * a + 1]) * (p[2 * c] - p[2 * b]);
}

// Picture sizes the outlines must fit.
const std::map<std::string, std::pair<double, double>> pictures = {
    {"boat_1", {60, 118}},  {"beach_1", {160, 453}},   {"beach_2", {160, 422}},  {"beach_3", {160, 303}},
    {"island", {165, 206}}, {"obstacle_5", {98, 48}}, {"obstacle_6", {37, 66}}, {"heart", {165, 235}},
};

TEST(BeachPhysics1, EveryPolygonIsConvexClockwiseAndFitsItsPictureAtEveryScale) {
    auto one = game::beach_physics1::physicsData();
    auto two = game::beach_physics1::physicsData(2);
    // Equal counts together with the lookup of each name below mean that the data and the table
    // name the same pictures, so a new outline needs a row in the table.
    ASSERT_EQ(one.data.size(), pictures.size());
    for (const auto& [name, fixtures] : one.data) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(pictures.count(name));
        auto [w, h] = pictures.at(name);
        ASSERT_EQ(two.data.at(name).size(), fixtures.size());
        for (size_t i = 0; i < fixtures.size(); ++i) {
            const auto& f = fixtures[i];
            const auto& g = two.data.at(name)[i];
            const auto& p = f.shape;
            size_t n = p.size() / 2;
            // Has to stop the test on failure, since the loops below read the list in pairs and
            // take corners modulo n.
            ASSERT_TRUE(p.size() % 2 == 0 && n >= 3 && n <= 8) << "fixture " << i + 1;
            for (size_t k = 0; k < n; ++k) {
                // The indexes wrap around, so the corners where the outline closes are tested too.
                // Zero fails as well, which rules out three corners in a line and repeated points.
                EXPECT_GT(turn(p, k, (k + 1) % n, (k + 2) % n), 0) << "fixture " << i + 1 << " corner " << k + 2;
                // Coordinates count from the centre, so half the picture size is the limit: for
                // boat_1, 60 by 118, x stays within 30 and y within 59.
                EXPECT_TRUE(std::abs(p[2 * k]) <= w / 2 && std::abs(p[2 * k + 1]) <= h / 2) << "fixture " << i + 1;
            }
            ASSERT_EQ(g.shape.size(), p.size());
            // Doubling a floating-point number is exact, so the comparison needs no tolerance.
            for (size_t k = 0; k < p.size(); ++k) EXPECT_EQ(g.shape[k], 2 * p[k]);
            EXPECT_EQ(g.density, f.density);
            EXPECT_EQ(g.bounce, f.bounce);
            EXPECT_EQ(g.filter.categoryBits, 1);
            EXPECT_EQ(g.filter.maskBits, 65535);
            EXPECT_EQ(g.filter.groupIndex, 0);
        }
    }
    // At scale 1 this corner is (3, 56), inside the 30 by 59 limit.
    EXPECT_EQ(two.data.at("boat_1")[0].shape[0], 6);
    EXPECT_EQ(two.data.at("boat_1")[0].shape[1], 112);
}

TEST(BeachPhysics1, GetHandsTheFixturesInListOrder) {
    auto set = game::beach_physics1::physicsData();
    auto beach = set.get("beach_2");
    ASSERT_EQ(beach.fixtures.size(), 6u);
    EXPECT_TRUE(beach.fixtures[0].isSensor);
    // Here the size counts corners, not coordinates as in the raw data: this fixture is a
    // triangle.
    EXPECT_EQ(beach.fixtures[0].shape.size(), 3u);
    EXPECT_EQ(beach.fixtures[2].shape.size(), 7u);
    EXPECT_EQ(beach.fixtures[5].shape[2].y, 32);
    EXPECT_FALSE(beach.isFixedRotation);

    auto boat = set.get("boat_1");
    EXPECT_TRUE(boat.isFixedRotation);
    EXPECT_EQ(boat.type, "dynamic");
    EXPECT_EQ(boat.fixtures[0].density, 1000);
    EXPECT_EQ(set.getFixtureId("boat_1", 2), "boat");
    // An index past the last fixture gives an empty name, and an unknown body gives no fixtures;
    // neither is an error.
    EXPECT_EQ(set.getFixtureId("boat_1", 4), "");
    EXPECT_TRUE(set.get("nothing").fixtures.empty());
}

// Every body builds in a world, and the heart meets a germ: a sensor circle of radius 25 of the default filter.
TEST(BeachPhysics1, BodiesBuildAndTheHeartMeetsAGerm) {
    testsupport::Harness h;
    auto& physics = h.engine().service<engine::Physics>();
    // Without gravity the bodies stay where they are placed, so the contact below depends on the
    // positions alone.
    physics.set_gravity(0, 0);
    physics.start();
    auto place = [&](engine::DisplayPtr obj, double x, double y) {
        obj->x = x;
        obj->y = y;
        h.engine().stage()->insert(obj);
        return obj;
    };
    auto set = game::beach_physics1::physicsData(1);
    double x = 100;
    for (const auto& [name, size] : pictures) {
        auto obj = place(engine::Rect::make(size.first, size.second), x, 1000);
        EXPECT_TRUE(physics.add_body(obj, set.get(name))) << name;
        // The widest picture is 165 units, so steps of 400 keep the bodies apart. At y 1000 even
        // the tallest, 453 units, ends well below the heart at 240.
        x += 400;
    }

    // The germ lies over the left lobe only, so one fixture pair meets.
    auto heart = place(engine::Rect::make(165, 235), 160, 240);
    // Covers x 85 to 135, all left of the heart's centre line at 160.
    auto germ = place(engine::Circle::make(25), 110, 240);
    ASSERT_TRUE(physics.add_body(heart, set.get("heart")));
    ASSERT_TRUE(physics.add_body(germ, {.fixtures = {{.isSensor = true, .radius = 25}}}));
    int began = 0;
    heart->add_listener("collision", [&](const engine::Event& ev) {
        auto c = std::any_cast<engine::CollisionEvent>(&ev.extra);
        // Counts only the start of contact with the germ. The pointer form of any_cast gives null
        // for an event of another type instead of throwing.
        if (c && c->phase == "began" && c->other == germ) ++began;
        return false;
    });
    h.advance(100);
    EXPECT_EQ(began, 1);
}

}  // namespace
