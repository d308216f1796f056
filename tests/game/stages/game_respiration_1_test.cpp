/*
 * Tests the respirator stage by tapping the bag and counting what a squeeze sets off: the two
 * sounds, the push count and the score. The bag stops listening during a squeeze and starts again
 * afterwards, so a test must let one end before the next tap can count. The fifth push wins, which
 * puts the hand away and later shows the board. The fixture supplies an empty second stage for the
 * next button.
 */
#include "game/stages/game_respiration_1.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "tests/game/stages/stage_support.hpp"

namespace {

using game::game_respiration_1::Game;

class RespirationTest : public ::testing::Test {
protected:
    RespirationTest() {
        run.h.engine().scenes().register_scene("game_respiration_2", [] { return std::make_unique<stagetest::Empty>(); });
        game::stage_template::register_scene("game_respiration_1");
    }
    // Returns a bool so that the test itself can assert on it and stop; an assertion in here would
    // end only the helper.
    bool enter() {
        if (!run.enter("game_respiration_1")) return false;
        run.h.advance(600);  // the hand turns in with the respirator
        return true;
    }
    Game& game() {
        return static_cast<Game&>(*run.scene<game::stage_template::StageScene>("game_respiration_1")->game());
    }
    // One squeeze, with time for it to end.
    void squeeze() {
        // The 1000 has to outlast the squeeze, or the next tap would meet a bag that is not
        // listening and count nothing.
        ASSERT_TRUE(run.h.tap("resp2"));
        run.h.advance(1000);
    }

    stagetest::StageRun run;
};

TEST_F(RespirationTest, TheHandHoldsTheRespiratorOverThePatient) {
    ASSERT_TRUE(enter());
    auto& g = game();
    ASSERT_TRUE(g.patient && g.respirator && g.assistant_hand && g.progress_bar);
    EXPECT_EQ(g.patient->id, 1);
    // The respirator is a child of the hand's pickup group, so it moves along with the hand.
    EXPECT_EQ(g.respirator->parent(), g.assistant_hand->pickup_group().get());
    EXPECT_TRUE(g.assistant_hand->shown);
    EXPECT_EQ(g.assistant_hand->parent(), g.layer("middle").get());
    EXPECT_EQ(g.progress_bar->score_needed, 5);
    EXPECT_EQ(g.progress_bar->score, 0);
    EXPECT_EQ(g.completed_pushes, 0);
    EXPECT_EQ(g.items.count("table"), 0u);
    EXPECT_EQ(g.visit.patient_image["image"], "board-photo_c1.png");
}

// The hand stands a little further right for patient 1 and less for 3 and 5, and lower for 6.
TEST(RespirationHand, PatientIdsPlaceTheHand) {
    struct Case {
        int id;
        double dx, dy;
    };
    // With the base of 160, the hand stands at x 374 for patient 1, 368 for 3 and 5, and 371 for 2
    // and 6.
    for (const Case& c : {Case{1, 214, 240}, Case{3, 208, 240}, Case{5, 208, 240}, Case{6, 211, 245},
                          Case{2, 211, 240}}) {
        SCOPED_TRACE(c.id);
        // Created inside the loop, so each patient gets a new run and nothing carries over between
        // cases. That is why this is a plain TEST without the fixture.
        stagetest::StageRun run;
        game::stage_template::register_scene("game_respiration_1");
        ASSERT_TRUE(run.enter("game_respiration_1", {.patient = game::Patient{.id = c.id, .body_id = 1}}));
        auto& g = static_cast<Game&>(*run.scene<game::stage_template::StageScene>("game_respiration_1")->game());
        auto sad = g.patient->items.at("mouth_1_sad");
        // The height is measured from the patient's own mouth, so the expected value follows the
        // figure; only the offset of 240, or 245 for patient 6, is fixed.
        const double mouth_y = engine::position_in(*sad).y;
        EXPECT_DOUBLE_EQ(g.assistant_hand->x, 160 + c.dx);
        EXPECT_NEAR(g.assistant_hand->y, mouth_y + c.dy, 1e-9);
    }
}

TEST_F(RespirationTest, FiveSqueezesWinAndNextLeadsToTheSecondStage) {
    ASSERT_TRUE(enter());
    for (int n = 1; n <= 5; ++n) {
        squeeze();
        EXPECT_EQ(game().completed_pushes, n);
        EXPECT_EQ(game().progress_bar->score, n);
    }
    EXPECT_EQ(run.plays("lung_pump_in"), 5);
    EXPECT_EQ(run.plays("lung_pump_out"), 5);
    EXPECT_FALSE(game().assistant_hand->shown);
    // Waits for the board in steps of 750 and 500, with 200 to spare.
    run.h.advance(750 + 500 + 200);
    auto& g = game();
    EXPECT_TRUE(g.scoreboard->is_displayed);
    EXPECT_EQ(g.scoreboard->values.count(1), 1u);
    EXPECT_TRUE(g.navigation->is_visible("next_button"));
    ASSERT_TRUE(run.h.tap("next_button"));
    EXPECT_TRUE(run.reach("game_respiration_2", 1500));
    EXPECT_FALSE(testsupport::visit_of(run.h, "game_respiration_2")->left_by_back);
}

TEST_F(RespirationTest, ATouchDuringASqueezeCountsNothing) {
    ASSERT_TRUE(enter());
    ASSERT_TRUE(run.h.tap("resp2"));
    run.h.advance(300);
    EXPECT_FALSE(game().bag_listening());
    // The tap still has to land on the bag, which is at 300 of its squeeze; what is tested is that
    // it leaves no trace in the count or the sounds.
    ASSERT_TRUE(run.h.tap("resp2"));
    run.h.advance(1000);
    EXPECT_EQ(game().completed_pushes, 1);
    EXPECT_EQ(run.plays("lung_pump_in"), 1);
    EXPECT_TRUE(game().bag_listening());
}

// The bag answers exactly one touch after the win: it squeezes with both sounds and counts nothing.
TEST_F(RespirationTest, TheBagAnswersOneMoreTouchAfterTheWin) {
    ASSERT_TRUE(enter());
    for (int n = 0; n < 5; ++n) squeeze();
    EXPECT_TRUE(game().bag_listening());
    squeeze();
    EXPECT_EQ(game().completed_pushes, 5);
    // Five from the winning squeezes and one from the extra touch, while the push count stays at
    // 5.
    EXPECT_EQ(run.plays("lung_pump_out"), 6);
    EXPECT_FALSE(game().bag_listening());
}

TEST_F(RespirationTest, LeavingDestroysTheGameAndTheNextVisitStartsAfresh) {
    ASSERT_TRUE(enter());
    squeeze();
    // A weak pointer, because a shared one would itself keep the old game alive.
    std::weak_ptr<Game> first =
        std::static_pointer_cast<Game>(run.scene<game::stage_template::StageScene>("game_respiration_1")->game());
    ASSERT_TRUE(run.h.tap("back_button"));
    ASSERT_TRUE(run.reach("scene_lift", 1000));
    // Either outcome is accepted: the object is gone, or something still holds it but it has been
    // marked destroyed. Testing expired first means that lock is used only when there is an object
    // to return.
    EXPECT_TRUE(first.expired() || first.lock()->destroyed());

    ASSERT_TRUE(enter());
    EXPECT_EQ(game().completed_pushes, 0);
    EXPECT_EQ(game().progress_bar->score, 0);
}

}  // namespace
