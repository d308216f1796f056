/*
 * Tests the shampoo stage by pulling bottles from the shelf and letting them go, then following
 * the treatment on the clock. While a bottle is out, its slot is hidden and the shelf does not
 * listen; when the bottle is back, both are restored and another can be taken. The first treatment
 * also completes the stage and brings up the board, and later ones only repeat the foam.
 */
#include "game/stages/game_lice_3.hpp"

#include <gtest/gtest.h>

#include "game/framework/utils.hpp"
#include "tests/game/stages/stage_support.hpp"

namespace {

using game::game_lice_3::Game;

class LiceThreeTest : public ::testing::Test {
protected:
    LiceThreeTest() { game::stage_template::register_scene("game_lice_3"); }
    // Waits for the shelf to settle, because pour aims at the place where the bottle is at that
    // moment.
    void enter(game::Visit visit = {}) {
        ASSERT_TRUE(run.enter("game_lice_3", std::move(visit)));
        run.h.advance(2100);  // the shelf's opening glide
    }
    Game& game() { return static_cast<Game&>(*run.scene<game::stage_template::StageScene>("game_lice_3")->game()); }
    engine::Particles& particles() { return run.h.engine().service<engine::Particles>(); }
    // Pulls bottle i up, carries it to (x, y) and lets it go there.
    void pour(int i, double x = 60, double y = 120) {
        // The short move up pulls the bottle out, and the second move carries it. The game goes on
        // from the letting go, so the caller has to advance the clock to see an effect.
        const auto p = run.h.centre_of(*game().items.at("icecream" + std::to_string(i)));
        run.h.touch("began", p.x, p.y);
        run.h.touch("moved", p.x, p.y - 15);
        run.h.touch("moved", x, y);
        run.h.touch("ended", x, y);
    }

    stagetest::StageRun run;
};

TEST_F(LiceThreeTest, BuildsThePatientAndTheShelfTwice) {
    // The second round checks that nothing of the first visit remains, above all that entry 3 is
    // not set on entry.
    for (int visit = 0; visit < 2; ++visit) {
        enter();
        auto& g = game();
        const auto m = game::stage_template::measures();
        ASSERT_TRUE(g.patient);
        EXPECT_EQ(g.patient->x, 165);
        EXPECT_EQ(g.patient->y, game::utils::calcY(m.bottom - 50));
        EXPECT_EQ(g.patient->xScale, 0.8);
        EXPECT_EQ(g.scoreboard->values.at(1), true);
        EXPECT_EQ(g.scoreboard->values.at(2), true);
        EXPECT_EQ(g.scoreboard->values.count(3), 0u);
        EXPECT_TRUE(g.visit.patient_image.is_object());
        EXPECT_TRUE(g.slots_listening());
        EXPECT_FALSE(g.navigation->is_visible("next_button"));
        ASSERT_TRUE(run.enter("test_next"));
    }
}

TEST_F(LiceThreeTest, ABottleFoamsTheHairAndTheFirstOneCompletesTheStage) {
    enter();
    pour(2);
    auto c = game().copy();
    ASSERT_TRUE(c);
    EXPECT_FALSE(game().slot(2)->isVisible);
    EXPECT_FALSE(game().slots_listening());
    // Half way through: the foam is running by 1500, and by 3000 the bottle is back on the shelf
    // and the stage is completed.
    run.h.advance(1500);
    auto foam = particles().getEmitter("E_SHOWER_FOAM");
    ASSERT_TRUE(foam);
    EXPECT_EQ(foam->parent(), game().layer("middle").get());
    const auto head = *game().head();
    EXPECT_NEAR(foam->x, head.x, 1e-6);
    // The foam sits a quarter of the head's height above its centre: with a height of 80 that is
    // 20 units up.
    EXPECT_NEAR(foam->y, head.y - head.height / 4, 1e-6);
    run.h.advance(1500);
    auto& g = game();
    EXPECT_FALSE(g.copy());
    EXPECT_TRUE(g.slot(2)->isVisible);
    EXPECT_TRUE(g.completed);
    EXPECT_TRUE(g.slots_listening());
    EXPECT_EQ(run.plays("shampoo_on"), 1);
    EXPECT_EQ(run.plays("on_desk"), 1);
    EXPECT_EQ(run.plays("success"), 1);
    run.h.advance(1500);
    EXPECT_TRUE(g.scoreboard->is_displayed);
    EXPECT_EQ(g.scoreboard->values.at(3), true);
    EXPECT_FALSE(g.navigation->is_visible("back_button"));
    EXPECT_TRUE(g.navigation->is_visible("next_button"));
    ASSERT_TRUE(run.h.tap("next_button"));
    EXPECT_TRUE(run.reach("scene_lift"));
}

// Later bottles foam in their own colour, with no second success and no second board.
TEST_F(LiceThreeTest, LaterTreatmentsFoamAgainWithoutASecondSuccess) {
    enter();
    pour(1);
    run.h.advance(4000);
    // The board from the first treatment has to be put away, both to get the shelf listening again
    // and so that the last check can show that no second board came.
    game().scoreboard->hide({});
    run.h.advance(1500);
    ASSERT_TRUE(game().slots_listening());
    pour(2, 200, 300);  // the bottles further right rest outside the shelf's window until it is scrolled
    run.h.advance(4000);
    EXPECT_EQ(run.plays("shampoo_on"), 2);
    // Two foam sounds against one success: the treatment repeats, the completion does not.
    EXPECT_EQ(run.plays("success"), 1);
    EXPECT_FALSE(game().scoreboard->is_displayed);
    // Channels run from 0 to 1, so 193 becomes about 0.757 and 122 about 0.478. The divisor is
    // 255.0 because whole-number division would give 0.
    EXPECT_EQ(game::game_lice_3::bottle_color(4), (engine::Color{193 / 255.0, 1, 122 / 255.0, 1}));
    EXPECT_TRUE(particles().getEmitter("E_SHOWER_FOAM_SPARK"));
}

TEST_F(LiceThreeTest, CharacterTwoIsPouredOnFiftyLower) {
    enter({.patient = game::Patient{.id = 2, .body_id = 1}});
    auto& g = game();
    // The other patient position in these tests is worked out from bottom - 50; character 2 uses
    // bottom itself. The point for pouring then lies 50 below the centre of the head, not on it.
    EXPECT_EQ(g.patient->y, game::utils::calcY(game::stage_template::measures().bottom));
    const auto b = g.patient->items.at("head_1")->content_bounds();
    EXPECT_NEAR(g.head()->y, (b.yMin + b.yMax) / 2 + 50, 1e-9);
}

}  // namespace
