/*
 * Gives inhalers to the patient through the shared shelf helper and follows each delivery by the
 * clock: out of the slot, the puff, and back into the slot. A repeated delivery must run in full,
 * while the success sound and the board come only once. Leaving halfway must cancel what remains
 * of the delivery.
 */
#include "game/stages/game_respiration_3.hpp"

#include <gtest/gtest.h>

#include "engine/particles/particles.hpp"
#include "game/framework/utils.hpp"
#include "tests/game/stages/shelf_stages_common.hpp"

namespace {

using game::game_respiration_3::Game;

class RespirationThree : public ::testing::Test {
protected:
    RespirationThree() : run("game_respiration_3") {
        game::stage_template::register_scene("game_respiration_3");
        EXPECT_TRUE(run.open());
    }
    shelftest::ShelfStageRun<Game> run;
};

TEST_F(RespirationThree, BuildsFiveInhalersAndTheDefaultPatient) {
    auto& g = run.game();
    ASSERT_TRUE(g.patient);
    EXPECT_EQ(g.patient->id, 2);
    EXPECT_EQ(g.patient->x, 165);
    EXPECT_EQ(g.patient->y, game::utils::calcY(460));
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(g.slot(i));
    auto spray = g.get_inhaler_sprite();
    EXPECT_EQ(spray->numFrames(), 9);
    EXPECT_NEAR(g.spray_time, 450, 0.01);
}

TEST_F(RespirationThree, EveryPuffSpraysButOnlyTheFirstCompletes) {
    auto& g = run.game();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        run.give(2);
        // Kept in a local so that its removal can be checked once the delivery is over.
        auto c = g.copy();
        ASSERT_TRUE(c);
        EXPECT_FALSE(g.slot(2)->isVisible);  // the slot stays empty while its inhaler is out
        // The waits add up from the moment of giving: the spray shows at 550 ms, is gone by 1050
        // and the inhaler is back by 2150.
        run.h.advance(550);
        EXPECT_EQ(run.plays("lung_ventolin"), round);
        ASSERT_TRUE(g.items.count("spray"));
        run.h.advance(500);
        EXPECT_FALSE(g.items.count("spray"));
        EXPECT_FALSE(g.slot(2)->isVisible);
        // The slots take no touches until the inhaler is back, so deliveries cannot overlap.
        EXPECT_FALSE(g.slots_listening());
        run.h.advance(1100);  // back into its slot
        EXPECT_TRUE(c->removed());
        EXPECT_TRUE(g.slot(2)->isVisible);
        EXPECT_TRUE(g.slots_listening());
        EXPECT_EQ(run.plays("on_desk"), round);
        // Compared with 1 and not with the round, unlike the puff and desk sounds, which repeat.
        EXPECT_EQ(run.plays("success"), 1);
        EXPECT_TRUE(g.completed);
        run.h.advance(1500);
        if (round == 1) {
            EXPECT_TRUE(g.scoreboard->is_displayed);
            EXPECT_TRUE(g.navigation->is_visible("next_button"));
            // The board is put away so that the second round can show it does not return.
            g.scoreboard->hide();
            run.h.advance(1000);
        } else {
            EXPECT_FALSE(g.scoreboard->is_displayed);
        }
    }
    EXPECT_EQ(run.plays("board_checked"), 1);
    run.h.tap("next_button");
    EXPECT_TRUE(run.reach("scene_lift"));
}

TEST_F(RespirationThree, LeavingMidDeliveryPlaysNothingAndASecondVisitStartsAfresh) {
    run.give(1);
    run.h.advance(600);
    run.h.tap("back_button");
    ASSERT_TRUE(run.reach("scene_lift"));
    // Longer than the rest of the delivery, which would have put the inhaler on the desk about
    // 2150 ms after giving.
    run.h.advance(3000);
    EXPECT_EQ(run.plays("on_desk"), 0);
    ASSERT_TRUE(run.open());
    EXPECT_FALSE(run.game().completed);
}

}  // namespace
