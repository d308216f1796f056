/*
 * Plays the stage through touches and a stepped clock, then checks what the child sees and hears.
 * The fixture registers the scene and opens it, which also waits out the opening glide, so the
 * tests start with the shelf at rest. They give an ice cream, advance past the delivery and read
 * the sounds, the scoreboard and the buttons.
 */
#include "game/stages/game_throat_3.hpp"

#include <gtest/gtest.h>

#include "engine/particles/particles.hpp"
#include "tests/game/stages/shelf_stages_common.hpp"

namespace {

using game::game_throat_3::Game;

class ThroatThree : public ::testing::Test {
protected:
    ThroatThree() : run("game_throat_3") {
        game::stage_template::register_scene("game_throat_3");
        // Fatal assertions cannot be used in a constructor, so a failed opening is only recorded
        // here and the test body still runs.
        EXPECT_TRUE(run.open());
    }
    shelftest::ShelfStageRun<Game> run;
};

TEST_F(ThroatThree, BuildsFiveIceCreamsOverTheTableAndAHappyPatient) {
    auto& g = run.game();
    ASSERT_TRUE(g.patient);
    EXPECT_EQ(g.patient->id, 1);
    EXPECT_EQ(g.patient->xScale, 0.8);
    EXPECT_EQ(g.patient->y, game::stage_template::measures().bottom - 50);
    EXPECT_EQ(g.icecream_menu()->getContentPosition().x, -20);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(g.slot(i));
    EXPECT_FALSE(g.slot(6));
    EXPECT_FALSE(g.navigation->is_visible("next_button"));
    EXPECT_EQ(g.scoreboard->values.at(1), true);
    EXPECT_EQ(g.scoreboard->values.at(2), true);
}

TEST_F(ThroatThree, TheFlightLastsTwoMillisecondsAUnitFromTheMeasuringPoint) {
    auto& g = run.game();
    const auto m = g.measuring_point();
    EXPECT_EQ(g.flight_ms(m), 0);
    // Offsets of 180 and 240 lie 300 units away (a 3-4-5 triangle), and 300 units at 2 ms each
    // make 600.
    EXPECT_EQ(g.flight_ms({m.x + 180, m.y + 240}), 600);
}

TEST_F(ThroatThree, AnIceCreamIsEatenAndTheFirstCompletesTheStage) {
    auto& g = run.game();
    const auto m = g.measuring_point();
    run.give(2, m);
    auto c = g.copy();
    ASSERT_TRUE(c);
    EXPECT_TRUE(g.slot(2)->isVisible);  // the shelf keeps its ice cream
    EXPECT_FALSE(g.slots_listening());
    run.h.advance(1100);  // at the mouth at once, then 1000 ms shrinking
    EXPECT_EQ(run.plays("ice_cream_eat"), 1);
    EXPECT_EQ(run.plays("no"), 0);
    EXPECT_EQ(run.plays("success"), 0);
    run.h.advance(4000);  // the head shakes three times
    EXPECT_TRUE(c->removed());
    EXPECT_TRUE(g.completed);
    EXPECT_TRUE(g.slots_listening());
    EXPECT_EQ(run.plays("success"), 1);
    EXPECT_TRUE(run.h.engine().service<engine::Particles>().getEmitter("SparkleEmmiter"));
    run.h.advance(2500);
    EXPECT_TRUE(g.scoreboard->is_displayed);
    EXPECT_EQ(g.scoreboard->values.at(3), true);
    EXPECT_TRUE(g.navigation->is_visible("next_button"));
    EXPECT_FALSE(g.navigation->is_visible("back_button"));

    // Closed by hand, so that the check on is_displayed below can tell whether the second ice
    // cream opens the board again.
    g.scoreboard->hide();
    run.h.advance(1000);
    run.give(2);
    run.h.advance(8000);
    EXPECT_EQ(run.plays("ice_cream_eat"), 2);
    EXPECT_EQ(run.plays("success"), 1);
    EXPECT_FALSE(g.scoreboard->is_displayed);
    EXPECT_EQ(run.plays("board_checked"), 1);

    run.h.tap("next_button");
    EXPECT_TRUE(run.reach("scene_lift"));
    EXPECT_FALSE(testsupport::visit_of(run.h, "scene_lift")->left_by_back);
}

TEST_F(ThroatThree, LeavingMidDeliveryStopsItAndASecondVisitStartsAfresh) {
    run.give(1);
    run.h.tap("back_button");
    ASSERT_TRUE(run.reach("scene_lift"));
    EXPECT_EQ(run.h.engine().scenes().get("game_throat_3"), nullptr);
    // Long enough for a surviving delivery to reach the eating sound, which the test above hears
    // within 1100 ms of a drop at the mouth.
    run.h.advance(6000);
    EXPECT_EQ(run.plays("ice_cream_eat"), 0);  // the delivery in flight stopped with the scene
    ASSERT_TRUE(run.open());
    EXPECT_FALSE(run.game().completed);
    EXPECT_TRUE(run.game().slots_listening());
}

}  // namespace
