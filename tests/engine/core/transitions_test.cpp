/*
 * Checks tweens by moving time forward in steps and reading the object's properties between them,
 * and checks the easing curves directly by name. The tweened objects are put on the stage first,
 * and taking one off it ends its tween. Times are in milliseconds, and the steps stop well clear
 * of the start and end of a tween, so the checks do not hang on exact frame times.
 */
#include <gtest/gtest.h>

#include "engine/core/easing.hpp"
#include "engine/display/shapes.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testsupport::Harness;

TEST(Transitions, ReachesTargetsAfterDelayAndCallsBackOnce) {
    Harness h;
    Engine& e = h.engine();
    auto r = Rect::make(10, 10);
    e.stage()->insert(r);
    int done = 0;
    e.transitions().to(r, {.time = 300, .delay = 200, .x = 100, .alpha = 0.5, .rotation = 90, .easing = "outQuad",
                           .on_complete = [&] { ++done; }});
    h.advance(150);
    EXPECT_EQ(r->x, 0);
    // Now at 350 ms, 150 into the 300 ms tween: outQuad at 0.5 gives 0.75, so x is near 75. The
    // tween ends at 200 + 300 = 500 ms, which the next step passes.
    h.advance(200);
    EXPECT_GT(r->x, 0);
    EXPECT_LT(r->x, 100);
    h.advance(400);
    EXPECT_DOUBLE_EQ(r->x, 100);
    EXPECT_DOUBLE_EQ(r->alpha, 0.5);
    EXPECT_DOUBLE_EQ(r->rotation, 90);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(e.transitions().size(), 0u);
}

TEST(Transitions, FromJumpsThenReturns) {
    Harness h;
    Engine& e = h.engine();
    auto r = Rect::make(10, 10);
    r->y = 50;
    e.stage()->insert(r);
    e.transitions().from(r, {.time = 100, .y = -20});
    // Checked before any time passes: from moves the object at once and takes the y it had, 50, as
    // the target.
    EXPECT_DOUBLE_EQ(r->y, -20);
    h.advance(200);
    EXPECT_DOUBLE_EQ(r->y, 50);
}

TEST(Transitions, CancelPauseAndRemovedObject) {
    Harness h;
    Engine& e = h.engine();
    auto a = Rect::make(10, 10), b = Rect::make(10, 10), c = Rect::make(10, 10);
    for (auto& o : {a, b, c}) e.stage()->insert(o);
    int done = 0;
    auto ta = e.transitions().to(a, {.time = 100, .x = 100, .on_complete = [&] { ++done; }});
    auto tb = e.transitions().to(b, {.time = 100, .x = 100, .on_complete = [&] { ++done; }});
    e.transitions().to(c, {.time = 100, .x = 100, .on_complete = [&] { ++done; }});
    h.advance(50);
    EXPECT_TRUE(e.transitions().cancel(ta));
    EXPECT_TRUE(e.transitions().pause(tb));
    c->remove_self();
    double bx = b->x;
    h.advance(500);
    EXPECT_EQ(done, 0);  // cancelled, paused, and the removed object's tween ends silently
    EXPECT_DOUBLE_EQ(b->x, bx);
    // Cancelling leaves the object where it was instead of jumping to the target.
    EXPECT_LT(a->x, 100);
    e.transitions().resume(tb);
    // About half of the tween was left at the pause, so 100 ms finishes it.
    h.advance(100);
    EXPECT_DOUBLE_EQ(b->x, 100);
    EXPECT_EQ(done, 1);
}

TEST(Easing, FamilyEndpointsAndUnknownNamesAreLinear) {
    for (const char* fam : {"Quad", "Cubic", "Quart", "Quint", "Sine", "Expo", "Circ", "Back", "Elastic", "Bounce"})
        for (const char* kind : {"in", "out", "inOut"}) {
            std::string n = std::string(kind) + fam;
            ASSERT_TRUE(is_known_easing(n)) << n;
            // Back and Elastic leave the 0 to 1 range on the way, but each curve must still start
            // at 0 and end at 1.
            EXPECT_NEAR(easing_by_name(n)(0), 0, 1e-9) << n;
            EXPECT_NEAR(easing_by_name(n)(1), 1, 1e-9) << n;
        }
    EXPECT_DOUBLE_EQ(easing_by_name("nonsense")(0.3), 0.3);
    // The name may carry an "easing." prefix: inQuad gives 0.5 * 0.5 = 0.25, where the linear
    // fallback would give 0.5.
    EXPECT_DOUBLE_EQ(easing_by_name("easing.inQuad")(0.5), 0.25);
    EXPECT_GT(easing_by_name("outQuad")(0.5), 0.5);
}
