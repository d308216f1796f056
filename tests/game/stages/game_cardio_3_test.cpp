/*
 * Drags accessories from a scrolling shelf to the patient and checks that the backpack opens for
 * them and closes again. The constructor opens the stage; the main test then uses it twice in one
 * visit, because the first accessory completes the stage while later ones may still be placed.
 * Leaving is checked both by the next button and by the device's back key.
 */
#include "game/stages/game_cardio_3.hpp"

#include <gtest/gtest.h>

#include "tests/game/stages/shelf_stages_common.hpp"

namespace {

using game::game_cardio_3::Game;

class CardioThree : public ::testing::Test {
protected:
    CardioThree() : run("game_cardio_3") {
        game::stage_template::register_scene("game_cardio_3");
        EXPECT_TRUE(run.open());
    }
    bool backpack_closed() { return run.game().patient->items.at("backpack_c")->isVisible; }
    shelftest::ShelfStageRun<Game> run;
};

TEST_F(CardioThree, ThePatientWearsTheBackpackAndSixAccessoriesRest) {
    auto& g = run.game();
    ASSERT_TRUE(g.patient);
    EXPECT_EQ(g.patient->y, 240 + 190);
    EXPECT_TRUE(g.patient->items.count("backpack_o"));
    EXPECT_TRUE(backpack_closed());
    // Slots are numbered from 1.
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(g.slot(i));
    EXPECT_EQ(g.icecream_menu()->getContentPosition().x, -80);
}

TEST_F(CardioThree, TheBackpackStaysOpenUntilTheAccessoryHasSunk) {
    auto& g = run.game();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const int slot = round == 1 ? 3 : 1;  // the wide one hops like the small one
        // A time of 0 makes the shelf jump. The wait after it lets the slots settle before
        // slot_point reads where to touch.
        g.icecream_menu()->scrollToPosition({.x = round == 1 ? -300.0 : -80.0, .time = 0});
        run.h.advance(50);
        const auto p = run.slot_point(slot);
        run.h.touch("began", p.x, p.y);
        run.h.touch("moved", p.x, p.y - 20);
        EXPECT_FALSE(backpack_closed());
        // Released in the corner, far from the patient: the accessory must find its own way to the
        // backpack.
        run.h.touch("moved", 20, 20);
        run.h.touch("ended", 20, 20);
        // Held here so that its removal can still be checked after the stage has dropped it.
        auto c = g.copy();
        ASSERT_TRUE(c);
        run.h.advance(550);
        EXPECT_EQ(c->parent(), g.layer("middle").get());
        EXPECT_NEAR(c->xScale, 0.4, 1e-9);
        EXPECT_FALSE(backpack_closed());
        run.h.advance(1500);
        EXPECT_TRUE(c->removed());
        EXPECT_TRUE(backpack_closed());
        EXPECT_TRUE(g.completed);
        EXPECT_TRUE(g.slots_listening());
        run.h.advance(1500);
        // The board comes for the first accessory but must not return for the second, so success
        // is heard once over both rounds.
        EXPECT_EQ(g.scoreboard->is_displayed, round == 1);
        if (round == 1) {
            // Without hiding it the board would still be displayed in round 2, and the check above
            // could not tell that from a second showing.
            g.scoreboard->hide();
            run.h.advance(1000);
        }
    }
    EXPECT_EQ(run.plays("success"), 1);
    EXPECT_EQ(run.plays("board_checked"), 1);
    run.h.tap("next_button");
    EXPECT_TRUE(run.reach("scene_lift"));
}

TEST_F(CardioThree, TheDeviceKeyLeavesAsBackDoesAndTheNextVisitStartsAfresh) {
    run.scene<game::stage_template::StageScene>("game_cardio_3")->onBackButtonPressed();
    ASSERT_TRUE(run.reach("scene_lift"));
    EXPECT_TRUE(testsupport::visit_of(run.h, "scene_lift")->left_by_back);
    ASSERT_TRUE(run.open());
    EXPECT_TRUE(backpack_closed());
}

}  // namespace
