/*
 * Drives the button from new_next_button() with scripted touches and checks its look, its focus
 * and the moment its callback runs. The fixture sets up the globals and sounds on a harness engine
 * and puts a group on the stage, and the tests that touch a button insert it there. A press that
 * ends on the button starts a bounce, and the callback comes only after that bounce, so the tests
 * advance the harness clock before they count calls.
 */
#include "game/framework/lib_ui.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "tests/support/harness.hpp"

namespace {

class NextButtonTest : public ::testing::Test {
protected:
    NextButtonTest() {
        auto& g = game::make_globals(h.engine());
        g.session = {.music = true, .sound = true};
        game::sounds::start();
        layer = engine::Group::make();
        h.engine().stage()->insert(layer);
    }
    // The body runs before the members are destroyed, so the globals go while the engine in h
    // still exists.
    ~NextButtonTest() override { game::drop_globals(); }

    testsupport::Harness h;
    std::shared_ptr<engine::Group> layer;
};

TEST_F(NextButtonTest, ItIsPlacedAndInsertedAsAsked) {
    auto b = game::lib_ui::new_next_button({.x = 100, .y = 200, .group = layer});
    EXPECT_EQ(b->parent(), layer.get());
    EXPECT_EQ(h.centre_of(*b).x, 100);
    EXPECT_EQ(h.centre_of(*b).y, 200);
    EXPECT_TRUE(b->btn2->isVisible) << "resting look";
    EXPECT_EQ(game::lib_ui::new_next_button()->parent(), nullptr);
}

TEST_F(NextButtonTest, OnlyAPressReleasedOnTheButtonCallsBack) {
    struct Case {
        std::string what;
        std::vector<std::pair<double, double>> moves;  // the finger's way after the press at (160, 240)
        bool calls;
    };
    const Case cases[] = {
        {"straight press", {}, true},
        {"slid off and released outside", {{200, 240}, {260, 240}}, false},
        {"slid off and back on", {{260, 240}, {170, 250}}, true},
        {"moved within the circle", {{180, 255}}, true},
    };
    for (const auto& c : cases) {
        int called = 0;
        auto b = game::lib_ui::new_next_button({.callback = [&] { ++called; }, .x = 160, .y = 240, .group = layer});
        h.touch("began", 160, 240);
        EXPECT_FALSE(b->btn2->isVisible) << c.what;
        EXPECT_TRUE(b->isFocus);
        // The last finger position is kept so that the release happens where the final move ended,
        // for example at (260, 240) in the row that leaves the button.
        double x = 160, y = 240;
        for (auto [mx, my] : c.moves) {
            h.touch("moved", x = mx, y = my);
            // The resting image is hidden exactly while the finger is within the circle, so
            // sliding off brings it back before the release.
            EXPECT_EQ(b->btn2->isVisible, !b->inCircle) << c.what;
        }
        h.touch("ended", x, y);
        EXPECT_TRUE(b->btn2->isVisible) << c.what;
        EXPECT_EQ(called, 0) << c.what << ": not before the bounce has ended";
        h.advance(400);
        EXPECT_EQ(called, c.calls ? 1 : 0) << c.what;
        EXPECT_FALSE(b->isFocus) << c.what;
        EXPECT_EQ(b->xScale, 1) << c.what;
        // Each case puts its button at the same point, so the old one has to go before the next
        // press.
        b->destroy();
    }
}

TEST_F(NextButtonTest, WithoutACallbackItOnlyBounces) {
    auto b = game::lib_ui::new_next_button({.x = 160, .y = 240, .group = layer});
    h.touch("began", 160, 240);
    h.touch("ended", 160, 240);
    h.advance(100);
    EXPECT_NE(b->xScale, 1) << "bouncing";
    h.advance(300);
    EXPECT_EQ(b->xScale, 1);
    EXPECT_FALSE(b->isFocus);
}

TEST_F(NextButtonTest, ADestroyedButtonCallsNothing) {
    int called = 0;
    auto b = game::lib_ui::new_next_button({.callback = [&] { ++called; }, .x = 160, .y = 240, .group = layer});
    h.tap(160, 240);
    b->destroy();
    h.advance(400);
    EXPECT_EQ(called, 0);
}

}  // namespace
