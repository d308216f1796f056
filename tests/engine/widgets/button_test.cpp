/*
 * Drives buttons with simulated touches and checks their looks, callbacks and pressed state. A
 * parameterized test replays whole touch paths, looking at the button after every step. Two more
 * tests cover presses that end early, because the button is disabled or because a scroll view
 * takes the touch over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/display/shapes.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testsupport::Harness;

namespace {

struct Step {
    std::string phase;
    double x, y;
};

// One touch path with its expected outcome. The test indexes over by step, so it needs as many
// entries as steps.
struct PressCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> events;  // what onEvent heard
    int releases;
    std::vector<bool> over;           // whether the over look shows after each step
};

class ButtonPaths : public ::testing::TestWithParam<PressCase> {};

// A 100 x 40 button centred on (160, 100): it spans x 110..210, y 80..120.
std::shared_ptr<Button> make_button(Engine& e, std::vector<std::string>& events, int& presses, int& releases) {
    // The callbacks hold references to the caller's counters and list, so no touch may reach the
    // button once those are gone.
    auto b = Button::make(e, {.id = "ok", .x = 160, .y = 100, .width = 100, .height = 40, .label = "OK",
                              .onPress = [&](const ButtonEvent&) { ++presses; },
                              .onRelease = [&](const ButtonEvent&) { ++releases; },
                              .onEvent = [&](const ButtonEvent& ev) { events.push_back(ev.phase); }});
    e.stage()->insert(b);
    return b;
}

}  // namespace

TEST_P(ButtonPaths, OverLookAndRelease) {
    const PressCase& c = GetParam();
    Harness h;
    std::vector<std::string> events;
    int presses = 0, releases = 0;
    auto b = make_button(h.engine(), events, presses, releases);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        h.touch(c.steps[i].phase, c.steps[i].x, c.steps[i].y);
        // The two looks exclude each other: after each step exactly one of them is visible.
        EXPECT_EQ(b->overLook()->isVisible, c.over[i]) << "after step " << i;
        EXPECT_EQ(b->defaultLook()->isVisible, !c.over[i]) << "after step " << i;
    }
    EXPECT_EQ(presses, 1);
    // The events heard can differ from the phases sent: a finger lifted outside the button sends
    // "ended", but the button reports "cancelled" and no release.
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(releases, c.releases);
    EXPECT_FALSE(b->isPressed());
}

// With the button at x 110..210, y 80..120, the move to (160, 200) leaves it through the bottom
// and (300, 100) through the right side. (200, 110) is inside again, so the over look returns and
// the release counts.
INSTANTIATE_TEST_SUITE_P(
    Button, ButtonPaths,
    ::testing::Values(
        PressCase{"ReleaseInside", {{"began", 160, 100}, {"moved", 170, 105}, {"ended", 170, 105}},
                  {"began", "moved", "ended"}, 1, {true, true, false}},
        PressCase{"MoveOutAndReleaseOutside", {{"began", 160, 100}, {"moved", 160, 200}, {"ended", 160, 300}},
                  {"began", "moved", "cancelled"}, 0, {true, false, false}},
        PressCase{"OutAndBackIn", {{"began", 160, 100}, {"moved", 300, 100}, {"moved", 200, 110}, {"ended", 200, 110}},
                  {"began", "moved", "moved", "ended"}, 1, {true, false, true, false}},
        PressCase{"Cancelled", {{"began", 160, 100}, {"cancelled", 160, 100}}, {"began", "cancelled"}, 0,
                  {true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Button, DisabledIgnoresTouchesWhichFallThrough) {
    Harness h;
    Engine& e = h.engine();
    int below = 0;
    // Covers the whole 320 x 480 screen and is inserted before the button, so it lies beneath and
    // gets only the touches the button lets through.
    auto under = Rect::make(320, 480);
    under->x = 160;
    under->y = 240;
    under->add_touch([&](TouchEvent& ev) {
        if (ev.phase == "began") ++below;
        return true;
    });
    e.stage()->insert(under);
    std::vector<std::string> events;
    int presses = 0, releases = 0;
    auto b = make_button(e, events, presses, releases);

    b->setEnabled(false);
    h.tap(160, 100);
    EXPECT_EQ(presses + releases, 0);
    EXPECT_EQ(below, 1);
    EXPECT_FALSE(b->overLook()->isVisible);

    b->setEnabled(true);
    h.tap(160, 100);
    EXPECT_EQ(releases, 1);
    // Still 1, because the enabled button took this tap itself.
    EXPECT_EQ(below, 1);

    // Disabled in the middle of a press: the press ends without a release.
    h.touch("began", 160, 100);
    b->setEnabled(false);
    EXPECT_FALSE(b->overLook()->isVisible);
    // The finger lifts over the button, but disabling has already ended the press, so there is
    // nothing left to release.
    h.touch("ended", 160, 100);
    EXPECT_EQ(releases, 1);
}

TEST(Button, HandingTheTouchToAScrollViewEndsThePressQuietly) {
    Harness h;
    Engine& e = h.engine();
    auto strip = ScrollView::make(e, {.left = 0, .top = 0, .width = 320, .height = 100, .verticalScrollDisabled = true});
    e.stage()->insert(strip);
    std::vector<std::string> events;
    int releases = 0;
    auto b = Button::make(e, {.x = 100, .y = 50, .width = 80, .height = 40,
                              .onRelease = [&](const ButtonEvent&) { ++releases; },
                              .onEvent = [&](const ButtonEvent& ev) {
                                  events.push_back(ev.phase);
                                  // The move to 85 is 15 from the start at 100, past the limit of
                                  // 10, so the strip takes the touch while the button is still
                                  // handling its event. strip is captured by reference, so the
                                  // button's callback does not keep its own parent alive.
                                  if (ev.phase == "moved" && std::abs(ev.touch.x - ev.touch.xStart) > 10)
                                      strip->takeFocus(ev.touch);
                              }});
    strip->insert(b);
    // Stretches the content to x 605, well past the strip's width of 320, so there is room to
    // scroll.
    auto far = Rect::make(10, 10);
    far->x = 600;
    strip->insert(far);

    h.touch("began", 100, 50);
    h.touch("moved", 85, 50);
    EXPECT_FALSE(b->isPressed());
    EXPECT_FALSE(b->overLook()->isVisible);
    h.touch("moved", 65, 50);
    h.touch("ended", 65, 50);
    // Neither the move to 65 nor the end reaches the button, and it gets no "cancelled" for the
    // press it lost.
    EXPECT_EQ(events, (std::vector<std::string>{"began", "moved"}));
    EXPECT_EQ(releases, 0);
    // The finger went from 85 to 65 after the handover, which scrolls the strip by about -20.
    EXPECT_LT(strip->getContentPosition().x, -19);
}
