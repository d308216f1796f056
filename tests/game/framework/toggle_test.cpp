/*
 * Builds toggles and the row of loading dots on a test stage and drives them with simulated
 * touches and time. A toggle holds an on view and an off view with one of them visible; a touch or
 * setState() changes the state, and the fixture's callback records the state it finds in seen. The
 * dots are checked through their alpha and through the engine's counts of timers and transitions,
 * which must return to 0 once the row is gone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/lib_loading.hpp"
#include "game/framework/toggle.hpp"
#include "tests/support/harness.hpp"

using nlohmann::json;
using testsupport::Harness;

namespace {

// h stands before g because members are built in that order and g needs the engine.
struct Widgets : ::testing::Test {
    Harness h;
    game::Globals& g = game::make_globals(h.engine());
    ~Widgets() override { game::drop_globals(); }

    std::vector<bool> seen;  // the state each callback read
    // The callback captures this fixture, not the options, so it stays valid when it is copied out
    // of a temporary text_toggle().
    game::toggle::Options text_toggle() {
        return {
            .onText = "MUSIC ON", .offText = "MUSIC OFF", .textSize = 20, .callback = [this](game::toggle::Toggle& t) {
                seen.push_back(t.state);
            }};
    }
    std::shared_ptr<game::toggle::Toggle> placed(game::toggle::Options o) {
        auto t = game::toggle::new_(std::move(o));
        t->x = 160;
        t->y = 240;
        h.engine().stage()->insert(t);
        return t;
    }
};

TEST_F(Widgets, ToggleStartsInTheGivenState) {
    // Only false and the string "false" start it off; null counts as on, and so does 0.
    struct Case { json state; bool on; } cases[] = {
        {nullptr, true}, {true, true}, {false, false}, {"false", false}, {"true", true}, {0, true},
    };
    for (const Case& c : cases) {
        auto t =
            game::toggle::new_(game::toggle::Options{.on = "images/on.png", .off = "images/off.png", .state = c.state});
        EXPECT_EQ(t->state, c.on) << c.state;
        EXPECT_EQ(t->on_view->isVisible, c.on) << c.state;
        EXPECT_EQ(t->off_view->isVisible, !c.on) << c.state;
    }
    EXPECT_THROW(
        {
            try {
                // The message is checked here and the exception thrown again, since EXPECT_THROW
                // sees only its type.
                game::toggle::new_(std::nullopt);
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "You must supply parameters to make a new Toggle");
                throw;
            }
        },
        std::invalid_argument);
}

TEST_F(Widgets, ToggleViewsFollowTheirSizesAndTexts) {
    auto t = game::toggle::new_(game::toggle::Options{.on = "images/on.png",
                                                      .off = "images/off.png",
                                                      .onWidth = 40,
                                                      .onHeight = 30,
                                                      .offWidth = 40,
                                                      .offText = "OFF",
                                                      .textColorOn = {255, 0, 0}});
    auto on = std::dynamic_pointer_cast<engine::Image>(t->on_view);
    ASSERT_NE(on, nullptr);
    EXPECT_DOUBLE_EQ(on->get_width(), 40);
    EXPECT_DOUBLE_EQ(on->get_height(), 30);
    auto off = std::dynamic_pointer_cast<engine::Text>(t->off_view);  // one size only: the text shows
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->color, (engine::Color{1, 0, 0, 1}));  // the off colour defaults to the on colour
    EXPECT_EQ(t->hit_area, nullptr);                      // the on view is a picture

    auto corner = game::toggle::new_(
        game::toggle::Options{.on = "images/on.png", .off = "images/off.png", .referencePoint = "TopLeft"});
    EXPECT_DOUBLE_EQ(corner->on_view->anchorX, 0);
    EXPECT_DOUBLE_EQ(corner->off_view->anchorY, 0);
}

TEST_F(Widgets, OnlyTheStartOfATouchFlipsAndNothingBelowHearsIt) {
    int below = 0;
    auto floor = engine::Rect::make(320, 480);
    // With its anchor in the corner the 320 x 480 floor covers the point 160, 240, so a touch that
    // gets past the toggle would raise below.
    floor->anchorX = floor->anchorY = 0;
    floor->add_touch([&](engine::TouchEvent&) { return ++below, true; });
    h.engine().stage()->insert(floor);
    for (game::toggle::Options o : {text_toggle(), game::toggle::Options{.on = "images/on.png",
                                                   .off = "images/off.png",
                                                   .onWidth = 60,
                                                   .onHeight = 60,
                                                   .offWidth = 60,
                                                   .offHeight = 60,
                                                   .callback = text_toggle().callback}}) {
        seen.clear();
        auto t = placed(o);
        // The start of the touch flips on to off, the move and the end add nothing, and the tap
        // flips back to on: two callbacks, false then true.
        h.touch("began", 160, 240);
        h.touch("moved", 162, 241);
        h.touch("ended", 162, 241);
        h.tap(160, 240);
        EXPECT_EQ(seen, (std::vector<bool>{false, true}));
        EXPECT_TRUE(t->state);
        t->remove_self();
    }
    EXPECT_EQ(below, 0);
}

TEST_F(Widgets, SetStateAndSetEnabled) {
    auto t = placed(text_toggle());
    ASSERT_NE(t->hit_area, nullptr);
    // Without a second argument, or with false, the callback stays quiet; true, as in the later
    // call, reports the change.
    t->setState(false);
    t->setState("false", false);
    EXPECT_FALSE(t->state);
    EXPECT_TRUE(t->off_view->isVisible);
    EXPECT_TRUE(seen.empty());
    t->setState(true, true);
    EXPECT_EQ(seen, (std::vector<bool>{true}));

    t->setEnabled(false);
    h.tap(160, 240);
    EXPECT_TRUE(t->state);
    t->setEnabled(true);
    // Two listeners would flip twice on one tap and leave the state true, so false below shows
    // that there is one.
    t->setEnabled(true);  // installed once however often
    h.tap(160, 240);
    EXPECT_FALSE(t->state);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(Widgets, LoadingDotsFlashAlongTheRow) {
    auto dots = game::lib_loading::new_loading_dots();
    ASSERT_EQ(dots->items.size(), 3u);
    const double xs[] = {-30, 0, 30};
    for (int i = 0; i < 3; ++i) {
        auto& d = *dots->items.at("dot_" + std::to_string(i + 1));
        EXPECT_DOUBLE_EQ(d.x, xs[i]);
        EXPECT_DOUBLE_EQ(d.alpha, 0.25);
        EXPECT_DOUBLE_EQ(d.get_width(), 16);
    }
    auto alpha = [&](int i) { return dots->items.at("dot_" + std::to_string(i))->alpha; };
    h.frames(2);  // the first dot flashes at once, the others wait their turn
    EXPECT_GT(alpha(1), 0.9);
    EXPECT_DOUBLE_EQ(alpha(2), 0.25);
    h.advance(340);
    EXPECT_GT(alpha(2), 0.9);
    EXPECT_DOUBLE_EQ(alpha(3), 0.25);

    dots->destroy();  // before the last dot's start
    // Counted after destroy() and again 2000 ms later, so a late start would show up as a new
    // timer or tween.
    const size_t timers = h.engine().timers().size(), tweens = h.engine().transitions().size();
    h.advance(2000);
    EXPECT_EQ(h.engine().timers().size(), timers);
    EXPECT_EQ(h.engine().transitions().size(), tweens);
    EXPECT_EQ(timers, 0u);
    EXPECT_EQ(tweens, 0u);

    // Let go of without a destroy, the row takes the starts still to come with it at once.
    dots = game::lib_loading::new_loading_dots();
    h.frames(2);
    // Timers must be gone at once, but transitions are looked at only after 2000 ms, since the
    // first dot's flash may still be running.
    dots.reset();
    EXPECT_EQ(h.engine().timers().size(), 0u);
    h.advance(2000);
    EXPECT_EQ(h.engine().transitions().size(), 0u);
}

}  // namespace
