/*
 * Tests the ambulance progress bar: where its images lie, how update turns deltas into a filling,
 * and how a loss makes it blink. The filling is a horizontal scale between kEmpty and 1, while the
 * alphas of the blue and red strips decide which one shows. Blinking runs on the engine's clock,
 * so its test advances the harness between checks.
 */
#include "game/stages/ambulance_progress_bar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/image.hpp"
#include "tests/game/stages/stage_support.hpp"

namespace {

using game::ambulance_progress_bar::kEmpty;
using game::ambulance_progress_bar::new_ambulance_progress_bar;

TEST(AmbulanceProgressBar, FourImagesWithEmptyFillingsAnchoredInsideTheFrame) {
    stagetest::StageRun run;
    auto bar = new_ambulance_progress_bar();
    ASSERT_EQ(bar->num_children(), 4u);
    const std::vector<std::string> order = {"frame_bg", "bar_blue", "bar_red", "frame"};
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(bar->child(i), bar->items.at(order[i]));
    auto blue = bar->bar_blue(), red = bar->bar_red();
    // Both strips hang by their left edge at minus half their width, 145 / 2 = 72.5, so scaling
    // moves only the right end: at xScale 0.5 a strip reaches from -72.5 to 0.
    for (const auto& f : {blue, red}) {
        EXPECT_EQ(f->anchorX, 0);
        EXPECT_EQ(f->x, -72.5);
        EXPECT_EQ(f->xScale, kEmpty);
        EXPECT_EQ(f->get_width(), 145);
    }
    EXPECT_EQ(red->alpha, 0);
    EXPECT_EQ(blue->alpha, 1);
    EXPECT_EQ(std::static_pointer_cast<engine::Image>(bar->items.at("frame"))->filename(),
              "images/6_boat/ambulance_progress-bar_31.png");
    EXPECT_EQ(bar->filling(), kEmpty);
    bar->destroy();
}

TEST(AmbulanceProgressBar, UpdateClampsAtTheTopAndRaisesSmallFillingsToTheFloor) {
    struct Row {
        const char* what;
        double floor;
        std::vector<double> deltas;
        double expected;
    };
    // The rows put the cut-off below which the floor takes over between a 0.008 and a 0.02 step:
    // 0.05 - 0.045 leaves about 0.005 and comes back as 0.01. Sixty steps sum to 1.2 and are held
    // at 1.
    std::vector<double> fifty(50, 0.02), sixty(60, 0.02);
    const std::vector<Row> rows = {
        {"a first small step shows a sliver", 0.01, {0.008}, 0.01},
        {"a first small step stays empty", kEmpty, {0.008}, kEmpty},
        {"a first full step", kEmpty, {0.02}, 0.02 + kEmpty},
        {"fifty steps fill it", kEmpty, fifty, 1},
        {"sixty steps stay full", 0.01, sixty, 1},
        {"a loss on an empty bar, raised", 0.01, {-0.02}, 0.01},
        {"a loss on an empty bar, emptied", kEmpty, {-0.02}, kEmpty},
        {"a step and its loss empty it", kEmpty, {0.02, -0.02}, kEmpty},
        {"a loss below the sliver", 0.01, {0.05, -0.045}, 0.01},
    };
    stagetest::StageRun run;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto bar = new_ambulance_progress_bar({.floor = r.floor});
        double last = 0;
        for (double d : r.deltas) last = bar->update(d);
        EXPECT_NEAR(last, r.expected, 1e-12);
        EXPECT_EQ(bar->filling(), last);
        // The red strip has to follow gains too, while it is transparent, or a blink would show it
        // at an old length.
        EXPECT_EQ(bar->bar_red()->xScale, last);
        bar->destroy();
    }
}

TEST(AmbulanceProgressBar, ALossBlinksRedForASecondAndANewBlinkStartsOver) {
    stagetest::StageRun run;
    auto bar = new_ambulance_progress_bar();
    run.h.engine().stage()->insert(bar);
    auto blue = bar->bar_blue(), red = bar->bar_red();
    bar->update(0.5);
    EXPECT_EQ(blue->alpha, 1);  // gains do not blink
    EXPECT_EQ(red->alpha, 0);
    bar->update(-0.1);
    EXPECT_EQ(blue->alpha, 0);
    run.h.advance(250);
    EXPECT_NEAR(red->alpha, 1, 0.1);
    run.h.advance(250);
    EXPECT_NEAR(red->alpha, 0.5, 0.1);
    // Restarted 500 ms in, the blink is looked at 1300 ms after the loss, when the first would be
    // over, and at 1600 ms, which is 1100 ms into the second.
    bar->blink();
    run.h.advance(800);
    EXPECT_EQ(blue->alpha, 0);  // the first blink would have ended by now
    run.h.advance(300);
    EXPECT_NEAR(red->alpha, 0, 1e-9);
    EXPECT_EQ(blue->alpha, 1);
    bar->destroy();
}

}  // namespace
