/*
 * Plays the first cardio stage by simulated touches and a hand-driven clock, then checks the
 * positions, sounds and board that result. The fixture registers the stage and an empty successor
 * scene but does not enter the stage; each test does so itself and then releases the pad. From
 * there the tests follow one timeline: the pad glides to the arm, the lcd measures, a result comes
 * with a fast heartbeat, and the board swings in. Each check is tied to that timeline, so changing
 * a delay in the stage shifts the sums passed to advance.
 */
#include "game/stages/game_cardio_1.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "tests/game/stages/stage_support.hpp"

namespace {

using game::game_cardio_1::Game;

class CardioTest : public ::testing::Test {
protected:
    CardioTest() {
        run.h.engine().scenes().register_scene("game_cardio_2", [] { return std::make_unique<stagetest::Empty>(); });
        game::stage_template::register_scene("game_cardio_1");
    }
    // Asks for the running scene on each call, because a new visit builds a new game. The stage
    // must have been entered first.
    Game& game() { return static_cast<Game&>(*run.scene<game::stage_template::StageScene>("game_cardio_1")->game()); }
    engine::Vec2 pad() { return run.h.centre_of(*game().cable->items.at("pad")); }
    // Where the pad comes to rest on the patient's arm.
    engine::Vec2 arm_target() {
        // The arm's x and y are in its parent's coordinates, so the parent does the conversion,
        // not the arm.
        auto arm = game().patient->items.at("arm_right");
        auto p = arm->parent()->local_to_content({arm->x, arm->y});
        return {p.x - 4, p.y - 20};
    }
    std::string lcd_sequence() {
        // No lcd exists until the pad has been placed; the guard turns that case into a failed
        // comparison instead of a null access.
        auto lcd = game().hrm->lcd();
        return lcd ? lcd->sequence() : "";
    }

    stagetest::StageRun run;
};

TEST_F(CardioTest, TheDroppedPadMeasuresAndTheBoardFollows) {
    ASSERT_TRUE(run.enter("game_cardio_1"));
    auto& g = game();
    EXPECT_EQ(g.patient->id, 1);
    EXPECT_EQ(g.patient->body_id, 2);
    EXPECT_FALSE(g.hrm->lcd());
    const auto from = pad();
    run.h.drag(from.x, from.y, from.x - 40, from.y - 80);
    // 1550 ms in all; the last 50 are slack beyond the moment the measuring starts.
    run.h.advance(500 + 1000 + 50);
    EXPECT_NEAR(g.cable->x, arm_target().x, 1e-6);
    EXPECT_NEAR(g.cable->y, arm_target().y, 1e-6);
    EXPECT_DOUBLE_EQ(g.cable->xScale, 0.5);
    EXPECT_EQ(run.plays("heart_strap_on"), 1);
    EXPECT_EQ(run.plays("heart_rythm"), 1);
    ASSERT_TRUE(g.heart_audio_handle);
    EXPECT_EQ(lcd_sequence(), "mesure");

    run.h.advance(6800);
    EXPECT_EQ(lcd_sequence(), "result");
    EXPECT_EQ(run.plays("heartbeat_fast_01"), 1);
    // Copied now, because the check after the scene change can no longer ask this game for it.
    const int fast = *g.heart_audio_handle;
    EXPECT_TRUE(run.h.engine().audio().is_playing(fast));
    EXPECT_FALSE(g.scoreboard->board_group()->isVisible);  // it swings in a second later
    run.h.advance(1000 + 500 + 200);
    EXPECT_TRUE(g.scoreboard->board_group()->isVisible);
    EXPECT_EQ(g.scoreboard->values.count(1), 1u);

    ASSERT_TRUE(run.h.tap("next_button"));
    ASSERT_TRUE(run.reach("game_cardio_2", 1500));
    EXPECT_FALSE(run.h.engine().audio().is_playing(fast));  // leaving stops the fast heartbeat
    EXPECT_FALSE(testsupport::visit_of(run.h, "game_cardio_2")->left_by_back);
}

// The pad's x follows the finger everywhere; its y stops at the last place below the top 100 units.
TEST_F(CardioTest, ThePadCannotBeLiftedIntoTheTopStrip) {
    ASSERT_TRUE(run.enter("game_cardio_1"));
    auto& c = *game().cable;
    const auto from = pad();
    // The finger grabs the pad's centre while the limit applies to the cable's y. Adding this
    // distance to a touch makes its y the cable y asked for: 150 + offset_y asks for 150.
    const double offset_y = from.y - c.y;
    run.h.touch("began", from.x, from.y);
    run.h.touch("moved", from.x, 150 + offset_y);
    EXPECT_NEAR(c.y, 150, 1e-9);
    run.h.touch("moved", from.x - 30, 60 + offset_y);
    EXPECT_NEAR(c.y, 150, 1e-9);
    // from.x cancels out, leaving 140 - 30 = 110: x has moved although y was refused.
    EXPECT_NEAR(c.x, from.x - 30 - (from.x - 140), 1e-9);  // the pad started at centre x - 20
}

// Letting go at once still sends the pad to the arm; after that it takes no touch.
TEST_F(CardioTest, ThePadIsDroppedOnceWherever) {
    ASSERT_TRUE(run.enter("game_cardio_1"));
    const auto from = pad();
    run.h.tap(from.x, from.y);
    run.h.advance(600);
    auto& c = *game().cable;
    EXPECT_NEAR(c.x, arm_target().x, 1e-6);
    EXPECT_EQ(c.listener, 0u);
    const auto now = pad();
    run.h.drag(now.x, now.y, now.x + 50, now.y + 50);
    EXPECT_NEAR(c.x, arm_target().x, 1e-6);
}

TEST_F(CardioTest, WithSoundOffNoHeartbeatIsKept) {
    // Must come before the stage is entered, so that the whole visit runs silent. The board still
    // has to appear at the end of the same timeline.
    game::G().sounds->toggleSound(false);
    ASSERT_TRUE(run.enter("game_cardio_1"));
    const auto from = pad();
    run.h.tap(from.x, from.y);
    run.h.advance(1600);
    EXPECT_FALSE(game().heart_audio_handle);
    run.h.advance(6800 + 1000 + 700);
    EXPECT_FALSE(game().heart_audio_handle);
    EXPECT_TRUE(game().scoreboard->is_displayed);
}

TEST_F(CardioTest, LeavingStopsTheRhythmAndTheNextVisitStartsAfresh) {
    ASSERT_TRUE(run.enter("game_cardio_1"));
    const auto from = pad();
    run.h.tap(from.x, from.y);
    run.h.advance(1600);
    // Taken while measuring is still under way, so leaving has a playing sound to stop.
    const int rhythm = *game().heart_audio_handle;
    ASSERT_TRUE(run.h.tap("back_button"));
    ASSERT_TRUE(run.reach("scene_lift", 1000));
    EXPECT_FALSE(run.h.engine().audio().is_playing(rhythm));
    ASSERT_TRUE(run.enter("game_cardio_1"));
    EXPECT_NE(game().cable->listener, 0u);
    EXPECT_FALSE(game().hrm->lcd());
}

}  // namespace
