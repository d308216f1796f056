/*
 * Drives the plaster stage with simulated touches and a clock that the tests advance by hand, then
 * reads the outcome from the live game object. The fixture enters the scene in its constructor and
 * waits out the opening, so a test body starts with the slots ready. A test then gives a plaster,
 * advances past its flight and checks the arm, the sounds, the smile, the board and the way out.
 * The advances add up, so changing one shifts the moment at which the later checks look.
 */
#include "game/stages/game_infection_3.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/display/image.hpp"
#include "engine/particles/particles.hpp"
#include "tests/game/stages/stage_support.hpp"

namespace {

using game::game_infection_3::Game;

class Infection3Test : public ::testing::Test {
protected:
    Infection3Test() {
        game::stage_template::register_scene("game_infection_3");
        EXPECT_TRUE(run.enter("game_infection_3"));
        run.h.advance(2100);  // the plasters slide in
    }
    // Looks the game up anew on each call, so after a second enter it yields the new game. A
    // reference taken before leaving the scene must not be carried over.
    Game& game() {
        return static_cast<Game&>(*run.scene<game::stage_template::StageScene>("game_infection_3")->game());
    }
    engine::Vec2 slot_point(int i) { return run.h.centre_of(*game().items.at("icecream" + std::to_string(i))); }
    // Pulls slot i's plaster up and lets it go at (x, y).
    void give(int i, double x = 40, double y = 60) {
        // The pull is a move of its own, 15 units up from the slot's centre, before the finger
        // jumps to the point where it lets go.
        const auto p = slot_point(i);
        run.h.touch("began", p.x, p.y);
        run.h.touch("moved", p.x, p.y - 15);
        run.h.touch("moved", x, y);
        run.h.touch("ended", x, y);
    }
    // The plasters on the arm, oldest first.
    std::vector<std::string> plasters() {
        std::vector<std::string> files;
        auto mark = game().patient->items.at("infusion_mark");
        // Stuck plasters are siblings of the mark, so the children of its parent are walked; their
        // order gives the order of the result. Other siblings drop out through the cast to Image
        // or the search for gaze_ in the file name.
        for (const auto& child : mark->parent()->children())
            if (auto img = std::dynamic_pointer_cast<engine::Image>(child))
                if (img->filename().find("gaze_") != std::string::npos) files.push_back(img->filename());
        return files;
    }
    bool smiling() {
        // Uses find rather than at, so a patient without the smile item counts as not smiling
        // instead of throwing.
        auto it = game().patient->items.find("mouth_1_smile");
        return it != game().patient->items.end() && it->second->isVisible;
    }

    stagetest::StageRun run;
};

TEST_F(Infection3Test, BuildsThePatientWithTheMarkAndTheFiveColours) {
    auto& g = game();
    const auto m = game::stage_template::measures();
    ASSERT_TRUE(g.patient);
    EXPECT_EQ(g.patient->x, m.center_x + 5);
    EXPECT_EQ(g.patient->y, m.bottom - 50);
    EXPECT_EQ(g.patient->xScale, 0.8);
    ASSERT_TRUE(g.patient->items.count("infusion_mark"));
    EXPECT_TRUE(g.patient->items.at("infusion_mark")->isVisible);
    EXPECT_EQ(g.visit.patient_image.value("image", ""), g.patient->record().photo->image);
    for (int i = 1; i <= 5; ++i) {
        auto img = std::static_pointer_cast<engine::Image>(g.items.at("icecream" + std::to_string(i)));
        EXPECT_EQ(img->filename(), "images/5_infection/gaze_" + Game::colour_of(i) + ".png");
    }
    // Entries 1 and 2 are set on entry. Comparing the whole map also proves that entry 3, which
    // the cure adds, is not there yet.
    EXPECT_EQ(g.scoreboard->values, (std::map<int, bool>{{1, true}, {2, true}}));
    EXPECT_FALSE(g.navigation->is_visible("next_button"));
}

TEST_F(Infection3Test, APlasterLetGoAnywhereSpinsOntoTheMarkAndCures) {
    give(3);
    auto& g = game();
    auto c = g.copy();
    ASSERT_TRUE(c);
    EXPECT_FALSE(g.slots_listening());
    // While it flies no second copy can be pulled.
    const auto q = slot_point(1);
    run.h.touch("began", q.x, q.y);
    run.h.touch("moved", q.x, q.y - 30);
    run.h.touch("ended", q.x, q.y - 30);
    // Getting the same pointer back shows that the second pull did not replace the flying copy.
    EXPECT_EQ(g.copy(), c);

    // The two checks bracket the landing: at 500 the copy has turned but the arm is empty, at 500
    // + 550 = 1050 the plaster is on it.
    run.h.advance(500);
    EXPECT_GT(c->rotation, 0);
    EXPECT_TRUE(plasters().empty());
    run.h.advance(550);
    const auto target = g.mark_point();
    auto sparkle = run.h.engine().service<engine::Particles>().getEmitter("SparkleEmmiter");
    ASSERT_TRUE(sparkle);
    EXPECT_NEAR(sparkle->x, target.x, 1e-9);
    EXPECT_NEAR(sparkle->y, target.y, 1e-9);
    // c was fetched before the landing, so the old copy can still be asked whether it was removed.
    // What stays on the arm is a different object, kept under the key plaster.
    EXPECT_TRUE(c->removed());
    EXPECT_EQ(plasters(), std::vector<std::string>{"images/5_infection/gaze_pink.png"});
    auto plaster = g.patient->items.at("plaster");
    EXPECT_EQ(plaster->rotation, -20);
    EXPECT_EQ(plaster->xScale, 0.4);
    EXPECT_EQ(run.plays("success"), 1);
    EXPECT_TRUE(g.completed);
    EXPECT_TRUE(g.slots_listening());
    EXPECT_TRUE(smiling());
    // Counted from the letting go, the smile is there at 1050 and gone at 2050, and the board is
    // up by 3050.
    run.h.advance(1000);
    EXPECT_FALSE(smiling());

    run.h.advance(1000);
    EXPECT_TRUE(g.scoreboard->is_displayed);
    EXPECT_TRUE(g.scoreboard->values.at(3));
    EXPECT_FALSE(g.navigation->is_visible("back_button"));
    ASSERT_TRUE(g.navigation->is_visible("next_button"));
    ASSERT_TRUE(run.h.tap("next_button"));
    EXPECT_TRUE(run.reach("scene_lift"));
    EXPECT_FALSE(testsupport::visit_of(run.h, "scene_lift")->left_by_back);
}

TEST_F(Infection3Test, LaterPlastersStackSilentlyAndStillMakeThePatientSmile) {
    give(1);
    run.h.advance(3000);
    game().scoreboard->hide();
    run.h.advance(1000);
    give(3, 300, 400);
    run.h.advance(1050);
    EXPECT_TRUE(smiling());
    give(2);
    run.h.advance(1050);
    // The slots were used in the order 1, 3, 2, so blue, pink, orange proves that the stack
    // follows the order of giving and not the slot numbers.
    EXPECT_EQ(plasters(), (std::vector<std::string>{"images/5_infection/gaze_blue.png",
                                                    "images/5_infection/gaze_pink.png",
                                                    "images/5_infection/gaze_orange.png"}));
    run.h.advance(3000);
    EXPECT_EQ(run.plays("success"), 1);
    EXPECT_EQ(run.plays("board_checked"), 1);
    EXPECT_FALSE(game().scoreboard->is_displayed);
}

TEST_F(Infection3Test, LeavingMidFlightCancelsItAndASecondVisitStartsAfresh) {
    give(2);
    ASSERT_TRUE(run.h.tap("back_button"));
    EXPECT_TRUE(run.reach("scene_lift"));
    // A flight lands within 1050, so 2000 without the success sound shows that leaving stopped it.
    run.h.advance(2000);
    EXPECT_EQ(run.plays("success"), 0);
    // A second visit builds everything anew.
    ASSERT_TRUE(run.enter("game_infection_3"));
    run.h.advance(2100);
    EXPECT_FALSE(game().completed);
    EXPECT_TRUE(plasters().empty());
    give(3);
    run.h.advance(1050);
    EXPECT_TRUE(game().completed);
}

}  // namespace
