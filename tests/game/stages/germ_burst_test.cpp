/*
 * Fires two bursts on one engine to show that the first creates emitters and particle types for
 * both listed colours, that only the requested colour emits, and that the next burst finds the
 * same emitters again.
 */
#include "game/stages/germ_burst.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/particles/particles.hpp"
#include "game/framework/globals.hpp"
#include "tests/support/harness.hpp"

namespace {

TEST(GermBurstTest, FirstBurstMakesEveryColourAndLaterOnesReuseThem) {
    testsupport::Harness h;
    game::make_globals(h.engine());
    auto& p = h.engine().service<engine::Particles>();
    auto front = engine::Group::make();
    h.engine().stage()->insert(front);
    const game::germ_burst::Burst burst{
        .colours = {"blue", "pink"},
        .kinds = {{.image = "images/particles/{colour}_bit.png", .width = 6, .height = 6},
                  {.image = "images/particles/eye.png", .width = 12, .height = 12}},
        .area = {0, 0, 320, 480},
    };

    game::germ_burst::fire(burst, "pink", {40, 50}, front);
    for (const char* colour : {"blue", "pink"}) {
        const std::string c = colour;
        EXPECT_TRUE(p.getEmitter(c + "Emitter")) << c;
        // Two kinds give two numbered types per colour, such as pinkParticles1 and pinkParticles2,
        // so a third must not exist.
        EXPECT_TRUE(p.hasParticleType(c + "Particles1") && p.hasParticleType(c + "Particles2")) << c;
        EXPECT_FALSE(p.hasParticleType(c + "Particles3")) << c;
    }
    auto pink = p.getEmitter("pinkEmitter");
    EXPECT_EQ(pink->parent(), front.get());
    EXPECT_EQ(pink->x, 40);
    EXPECT_EQ(pink->y, 50);
    h.frames(10);
    EXPECT_GT(p.particleCount("pinkEmitter"), 0u);
    EXPECT_EQ(p.particleCount("blueEmitter"), 0u);

    // Held across the second burst so that the comparisons below test identity: a rebuilt emitter
    // would have the same name but be another object.
    auto blue = p.getEmitter("blueEmitter");
    game::germ_burst::fire(burst, "blue", {100, 200}, front);
    EXPECT_EQ(p.getEmitter("blueEmitter"), blue);
    EXPECT_EQ(p.getEmitter("pinkEmitter"), pink);
    h.frames(10);
    EXPECT_GT(p.particleCount("blueEmitter"), 0u);
    game::drop_globals();
}

}  // namespace
