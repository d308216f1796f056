/*
 * Runs the shelf base class on a small stage of its own with three slots. TestShelf supplies the
 * row and overrides the grab and deliver hooks, counting calls in static fields that the fixture
 * resets before the stage is entered. A finger path goes in as touches, and the shelf ignores it,
 * scrolls, or makes a copy that deliver moves until end_delivery finishes the job. The
 * parameterized tests run twice, once with slots that stay visible and once with slots that hide
 * during a delivery. The last test checks the game's real rows instead.
 */
#include "game/stages/stage_shelf.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/display/image.hpp"
#include "tests/game/stages/stage_support.hpp"

namespace {

using game::stage_shelf::ShelfGame;
using game::stage_shelf::ShelfRow;
using game::stage_template::StageConfig;

const StageConfig kConfig{.scene = "test_shelf",
                          .department = game::departments::find(3),
                          .step = 3,
                          .dim_delay = 250,
                          .show_delay = 500,
                          .next_scene = "test_next",
                          .patient = game::stage_template::PatientDefault{1, 1},
                          .back_scene = "test_back"};

// The content starts at -400 and rests at -20, so it glides 380 units to the right on opening.
// Copies have file names of their own, which lets a test tell a copy from the picture in the slot.
ShelfRow test_row(bool hide_slot) {
    ShelfRow r{.scene = "test_shelf", .slot_x = {100, 200, 300}, .slot_y = 80, .start_offset = -400,
               .rest_offset = -20, .hide_slot = hide_slot};
    for (int n = 1; n <= 3; ++n) {
        r.pictures.push_back({.file = "images/test/thing_" + std::to_string(n) + ".png", .width = 40, .height = 60});
        r.shadows.push_back({.file = "images/test/shadow.png", .width = 50, .height = 20, .y = 30});
        r.copies.push_back({.file = "images/test/copy_" + std::to_string(n) + ".png", .width = 30, .height = 50});
    }
    return r;
}

// Delivers to the goal (160, 300) in 500 ms, then runs the completion steps.
class TestShelf : public ShelfGame {
public:
    // Static because the scene builds the game object itself, so a test cannot hand it a row. It
    // must outlive that object, since shelf_row gives out its address.
    static inline ShelfRow row_in_use = test_row(false);
    static inline int deliveries = 0, grabs = 0;
    static inline std::vector<int> delivered_ids;

protected:
    const ShelfRow* shelf_row() const override { return &row_in_use; }
    void on_grab(const engine::DisplayPtr&) override { ++grabs; }
    void deliver(const engine::DisplayPtr& copy) override {
        ++deliveries;
        delivered_ids.push_back(id_of(*copy));
        // Captured weakly, because a strong pointer would keep the game object alive for as long
        // as the callback is stored.
        std::weak_ptr<TestShelf> weak = std::static_pointer_cast<TestShelf>(shared_from_this());
        transitions["to_patient"] = game::G().engine.transitions().to(
            copy, {.time = 500, .x = 160, .y = 300, .on_complete = [weak] {
                       auto self = weak.lock();
                       // The object may be gone, or already destroyed while something else still
                       // holds it. Either way the delivery must not go on to complete the stage.
                       if (!self || self->destroyed()) return;
                       self->sparkle_at(160, 300);
                       self->end_delivery();
                   }});
    }
};

class ShelfTest : public ::testing::TestWithParam<bool> {
protected:
    ShelfTest() {
        // The row and the counters are set before enter, since entering builds the game object
        // that uses them.
        TestShelf::row_in_use = test_row(GetParam());
        TestShelf::deliveries = TestShelf::grabs = 0;
        TestShelf::delivered_ids.clear();
        game::stage_template::register_stage<TestShelf>(kConfig);
        EXPECT_TRUE(run.enter("test_shelf"));
        run.h.advance(2100);  // the opening glide
    }
    TestShelf& game() {
        // Looked up on each call, because some tests leave and enter again, which puts another
        // game object in the scene. The cast holds because the fixture registers only TestShelf
        // under this name.
        return static_cast<TestShelf&>(*run.scene<game::stage_template::StageScene>("test_shelf")->game());
    }
    engine::Vec2 slot_point(int i) { return run.h.centre_of(*game().items.at("icecream" + std::to_string(i))); }
    double content_x() { return game().icecream_menu()->getContentPosition().x; }
    // A finger that goes down at p, passes each offset in turn and lifts at the last one.
    void finger(engine::Vec2 p, const std::vector<engine::Vec2>& offsets) {
        run.h.touch("began", p.x, p.y);
        for (const auto& o : offsets) run.h.touch("moved", p.x + o.x, p.y + o.y);
        // With no offsets the finger lifts where it went down, a plain tap. Calling back on an
        // empty vector would be undefined.
        const auto last = offsets.empty() ? engine::Vec2{} : offsets.back();
        run.h.touch("ended", p.x + last.x, p.y + last.y);
    }

    stagetest::StageRun run;
};

TEST_P(ShelfTest, BuildsTheSlotsAndGlidesToRest) {
    auto& g = game();
    const auto m = game::stage_template::measures();
    auto view = g.icecream_menu();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->id, "clothes_menu");
    EXPECT_EQ(view->x, m.center_x);
    EXPECT_EQ(view->y, m.bottom - 120);
    EXPECT_EQ(view->get_width(), m.width);
    EXPECT_EQ(view->get_height(), 200);
    auto front = g.layer("front");
    EXPECT_EQ(view->parent(), front.get());
    EXPECT_GT(front->index_of(view.get()), front->index_of(g.items.at("table").get()));
    EXPECT_EQ(content_x(), -20);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const std::string k = std::to_string(i);
        auto slot = g.slot(i);
        ASSERT_TRUE(slot);
        EXPECT_EQ(g.id_of(*slot), i);
        EXPECT_EQ(slot->x, 100 * i);
        EXPECT_EQ(slot->y, 80);
        auto picture = g.items.at("icecream" + k), shadow = g.items.at("shadow" + k);
        EXPECT_EQ(g.id_of(*picture), i);
        EXPECT_GT(slot->index_of(picture.get()), slot->index_of(shadow.get()));  // in front of its shadow
        EXPECT_EQ(shadow->y, 30);
        // Content x 100 i at the rest offset -20, from the view's left edge.
        EXPECT_NEAR(slot_point(i).x, m.left + 100 * i - 20, 1e-9);
    }
    EXPECT_TRUE(g.slots_listening());
    EXPECT_FALSE(g.completed);
}

TEST_P(ShelfTest, OpeningStartsAtTheStartOffset) {
    // The fixture has already let the first opening come to rest, so the stage is left and entered
    // again to catch the glide under way.
    ASSERT_TRUE(run.enter("test_next"));
    ASSERT_TRUE(run.enter("test_shelf"));
    const double early = content_x();
    EXPECT_LT(early, -20);
    EXPECT_GT(early, -400);  // it has glided for as long as the scene took to appear
    run.h.advance(1000);
    EXPECT_GT(content_x(), early);
    run.h.advance(1100);
    EXPECT_EQ(content_x(), -20);
}

TEST_P(ShelfTest, TapsAndSmallWobblesDoNothing) {
    // The empty path is a plain tap. The others stay within 10 units up or down and 20 sideways,
    // short of the 12 down that starts a pull and the 25 sideways that starts a scroll in the
    // tests below.
    const std::vector<std::vector<engine::Vec2>> paths = {{}, {{0, 10}, {20, -10}}, {{-20, 8}}};
    for (const auto& path : paths) {
        finger(slot_point(2), path);
        run.h.advance(100);
        EXPECT_FALSE(game().copy());
        EXPECT_EQ(content_x(), -20);
        EXPECT_TRUE(game().slot(2)->isVisible);
    }
    EXPECT_EQ(TestShelf::deliveries, 0);
}

TEST_P(ShelfTest, ASidewaysMoveHandsTheTouchToTheShelf) {
    const auto p = slot_point(2);
    run.h.touch("began", p.x, p.y);
    run.h.touch("moved", p.x - 25, p.y);
    run.h.touch("moved", p.x - 65, p.y + 15);  // once the shelf has the touch, only it moves
    // The first 25 units only hand the touch over. Scrolling counts from there: -65 less -25 is
    // -40, which takes the content from -20 to -60.
    EXPECT_NEAR(content_x(), -20 - 40, 1e-9);
    EXPECT_FALSE(game().copy());
    run.h.touch("ended", p.x - 65, p.y);
    run.h.advance(2000);
    EXPECT_FALSE(game().copy());
    EXPECT_EQ(TestShelf::deliveries, 0);
}

// A pull up or down (sideways too: the vertical test comes first) makes the copy under the finger, which
// follows it and is delivered wherever it is let go; the first delivery completes the stage.
TEST_P(ShelfTest, APullMakesACopyThatIsDeliveredWhereverItIsLetGo) {
    const bool hiding = GetParam();
    for (const engine::Vec2 pull : {engine::Vec2{0, -15}, engine::Vec2{30, 12}}) {
        SCOPED_TRACE(pull.x);
        auto& g = game();
        // Sounds add up over the whole run, so the second pull is compared with the count at its
        // own start, not with 0.
        const int success_before = run.plays("success");
        const auto p = slot_point(3);
        run.h.touch("began", p.x, p.y);
        run.h.touch("moved", p.x + pull.x, p.y + pull.y);
        auto c = g.copy();
        ASSERT_TRUE(c);
        EXPECT_EQ(g.id_of(*c), 3);
        EXPECT_EQ(c->parent(), g.layer("front").get());
        EXPECT_EQ(std::static_pointer_cast<engine::Image>(c)->filename(), "images/test/copy_3.png");
        EXPECT_NEAR(c->x, p.x + pull.x, 1e-9);
        EXPECT_NEAR(c->y, p.y + pull.y, 1e-9);
        EXPECT_EQ(g.slot(3)->isVisible, !hiding);
        EXPECT_EQ(content_x(), -20);
        run.h.touch("moved", 40, 100);
        EXPECT_NEAR(c->x, 40, 1e-9);
        EXPECT_NEAR(c->y, 100, 1e-9);
        run.h.touch("moved", p.x, p.y);  // back over the shelf
        run.h.touch("ended", p.x, p.y);
        EXPECT_EQ(TestShelf::deliveries, 1);
        EXPECT_FALSE(g.slots_listening());
        EXPECT_TRUE(run.h.engine().service<engine::Particles>().getEmitter("SparkleEmmiter"));

        // While it is delivered, another pull makes no copy, but the shelf still scrolls.
        const auto q = slot_point(1);
        finger(q, {{0, -20}, {0, -40}});
        EXPECT_EQ(g.copy(), c);
        // The first 25 units hand the touch to the shelf and the next 20 scroll it, while the copy
        // in flight stays the same object.
        finger(q, {{-25, 0}, {-45, 0}});
        EXPECT_LT(content_x(), -20);

        run.h.advance(600);
        EXPECT_FALSE(g.copy());
        EXPECT_TRUE(c->removed());
        EXPECT_TRUE(g.slot(3)->isVisible);
        EXPECT_TRUE(g.completed);
        EXPECT_TRUE(g.slots_listening());
        EXPECT_EQ(run.plays("success"), success_before + 1);
        run.h.advance(1200);
        EXPECT_TRUE(g.scoreboard->is_displayed);
        EXPECT_EQ(g.scoreboard->values.at(3), true);
        EXPECT_FALSE(g.navigation->is_visible("back_button"));
        EXPECT_TRUE(g.navigation->is_visible("next_button"));
        // The first pull has completed the stage, so only a new visit can show the success sound
        // and the board again. The delivery count is static and has to be cleared by hand.
        if (pull.x == 0) {
            ASSERT_TRUE(run.enter("test_next"));  // the second pull on a fresh visit
            ASSERT_TRUE(run.enter("test_shelf"));
            run.h.advance(2100);
            TestShelf::deliveries = 0;
        }
    }
    // Unlike the deliveries, the grabs are not cleared between the two pulls. The blocked pull
    // from slot 1 adds none, so the total is 2.
    EXPECT_EQ(TestShelf::grabs, 2);
}

TEST_P(ShelfTest, LaterDeliveriesBringNoSparkleNoSuccessAndNoBoard) {
    auto& g = game();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        finger(slot_point(round), {{0, -15}, {0, -60}});
        EXPECT_EQ(TestShelf::deliveries, round);
        run.h.advance(2000);
        EXPECT_FALSE(g.copy());
        EXPECT_TRUE(g.slots_listening());
        EXPECT_EQ(g.scoreboard->is_displayed, round == 1);
        if (round == 1) {
            g.scoreboard->hide();  // the child closes the board to go on giving
            run.h.advance(1000);
        }
    }
    EXPECT_EQ(TestShelf::delivered_ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(run.plays("success"), 1);
    EXPECT_EQ(run.plays("board_checked"), 1);
}

TEST_P(ShelfTest, LeavingStopsADeliveryInFlight) {
    finger(slot_point(1), {{0, -15}});
    ASSERT_EQ(TestShelf::deliveries, 1);
    ASSERT_TRUE(run.enter("test_next"));
    // Twice the 500 ms a delivery takes, so one that survived the scene would have completed the
    // stage and played the sound by now.
    run.h.advance(1000);
    EXPECT_EQ(run.plays("success"), 0);
}

// Two suites with one value each, so that a failing test's name tells which kind of slot it ran
// with.
INSTANTIATE_TEST_SUITE_P(SlotStays, ShelfTest, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(SlotHides, ShelfTest, ::testing::Values(true));

TEST(ShelfRows, TheSixThirdStagesHaveAShelfOfFiveOrSix) {
    const auto& rows = game::stage_shelf::rows();
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.scene);
        const auto* stage = game::stage_template::stage(r.scene);
        ASSERT_TRUE(stage);
        EXPECT_EQ(stage->step, 3);
        // Compares addresses: the lookup must give the entry of the table itself, not a copy.
        EXPECT_EQ(game::stage_shelf::row(r.scene), &r);
        EXPECT_TRUE(r.slots() == 5 || r.slots() == 6);
        EXPECT_EQ(r.pictures.size(), static_cast<size_t>(r.slots()));
        EXPECT_EQ(r.shadows.size(), r.pictures.size());
        EXPECT_EQ(r.copies.size(), r.pictures.size());
        EXPECT_LT(r.start_offset, r.rest_offset);
    }
    EXPECT_EQ(game::stage_shelf::row("game_throat_2"), nullptr);
}

}  // namespace
