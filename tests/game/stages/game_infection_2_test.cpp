/*
 * Checks the shooter stage on two levels. Some tests let germs, shots and bonuses meet in the real
 * physics world, while others hand a contact straight to the stage's collision handler, which
 * fixes who hits whom and when. The constructor enters the stage, but contacts are heard only
 * after a start delay, so nearly every test calls start first. Kills fill the bar towards 40, a
 * germ at the probe takes one back, and the last kill ends shooting and brings the board. World
 * and emitters belong to the engine and not to the stage, which is why the tests look at them
 * after leaving too.
 */
#include "game/stages/game_infection_2.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/particles/particles.hpp"
#include "engine/physics/physics.hpp"
#include "game/framework/utils.hpp"
#include "tests/game/stages/stage_support.hpp"

namespace {

using game::game_infection_2::Game;

class Infection2Test : public ::testing::Test {
protected:
    Infection2Test() {
        game::stage_template::register_scene("game_infection_2");
        run.h.engine().scenes().register_scene("game_infection_3", [] { return std::make_unique<stagetest::Empty>(); });
        EXPECT_TRUE(run.enter("game_infection_2"));
    }
    Game& game() {
        return static_cast<Game&>(*run.scene<game::stage_template::StageScene>("game_infection_2")->game());
    }
    engine::Physics& physics() { return run.h.engine().service<engine::Physics>(); }
    // Lets the start delay pass, so that things move and collide.
    void start() {
        // The delay is one second; 100 ms more put the test clearly past it.
        run.h.advance(1100);
        ASSERT_TRUE(game().moving());
    }
    // Reports a contact as the physics engine would, without the two bodies having to meet. The
    // handler has to cope with either order of the objects, and the tests pass both.
    void contact(const engine::DisplayPtr& a, const engine::DisplayPtr& b) {
        game().on_collision({.phase = "began", .object1 = a, .object2 = b});
    }
    engine::DisplayPtr shot() {
        // Goes through the stage's own shooting, so the returned projectile is a real one, taken
        // from items right after it was fired.
        game().shoot();
        return game().items.at("projectile");
    }
    // A germ parked where nothing else reaches it.
    engine::DisplayPtr germ(int k) {
        auto e = game().enemy(k);
        // The transitions are named by a head and the germ's number, for example ensq13 for germ
        // 3. Cancelling them stops those movements but leaves the germ where it is.
        for (const char* head : {"ensq1", "ensq2", "entrans", "entrans1"}) game().cancel_transition(head + std::to_string(k));
        return e;
    }

    stagetest::StageRun run;
};

TEST_F(Infection2Test, BuildsTheVesselAndWaitsASecondBeforeAnythingMoves) {
    auto& g = game();
    const auto m = game::stage_template::measures();
    EXPECT_TRUE(physics().started());
    // Set to zero for this stage; leaving has to restore 9.8, as later tests check.
    EXPECT_EQ(physics().gravity().y, 0);
    for (int k = 1; k <= 5; ++k) ASSERT_TRUE(g.enemy(k)) << k;
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(g.items.count("blood" + std::to_string(k))) << k;
    ASSERT_TRUE(g.probe());
    EXPECT_EQ(g.probe()->x, 160);
    EXPECT_EQ(g.probe()->y, m.bottom - 100);
    EXPECT_EQ(g.prog_bar()->y, game::utils::calcY(20));
    EXPECT_EQ(g.prog_bar()->filling(), game::ambulance_progress_bar::kEmpty);
    EXPECT_EQ(g.items.at("l")->y, m.top);
    // The second piece of the wall starts 670 units above the first.
    EXPECT_EQ(g.items.at("l1")->y, m.top - 670);
    EXPECT_FALSE(g.patient);
    EXPECT_EQ(g.scoreboard->values, (std::map<int, bool>{{1, true}}));
    EXPECT_FALSE(g.navigation->is_visible("next_button"));
    EXPECT_FALSE(g.moving());
    EXPECT_FALSE(g.hearing_contacts());
    start();
    EXPECT_GE(run.plays("inject_shoot_01"), 1);  // shooting started before things move
    // Speed is measured as a difference because the wall has already moved a little during start.
    // The tolerance of 2 allows for whole frames.
    const double y0 = g.items.at("l")->y;
    run.h.advance(1000);
    EXPECT_NEAR(g.items.at("l")->y - y0, 30, 2);  // 30 units a second
    EXPECT_EQ(g.items.at("r")->y, g.items.at("l")->y);
}

TEST_F(Infection2Test, AShotBurstsAGermThatComesDownOverTheProbe) {
    start();
    auto& g = game();
    auto e = germ(1);
    // In the line of fire above the probe: here the stage's own shots and the physics world must
    // bring about the hit.
    e->x = g.probe()->x;
    e->y = g.probe()->y - 200;
    // The loop ends at the burst, or after 60 frames if none comes, and then the next check fails.
    for (int i = 0; i < 60 && e->isVisible; ++i) run.h.frames(1);
    EXPECT_FALSE(e->isVisible);
    EXPECT_EQ(g.enemies_destroyed, 1);
    EXPECT_NEAR(g.prog_bar()->filling(), 1.0 / 40, 1e-4);
    EXPECT_GE(run.plays("inject_evil_smash"), 1);
    // The body is looked for a little after the burst, not at once; the display object outlives
    // it.
    run.h.advance(100);
    EXPECT_FALSE(physics().body_of(e.get()));
    EXPECT_EQ(g.enemy(1), e);  // it stays in its slot, hidden, until it has fallen out
}

// The first burst of a visit makes the burst emitters without complaining about ones not made yet.
TEST_F(Infection2Test, TheFirstBurstMakesItsEmittersQuietly) {
    start();
    auto& particles = run.h.engine().service<engine::Particles>();
    // Everything written to stderr up to GetCapturedStderr is collected, so the capture spans just
    // the two bursts.
    testing::internal::CaptureStderr();
    contact(shot(), germ(2));
    contact(shot(), germ(3));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("no emitter"), std::string::npos) << said;
    for (const char* colour : {"blue", "cyan", "orange", "yellow", "white"})
        EXPECT_TRUE(particles.getEmitter(std::string(colour) + "Emitter")) << colour;
}

TEST_F(Infection2Test, ShotsThatMissEverythingGoAtTheCatchWall) {
    start();
    auto s = shot();
    EXPECT_EQ(s->y, game().probe()->y - 48);
    // Time for the shot to cross the whole vessel and be removed at the far end.
    run.h.advance(1500);
    EXPECT_TRUE(s->removed());
}

TEST_F(Infection2Test, AGermReachingTheProbeTakesAKillBackAndBlinksRed) {
    start();
    auto& g = game();
    auto probe = g.probe();
    auto p = probe->items.at("p");
    // Checks the lower bound: the counter stays at 0 and does not turn negative.
    contact(germ(2), probe);  // at 0 it bursts but costs nothing
    EXPECT_EQ(g.enemies_destroyed, 0);
    EXPECT_EQ(p->tint.g, 1);
    EXPECT_EQ(run.plays("heart_red_shooter"), 1);
    // Three reported hits bring the counter to 3, so that there is a kill to lose.
    for (int i = 0; i < 3; ++i) contact(shot(), germ(3));
    EXPECT_EQ(g.enemies_destroyed, 3);
    contact(germ(4), probe);
    EXPECT_EQ(g.enemies_destroyed, 2);
    EXPECT_NEAR(g.prog_bar()->filling(), 2.0 / 40, 1e-4);
    // Zero green means red. The probe is red at 0 ms, normal at 250, red at 450 and normal at 650:
    // two blinks.
    EXPECT_EQ(p->tint.g, 0);
    run.h.advance(250);
    EXPECT_EQ(p->tint.g, 1);
    run.h.advance(200);
    EXPECT_EQ(p->tint.g, 0);
    run.h.advance(200);
    EXPECT_EQ(p->tint.g, 1);
    contact(germ(4), probe);  // hidden now: nothing more
    EXPECT_EQ(g.enemies_destroyed, 2);
}

TEST_F(Infection2Test, TheProbeFollowsTheFingerOnlyInsideTheLane) {
    start();
    auto& g = game();
    auto probe = g.probe();
    const auto at = run.h.centre_of(*probe);
    run.h.touch("began", at.x, at.y);
    run.h.touch("moved", at.x + 60, at.y - 40);
    // last_x is where the probe is heading, 160 + 60 here; the probe itself gets there later. The
    // finger also rose by 40, which must not change its y.
    EXPECT_NEAR(probe->last_x, 220, 1e-9);
    run.h.touch("moved", at.x + 130, at.y);  // 290: outside
    run.h.touch("ended", at.x + 130, at.y);
    EXPECT_NEAR(probe->last_x, 220, 1e-9);
    run.h.advance(2000);
    EXPECT_NEAR(probe->x, 220, 0.5);
    EXPECT_EQ(probe->y, game::stage_template::measures().bottom - 100);
}

TEST_F(Infection2Test, NewGermsComeDownAwayFromTheProbe) {
    start();
    auto& g = game();
    const auto m = game::stage_template::measures();
    for (int round = 0; round < 6; ++round) {
        auto old = g.enemy(5);
        // Puts the germ below the lower edge, so that the next frame replaces it.
        old->y = m.bottom + 60;
        run.h.frames(1);
        auto fresh = g.enemy(5);
        ASSERT_NE(fresh, old);
        EXPECT_TRUE(old->removed());
        const double x = fresh->x;
        // With the probe at 160 a new germ must appear in a narrow band near one side or the
        // other. Six rounds sample that choice more than once.
        EXPECT_TRUE((x >= 61 && x <= 70) || (x >= 240 && x <= 249)) << x;
        EXPECT_GE(fresh->y, m.top - 190 - 1);
        EXPECT_LE(fresh->y, m.top - 90 + 1);
    }
}

TEST_F(Infection2Test, TheBadgeMustBeShotFreeBeforeTheProbeTakesIt) {
    start();
    auto& g = game();
    // The last argument selects the kind: true gives the badge with b1 for fast fire, false the
    // one with b2 for triple shots.
    auto bonus = g.new_bonus(100, 100, true);
    // Still enclosed in its cell, the badge must ignore the probe.
    contact(bonus, g.probe());
    EXPECT_TRUE(bonus->isVisible);
    contact(shot(), bonus);
    EXPECT_TRUE(bonus->rekt);
    EXPECT_FALSE(bonus->items.at("cell")->isVisible);
    EXPECT_TRUE(bonus->items.at("b1")->isVisible);
    EXPECT_EQ(run.plays("inject_bonus"), 1);
    contact(shot(), bonus);  // shots pass through now
    EXPECT_EQ(run.plays("inject_bonus"), 1);
    contact(bonus, g.probe());
    EXPECT_FALSE(bonus->isVisible);
    run.h.advance(1000);
    EXPECT_EQ(g.projectile_speed, game::game_infection_2::kFastSpeed);
    EXPECT_GE(run.plays("inject_shoot_02"), 4);
    // 5700 ms after the badge was taken, the speed must be back to normal.
    run.h.advance(4700);  // the first normal shot comes 600 ms after the fast fire ends
    EXPECT_EQ(g.projectile_speed, game::game_infection_2::kNormalSpeed);
}

TEST_F(Infection2Test, ATripleBadgeFiresTenVolleys) {
    start();
    auto& g = game();
    auto bonus = g.new_bonus(100, 100, false);
    EXPECT_TRUE(bonus->items.at("b2")->isVisible);
    contact(shot(), bonus);
    // The probe comes first this time, the reverse of the order in the test before.
    contact(g.probe(), bonus);
    run.h.advance(3500);
    // A volley plays the sound once for each of its three shots: 10 x 3 = 30.
    EXPECT_EQ(run.plays("inject_shoot_03"), 30);
}

// At the lane's edge a triple volley's outer shot leaves the screen sideways, far from the catch wall; it goes
// with its body all the same.
TEST_F(Infection2Test, TripleVolleysAtTheLanesEdgeLeaveNoShotsBehind) {
    start();
    auto& g = game();
    const auto m = game::stage_template::measures();
    auto probe = g.probe();
    const auto at = run.h.centre_of(*probe);
    // Moves the finger by the distance from the probe to x = 55, which is 105 to the left from its
    // start at 160.
    run.h.drag(at.x, at.y, at.x - (probe->x - 55), at.y);
    run.h.advance(1500);
    ASSERT_NEAR(probe->x, 55, 1);
    auto shots = [&] {
        int n = 0;
        for (const auto& c : g.layer("front")->children()) n += c->name == "bullet" ? 1 : 0;
        return n;
    };
    for (int bonus_number = 1; bonus_number <= 3; ++bonus_number) {
        SCOPED_TRACE(bonus_number);
        // Counts go on over the whole run, so each bonus is measured from its own starting count.
        const int volleys = run.plays("inject_shoot_03");
        g.cancel_timer("shoot_t1");  // the stage's own bonus would replace this one
        // Placed above the screen in line with the probe, so that it comes down through the shots
        // and then onto the probe without any contact being faked.
        auto bonus = g.new_bonus(probe->x, m.top + 40, false);
        // Ends when the bonus is taken, or after 600 frames, in which case the checks below fail.
        for (int i = 0; i < 600 && bonus->isVisible; ++i) run.h.frames(1);  // shot free, then taken
        ASSERT_TRUE(bonus->rekt);
        ASSERT_FALSE(bonus->isVisible);
        run.h.advance(3200);
        EXPECT_EQ(run.plays("inject_shoot_03"), volleys + 30);
    }
    run.h.advance(1500);
    EXPECT_LE(shots(), 4);
    // The catch wall, the probe, five germs, at most one bonus, and the shots in flight.
    EXPECT_LE(physics().body_count(), 8u + static_cast<size_t>(shots()));
}

TEST_F(Infection2Test, FortyKillsBurstEverythingAndTheBoardComesThreeSecondsLater) {
    start();
    auto& g = game();
    auto bullet = shot();
    // The limit of 60 keeps a stage that never completes from hanging the test; 40 kills should
    // end it sooner.
    for (int i = 0; i < 60 && !g.completed; ++i) {
        // One projectile serves for all the hits, since the contact is handed over directly.
        contact(bullet, germ(1));
        run.h.advance(100);  // a kill at a time, as a child would make them
    }
    EXPECT_TRUE(g.completed);
    EXPECT_EQ(g.enemies_destroyed, 40);
    EXPECT_EQ(g.prog_bar()->filling(), 1);
    EXPECT_FALSE(g.hearing_contacts());
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(g.enemy(k)->isVisible) << k;
    EXPECT_EQ(run.plays("success"), 1);
    EXPECT_FALSE(g.scoreboard->is_displayed);
    auto sparkle = run.h.engine().service<engine::Particles>().getEmitter("SparkleEmmiter");
    ASSERT_TRUE(sparkle);
    EXPECT_EQ(sparkle->x, 160);
    EXPECT_EQ(sparkle->y, 240);
    // Taken after the win, so any later shot would raise it.
    const int shots = run.plays("inject_shoot_01");
    run.h.advance(2800);
    EXPECT_EQ(run.plays("inject_shoot_01"), shots);  // no more shooting
    EXPECT_FALSE(g.scoreboard->is_displayed);
    run.h.advance(2000);  // 3000 ms, then the board's own 1000 ms delay and 500 ms swing
    EXPECT_TRUE(g.scoreboard->is_displayed);
    EXPECT_EQ(g.scoreboard->values, (std::map<int, bool>{{1, true}, {2, true}}));
    EXPECT_TRUE(g.navigation->is_visible("back_button"));
    ASSERT_TRUE(g.navigation->is_visible("next_button"));
    ASSERT_TRUE(run.h.tap("next_button"));
    EXPECT_TRUE(run.reach("game_infection_3"));
    // Gravity belongs to the engine's physics service, so a value left at 0 would carry over into
    // later scenes.
    EXPECT_EQ(physics().gravity().y, 9.8);
    EXPECT_FALSE(physics().started());
}

TEST_F(Infection2Test, LeavingEndsTheWorldAndEveryVisitStartsAfresh) {
    start();
    ASSERT_TRUE(run.h.tap("back_button"));
    EXPECT_TRUE(run.reach("scene_lift"));
    EXPECT_FALSE(physics().started());
    EXPECT_EQ(physics().gravity().y, 9.8);
    EXPECT_FALSE(run.h.engine().service<engine::Particles>().getEmitter("SparkleEmmiter"));
    const int shots = run.plays("inject_shoot_01");
    // Waits well beyond the gap between shots: a shooting timer that survived the stage would be
    // heard.
    run.h.advance(2000);
    EXPECT_EQ(run.plays("inject_shoot_01"), shots);
    ASSERT_TRUE(run.enter("game_infection_2"));
    EXPECT_TRUE(physics().started());
    EXPECT_EQ(game().enemies_destroyed, 0);
    start();
}

}  // namespace
