/*
 * Takes the syringe through its whole course: drag, glide to the mark on the arm, hint, push,
 * departure and board. The constructor enters the stage, and the helpers send touches to wherever
 * the syringe is at that moment. Two flags mark the phases: dragging is allowed until the syringe
 * is dropped, pushing from its arrival until the push is finished and released. A push follows how
 * long the finger is held and can be paused, so most tests differ in how they split the pressing
 * time.
 */
#include "game/stages/game_infection_1.hpp"

#include <gtest/gtest.h>

#include "tests/game/stages/stage_support.hpp"

namespace {

using game::game_infection_1::Game;

class InfectionOneTest : public ::testing::Test {
protected:
    InfectionOneTest() {
        run.h.engine().scenes().register_scene("game_infection_2",
                                               [] { return std::make_unique<stagetest::Empty>(); });
        game::stage_template::register_scene("game_infection_1");
        EXPECT_TRUE(run.enter("game_infection_1"));
    }
    Game& game() {
        return static_cast<Game&>(*run.scene<game::stage_template::StageScene>("game_infection_1")->game());
    }
    engine::Vec2 syringe_point() { return run.h.centre_of(*game().syringe()); }
    engine::DisplayPtr mark() { return game().patient->items.at("infusion_mark"); }
    // Drags the syringe by way of the points and lets it go at the last, then lets the glide end.
    void drag_to_arm(std::vector<engine::Vec2> path) {
        // An empty path means a release on the spot where the syringe was grabbed, so there is no
        // last point to take from it.
        const auto p = syringe_point();
        run.h.touch("began", p.x, p.y);
        for (const auto& q : path) run.h.touch("moved", q.x, q.y);
        const auto last = path.empty() ? p : path.back();
        run.h.touch("ended", last.x, last.y);
        run.h.advance(700);
    }
    void press(int ms) {
        // Read anew at each press, since the syringe has left the table by then. It must have
        // arrived first, otherwise the touch would start a drag.
        const auto p = syringe_point();
        run.h.touch("began", p.x, p.y);
        run.h.advance(ms);
        run.h.touch("ended", p.x, p.y);
    }
    // Measures the push: -1 before it, 31 when the plunger is fully in.
    double handle_y() { return game().part("small_injection_handle")->y; }

    stagetest::StageRun run;
};

TEST_F(InfectionOneTest, BuildsTheSyringeOnTheTableAndTheMarkHidden) {
    // The second pass shows that another visit rebuilds the same starting state.
    for (int visit = 0; visit < 2; ++visit) {
        auto& g = game();
        const auto m = game::stage_template::measures();
        auto s = g.syringe();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->parent(), g.layer("front").get());
        EXPECT_EQ(s->x, 160);
        EXPECT_EQ(s->y, m.bottom - 100);
        EXPECT_EQ(s->rotation, 80);
        EXPECT_EQ(handle_y(), -1);
        EXPECT_EQ(g.part("small_injection_fill")->yScale, 1);
        EXPECT_FALSE(mark()->isVisible);
        EXPECT_EQ(g.patient->x, 160);
        EXPECT_EQ(g.patient->y, 440);
        EXPECT_TRUE(g.dragging_allowed());
        EXPECT_FALSE(g.navigation->is_visible("next_button"));
        ASSERT_TRUE(run.enter("test_next"));
        ASSERT_TRUE(run.enter("game_infection_1"));
    }
}

// Wherever it is let go, the syringe glides to rest with its centre at the mark + (52, -9).
TEST_F(InfectionOneTest, TheSyringeGlidesToTheArmFromAnywhere) {
    // No movement at all, the lower left corner, and a path with two points that ends near the
    // top. Their sizes 0, 1 and 2 name the failing case in the trace.
    const std::vector<std::vector<engine::Vec2>> releases = {{}, {{10, 470}}, {{300, 100}, {310, 20}}};
    for (const auto& path : releases) {
        SCOPED_TRACE(path.size());
        drag_to_arm(path);
        auto& g = game();
        EXPECT_TRUE(mark()->isVisible);
        EXPECT_NEAR(mark()->xScale, 1, 1e-9);
        const auto target = mark()->local_to_content({0, 0});
        EXPECT_NEAR(g.syringe()->x, target.x + 52, 1e-6);
        EXPECT_NEAR(g.syringe()->y, target.y - 9, 1e-6);
        EXPECT_EQ(g.syringe()->rotation, 80);
        EXPECT_FALSE(g.dragging_allowed());
        EXPECT_TRUE(g.pushing_allowed());
        // It cannot be dragged away again.
        const auto p = syringe_point();
        run.h.touch("began", p.x, p.y);
        run.h.touch("moved", p.x - 100, p.y + 100);
        EXPECT_NEAR(g.syringe()->x, target.x + 52, 1e-6);
        run.h.touch("ended", p.x - 100, p.y + 100);
        // A dropped syringe cannot be dragged again, so the next path needs a new visit.
        ASSERT_TRUE(run.enter("test_next"));
        ASSERT_TRUE(run.enter("game_infection_1"));
    }
}

TEST_F(InfectionOneTest, AFullPushFinishesOnReleaseAndTheBoardLeadsOn) {
    drag_to_arm({{200, 300}});
    const auto p = syringe_point();
    run.h.touch("began", p.x, p.y);
    // A full push takes 3000 ms; the 100 more make sure it has ended while the finger is still
    // down.
    run.h.advance(3100);
    EXPECT_EQ(handle_y(), 31);
    EXPECT_NEAR(game().part("small_injection_fill")->yScale, 0.075, 1e-9);
    EXPECT_EQ(run.plays("success_all"), 1);
    run.h.advance(2000);  // held on: nothing more
    EXPECT_EQ(run.plays("success_all"), 1);
    // The end of the push plays the sound, but the board waits for the finger to be lifted.
    EXPECT_FALSE(game().scoreboard->is_displayed);
    run.h.touch("ended", p.x, p.y);
    EXPECT_FALSE(game().pushing_allowed());
    run.h.advance(1000);
    // After the release the syringe moves out past the right edge.
    EXPECT_GT(game().syringe()->x, game::stage_template::measures().right + 199);
    run.h.advance(1600);
    auto& g = game();
    EXPECT_TRUE(g.scoreboard->is_displayed);
    EXPECT_EQ(g.scoreboard->values.at(1), true);
    EXPECT_TRUE(g.navigation->is_visible("next_button"));
    ASSERT_TRUE(run.h.tap("next_button"));
    EXPECT_TRUE(run.reach("game_infection_2"));
}

// Each press goes on for 3000 ms x the liquid's remaining scale; one-second presses end in the fourth.
TEST_F(InfectionOneTest, ShortPressesPauseAndResumeThePush) {
    drag_to_arm({});
    // The count before the first press. Later presses must resume the paused sound and not start
    // another, so it may grow by just one.
    const int injections = run.plays("stomach_injection");
    double last = handle_y();
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        press(1000);
        EXPECT_GT(handle_y(), last);
        EXPECT_LT(handle_y(), 31);
        last = handle_y();
        run.h.advance(5000);  // the hint never returns and nothing moves meanwhile
        EXPECT_EQ(handle_y(), last);
        EXPECT_EQ(game().part("small_injection_handle")->xScale, 1);
    }
    // The scale runs evenly towards 0.075. The first press covers 1000 of 3000 ms: 1 - 0.925 / 3 =
    // 0.692. The second covers 1000 of 2075 ms and leaves 0.394; the third covers 1000 of 1183 ms
    // and leaves 0.1245.
    EXPECT_NEAR(game().part("small_injection_fill")->yScale, 0.1245, 0.002);
    EXPECT_EQ(run.plays("stomach_injection"), injections + 1);
    EXPECT_FALSE(game().scoreboard->is_displayed);
    // About 374 ms of push remain (3000 x 0.1245), so this press reaches the end before it is
    // released.
    press(1000);
    EXPECT_EQ(handle_y(), 31);
    run.h.advance(3000);
    EXPECT_TRUE(game().scoreboard->is_displayed);
}

TEST_F(InfectionOneTest, TheHintPulsesUntilTheFirstPress) {
    drag_to_arm({});
    auto handle = game().part("small_injection_handle");
    // Lands inside the swell of the hint; 2000 ms later the plunger is back at its own size.
    run.h.advance(2100);
    EXPECT_GT(handle->xScale, 1);
    run.h.advance(2000);
    EXPECT_EQ(handle->xScale, 1);
}

// A press during the hint's swell stops it at the plunger's own size, for good.
TEST_F(InfectionOneTest, AFirstPressDuringTheSwellEndsItAtFullSize) {
    drag_to_arm({});
    auto handle = game().part("small_injection_handle");
    run.h.advance(2100);
    ASSERT_GT(handle->xScale, 1);
    const auto p = syringe_point();
    run.h.touch("began", p.x, p.y);
    // Checked before the clock moves on: the touch itself must reset the size, not a later frame.
    EXPECT_EQ(handle->xScale, 1);
    EXPECT_EQ(handle->yScale, 1);
    run.h.advance(200);
    run.h.touch("ended", p.x, p.y);
    // Longer than the whole hint cycle seen in the test above, so a hint that came back would have
    // had time to show.
    run.h.advance(6000);
    EXPECT_EQ(handle->xScale, 1);
    EXPECT_EQ(handle->yScale, 1);
}

// A push paused by an early release keeps its sound paused only while the stage lasts; a sound that has
// taken the channel over meanwhile is none of the stage's business.
TEST_F(InfectionOneTest, LeavingAfterAnEarlyReleaseFreesTheInjectionSound) {
    auto& audio = run.h.engine().audio();
    // First with the stage's own paused sound on the channel, then with another sound in its
    // place.
    for (bool taken_over : {false, true}) {
        SCOPED_TRACE(taken_over);
        drag_to_arm({});
        press(200);
        ASSERT_TRUE(game().injection_sound);
        // Copied while the game exists, as the channel is examined after it has been left.
        const int channel = *game().injection_sound;
        EXPECT_TRUE(audio.is_paused(channel));
        // Stays 0 in the first pass, where the channel must end up empty. In the second it is the
        // id of the other sound, which tells the two apart although they share a channel.
        uint64_t other = 0;
        if (taken_over) {
            audio.stop(channel);
            // A frame for the stop to take effect before the channel is used again.
            run.h.frames(1);
            other = audio.play(audio.load_sound("another_sound.ogg"),
                               {.channel = channel, .loops = -1}).playback;
            ASSERT_NE(other, 0u);
            press(200);  // resuming is not the stage's either
        }
        ASSERT_TRUE(run.h.tap("back_button"));
        ASSERT_TRUE(run.reach("scene_lift"));
        EXPECT_EQ(audio.playback_on(channel), other);
        if (taken_over) {
            EXPECT_TRUE(audio.is_playing(channel));
            // The other sound loops without end, so the test has to stop it itself before it
            // counts busy channels.
            audio.stop(channel);
        }
        run.h.frames(1);
        EXPECT_EQ(audio.busy_channels(), 0);
        ASSERT_TRUE(run.enter("game_infection_1"));
    }
}

}  // namespace
