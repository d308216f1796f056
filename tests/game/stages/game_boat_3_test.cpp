/*
 * Runs the gift stage on the common shelf runner: a gift pulled up off the shelf flies into the
 * patient's backpack wherever it is let go, while a sideways move scrolls the shelf instead. The
 * slots stop listening during a flight, so one gift is finished before the next is taken. The
 * first gift completes the stage, and a second brings only the smile.
 */
#include "game/stages/game_boat_3.hpp"

#include <gtest/gtest.h>

#include <map>

#include "tests/game/stages/boat_rescue.hpp"
#include "tests/game/stages/shelf_stages_common.hpp"

namespace {

using boattest::kGifts;
using game::game_boat_3::Game;

class Boat3Test : public ::testing::Test {
protected:
    Boat3Test() : run("game_boat_3") {
        game::stage_template::register_scene("game_boat_3");
        EXPECT_TRUE(run.open({.patient = game::Patient{.id = 2, .body_id = 3}}));
    }
    bool backpack_closed() { return run.game().patient->items.at("backpack_c")->isVisible; }
    bool smiling() {
        auto it = run.game().patient->items.find("mouth_1_smile");
        return it != run.game().patient->items.end() && it->second->isVisible;
    }
    shelftest::ShelfStageRun<Game> run;
};

TEST_F(Boat3Test, SixGiftsSlideInBesideTheRescuedPatient) {
    auto& g = run.game();
    ASSERT_TRUE(g.patient);
    EXPECT_EQ(g.patient->id, 2);
    EXPECT_EQ(g.patient->y, 240 + 225);
    EXPECT_TRUE(backpack_closed());
    EXPECT_EQ(g.visit.patient_image.value("image", ""), g.patient->record().photo->image);
    EXPECT_EQ(g.scoreboard->values, (std::map<int, bool>{{1, true}, {2, true}}));
    for (int i = 1; i <= 6; ++i) ASSERT_TRUE(g.slot(i)) << i;
    EXPECT_EQ(g.slot(4)->x, 680);
    EXPECT_EQ(g.icecream_menu()->getContentPosition().x, -20);
}

TEST_F(Boat3Test, AGiftLetGoAnywhereShrinksIntoTheBackpackAndOnlyTheFirstCompletes) {
    auto& g = run.game();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const auto p = run.slot_point(1);
        run.h.touch("began", p.x, p.y);
        // The 20 units upward lift the gift and open the backpack; a sideways move here would
        // scroll.
        run.h.touch("moved", p.x, p.y - 20);
        EXPECT_FALSE(backpack_closed());
        run.h.touch("moved", 300, 30);
        run.h.touch("ended", 300, 30);
        auto c = g.copy();
        ASSERT_TRUE(c);
        EXPECT_FALSE(g.slots_listening());
        run.h.advance(550);
        EXPECT_EQ(c->parent(), g.layer("middle").get());
        EXPECT_FALSE(backpack_closed());
        // The flight lasts 500 + 200 + 200 + 500 = 1400 ms. With 550 gone, this stops at 1350, the
        // copy still there, and the next 100 ms pass the end.
        run.h.advance(kGifts.flight_ms - 50 - 550);
        EXPECT_FALSE(c->removed());
        run.h.advance(100);
        EXPECT_TRUE(c->removed());
        EXPECT_TRUE(backpack_closed());
        EXPECT_TRUE(smiling());
        EXPECT_TRUE(g.slots_listening());
        // The smile lasts 1000 ms from the landing and is looked at about 950 and 1150 ms after
        // it.
        run.h.advance(kGifts.smile_ms - 100);
        EXPECT_TRUE(smiling());
        run.h.advance(200);
        EXPECT_FALSE(smiling());
        EXPECT_EQ(g.scoreboard->is_displayed, round == 1);
        if (round == 1) {
            EXPECT_FALSE(g.navigation->is_visible("back_button"));
            EXPECT_TRUE(g.navigation->is_visible("next_button"));
            // The board is put away by hand, so finding it hidden after the second gift shows that
            // it was not raised again.
            g.scoreboard->hide();
            run.h.advance(1000);
        }
    }
    EXPECT_EQ(run.plays("success"), 1);
    EXPECT_FALSE(g.navigation->is_visible("back_button"));
    ASSERT_TRUE(run.h.tap("next_button"));
    EXPECT_TRUE(run.reach("scene_lift"));
    EXPECT_FALSE(testsupport::visit_of(run.h, "scene_lift")->left_by_back);
}

TEST_F(Boat3Test, ASidewaysMoveScrollsTheShelf) {
    auto& g = run.game();
    const auto p = run.slot_point(2);
    run.h.touch("began", p.x, p.y);
    run.h.touch("moved", p.x - 30, p.y);
    run.h.touch("moved", p.x - 90, p.y + 15);
    run.h.touch("ended", p.x - 90, p.y + 15);
    EXPECT_FALSE(g.copy());
    EXPECT_TRUE(backpack_closed());
    // The finger went 90 units left, and the shelf, starting at -20, must have followed by more
    // than 40. The 15 units down do not turn the scroll into a lift.
    EXPECT_LT(g.icecream_menu()->getContentPosition().x, -20 - 40);
}

}  // namespace
