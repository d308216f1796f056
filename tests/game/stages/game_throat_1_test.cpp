#include "game/stages/game_throat_1.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tests/game/stages/stage_support.hpp"

namespace {

using game::game_throat_1::Game;

// Where the finger holds the tilted stick, seen from its cotton tip.
const double kReach = 35 + 40 * std::sqrt(0.5);

class ThroatTest : public ::testing::Test {
protected:
    ThroatTest() {
        run.h.engine().scenes().register_scene("game_throat_2", [] { return std::make_unique<stagetest::Empty>(); });
        game::stage_template::register_scene("game_throat_1");
        EXPECT_TRUE(run.enter("game_throat_1"));
    }
    Game& game() { return static_cast<Game&>(*run.scene<game::stage_template::StageScene>("game_throat_1")->game()); }
    game::game_throat_1::Swab& swab() { return *game().stick; }

    // Takes the swab and brings its tip onto the sore spot (the first move only starts the stick's way there).
    void take_to_spot() {
        const auto at = run.h.centre_of(*swab().item("cap"));
        run.h.touch("began", at.x, at.y);
        run.h.advance(250);  // uncapped and tilted
        const auto spot = game().sore_spot();
        finger = {spot.x + kReach, spot.y - kReach};
        for (int i = 0; i < 3; ++i) run.h.touch("moved", finger.x, finger.y);
    }
    // One move that rubs on the spot.
    void rub() {
        wiggle = -wiggle;
        run.h.touch("moved", finger.x + wiggle, finger.y);
    }

    engine::Vec2 finger;
    double wiggle = 0.5;
    stagetest::StageRun run;
};

TEST_F(ThroatTest, TheMouthOpensOnTheSoreSpotAfterASecond) {
    auto& g = game();
    EXPECT_EQ(g.patient->id, 8);
    EXPECT_FALSE(g.items.at("mouth")->isVisible);
    EXPECT_FALSE(g.items.at("glow")->isVisible);
    EXPECT_DOUBLE_EQ(g.prog_bar->filling(), game::ambulance_progress_bar::kEmpty);
    EXPECT_EQ(g.stick->parent(), g.layer("tools").get());
    run.h.advance(1000);
    EXPECT_TRUE(g.items.at("mouth")->isVisible);
    EXPECT_TRUE(g.items.at("glow")->isVisible);
    EXPECT_TRUE(g.patient->items.at("mouth_2")->parent()->isVisible);
}

// The tip hangs below left of the finger, so the finger rubs from above right of the spot.
TEST_F(ThroatTest, TheTipFollowsBelowLeftOfTheFinger) {
    take_to_spot();
    const auto tip = swab().tip();
    EXPECT_NEAR(tip.x, finger.x - kReach, 1.0);
    EXPECT_NEAR(tip.y, finger.y + kReach, 1.0);
    EXPECT_NEAR(swab().stick_group()->rotation, -45, 1e-9);
}

// Rubbing before the mouth has opened counts too; 125 rubs fill the bar and the next one wins.
TEST_F(ThroatTest, RubbingTheSpotFillsTheBarAndTheNextRubWins) {
    take_to_spot();
    EXPECT_FALSE(game().items.at("mouth")->isVisible);
    EXPECT_GT(swab().distance, 0);
    EXPECT_DOUBLE_EQ(game().prog_bar->filling(), 0.01 + 0.008 * (swab().distance / 0.008 - 1));
    int guard = 0;
    while (swab().distance <= 1 && ++guard < 200) rub();
    EXPECT_NEAR(swab().distance / game::game_throat_1::kRub, 125, 1e-6);
    EXPECT_DOUBLE_EQ(game().prog_bar->filling(), 1);
    EXPECT_FALSE(swab().completed);
    rub();
    EXPECT_TRUE(swab().completed);
    run.h.touch("ended", finger.x, finger.y);

    run.h.advance(1000 + 500 + 200);
    auto& g = game();
    EXPECT_TRUE(g.scoreboard->is_displayed);
    EXPECT_EQ(g.scoreboard->values.count(1), 1u);
    ASSERT_TRUE(run.h.tap("next_button"));
    EXPECT_TRUE(run.reach("game_throat_2", 1500));
}

TEST_F(ThroatTest, TremblingEndsHalfASecondOutsideOrAtOnceOnRelease) {
    take_to_spot();
    rub();
    EXPECT_TRUE(swab().tremble);
    run.h.touch("moved", finger.x + 60, finger.y);
    run.h.advance(300);
    EXPECT_TRUE(swab().tremble);
    run.h.advance(300);
    EXPECT_FALSE(swab().tremble);

    for (int i = 0; i < 3; ++i) rub();  // the stick lags the finger by a frame or two
    EXPECT_TRUE(swab().tremble);
    run.h.touch("ended", finger.x, finger.y);
    EXPECT_FALSE(swab().tremble);
    EXPECT_FALSE(swab().touched);
    EXPECT_FALSE(swab().wipe_channel);
    run.h.advance(300);
    EXPECT_NEAR(swab().stick_group()->rotation, 0, 1e-9);
    EXPECT_NEAR(swab().item("cap")->x, -15, 1e-9);
}

// Progress survives releasing the swab; a move without a held swab counts nothing.
TEST_F(ThroatTest, ProgressSurvivesRelease) {
    take_to_spot();
    for (int i = 0; i < 10; ++i) rub();
    const double taken = swab().distance;
    run.h.touch("ended", finger.x, finger.y);
    run.h.advance(300);
    run.h.touch("moved", finger.x, finger.y);
    EXPECT_DOUBLE_EQ(swab().distance, taken);
    take_to_spot();
    EXPECT_GT(swab().distance, taken);
}

TEST_F(ThroatTest, TheNextVisitStartsAfresh) {
    take_to_spot();
    run.h.touch("ended", finger.x, finger.y);
    ASSERT_TRUE(run.h.tap("back_button"));
    ASSERT_TRUE(run.reach("scene_lift", 1000));
    ASSERT_TRUE(run.enter("game_throat_1"));
    EXPECT_DOUBLE_EQ(swab().distance, 0);
    EXPECT_DOUBLE_EQ(game().prog_bar->filling(), game::ambulance_progress_bar::kEmpty);
}

}  // namespace
