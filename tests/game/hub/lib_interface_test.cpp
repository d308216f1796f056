/*
 * Tests a two-button navigation bar: where the buttons sit, when their actions run and what a
 * press in progress blocks. Presses arrive either as a tap at the button's centre or as phases
 * dispatched straight to the button, and both routes must behave alike. The tests step time
 * through the harness, so a press can be examined before, during and after its feedback. Results
 * are read from the fixture's two counters, the mixer's recorded calls and the game globals.
 */
#include "game/hub/lib_interface.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/fake_mixer_backend.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/lib_object.hpp"
#include "game/framework/sounds.hpp"
#include "tests/support/harness.hpp"

namespace {

using game::lib_interface::NavigationPtr;

class NavigationTest : public ::testing::Test {
protected:
    NavigationTest() {
        auto& g = game::make_globals(h.engine());
        g.session = {.music = true, .sound = true};
        game::sounds::start();
        nav = game::lib_interface::new_navigation(std::vector<game::lib_interface::NavigationEntry>{
            {.key = "back_button", .action = [this] { ++backs; }},
            {.key = "next_button", .action = [this] { ++nexts; }},
        });
        h.engine().stage()->insert(nav);
    }
    ~NavigationTest() override { game::drop_globals(); }

    void tap(const std::string& key) {
        auto c = h.centre_of(*nav->button(key));
        h.tap(c.x, c.y);
    }
    // What the stages' back key does: a began and an ended sent straight to the button, without coordinates.
    void replay(const std::string& key) {
        auto b = nav->button(key);
        h.engine().input().dispatch_to(b, {.phase = "began"});
        h.engine().input().dispatch_to(b, {.phase = "ended"});
    }
    // The backend keeps its whole call history, so tests compare this count with an earlier
    // reading. The cast is unchecked and requires the harness to run on the fake mixer.
    int clicks() {
        const auto& calls = static_cast<engine::FakeMixerBackend&>(h.engine().audio().backend()).calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const engine::MixerCall& c) {
            return c.op == "play" && c.path.find("snd_generic") != std::string::npos;
        }));
    }

    // Declared before nav and so destroyed after it: nav lets go of its buttons while the engine
    // still exists.
    testsupport::Harness h;
    NavigationPtr nav;
    int backs = 0, nexts = 0;
};

TEST_F(NavigationTest, NoListMakesNothing) { EXPECT_EQ(game::lib_interface::new_navigation(std::nullopt), nullptr); }

TEST_F(NavigationTest, ButtonsSitTenUnitsInFromTheBottomCorners) {
    const auto& s = h.engine().screen();
    const auto back = nav->button("back_button")->content_bounds();
    const auto next = nav->button("next_button")->content_bounds();
    // Margins count from the visible area's own origin. With an origin of -20, the back button's
    // left edge must be at -10.
    EXPECT_NEAR(back.xMin, s.screenOriginX + 10, 1e-6);
    EXPECT_NEAR(next.xMax, s.screenOriginX + s.actualContentWidth - 10, 1e-6);
    for (const auto& b : {back, next}) {
        EXPECT_NEAR(b.yMax, s.screenOriginY + s.actualContentHeight - 10, 1e-6);
        EXPECT_NEAR(b.width(), 57, 1e-6);
    }
}

TEST_F(NavigationTest, TheActionRunsWhenThe300MsFeedbackEnds) {
    // Both passes use the same nav, so the second also shows that a finished press leaves the
    // button ready for another.
    for (bool by_code : {false, true}) {
        backs = 0;
        const int clicks_before = clicks();
        if (by_code) {
            replay("back_button");
        } else {
            tap("back_button");
        }
        // Click, recorded name and disabled state are all in place before any time is advanced;
        // only the action waits.
        EXPECT_EQ(clicks(), clicks_before + 1);
        EXPECT_EQ(game::G().run.last_button_pressed, "back_button");
        EXPECT_FALSE(nav->is_enabled("back_button"));
        // 250 ms stops short of the 300, and 250 + 100 = 350 is past it, which leaves 50 ms on
        // each side for frame rounding.
        h.advance(250);
        EXPECT_EQ(backs, 0);
        h.advance(100);
        EXPECT_EQ(backs, 1) << (by_code ? "replayed" : "finger");
        EXPECT_TRUE(nav->is_enabled("back_button"));
    }
}

TEST_F(NavigationTest, ASecondTapDuringTheFeedbackIsIgnored) {
    tap("next_button");
    h.advance(100);
    tap("next_button");
    replay("next_button");
    h.advance(1000);
    EXPECT_EQ(nexts, 1);
    // The recorded name is not always the key: next_button is stored as button_next, while
    // back_button is stored unchanged.
    EXPECT_EQ(game::G().run.last_button_pressed, "button_next");
}

// The bounce alone: no click, no action, and the button stays usable.
TEST_F(NavigationTest, ABounceOnItsOwnRunsNoAction) {
    const int clicks_before = clicks();
    auto b = nav->button("next_button");
    nav->bounce("next_button");
    nav->bounce("no_such_button");
    EXPECT_TRUE(game::lib_object::transition_of(*b));
    EXPECT_TRUE(nav->is_enabled("next_button"));
    h.advance(1000);
    EXPECT_FALSE(game::lib_object::transition_of(*b));
    EXPECT_DOUBLE_EQ(b->xScale, 1);
    EXPECT_EQ(nexts, 0);
    EXPECT_EQ(clicks(), clicks_before);
    EXPECT_TRUE(game::G().run.last_button_pressed.empty());
}

TEST_F(NavigationTest, AHiddenButtonIgnoresFingersAndReplays) {
    nav->disable_button("back_button");
    tap("back_button");
    replay("back_button");
    h.advance(1000);
    EXPECT_EQ(backs, 0);
    EXPECT_TRUE(nav->is_enabled("back_button"));  // hiding leaves the enabled state alone
    nav->enable_button("back_button");
    replay("back_button");
    h.advance(400);
    EXPECT_EQ(backs, 1);
}

TEST_F(NavigationTest, HidingDuringTheFeedbackKeepsReplaysOut) {
    tap("back_button");
    nav->disable_button("back_button");
    h.advance(400);
    // Hiding does not cancel a press already under way. The replay that follows comes after the
    // feedback has ended, so it is the hiding that stops it, not the disabled state.
    EXPECT_EQ(backs, 1);
    replay("back_button");
    h.advance(400);
    EXPECT_EQ(backs, 1);
}

TEST_F(NavigationTest, DestroyingDuringTheFeedbackRunsNoAction) {
    // Cut short mid-bounce, and between the bounce's last step and its queued end.
    for (bool mid_bounce : {true, false}) {
        auto n = game::lib_interface::new_navigation(
            std::vector<game::lib_interface::NavigationEntry>{{.key = "back_button", .action = [this] { ++backs; }}});
        h.engine().stage()->insert(n);
        auto b = n->button("back_button");
        h.engine().input().dispatch_to(b, {.phase = "began"});
        h.engine().input().dispatch_to(b, {.phase = "ended"});
        if (mid_bounce) {
            h.advance(100);
        } else {
            while (game::lib_object::transition_of(*b, "transition")) h.frames(1);
        }
        ASSERT_EQ(backs, 0);
        n->destroy();
        h.advance(500);
    }
    // The counter is not reset between the passes, so this one check covers both.
    EXPECT_EQ(backs, 0);
}

}  // namespace
