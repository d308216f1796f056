/*
 * Plays the stage by touches and simulated time, and also hands the game ready-made contact
 * events, so a test can choose what a dart strikes. The fixture enters the stage before each test,
 * and its helpers look up the physics service and the running game on every call, which lets a
 * test leave, come back and go on using them. Between them the tests follow a dart from the tap
 * through its contact to the gun being ready again, then the win, and then the way out, where the
 * physics world must be stopped and its gravity put back.
 */
#include "game/stages/game_respiration_2.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.hpp"
#include "game/stages/stage_template.hpp"
#include "tests/game/stages/stage_support.hpp"

namespace {

using game::game_respiration_2::Game;

class GermWheel : public ::testing::Test {
protected:
    GermWheel() {
        // An empty scene stands in for the next stage, so that the next button has somewhere to
        // lead.
        run.h.engine().scenes().register_scene("game_respiration_3",
                                               [] { return std::make_unique<stagetest::Empty>(); });
        game::stage_template::register_scene("game_respiration_2");
        // This has to come before entry: the stage sets gravity to 0 for itself and must bring
        // back this 9.8 on leaving. Set afterwards, it would overwrite the stage's own zero.
        physics().set_gravity(0, 9.8);
        EXPECT_TRUE(run.enter("game_respiration_2"));
    }
    engine::Physics& physics() { return run.h.engine().service<engine::Physics>(); }
    // Valid only while the stage is entered, since the scene pointer is dereferenced without a
    // check. A reference kept from here must not be used after leaving.
    Game& game() {
        return static_cast<Game&>(*run.scene<game::stage_template::StageScene>("game_respiration_2")->game());
    }
    int germs_left() {
        int n = 0;
        // A germ that has been knocked off is hidden, not taken away, so visibility is what tells
        // the germs apart.
        for (int i = 0; i < 6; ++i) n += game().germ(game::game_respiration_2::germ_colors[i])->isVisible ? 1 : 0;
        return n;
    }
    // A finger on the background, away from the wheel, the gun and the corner buttons.
    void fire() { run.h.tap(40, 300); }
    // Fires until the wheel bursts; false if it has not after `shots`.
    bool shoot_them_all(int shots) {
        // The count ends at 7, one above the six germs, so both the loop and the result look for
        // 7. Each round leaves 800 ms for the dart to strike and the gun to become ready, as a tap
        // before that fires nothing.
        for (int i = 0; i < shots && game().times_hit < 7; ++i) {
            fire();
            run.h.advance(800);
        }
        return game().times_hit == 7;
    }
    // Needs a dart in flight: `at` throws when there is no "top_ball", so call fire() first.
    engine::CollisionEvent contact(const std::string& with) {
        return {.phase = "began", .object1 = game().items.at("top_ball"), .object2 = game().items.at(with)};
    }

    stagetest::StageRun run;
};

TEST_F(GermWheel, TheWheelSpinsWithoutGravityAndTheGunIsReady) {
    auto& g = game();
    EXPECT_TRUE(physics().started());
    EXPECT_EQ(physics().gravity().y, 0);
    ASSERT_TRUE(g.wheel_body());
    EXPECT_NEAR(std::abs(g.wheel_body()->angularVelocity()), 50, 0.01);
    // The wheel may turn either way, so the speed is compared without its sign and the sign is
    // matched to spin_direction.
    EXPECT_EQ(g.wheel_body()->angularVelocity() > 0, g.spin_direction == 1);
    EXPECT_EQ(germs_left(), 6);
    EXPECT_EQ(physics().body_count(), 14u);  // wheel, six thorns, six outgrowths, the centre
    EXPECT_TRUE(g.can_shoot);
    EXPECT_FALSE(g.is_paused);
    EXPECT_FALSE(g.navigation->is_visible("next_button"));
    EXPECT_EQ(g.scoreboard->values.at(1), true);
}

TEST_F(GermWheel, OneDartAtATimeAndOnlyTheStartOfATouchFires) {
    auto& g = game();
    // The touch is sent phase by phase to show that "began" alone fires. The move, the release and
    // the second tap all come while the first dart is still out, so the sound count stays at 1.
    run.h.touch("began", 40, 300);
    EXPECT_EQ(run.plays("lung_laser_shoot"), 1);
    EXPECT_FALSE(g.can_shoot);
    run.h.touch("moved", 50, 300);
    run.h.touch("ended", 50, 300);
    fire();
    EXPECT_EQ(run.plays("lung_laser_shoot"), 1);
    run.h.advance(1000);  // it cannot miss: a strike, then the gun is ready again
    EXPECT_FALSE(g.items.count("top_ball"));
    EXPECT_TRUE(g.can_shoot);
    // What the dart strikes depends on how far the wheel has turned, so only a standstill is ruled
    // out here, not an exact speed.
    EXPECT_NE(std::abs(g.wheel_body()->angularVelocity()), 0);
}

TEST_F(GermWheel, KnockingOffAllSixGermsBurstsTheWheelAndBringsTheBoard) {
    ASSERT_TRUE(shoot_them_all(300));
    auto& g = game();
    EXPECT_EQ(germs_left(), 0);
    EXPECT_EQ(run.plays("lung_evil_smash"), 6);
    // Six smashes went with the six germs; the seventh comes with the wheel itself, which
    // disappears during this wait.
    run.h.advance(900);
    EXPECT_FALSE(g.wheel()->isVisible);
    EXPECT_EQ(run.plays("lung_evil_smash"), 7);
    EXPECT_EQ(run.plays("success"), 1);
    fire();
    EXPECT_FALSE(g.items.count("top_ball"));  // no more darts
    run.h.advance(2500);
    EXPECT_TRUE(g.scoreboard->is_displayed);
    EXPECT_EQ(g.scoreboard->values.at(2), true);
    EXPECT_TRUE(g.navigation->is_visible("next_button"));
    EXPECT_TRUE(g.navigation->is_visible("back_button"));
    ASSERT_TRUE(run.h.tap("next_button"));
    EXPECT_TRUE(run.reach("game_respiration_3"));
    EXPECT_FALSE(physics().started());
    EXPECT_EQ(physics().gravity().y, 9.8);
}

TEST_F(GermWheel, AnOutgrowthWhoseGermIsGoneCountsNothing) {
    auto& g = game();
    fire();
    ASSERT_TRUE(g.items.count("top_ball"));
    // The contact names outgrowth_1, yet the item that vanishes is outgrowth5. These names are
    // numbered differently, so one must not be changed to match the other.
    g.on_collision(contact("outgrowth_1"));  // guards the red germ
    EXPECT_EQ(g.times_hit, 1);
    EXPECT_FALSE(g.germ("red")->isVisible);
    EXPECT_FALSE(g.items.at("outgrowth5")->isVisible);
    EXPECT_TRUE(g.items.at("lightning")->isVisible);
    run.h.advance(100);
    EXPECT_FALSE(g.items.at("lightning")->isVisible);
    EXPECT_TRUE(g.can_shoot);

    // The same outgrowth again, now without its germ: the dart is used up and the gun gets ready,
    // but neither the count nor the smash sound moves on.
    fire();
    g.on_collision(contact("outgrowth_1"));
    EXPECT_EQ(g.times_hit, 1);
    EXPECT_EQ(run.plays("lung_evil_smash"), 1);
    EXPECT_FALSE(g.items.count("top_ball"));
    run.h.advance(100);
    EXPECT_TRUE(g.can_shoot);
}

TEST_F(GermWheel, AThornOrTheMiddleSplashesAndOtherContactsAreIgnored) {
    auto& g = game();
    for (const char* with : {"target_arrow_2", "sc"}) {
        SCOPED_TRACE(with);
        fire();
        // The two contacts to be ignored go first, one with the wheel as the partner and one in
        // the "ended" phase. The accepted contact removes the dart, after which contact() could
        // not be built.
        auto wheel_contact = contact(with);
        wheel_contact.object2 = g.wheel();
        g.on_collision(wheel_contact);
        auto ended = contact(with);
        ended.phase = "ended";
        g.on_collision(ended);
        EXPECT_TRUE(g.items.count("top_ball"));
        g.on_collision(contact(with));
        EXPECT_FALSE(g.items.count("top_ball"));
        EXPECT_TRUE(g.items.count("dest_sprite"));
        // The speed goes from 50 to 95. The second round expects 95 as well, so splashes do not
        // add up.
        EXPECT_NEAR(std::abs(g.wheel_body()->angularVelocity()), 95, 0.01);
        EXPECT_FALSE(g.can_shoot);
        run.h.advance(400);
        EXPECT_FALSE(g.items.count("dest_sprite"));
        EXPECT_TRUE(g.can_shoot);
    }
    EXPECT_EQ(g.times_hit, 0);
}

TEST_F(GermWheel, LeavingEndsTheWorldAndAVisitStartsAfresh) {
    fire();
    ASSERT_TRUE(run.h.tap("back_button"));
    ASSERT_TRUE(run.reach("scene_lift"));
    EXPECT_EQ(run.h.engine().scenes().get("game_respiration_2"), nullptr);
    EXPECT_FALSE(physics().started());
    EXPECT_EQ(physics().gravity().y, 9.8);
    // The stage was left with a dart in flight; this second gives anything still pending the time
    // to run before the next visit.
    run.h.advance(1000);
    ASSERT_TRUE(run.enter("game_respiration_2"));
    EXPECT_EQ(game().times_hit, 0);
    EXPECT_EQ(germs_left(), 6);
    EXPECT_EQ(physics().body_count(), 14u);
}

}  // namespace
