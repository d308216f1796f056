/*
 * Checks where an eye's pupil goes for touches and for a followed object, what swapping that
 * source leaves behind, and how a pair of eyes is laid out and blinks. The fixture puts eyes on
 * the harness's stage, and the tests then drive them with touches, frames and passed time. One
 * table of points serves both the touch test and the target test, so the two sources have to obey
 * the same limit.
 */
#include "game/hub/eyes.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/display/shapes.hpp"
#include "game/framework/globals.hpp"
#include "tests/support/harness.hpp"

namespace {

class EyesTest : public ::testing::Test {
protected:
    EyesTest() { game::make_globals(h.engine()); }
    ~EyesTest() override { game::drop_globals(); }

    std::shared_ptr<game::eyes::Eye> eye_at(double x, double y, game::eyes::EyeOptions o) {
        auto eye = game::eyes::new_eye(o);
        eye->x = x;
        eye->y = y;
        h.engine().stage()->insert(eye);
        return eye;
    }

    testsupport::Harness h;
};

struct Look {
    double px, py;  // the point, from the eye's origin
    double ex, ey;  // where the pupil goes
};
// With a follow distance of 20, a nearer point is taken as it is and a farther one is pulled back
// along its own direction. {-30, 40} lies 50 away, so it shrinks by 20/50 to {-12, 16}. {0, 0} has
// no direction and must still give zeros.
const std::vector<Look> kLooks = {
    {10, 0, 10, 0}, {100, 0, 20, 0}, {0, 0, 0, 0}, {-30, 40, -12, 16}, {0, -19, 0, -19},
};

TEST_F(EyesTest, PupilStaysWithinFollowDistanceOfTouches) {
    auto eye = eye_at(100, 200, {.center_x = 3, .center_y = 13, .white_size = 20, .follow_distance = 20});
    for (const Look& l : kLooks) {
        eye->touch("began", 100 + l.px, 200 + l.py);
        EXPECT_NEAR(eye->black->x, l.ex, 1e-9) << l.px << "," << l.py;
        EXPECT_NEAR(eye->black->y, l.ey, 1e-9) << l.px << "," << l.py;
    }
    // Letting go brings the pupil back to its centre within 150 ms, wherever the touch ended.
    // During the touch its place counts from the eye's origin, not from (3, 13).
    eye->touch("ended", 0, 0);
    h.advance(150);
    EXPECT_DOUBLE_EQ(eye->black->x, 3);
    EXPECT_DOUBLE_EQ(eye->black->y, 13);
    eye->destroy();
}

TEST_F(EyesTest, PupilFollowsATargetEveryFrame) {
    auto target = engine::Rect::make(4, 4);
    h.engine().stage()->insert(target);
    auto eye = eye_at(50, 50, {.white_size = 20, .target = target, .follow_distance = 20});
    for (const Look& l : kLooks) {
        target->x = 50 + l.px;
        target->y = 50 + l.py;
        h.frames(1);
        EXPECT_NEAR(eye->black->x, l.ex, 1e-9) << l.px << "," << l.py;
        EXPECT_NEAR(eye->black->y, l.ey, 1e-9) << l.px << "," << l.py;
    }
    eye->destroy();
    // The target outlives the eye, so moving it must not reach the destroyed pupil.
    target->x = 500;
    h.frames(1);  // no listener left
}

// Each swap leaves only what its mode asks for: a followed object, touches on an object, or a still eye.
TEST_F(EyesTest, SwappingTheTargetKeepsOnlyTheNewOne) {
    auto target = engine::Rect::make(4, 4);
    auto pad = engine::Rect::make(300, 300);
    pad->x = 150;
    pad->y = 150;
    h.engine().stage()->insert(target);
    h.engine().stage()->insert(pad);
    auto eye = eye_at(50, 50, {.white_size = 20, .follow_distance = 20});
    auto place_target = [&](double dx) {
        target->x = 50 + dx;
        target->y = 50;
        h.frames(1);
    };

    eye->swap_target("target", target);
    place_target(10);
    EXPECT_NEAR(eye->black->x, 10, 1e-9);

    eye->swap_target("touch", pad);
    place_target(-10);
    EXPECT_NEAR(eye->black->x, 10, 1e-9) << "the old target is no longer followed";
    // The pad reaches from 0 to 300 on both axes, so this touch lands on it. It is 10 below the
    // eye's origin, hence a pupil y of 10.
    h.touch("began", 50, 60);
    EXPECT_NEAR(eye->black->y, 10, 1e-9);
    h.touch("ended", 50, 60);
    h.advance(150);

    // An unknown mode with a real object, and known modes without one, must all leave the eye
    // still.
    for (const char* mode : {"other", "target", "touch"}) {
        eye->swap_target(mode, mode == std::string("other") ? target : nullptr);
        const double x = eye->black->x, y = eye->black->y;
        place_target(15);
        h.touch("began", 50, 30);
        h.touch("ended", 50, 30);
        EXPECT_EQ(eye->black->x, x) << mode;
        EXPECT_EQ(eye->black->y, y) << mode;
    }
    eye->destroy();
}

TEST_F(EyesTest, PairMeetsInTheMiddleAndBlinks) {
    // The right eye has its own white size here. Widths are twice the white size: 60 on the left,
    // 40 on the right.
    auto pair = game::eyes::new_eyes({.white_size = 30, .right_white_size = 20, .right_black_size = 10});
    h.engine().stage()->insert(pair);
    const auto left = pair->left_eye->parent_bounds(), right = pair->right_eye->parent_bounds();
    EXPECT_NEAR(left.xMax, right.xMin, 1e-9);
    EXPECT_NEAR(left.width(), 60, 1e-9);
    EXPECT_NEAR(right.width(), 40, 1e-9);
    const auto whole = pair->local_bounds();  // pinned at its centre
    EXPECT_NEAR(whole.xMin + whole.xMax, 0, 1e-9);
    EXPECT_NEAR(whole.yMin + whole.yMax, 0, 1e-9);
    int reopened = 0;
    pair->blink([&] { ++reopened; });
    h.advance(300);
    EXPECT_EQ(reopened, 1);
    EXPECT_DOUBLE_EQ(pair->yScale, 1);
    pair->destroy();
    EXPECT_TRUE(pair->removed());
}

TEST_F(EyesTest, NeedsAWhite) { EXPECT_EQ(game::eyes::new_eye({.black_size = 5}), nullptr); }

}  // namespace
