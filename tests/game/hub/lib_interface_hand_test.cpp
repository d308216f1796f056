/*
 * Checks two pieces of the stage: the progress bar and the assistant's hand that holds a tool out
 * to the child. The bar tests read the visibility of its step images. The hand tests follow the
 * tool as it changes parent, from its layer to the hand's pickup group and back, while the hand
 * turns between 90 degrees (away) and 0 (in view). Callbacks are counted to fix the moment at
 * which a turn or a pickup is finished.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/display/shapes.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/lib_object.hpp"
#include "game/hub/lib_interface.hpp"
#include "tests/support/harness.hpp"

namespace {

class StagePiecesTest : public ::testing::Test {
protected:
    StagePiecesTest() { game::make_globals(h.engine()); }
    ~StagePiecesTest() override { game::drop_globals(); }

    testsupport::Harness h;
};

// ---- progress bar

int lit(const game::lib_interface::Progressbar& bar) {
    int n = 0;
    for (int i = 1; i <= bar.score_needed; ++i) {
        const std::string k = "progress_" + std::to_string(i);
        const bool on = bar.items.at(k + "_on")->isVisible;
        EXPECT_NE(on, bar.items.at(k + "_off")->isVisible) << k;
        n += on;
    }
    return n;
}

TEST_F(StagePiecesTest, TheBarShowsTheClampedValueAndReportsWhenFull) {
    struct Case {
        std::optional<int> value;
        int shown;
        bool full;
    };
    // Values are held between 0 and the 5 steps: 7 shows 5 and counts as full, -1 and no value
    // show 0. The closing 4 after a 5 shows that a full bar can go down again.
    const Case cases[] = {{3, 3, false}, {std::nullopt, 0, false}, {7, 5, true}, {-1, 0, false}, {5, 5, true}, {4, 4, false}};
    auto bar = game::lib_interface::new_progressbar(game::lib_interface::ProgressbarOptions{.score_needed = 5});
    EXPECT_EQ(lit(*bar), 0);
    for (const auto& c : cases) {
        EXPECT_EQ(bar->update(c.value), c.full) << c.value.value_or(-99);
        EXPECT_EQ(bar->score, c.shown);
        EXPECT_EQ(lit(*bar), c.shown);
    }
}

TEST_F(StagePiecesTest, TheBarIsCentredOnWhereItIsPlacedByItsTop) {
    // Both widths fit 16 units a step less 1: 10 * 16 - 1 = 159 and 5 * 16 - 1 = 79. The bar of
    // ten is made without options, which also checks the default.
    for (auto [needed, width] : {std::pair{10, 159.0}, std::pair{5, 79.0}}) {
        auto bar =
            needed == 10
                ? game::lib_interface::new_progressbar()
                : game::lib_interface::new_progressbar(game::lib_interface::ProgressbarOptions{.score_needed = needed});
        EXPECT_EQ(bar->score_needed, needed);
        bar->x = 160;
        bar->y = 20;
        h.engine().stage()->insert(bar);
        const auto b = bar->content_bounds();
        EXPECT_NEAR(b.width(), width, 1e-6);
        EXPECT_NEAR((b.xMin + b.xMax) / 2, 160, 1e-6);
        EXPECT_NEAR(b.yMin, 20, 1e-6);
    }
}

// ---- assistant hand

class HandTest : public StagePiecesTest {
protected:
    // The base fixture's constructor has already made the globals by the time this one builds the
    // hand.
    HandTest() {
        hand = game::lib_interface::new_assistant_hand();
        hand->set_reference_point("BottomRight");
        hand->x = 330;
        hand->y = 400;
        h.engine().stage()->insert(hand);
        tool = engine::Rect::make(40, 40);
        layer = engine::Group::make();
        h.engine().stage()->insert(layer);
        layer->insert(tool);
    }
    double turn() const { return hand->pickup_group()->rotation; }

    game::lib_interface::AssistantHandPtr hand;
    std::shared_ptr<engine::Rect> tool;
    std::shared_ptr<engine::Group> layer;
};

TEST_F(HandTest, ItHoldsTheToolUntilTakenAndTurnsAwayWhenTold) {
    EXPECT_EQ(turn(), 90);
    EXPECT_FALSE(hand->shown);
    int held = 0;
    // Without animation the tool changes parent and the callback runs before the call returns.
    hand->pickup(tool, false, [&] { ++held; }, -80, -90);
    EXPECT_EQ(held, 1);
    EXPECT_EQ(tool->parent(), hand->pickup_group().get());
    // Taking away the offsets of -80 and -90 leaves (-107, -129) as the hand's own pickup point.
    EXPECT_EQ(tool->x, -187);
    EXPECT_EQ(tool->y, -219);

    // Swinging in, the tool turns with the hand at an even pace.
    int turned_in = 0;
    hand->show(true, true, [&] { ++turned_in; });
    const auto away = h.centre_of(*tool);
    h.advance(250);
    // Half of a 500 ms turn from 90 to 0. The tolerance of 3 degrees is worth about 17 ms of
    // turning, roughly one frame.
    EXPECT_NEAR(turn(), 45, 3);
    h.advance(300);
    EXPECT_EQ(turn(), 0);
    EXPECT_EQ(turned_in, 1);
    EXPECT_TRUE(hand->shown);
    const auto in_view = h.centre_of(*tool);
    EXPECT_GT(away.x - in_view.x, 100) << "at 90 degrees the tool lay to the right, out of view";

    // The child takes it: the stage moves it into its own layer; the hand then turns away without it.
    layer->insert_keep_position(tool);
    hand->show(false);
    h.advance(600);
    EXPECT_EQ(turn(), 90);
    EXPECT_NEAR(h.centre_of(*tool).x, in_view.x, 1e-6);
    EXPECT_NEAR(h.centre_of(*tool).y, in_view.y, 1e-6);
}

TEST_F(HandTest, WithoutAnimationItTurnsAtOnce) {
    hand->show(true);
    h.advance(600);
    int called = 0;
    hand->show(false, false, [&] { ++called; });
    EXPECT_EQ(turn(), 90);
    EXPECT_EQ(called, 1);
    hand->show(true, true, {}, 1000);
    h.advance(500);
    EXPECT_GT(turn(), 0);
    // The instant turn cuts into one that is still running. By the last check 1100 ms have passed
    // since that one began, beyond the 1000 it was given.
    hand->show(true, false);
    h.advance(600);
    EXPECT_EQ(turn(), 0) << "the interrupted turn no longer runs";
}

TEST_F(HandTest, AnAnimatedPickupStopsTheToolsMotionAndMovesItIn) {
    hand->show(true, false);
    // The slow motion is stored under the tool's "transition" key, where the pickup has to find it
    // in order to stop it.
    game::lib_object::keep_transition(*tool, "transition",
                                      h.engine().transitions().to(tool, {.time = 3000, .x = -500.0}));
    int held = 0;
    // Worked out in screen coordinates before the pickup, because the tool's own coordinates
    // change meaning with its parent. The 5 matches the x offset passed below.
    const auto target = hand->local_to_content({hand->pickup_x + 5, hand->pickup_y});
    hand->pickup(tool, true, [&] { ++held; }, 5);
    h.advance(300);
    EXPECT_EQ(held, 0);
    EXPECT_GT(tool->x, 0) << "the earlier motion away to the left was stopped";
    h.advance(300);
    EXPECT_EQ(held, 1);
    EXPECT_EQ(tool->parent(), hand->pickup_group().get());
    EXPECT_NEAR(h.centre_of(*tool).x, target.x, 1e-6);
    EXPECT_NEAR(h.centre_of(*tool).y, target.y, 1e-6);
    EXPECT_FALSE(game::lib_object::transition_of(*tool));
}

TEST_F(HandTest, AToolRemovedDuringTheMoveIsNotTaken) {
    int held = 0;
    hand->pickup(tool, true, [&] { ++held; });
    // The tool goes while it is still on its way, so the end of the move must neither call back
    // nor put it into the hand.
    h.advance(200);
    tool->remove_self();
    h.advance(600);
    EXPECT_EQ(held, 0);
    EXPECT_EQ(tool->parent(), nullptr);
}

}  // namespace
