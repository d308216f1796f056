/*
 * Checks how a scroll view turns touches and scroll calls into a content position. Each test
 * builds a shelf, sends touches or advances the harness clock, and compares the position, which
 * goes negative as the content moves left or up. Touches may start on a child and be handed over
 * or scroll the view directly. Glides, flings and edge returns need the clock to advance before
 * their result shows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/display/shapes.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testsupport::Harness;

namespace {

// A 320 x 100 strip at the screen's top 100 holding five 80 x 80 items at x 100, 200 ... 500:
// the content reaches x 540, so it scrolls from 0 to -220.
struct Shelf {
    // Position and size are overwritten here, so a test's options matter only for the other
    // settings, such as locked axes or bounce.
    explicit Shelf(ScrollViewOptions o = {}) {
        o.left = 0;
        o.top = 100;
        o.width = 320;
        o.height = 100;
        view = ScrollView::make(h.engine(), o);
        h.engine().stage()->insert(view);
        for (int i = 1; i <= 5; ++i) {
            auto item = Rect::make(80, 80);
            item->x = 100 * i;
            item->y = 50;
            view->insert(item);
            items.push_back(item);
        }
    }
    Vec2 pos() const { return view->getContentPosition(); }
    // Declared before view and items, so it is destroyed after them and the engine outlives the
    // references they hold.
    Harness h;
    std::shared_ptr<ScrollView> view;
    std::vector<std::shared_ptr<Rect>> items;
};

// The view's width less the content's reach: 320 - 540.
constexpr double kMinX = -220;

}  // namespace

TEST(ScrollView, ChildHandsARunningTouchOverOnceTheFingerGoesSideways) {
    Shelf s({.verticalScrollDisabled = true});
    Engine& e = s.h.engine();
    std::vector<std::string> seen;
    auto item = s.items[0];
    item->add_touch([&](TouchEvent& ev) {
        seen.push_back(ev.phase);
        // Focus keeps later moves coming to the item even if the finger leaves it, until the view
        // takes over.
        if (ev.phase == "began") e.input().set_focus(item);
        if (ev.phase == "moved" && std::abs(ev.x - ev.xStart) > 20) s.view->takeFocus(ev);
        return true;
    });
    s.h.touch("began", 100, 150);
    s.h.touch("moved", 110, 151);
    EXPECT_EQ(s.pos().x, 0);
    s.h.touch("moved", 125, 152);  // handed over here
    EXPECT_EQ(e.input().focus(), s.view);
    // Scrolling counts from the handover at 125, not from the start at 100: 85 - 125 = -40. The
    // drift in y has no effect, as that axis is locked.
    s.h.touch("moved", 85, 160);
    EXPECT_DOUBLE_EQ(s.pos().x, -40);
    EXPECT_EQ(s.pos().y, 0);
    // The item's centre at 100, less half its width, less the 40 scrolled, puts its left edge at
    // 20.
    EXPECT_DOUBLE_EQ(item->content_bounds().xMin, 100 - 40 - 40);
    s.h.touch("moved", 70, 160);
    EXPECT_DOUBLE_EQ(s.pos().x, -55);
    s.h.touch("ended", 70, 160);
    // The moves to 85 and 70 and the end went to the view, so the item heard nothing after the
    // handover.
    EXPECT_EQ(seen, (std::vector<std::string>{"began", "moved", "moved"}));
}

TEST(ScrollView, DirectTouchScrollsPastTheThresholdAndTapsReachChildrenBelowIt) {
    struct Case {
        double dx;
        int taps;
        double x_after_move;
    };
    // A move of 3 stays under the threshold, so nothing scrolls and the item gets its tap. A move
    // of -30 passes it, scrolls by the full 30 and costs the item the tap.
    for (const Case& c : {Case{3, 1, 0}, Case{-30, 0, -30}}) {
        SCOPED_TRACE(c.dx);
        Shelf s;
        int taps = 0;
        s.items[1]->add_tap([&](TouchEvent&) {
            ++taps;
            return true;
        });
        s.h.touch("began", 200, 150);
        s.h.touch("moved", 200 + c.dx, 150);
        EXPECT_DOUBLE_EQ(s.pos().x, c.x_after_move);
        s.h.touch("ended", 200 + c.dx, 150);
        EXPECT_EQ(taps, c.taps);
    }
}

TEST(ScrollView, LockedDirectionIgnoresThatAxis) {
    struct Case {
        bool h_off, v_off;
        double dx, dy;
        Vec2 want;
    };
    // Tall content for the vertical cases: an item far below.
    for (const Case& c : {Case{false, true, -40, -40, {-40, 0}}, Case{true, false, -40, -40, {0, -40}},
                          Case{true, false, -40, 3, {0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.h_off << c.v_off << c.dx << c.dy);
        Shelf s({.horizontalScrollDisabled = c.h_off, .verticalScrollDisabled = c.v_off});
        // Reaches y 405 in a view 100 high, so the content can move vertically as well.
        auto low = Rect::make(10, 10);
        low->y = 400;
        s.view->insert(low);
        s.h.touch("began", 200, 150);
        s.h.touch("moved", 200 + c.dx / 2, 150 + c.dy / 2);
        s.h.touch("moved", 200 + c.dx, 150 + c.dy);
        EXPECT_DOUBLE_EQ(s.pos().x, c.want.x);
        EXPECT_DOUBLE_EQ(s.pos().y, c.want.y);
    }
}

TEST(ScrollView, ScrollToJumpsOrGlidesAndThenCompletes) {
    Shelf s;
    int done = 0;
    // With a time of 0 the jump is done and the callback has run before scrollTo returns.
    s.view->scrollTo(-500, 0, 0, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(s.pos().x, -500);  // asked positions may lie beyond the area

    s.view->scrollToPosition({.x = -20, .time = 2000, .onComplete = [&] { ++done; }});
    s.h.advance(1000);
    EXPECT_GT(s.pos().x, -500);
    EXPECT_LT(s.pos().x, -20);
    EXPECT_EQ(done, 1);
    // Brings the total to 2100 ms, just past the 2000 ms glide.
    s.h.advance(1100);
    EXPECT_DOUBLE_EQ(s.pos().x, -20);
    EXPECT_EQ(s.pos().y, 0);
    EXPECT_EQ(done, 2);
    // More time must not run the callback again.
    s.h.advance(500);
    EXPECT_EQ(done, 2);
}

TEST(ScrollView, FlingKeepsGoingAfterReleaseAndComesToRestInsideTheArea) {
    for (bool bounce : {true, false}) {
        SCOPED_TRACE(bounce);
        Shelf s({.verticalScrollDisabled = true, .isBounceEnabled = bounce});
        s.h.touch("began", 300, 150);
        for (double x = 280; x >= 200; x -= 20) s.h.touch("moved", x, 150);
        s.h.touch("ended", 180, 150);
        double at_release = s.pos().x;
        // The lift at 180 counts as a last move: 180 - 300 = -120.
        EXPECT_DOUBLE_EQ(at_release, -120);
        s.h.frames(3);
        EXPECT_LT(s.pos().x, at_release);
        s.h.advance(6000);
        double rest = s.pos().x;
        EXPECT_GE(rest, kMinX);
        EXPECT_LE(rest, 0);
        s.h.advance(500);
        // Exact equality: once at rest, the content must not creep any further.
        EXPECT_EQ(s.pos().x, rest);
    }
}

TEST(ScrollView, ReleasedBeyondAnEdgeSettlesBackOnIt) {
    Shelf s({.verticalScrollDisabled = true});
    s.h.touch("began", 100, 150);
    s.h.touch("moved", 200, 150);
    EXPECT_DOUBLE_EQ(s.pos().x, 50);  // half the finger's pace beyond the edge
    // The pause lets the finger's speed die away, so the return to 0 comes from the edge and not
    // from a fling.
    s.h.advance(500);                 // the finger rests, then lifts
    s.h.touch("ended", 200, 150);
    s.h.advance(1000);
    EXPECT_EQ(s.pos().x, 0);
}
