/*
 * Calls the displacement functions of three shaders directly with a point, a time and four slot
 * values, and compares the shifts they return. The later tests go through the engine:
 * define_effect() registers a definition, the fill effect is found by its full name, and its
 * displace() turns named numbers into a kernel. That kernel has to give the same shift as the
 * direct call, which ties the two routes together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/effects/fill_effects.hpp"
#include "game/framework/shaders/shader_flag.hpp"
#include "game/framework/shaders/shader_flag_h.hpp"
#include "game/framework/shaders/shader_water.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::Vec2;

// The order is amount, intensity, speed, offset; all four are doubles, so a swapped pair compiles
// and just gives another shift.
game::shaders::Slots with(double amount, double intensity, double speed, double offset) {
    return {amount, intensity, speed, offset};
}

TEST(Shaders, FlagWithoutAmountLeavesTheImageAlone) {
    for (auto fn : {game::shaders::shader_flag::displace, game::shaders::shader_flag_h::displace}) {
        const Vec2 d = fn({0.3, 0.7}, 12.5, with(0, 15, 4, 20));
        EXPECT_DOUBLE_EQ(d.x, 0);
        EXPECT_DOUBLE_EQ(d.y, 0);
    }
}

TEST(Shaders, FlagWithoutSpeedStandsStillInAShapeOfOffsetAndIntensity) {
    const auto p = with(0.4, 3, 0, 7);
    // Only the time differs between the two calls, 1 against 9, so equal results mean that speed 0
    // removes time from the formula.
    const Vec2 a = game::shaders::shader_flag::displace({0.2, 0.6}, 1, p);
    const Vec2 b = game::shaders::shader_flag::displace({0.2, 0.6}, 9, p);
    EXPECT_DOUBLE_EQ(a.x, b.x);
    EXPECT_DOUBLE_EQ(a.y, b.y);
    EXPECT_NE(a.y, 0);
    // p = 0 at speed 0: the horizontal shift is 0.1 * amount * sin(intensity * v).
    EXPECT_NEAR(a.x, 0.1 * 0.4 * std::sin(3 * 0.6), 1e-12);
}

TEST(Shaders, FlagHSwapsTheStrongAndWeakWaves) {
    const auto p = with(0.5, 2, 1, 0);
    const Vec2 v = game::shaders::shader_flag::displace({0.5, 0.5}, 0, p);
    const Vec2 h = game::shaders::shader_flag_h::displace({0.5, 0.5}, 0, p);
    // The point has equal coordinates and the time and offset are 0, so the ratio of the two
    // shifts compares the strengths alone; amount cancels out. The division needs v.x to be other
    // than 0.
    EXPECT_NEAR(h.x / v.x, 7.5, 1e-9);
    EXPECT_LE(std::fabs(v.x), 0.1 * 0.5);
    EXPECT_LE(std::fabs(h.y), 0.1 * 0.5);
}

TEST(Shaders, WaterIgnoresItsParameters) {
    const Vec2 a = game::shaders::shader_water::displace({0.1, 0.9}, 3.3, with(0, 1, 1, 0));
    const Vec2 b = game::shaders::shader_water::displace({0.1, 0.9}, 3.3, with(1, 90, 50, 70));
    EXPECT_DOUBLE_EQ(a.x, b.x);
    EXPECT_DOUBLE_EQ(a.y, b.y);
    EXPECT_LE(std::fabs(a.x), 0.014);
    EXPECT_LE(std::fabs(a.y), 0.024);
    const Vec2 later = game::shaders::shader_water::displace({0.1, 0.9}, 4.0, with(0, 1, 1, 0));
    EXPECT_NE(a.x, later.x);
}

TEST(Shaders, DefinedByTheirFullNamesWithTheirDefaults) {
    testsupport::Harness h;
    struct Case {
        const game::shaders::ShaderDefinition& d;
        const char* name;
        double amount;
    };
    for (const Case& c : {Case{game::shaders::shader_flag::definition(), "filter.custom.flag_shader", 0.25},
                          Case{game::shaders::shader_water::definition(), "filter.custom.water_shader", 0},
                          Case{game::shaders::shader_flag_h::definition(), "filter.custom.flag_shader_h", 0.25}}) {
        ASSERT_TRUE(game::shaders::define_effect(h.engine(), c.d)) << c.name;
        const auto* fx = h.engine().fill_effects().find(c.name);
        ASSERT_NE(fx, nullptr) << c.name;
        EXPECT_DOUBLE_EQ(fx->defaults.numbers.at("amount"), c.amount);
        EXPECT_DOUBLE_EQ(fx->defaults.numbers.at("intensity"), 1);
        EXPECT_DOUBLE_EQ(fx->defaults.numbers.at("speed"), 1);
        EXPECT_DOUBLE_EQ(fx->defaults.numbers.at("offset"), 0);
    }
}

TEST(Shaders, FillsReachTheKernelBySlotWithDefaultsForWhatTheyLeaveOut) {
    testsupport::Harness h;
    ASSERT_TRUE(game::shaders::define_effect(h.engine(), game::shaders::shader_flag::definition()));
    const auto* fx = h.engine().fill_effects().find("filter.custom.flag_shader");
    ASSERT_NE(fx, nullptr);
    // The names come in another order than the slots and intensity is missing, so the kernel must
    // go by name and take 1 from the defaults: the slots become 0.4, 1, 3, 2.
    const engine::MeshKernel kernel = fx->displace({{{"speed", 3}, {"amount", 0.4}, {"offset", 2}}, {}});
    ASSERT_TRUE(kernel);
    const Vec2 got = kernel({0.2, 0.6}, 1.5),
               want = game::shaders::shader_flag::displace({0.2, 0.6}, 1.5, with(0.4, 1, 3, 2));
    EXPECT_DOUBLE_EQ(got.x, want.x);
    EXPECT_DOUBLE_EQ(got.y, want.y);
}

}  // namespace
