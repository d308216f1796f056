/*
 * Follows small popups from the request through their animation to their removal. show() only
 * queues work, and the popup appears in the given group on a later frame, so the tests run a frame
 * before they look for it. The queued and live popups are tracked by the osd functions and not by
 * the caller, which is why the tests check live_count() and pending_count() and the fixture ends
 * with destroy().
 */
#include "game/framework/osd.hpp"

#include <gtest/gtest.h>

#include "engine/display/text.hpp"
#include "game/framework/globals.hpp"
#include "tests/support/harness.hpp"

namespace {

class OsdTest : public ::testing::Test {
protected:
    OsdTest() {
        game::make_globals(h.engine());
        group = engine::Group::make();
        h.engine().stage()->insert(group);
    }
    ~OsdTest() override {
        // Popups still waiting or showing are cleared first, while the engine and the globals
        // exist, so that none is carried into the next test.
        game::osd::destroy();
        game::drop_globals();
    }

    testsupport::Harness h;
    std::shared_ptr<engine::Group> group;
};

TEST_F(OsdTest, TextPopupGrowsRisesFadesAndGoes) {
    game::osd::show({.text = "+5", .x = 40, .y = 100, .group = group});
    ASSERT_EQ(group->num_children(), 0u);  // made by a timer, on a later frame
    h.frames(1);
    ASSERT_EQ(group->num_children(), 1u);
    auto pop = group->child(0);
    auto text = std::dynamic_pointer_cast<engine::Text>(pop);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "+5");
    EXPECT_DOUBLE_EQ(pop->xScale, 0.01);
    EXPECT_FALSE(pop->isVisible);

    h.advance(300);  // grown, holding
    EXPECT_TRUE(pop->isVisible);
    EXPECT_DOUBLE_EQ(pop->xScale, 1);
    EXPECT_DOUBLE_EQ(pop->alpha, 1);
    // Smaller y is higher on the screen, so the popup rises from 100 to about 50 by the time it
    // goes.
    EXPECT_LT(pop->y, 100);
    h.advance(400);
    // The shared pointer keeps the object alive after it has left the group, so its last state can
    // still be read.
    EXPECT_TRUE(pop->removed());
    EXPECT_EQ(game::osd::live_count(), 0u);
    EXPECT_NEAR(pop->y, 50, 5);
}

TEST_F(OsdTest, FixedPopupStaysInPlace) {
    game::osd::show({.text = "x", .y = 100, .group = group, .fixed = true});
    h.frames(1);
    auto pop = group->child(0);
    h.advance(400);
    EXPECT_DOUBLE_EQ(pop->y, 100);
}

TEST_F(OsdTest, SeriesStartsApartAndDestroyCutsIt) {
    game::osd::show({.image = "images/star.png", .x = 10, .y = 20, .group = group, .cnt = 3, .cnt_delay = 200});
    // The three copies start 200 ms apart. One frame shows the first, 200 ms more shows the
    // second, and the third is still waiting when destroy() cancels it.
    EXPECT_EQ(game::osd::pending_count(), 3u);
    h.frames(1);
    EXPECT_EQ(group->num_children(), 1u);
    h.advance(200);
    EXPECT_EQ(group->num_children(), 2u);
    EXPECT_DOUBLE_EQ(group->child(1)->x, 10);
    EXPECT_DOUBLE_EQ(group->child(1)->get_width(), 100);

    game::osd::destroy();
    EXPECT_EQ(group->num_children(), 0u);
    EXPECT_EQ(game::osd::pending_count(), 0u);
    h.advance(1000);
    EXPECT_EQ(group->num_children(), 0u);

    game::osd::show({.group = group});  // works again after destroy
    h.frames(1);
    EXPECT_EQ(group->num_children(), 1u);
}

TEST(OsdText, NumbersShowInTheirTextForm) {
    EXPECT_EQ(game::osd::TextValue(10).value, "10");
    EXPECT_EQ(game::osd::TextValue(2.5).value, "2.5");
    EXPECT_EQ(game::osd::TextValue("+").value, "+");
}

}  // namespace
