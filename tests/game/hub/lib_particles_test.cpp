/*
 * Takes three star effects through one life cycle: a destroy before the emitter exists, a play
 * that makes it, a second play that leaves it running, and a destroy that removes it with its
 * particles.
 */
#include "game/hub/lib_particles.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/engine.hpp"
#include "game/framework/globals.hpp"
#include "tests/support/harness.hpp"

namespace {

using Effect = std::function<std::shared_ptr<engine::ParticleEmitter>(const game::lib_particles::Options&)>;

TEST(StarEffectsTest, PlayOnceThenDestroy) {
    testsupport::Harness h;
    game::make_globals(h.engine());
    auto& p = h.engine().service<engine::Particles>();
    struct Case {
        Effect effect;
        // The name the emitter is looked up by once the effect has made it.
        const char* emitter;
    };
    for (const Case& c : std::vector<Case>{{game::lib_particles::stars, "E_STARS"},
                                           {game::lib_particles::progress_stars, "E_STARS_PROGRESS"},
                                           {game::lib_particles::winning_stars, "E_STARS_WINNING"}}) {
        SCOPED_TRACE(c.emitter);
        EXPECT_EQ(c.effect({.destroy = true}), nullptr);  // not made yet: nothing happens
        EXPECT_EQ(p.getEmitter(c.emitter), nullptr);

        auto emitter = c.effect({.x = 160, .y = 240, .group = h.engine().stage(), .play = true});
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->parent(), h.engine().stage().get());
        EXPECT_TRUE(p.emitterIsActive(c.emitter));
        // Ten frames let particles appear, so the zero count at the end means that living ones
        // were removed.
        h.frames(10);
        const size_t living = p.particleCount(c.emitter);
        EXPECT_GT(living, 0u);
        EXPECT_EQ(c.effect({.play = true}), emitter);  // running: not restarted

        c.effect({.destroy = true});
        // Emitter and particles must be gone straight after the call, with no frame in between.
        EXPECT_EQ(p.getEmitter(c.emitter), nullptr);
        EXPECT_EQ(p.particleCount(c.emitter), 0u);
    }
    game::drop_globals();
}

}  // namespace
