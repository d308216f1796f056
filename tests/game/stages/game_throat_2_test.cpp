#include "game/stages/game_throat_2.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "game/stages/stage_template.hpp"
#include "tests/game/stages/stage_support.hpp"

namespace {

using game::game_throat_2::MinigameBubbles;

class Bubbles : public ::testing::Test {
protected:
    void SetUp() override {
        run.h.engine().scenes().register_scene("game_throat_3", [] { return std::make_unique<stagetest::Empty>(); });
        game::stage_template::register_scene("game_throat_2");
    }
    // Enters the stage and waits until the first bubble is loaded and the spin handler runs.
    std::shared_ptr<MinigameBubbles> enter() {
        if (!run.enter("game_throat_2")) return nullptr;
        run.h.advance(1100);
        auto* scene = run.scene<game::stage_template::StageScene>("game_throat_2");
        return scene ? std::dynamic_pointer_cast<MinigameBubbles>(scene->game()) : nullptr;
    }
    // Leaves only the sore and the given cells on the board.
    static void lay(MinigameBubbles& g, const std::vector<std::tuple<int, int, int>>& cells) {
        for (int r = 1; r <= game::game_throat_2::kRows; ++r)
            for (int c = 1; c <= game::game_throat_2::cells_in_row(r); ++c)
                if (r != game::game_throat_2::kSoreRow || c != game::game_throat_2::kSoreColumn)
                    g.set_cell(r, c, std::nullopt);
        for (auto [r, c, colour] : cells) g.set_cell(r, c, colour);
    }
    // Loads the cannon with the colour and fires straight up.
    void shoot_up(MinigameBubbles& g, int colour) {
        g.next_color.reset();
        g.show_new_bubble(colour);
        run.h.advance(300);
        ASSERT_EQ(g.tube_color(), colour);
        run.h.tap(160, 100);
    }
    stagetest::StageRun run;
};

TEST_F(Bubbles, BuildsAFreshBoardOnEveryVisitAndTearsDown) {
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        auto g = enter();
        ASSERT_TRUE(g);
        EXPECT_EQ(g->board.check_not_nil_bubbles(), 16);
        EXPECT_EQ(g->board.cell(8, 7).color, 0);
        EXPECT_TRUE(g->tube_color());
        EXPECT_TRUE(g->bowl_color());
        EXPECT_EQ(g->scoreboard->values, (std::map<int, bool>{{1, true}}));
        EXPECT_FALSE(g->navigation->is_visible("next_button"));
        ASSERT_TRUE(run.enter("test_next"));
        EXPECT_TRUE(g->destroyed());
        EXPECT_EQ(run.h.engine().scenes().get("game_throat_2"), nullptr);
        run.h.advance(3000);  // nothing left behind acts on the gone object
    }
}

TEST_F(Bubbles, ThreeOfAColourPopAndTheSoreAloneWins) {
    auto g = enter();
    ASSERT_TRUE(g);
    lay(*g, {{9, 7, 2}, {9, 8, 2}});
    g->board.colors_in_play = {2};
    shoot_up(*g, 2);
    run.h.frames(30);
    EXPECT_FALSE(g->flying());
    EXPECT_TRUE(g->won());
    EXPECT_EQ(g->board.check_not_nil_bubbles(), 1);
    EXPECT_EQ(g->vel, 0);  // straight below the sore: no push
    run.h.advance(4000);
    EXPECT_EQ(g->scoreboard->values, (std::map<int, bool>{{1, true}, {2, true}}));
    ASSERT_TRUE(g->navigation->is_visible("next_button"));
    ASSERT_TRUE(run.h.tap("next_button"));
    EXPECT_TRUE(run.reach("game_throat_3"));
}

TEST_F(Bubbles, OneMatchAloneSticksWithoutPopping) {
    auto g = enter();
    ASSERT_TRUE(g);
    lay(*g, {{9, 8, 2}, {9, 6, 3}});
    g->board.colors_in_play = {2, 3};
    shoot_up(*g, 2);
    run.h.frames(30);
    EXPECT_FALSE(g->won());
    EXPECT_EQ(g->board.check_not_nil_bubbles(), 4);  // the shot's bubble stays
    EXPECT_TRUE(g->can_shoot);
}

TEST_F(Bubbles, ABubbleTurnedIntoTheBandRestartsTheBoard) {
    auto g = enter();
    ASSERT_TRUE(g);
    lay(*g, {{14, 5, 1}});
    run.h.frames(5);
    EXPECT_EQ(g->restarts(), 0);  // lying in the band without turning is no restart
    g->vel = 1;
    run.h.frames(2);
    EXPECT_EQ(g->restarts(), 1);
    EXPECT_EQ(g->vel, 0);
    EXPECT_EQ(g->board.check_not_nil_bubbles(), 16);
    EXPECT_FALSE(g->item(MinigameBubbles::cell_key(14, 5)));
    run.h.advance(500);
    EXPECT_TRUE(g->tube_color());
}

// Every grid bubble on screen stands for an occupied cell and every occupied cell shows its bubble; only pop
// sprites still popping are listed.
void expect_board_matches_screen(MinigameBubbles& g) {
    int shown = 0;
    for (int r = 1; r <= game::game_throat_2::kRows; ++r)
        for (int c = 1; c <= game::game_throat_2::cells_in_row(r); ++c) {
            auto b = g.item(MinigameBubbles::cell_key(r, c));
            if (g.board.cell(r, c).color) {
                EXPECT_TRUE(b && b->isVisible && !b->removed()) << r << " " << c;
                ++shown;
            }
        }
    EXPECT_EQ(shown, g.board.check_not_nil_bubbles());
    for (const auto& key : g.pop_sprites) EXPECT_TRUE(g.item(key)) << key;
}

// The pops leave nothing behind, so the next straight shot flies on to the sore and sticks beside it.
TEST_F(Bubbles, PoppedBubblesLeaveNothingForTheNextShotToStickTo) {
    auto g = enter();
    ASSERT_TRUE(g);
    lay(*g, {{9, 7, 2}, {9, 8, 2}, {7, 7, 3}});
    g->board.colors_in_play = {2, 3};
    shoot_up(*g, 2);  // sticks in (10, 7) and pops with the two above it
    for (int i = 0; i < 60 && g->flying(); ++i) run.h.frames(1);
    EXPECT_EQ(g->board.check_not_nil_bubbles(), 2);
    run.h.advance(200);
    EXPECT_EQ(g->pop_sprites.size(), 3u);
    run.h.advance(600);
    EXPECT_TRUE(g->pop_sprites.empty());
    for (const auto& c : g->layer("balls_layer")->children())
        EXPECT_EQ(c->name.find("_sprite"), std::string::npos) << c->name;
    expect_board_matches_screen(*g);

    shoot_up(*g, 4);
    for (int i = 0; i < 60 && g->flying(); ++i) run.h.frames(1);
    ASSERT_FALSE(g->flying());
    EXPECT_EQ(g->board.check_not_nil_bubbles(), 3);  // nothing fell: it stuck to the sore
    EXPECT_TRUE(g->board.cell(9, 7).color == 4 || g->board.cell(9, 8).color == 4);
    expect_board_matches_screen(*g);
}

// The old board's pending pops, falls and removals go with it; they never reach the new board.
TEST_F(Bubbles, ARestartWithPopsPendingLeavesTheNewBoardWhole) {
    auto g = enter();
    ASSERT_TRUE(g);
    lay(*g, {{9, 7, 2}, {9, 8, 2}, {7, 7, 3}, {12, 2, 5}});  // (12, 2) falls once the pop is made
    g->board.colors_in_play = {2, 3, 5};
    shoot_up(*g, 2);
    for (int i = 0; i < 60 && g->flying(); ++i) run.h.frames(1);
    ASSERT_FALSE(g->flying());
    g->set_cell(14, 5, 1);
    g->rotate_bubbles(0.1);  // a bubble in the band while the cluster turns: the board starts again
    ASSERT_EQ(g->restarts(), 1);
    EXPECT_EQ(g->board.check_not_nil_bubbles(), 16);
    run.h.advance(1500);
    EXPECT_EQ(g->board.check_not_nil_bubbles(), 16);
    expect_board_matches_screen(*g);
    EXPECT_TRUE(g->can_shoot);

    lay(*g, {{9, 7, 3}, {9, 8, 3}});
    g->board.colors_in_play = {3};
    shoot_up(*g, 3);
    run.h.frames(30);
    EXPECT_TRUE(g->won());
}

// The dots come in from the cannon outwards and leave the same way, dot i after (i - 1) steps.
TEST_F(Bubbles, AimDotsStartOneStepApartFromTheSecond) {
    auto g = enter();
    ASSERT_TRUE(g);
    run.h.touch("began", 160, 200);
    auto dot = [&](int i) { return g->item("aim_dot_" + std::to_string(i)); };
    run.h.advance(35 * 2 - 20);  // dot 3 waits two steps of 35 ms
    EXPECT_EQ(dot(3)->alpha, 0);
    run.h.advance(40);
    EXPECT_EQ(dot(3)->alpha, 1);
    EXPECT_EQ(dot(4)->alpha, 0);
    run.h.advance(35 * 13);
    EXPECT_EQ(dot(16)->alpha, 1);
    run.h.advance(600);
    run.h.touch("ended", 160, game::stage_template::measures().bottom - 5);  // in the bottom strip: no shot
    run.h.touch("began", 160, game::stage_template::measures().bottom - 5);  // hides the dots
    run.h.advance(25 * 2 - 20);
    EXPECT_EQ(dot(3)->alpha, 1);  // its fade waits two steps of 25 ms
    run.h.advance(300);
    EXPECT_LT(dot(3)->alpha, 1);
    EXPECT_EQ(dot(16)->alpha, 1);
    run.h.touch("ended", 160, game::stage_template::measures().bottom - 5);
}

// At every shape of the window the child sees the bowl and reaches both swap areas: a tap on either trades
// the cannon's colour with the bowl's and fires nothing.
TEST(BubbleControls, TheBowlAndBothSwapAreasLieOnScreenAndATapSwaps) {
    struct Row {
        const char* what;
        int width, height;
    };
    const Row rows[] = {{"the window", 405, 640}, {"a wide window", 640, 480}, {"a tall phone", 360, 780}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        stagetest::StageRun run({.width = r.width, .height = r.height});
        run.h.engine().scenes().register_scene("game_throat_3", [] { return std::make_unique<stagetest::Empty>(); });
        game::stage_template::register_scene("game_throat_2");
        ASSERT_TRUE(run.enter("game_throat_2"));
        run.h.advance(1100);
        auto* scene = run.scene<game::stage_template::StageScene>("game_throat_2");
        auto g = scene ? std::dynamic_pointer_cast<MinigameBubbles>(scene->game()) : nullptr;
        ASSERT_TRUE(g);
        g->board.colors_in_play = {2, 3};
        g->next_color = 2;
        g->show_new_bubble(3);
        run.h.advance(600);
        const auto m = game::stage_template::measures();
        for (const char* name : {"second_bubble", "ball_switch_1", "ball_switch_2"}) {
            SCOPED_TRACE(name);
            const engine::Bounds b = g->item(name)->content_bounds();
            EXPECT_GE(b.xMin, m.left);
            EXPECT_LE(b.xMax, m.right);
            EXPECT_GE(b.yMin, m.top);
            EXPECT_LE(b.yMax, m.bottom);
        }
        for (const char* area : {"ball_switch_1", "ball_switch_2"}) {
            SCOPED_TRACE(area);
            const auto tube = g->tube_color(), bowl = g->bowl_color();
            ASSERT_NE(tube, bowl);
            ASSERT_TRUE(run.h.tap(area));
            EXPECT_EQ(g->tube_color(), bowl);
            EXPECT_EQ(g->bowl_color(), tube);
            EXPECT_FALSE(g->flying());
            run.h.advance(300);
        }
    }
}

}  // namespace
