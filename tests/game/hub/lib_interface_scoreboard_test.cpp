/*
 * Checks the board that swings in over a darkened screen, shows a tick for each finished step and
 * swings out again. The fixture makes a board with three steps and records its before, after and
 * hide hooks in one list, so their order can be compared. Most tests bring the board up, ask for a
 * hide or another show at a chosen moment, and advance the clock to either side of the expected
 * end. A callback given to a hide may run at once, when the swing ends, or only with a later hide,
 * and much of the code pins down which.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/fake_mixer_backend.hpp"
#include "engine/display/shapes.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/hub/lib_interface.hpp"
#include "tests/support/harness.hpp"

namespace {

using game::lib_interface::ScoreboardPtr;

class ScoreboardTest : public ::testing::Test {
protected:
    ScoreboardTest() {
        auto& g = game::make_globals(h.engine());
        g.session = {.music = true, .sound = true};
        // Both switches are set before the board is made, since the tests read its messages from
        // the kept log.
        g.kestro_settings.debug = true;
        g.debug_state.keep_log = true;
        game::sounds::start();
        board = game::lib_interface::new_scoreboard(game::lib_interface::ScoreboardOptions{
            .type = "cardio",
            .patient_image = game::lib_characters::Photo{"board-photo_c1.png", 73, 73},
            .on_before_show = [this] { order.push_back("before"); },
            .on_after_show = [this] { order.push_back("after"); },
            .on_hide = [this] { order.push_back("hide"); },
        });
        h.engine().stage()->insert(board);
    }
    ~ScoreboardTest() override { game::drop_globals(); }

    int plays(const std::string& sound) {
        const auto& calls = static_cast<engine::FakeMixerBackend&>(h.engine().audio().backend()).calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const engine::MixerCall& c) {
            return c.op == "play" && c.path.find(sound) != std::string::npos;
        }));
    }
    // Shown and swung in: 500 ms of turn after the frame of the show's timer.
    void bring_up() {
        board->show();
        h.advance(600);
        ASSERT_NEAR(board->board_group()->rotation, -10, 1e-9);
    }
    void tap_background() { h.tap(10, 10); }
    // The button's centre is looked up at the moment of the tap, so the board has to be up and at
    // rest.
    void tap_close() {
        auto c = h.centre_of(*board->hide_button());
        h.tap(c.x, c.y);
    }
    bool logged(const std::string& text) {
        return std::any_of(game::G().debug_state.log.begin(), game::G().debug_state.log.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    testsupport::Harness h;
    ScoreboardPtr board;
    std::vector<std::string> order;
};

TEST_F(ScoreboardTest, AMissingOrUnknownTypeMakesNothing) {
    // No options, options without a type and a type that does not exist must each give null and a
    // logged error. The log is cleared for each case, so an earlier message cannot stand in for a
    // missing one.
    const std::vector<std::optional<game::lib_interface::ScoreboardOptions>> cases = {
        std::nullopt, game::lib_interface::ScoreboardOptions{},
        game::lib_interface::ScoreboardOptions{.type = "brain"}};
    for (const auto& options : cases) {
        game::G().debug_state.log.clear();
        EXPECT_EQ(game::lib_interface::new_scoreboard(options), nullptr);
        EXPECT_TRUE(logged("NAVIGATION (")) << "line shape";
        EXPECT_TRUE(logged("ERROR - BAD BOARD TYPE!"));
    }
}

TEST_F(ScoreboardTest, TheBoardLiesUpsideDownOutOfViewAtFirst) {
    auto group = board->board_group();
    EXPECT_FALSE(group->isVisible);
    EXPECT_EQ(group->rotation, 180);
    EXPECT_EQ(board->steps, 3);
    EXPECT_EQ(board->data["icon"], "board_minigame_icon_3.png");
    EXPECT_FALSE(board->background()->isVisible);
    EXPECT_FALSE(board->hide_button()->isVisible);
    // Placed and turned by the bottom-right corner of the whole block, the holding hand included.
    group->rotation = 0;
    // Read after the rotation was set to 0, because the bounds of a tilted group would not show
    // the corner by which it is placed.
    const auto b = group->content_bounds();
    EXPECT_NEAR(b.xMax, 420, 1e-6);
    EXPECT_NEAR(b.yMax, 380, 1e-6);
    EXPECT_EQ(board->items["hand"], group->child(0)) << "the hand lies behind the board";
}

TEST_F(ScoreboardTest, AThirdStageShowsTheEarlierTicksAndSoundsOnlyItsOwn) {
    // The third argument switches the sound off, so ticks from earlier stages can be set without
    // being heard.
    board->check_step(1, true, false);
    board->check_step(2, true, false);
    EXPECT_EQ(plays("board_checked"), 0);
    h.advance(1000);  // the silent marks have popped in on the hidden board
    EXPECT_NEAR(board->items["check_mark_1"]->xScale, 1, 1e-9);

    // The new tick is set by the show's callback, which runs when the swing ends: 500 ms of delay
    // plus 500 of swing. At 500 ms it is missing, at 1100 it is there and has sounded.
    board->show({.callback = [this] { board->check_step(3, true); }, .show_delay = 500, .dim_delay = 250});
    h.advance(500);
    EXPECT_FALSE(board->items.count("check_mark_3"));
    h.advance(600);
    EXPECT_EQ(plays("board_checked"), 1);
    h.advance(1000);
    EXPECT_EQ(board->values, (std::map<int, bool>{{1, true}, {2, true}, {3, true}}));
    // The centres are compared on screen with the board tilted, so the marks have to turn together
    // with their boxes.
    for (int step : {1, 2, 3}) {
        const std::string k = std::to_string(step);
        auto mark = board->items["check_mark_" + k];
        auto box = board->items["step_checkbox_" + k];
        EXPECT_NEAR(h.centre_of(*mark).x, h.centre_of(*box).x, 1e-6);
        EXPECT_NEAR(h.centre_of(*mark).y, h.centre_of(*box).y, 1e-6);
    }
}

TEST_F(ScoreboardTest, MarksOutsideTheBoardDoNothingAndClearingRemovesThem) {
    // No step, 0 and 4 lie outside the three steps: nothing is stored and nothing sounds.
    for (std::optional<int> step : {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{4}})
        board->check_step(step, true);
    EXPECT_TRUE(board->values.empty());
    EXPECT_EQ(plays("board_checked"), 0);

    // A false is stored as a value of its own, unlike a step that was not marked. Without a second
    // argument the step is marked true.
    board->check_step(1, false);
    board->check_step(2);
    EXPECT_EQ(board->values, (std::map<int, bool>{{1, false}, {2, true}}));
    board->clear_step(1);
    EXPECT_FALSE(board->items.count("check_mark_1"));
    // Without a step number this clears whatever marks are left.
    board->clear_step();
    EXPECT_TRUE(board->values.empty());
    EXPECT_FALSE(board->items.count("check_mark_2"));
}

TEST_F(ScoreboardTest, ItSwingsInOverTheDimAfterItsDelays) {
    int called = 0;
    // Two delays run side by side from the call: the dimming starts at 500 ms and the swing at
    // 750, which ends at 1250. The checks at 450, 850 and 1350 ms fall before, during and after
    // them.
    board->show({.callback = [&] { order.push_back("callback"), ++called; }, .show_delay = 750, .dim_delay = 500});
    auto bg = board->background();
    auto group = board->board_group();
    // The board counts as displayed from the call on, long before it can be seen. The background
    // is visible at once too, but fully transparent.
    EXPECT_TRUE(board->is_displayed);
    EXPECT_TRUE(bg->isVisible);
    EXPECT_EQ(bg->alpha, 0);
    h.advance(450);
    EXPECT_EQ(bg->alpha, 0);
    EXPECT_FALSE(group->isVisible);
    EXPECT_EQ(plays("board_whoosh"), 0);
    h.advance(400);  // 850: dimming and swinging
    EXPECT_GT(bg->alpha, 0);
    EXPECT_TRUE(group->isVisible);
    EXPECT_EQ(plays("board_whoosh"), 1);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(board->hide_button()->isVisible);
    h.advance(500);
    EXPECT_EQ(bg->alpha, 1);
    // The darkness comes from the fill's own alpha of 0.5; the object's alpha runs from 0 to 1 on
    // top of it.
    EXPECT_EQ(std::static_pointer_cast<engine::Shape>(bg)->fill.color.a, 0.5) << "the screen ends half darkened";
    EXPECT_NEAR(group->rotation, -10, 1e-9);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(board->hide_button()->isVisible);
    EXPECT_EQ(order, (std::vector<std::string>{"before", "callback", "after"}));
}

// With nothing to take down, the callback runs inside the call. There is no sound, and the hide
// hook is not run either.
TEST_F(ScoreboardTest, AHideOfABoardThatIsDownCallsBackAtOnce) {
    int called = 0;
    board->hide({.callback = [&] { ++called; }});
    EXPECT_EQ(called, 1);
    EXPECT_EQ(plays("board_whoosh"), 0);
    EXPECT_TRUE(order.empty());
}

TEST_F(ScoreboardTest, ClosingTakesTheBoardDownAndALaterHideActsAtOnce) {
    // The second round uses the same board again, so closing has to leave it in a state from which
    // it can be shown.
    for (bool by_close_button : {true, false}) {
        bring_up();
        by_close_button ? tap_close() : tap_background();
        // After the close button, 100 ms of the hide have passed here; after a tap on the
        // background, all 400. Both are short of the 750 a hide takes.
        h.advance(400);  // the close button's 300 ms feedback, then the swing
        EXPECT_TRUE(board->is_closing);
        EXPECT_FALSE(board->hide_button()->isVisible);
        h.advance(800);
        EXPECT_FALSE(board->is_closing);
        EXPECT_FALSE(board->is_displayed);
        EXPECT_FALSE(board->board_group()->isVisible);
        EXPECT_FALSE(board->background()->isVisible);
        EXPECT_FALSE(board->is_dimmed);
        int called = 0;
        board->hide({.callback = [&] { ++called; }});
        EXPECT_EQ(called, 1) << (by_close_button ? "close button" : "background");
    }
}

TEST_F(ScoreboardTest, AHideAskedDuringAnotherRunsWhenThatOneEnds) {
    bring_up();
    tap_background();
    EXPECT_TRUE(board->is_closing);
    int next = 0;
    // The hide already running was started by a tap and has no callback of its own, so this one is
    // stored and run at its end. The checks at 700 and 800 ms lie on either side of 750.
    board->hide({.callback = [&] { ++next; }});
    h.advance(700);
    EXPECT_EQ(next, 0);
    h.advance(100);  // 500 ms of swing and 250 of settling
    EXPECT_EQ(next, 1);
    EXPECT_TRUE(logged("backup callback"));
    EXPECT_FALSE(board->bkp_callback);
}

TEST_F(ScoreboardTest, AHideWithItsOwnCallbackLeavesTheStoredOneForLater) {
    bring_up();
    std::vector<std::string> ran;
    // Only one of the two runs when the board is down. The hide's own callback takes precedence,
    // and the stored one waits through the next show for a hide that brings none.
    board->hide({.callback = [&] { ran.push_back("own"); }});
    board->hide({.callback = [&] { ran.push_back("stored"); }});
    h.advance(1000);
    EXPECT_EQ(ran, (std::vector<std::string>{"own"}));
    EXPECT_TRUE(board->bkp_callback);
    bring_up();
    board->hide();
    h.advance(1000);
    EXPECT_EQ(ran, (std::vector<std::string>{"own", "stored"}));
}

TEST_F(ScoreboardTest, AShowDuringAHideEndsThatHide) {
    bring_up();
    int left = 0;
    board->hide({.callback = [&] { ++left; }});
    h.advance(200);
    // The show takes over at 200 of 750 ms: the closing flag drops at once, and the end of the old
    // hide must not come later and take the board or the dimming away.
    board->show();
    EXPECT_FALSE(board->is_closing);
    h.advance(1000);
    // The interrupted hide's callback is neither run nor dropped; it waits for the board's next
    // close.
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(board->board_group()->isVisible);
    EXPECT_NEAR(board->board_group()->rotation, -10, 1e-9);
    EXPECT_EQ(board->background()->alpha, 1);
    EXPECT_TRUE(board->is_dimmed);
    EXPECT_TRUE(board->hide_button()->isVisible);

    // The board can be closed again, and the interrupted hide's callback still leaves the stage.
    tap_close();
    // Long enough for the button's 300 ms of feedback and the 750 of the hide.
    h.advance(1200);
    EXPECT_FALSE(board->is_displayed);
    EXPECT_EQ(left, 1);
}

TEST_F(ScoreboardTest, DestroyingItStopsEveryPendingStep) {
    for (bool during_show : {true, false}) {
        auto b = game::lib_interface::new_scoreboard(game::lib_interface::ScoreboardOptions{.type = "boat"});
        h.engine().stage()->insert(b);
        int called = 0;
        // In the first round the destroy comes at 200 ms, before the delay of 300 is over. In the
        // second the show has finished and called back once, and the destroy falls into the hide.
        b->show({.callback = [&] { ++called; }, .show_delay = during_show ? 300 : 0});
        if (!during_show) {
            h.advance(600);
            b->hide({.callback = [&] { ++called; }});
        }
        h.advance(200);
        // Compared with the count so far instead of 0, since the finished show of the second round
        // has already added one.
        const int before = called;
        b->destroy();
        h.advance(2000);
        EXPECT_EQ(called, before);
    }
}

TEST_F(ScoreboardTest, TheMarkDumpListsEveryStep) {
    // Step 2 is left out on purpose: the dump goes through the board's steps, not through the
    // stored values, and writes "none" for it.
    board->values = {{1, false}, {3, true}};
    auto& log = game::G().debug_state.log;
    log.clear();
    board->_dump_values();
    const std::string dashes(19, '-');
    const std::vector<std::string> lines = {dashes, "value 1: false", "value 2: none", "value 3: true", dashes};
    ASSERT_EQ(log.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = log[i];
        // Only the end of each line is compared, because the log puts text of its own in front.
        // The minimum keeps a line shorter than expected from wrapping the unsigned start
        // position, which would make substr throw.
        EXPECT_EQ(l.substr(l.size() - std::min(l.size(), lines[i].size())), lines[i]) << l;
    }
}

TEST_F(ScoreboardTest, TryShowWaitsForItsCondition) {
    bool ready = false;
    int called = 0;
    board->try_show({.callback = [&] { ++called; }, .condition = [&] { return ready; }});
    // The screen darkens at once, while the board itself waits for the condition.
    EXPECT_TRUE(board->is_dimmed);
    h.advance(1200);
    EXPECT_FALSE(board->is_displayed);
    ready = true;
    // The condition is looked at again as time passes, so turning it true is enough; no second
    // call is needed, and the callback runs once.
    h.advance(1200);
    EXPECT_TRUE(board->is_displayed);
    EXPECT_EQ(called, 1);
}

}  // namespace
