/*
 * Tests the flea hunt by spawning fleas directly and hitting them, which keeps the results
 * independent of where the game's own fleas happen to be. One test goes through a real touch; the
 * others call hit, whose effects are the bar, the babies of a queen and, at the fiftieth hit, the
 * cure. The cure is immediate, while the success sound and the board follow on the clock. The
 * fixture registers an empty scene for the next button to lead to.
 */
#include "game/stages/game_lice_2.hpp"

#include <gtest/gtest.h>

#include "engine/display/image.hpp"
#include "engine/physics/physics.hpp"
#include "game/stages/stage_template.hpp"
#include "tests/game/stages/stage_support.hpp"

namespace {

using game::game_lice_2::HospitalFleas;

class LiceTwoTest : public ::testing::Test {
protected:
    LiceTwoTest() {
        run.h.engine().scenes().register_scene("game_lice_3", [] { return std::make_unique<stagetest::Empty>(); });
        game::stage_template::register_scene("game_lice_2");
    }
    void enter(game::Visit visit = {}) { ASSERT_TRUE(run.enter("game_lice_2", std::move(visit))); }
    HospitalFleas& game() {
        return static_cast<HospitalFleas&>(*run.scene<game::stage_template::StageScene>("game_lice_2")->game());
    }
    // Hits a new flea of the right part n times.
    void hits(int n) {
        // Usable only before the cure: afterwards spawn returns nothing, and there would be no
        // flea to pass to hit.
        for (int i = 0; i < n; ++i) game().hit(game().spawn(3));
    }

    stagetest::StageRun run;
};

TEST_F(LiceTwoTest, BuildsTheHairInThePatientsColourAndFleasAtOnce) {
    // Without a colour in the visit the hair falls back to the letter a; a given letter is used as
    // it is.
    const std::vector<std::pair<std::optional<std::string>, std::string>> colours = {{std::nullopt, "a"}, {"c", "c"}};
    for (const auto& [set, letter] : colours) {
        enter({.patient_hair_color = set});
        auto& g = game();
        const auto m = game::stage_template::measures();
        auto middle = g.layer("middle");
        for (int i = 1; i <= 5; ++i) {
            SCOPED_TRACE(i);
            auto strip = std::static_pointer_cast<engine::Image>(g.items.at("hair_back_" + std::to_string(i)));
            EXPECT_EQ(strip->filename(), "images/4_lice/" + letter + "_hair_" + std::to_string(i) + ".png");
            // Strip 1 sits at the bottom edge and each further one 50 higher, so strip 5 is at
            // bottom - 200.
            EXPECT_EQ(strip->y, m.bottom - 50 * i + 50);
            EXPECT_EQ(strip->fill.effect, "filter.custom.flag_shader");
            // Strip 1 in front.
            if (i > 1) {
                // A lower index is drawn earlier and so lies further back. Comparing neighbours is
                // enough to fix the order of the five.
                EXPECT_LT(middle->index_of(g.groups.at("hair_group_" + std::to_string(i)).get()),
                          middle->index_of(g.groups.at("hair_group_" + std::to_string(i - 1)).get()));
            }
        }
        EXPECT_GE(g.flea_counter, 1);
        EXPECT_FALSE(g.is_cured);
        EXPECT_EQ(g.scoreboard->values.at(1), true);
        EXPECT_FALSE(g.navigation->is_visible("next_button"));
        ASSERT_TRUE(run.enter("test_next"));
    }
}

TEST_F(LiceTwoTest, ATappedFleaSplashesScoresAndGoes) {
    enter();
    auto f = game().spawn(3);
    ASSERT_TRUE(f);
    const auto p = run.h.centre_of(*f);
    run.h.touch("began", p.x, p.y);
    run.h.touch("ended", p.x, p.y);
    EXPECT_GT(game().prog_bar()->filling(), 0.02);
    // Which of the seven smash sounds plays is left open, so their counts are added: exactly one
    // must have played.
    EXPECT_EQ(run.plays("fleas_smash_01") + run.plays("fleas_smash_02") + run.plays("fleas_smash_03") +
                  run.plays("fleas_smash_04") + run.plays("fleas_smash_05") + run.plays("fleas_smash_06") +
                  run.plays("fleas_smash_07"),
              1);
    // Listener and physics body go at once, so the flea cannot be hit again while it splashes. The
    // object itself can still be found by name until it is gone at 400.
    EXPECT_EQ(f->touch_listener, 0u);
    EXPECT_FALSE(run.h.engine().service<engine::Physics>().body_of(f.get()));
    run.h.advance(400);
    EXPECT_FALSE(game().flea(f->name));
}

TEST_F(LiceTwoTest, AQueenLeavesThreeBabies) {
    enter();
    auto queen = game().spawn(4);
    // Set by hand so that the test does not depend on what spawn chose.
    queen->is_queen = true;
    // Read after the spawn, so the queen is already counted. With 7 here, the babies are flea_8,
    // flea_9 and flea_10.
    const int before = game().flea_counter;
    game().hit(queen);
    EXPECT_EQ(game().flea_counter, before + 3);
    for (int n = before + 1; n <= before + 3; ++n) {
        auto baby = game().flea("flea_" + std::to_string(n));
        ASSERT_TRUE(baby);
        EXPECT_TRUE(baby->is_kid);
        EXPECT_GE(baby->flea_scale, 0.5);
        EXPECT_LE(baby->flea_scale, 0.6);
        EXPECT_NEAR(baby->y, queen->y, 1e-9);
    }
}

TEST_F(LiceTwoTest, TheFiftiethHitCuresAndTheBoardLeadsOn) {
    enter();
    hits(49);
    auto& g = game();
    EXPECT_FALSE(g.is_cured);
    // 49 of 50 hits is 0.98, and the bar stands 0.00001 above that; the tolerance of 1e-9 is fine
    // enough to see it.
    EXPECT_NEAR(g.prog_bar()->filling(), 0.98001, 1e-9);
    hits(1);
    EXPECT_TRUE(g.is_cured);
    EXPECT_EQ(g.prog_bar()->filling(), 1);
    EXPECT_FALSE(g.spawn(3));
    // A queen's babies are not made after the cure, and hits score nothing.
    const int counter = g.flea_counter;
    auto last = g.fleas();
    ASSERT_FALSE(last.empty());
    last.front()->is_queen = true;
    // Hits a queen that was already there, since no new flea can be spawned now. An unchanged
    // counter proves that no babies came.
    g.hit(last.front());
    EXPECT_EQ(g.flea_counter, counter);
    EXPECT_EQ(run.plays("success"), 0);
    run.h.advance(800);
    // Exactly one success, although one more flea was hit after the cure.
    EXPECT_EQ(run.plays("success"), 1);
    run.h.advance(2000);
    EXPECT_TRUE(g.scoreboard->is_displayed);
    EXPECT_EQ(g.scoreboard->values.at(2), true);
    EXPECT_TRUE(g.navigation->is_visible("next_button"));
    ASSERT_TRUE(run.h.tap("next_button"));
    EXPECT_TRUE(run.reach("game_lice_3"));
}

TEST_F(LiceTwoTest, FleasThatFallOutAreLostAtTheWalls) {
    enter();
    auto f = game().spawn(3);
    // The name is copied first because the flea is looked up by it once it should be gone.
    const std::string name = f->name;
    run.h.advance(6000);
    EXPECT_FALSE(game().flea(name));
    EXPECT_LT(game().fleas().size(), 30u);
}

TEST_F(LiceTwoTest, TheSceneCanComeAgainAfresh) {
    enter();
    ASSERT_TRUE(run.h.tap("back_button"));
    EXPECT_TRUE(run.reach("scene_lift"));
    enter();
    EXPECT_FALSE(game().is_cured);
}

}  // namespace
