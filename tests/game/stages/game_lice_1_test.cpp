/*
 * Plays the search for the louse by dragging the glass, and checks where things stand at each step
 * of the win. The fixture registers the stage and an empty follower scene for the next button, but
 * each test enters by itself so that it can choose the patient and hair colour. A drag ends either
 * in a find, which expect_found_and_won follows up to the board, or in the glass returning to the
 * table. Vertical positions grow downwards, so a smaller y is higher on the screen.
 */
#include "game/stages/game_lice_1.hpp"

#include <gtest/gtest.h>

#include "engine/particles/particles.hpp"
#include "game/framework/utils.hpp"
#include "tests/game/stages/stage_support.hpp"

namespace {

using game::game_lice_1::Game;

class LiceOneTest : public ::testing::Test {
protected:
    LiceOneTest() {
        run.h.engine().scenes().register_scene("game_lice_2", [] { return std::make_unique<stagetest::Empty>(); });
        game::stage_template::register_scene("game_lice_1");
    }
    // ASSERT_TRUE returns from this helper alone when it fails, and the calling test goes on.
    void enter(std::optional<game::Patient> patient = std::nullopt, std::optional<std::string> hair = std::nullopt) {
        ASSERT_TRUE(run.enter("game_lice_1", {.patient = std::move(patient), .patient_hair_color = std::move(hair)}));
    }
    Game& game() { return static_cast<Game&>(*run.scene<game::stage_template::StageScene>("game_lice_1")->game()); }
    engine::Vec2 glass_at() { return game().m_glass()->local_to_content({0, 0}); }
    // Grabs the glass at its centre and moves it (the grab offset is then 0) through the points.
    void drag_glass(std::vector<engine::Vec2> path, bool lift = true) {
        // Starting at the glass's own centre makes its position equal to the points of the path.
        // With lift false the finger stays down, so a find can be seen during the move; with an
        // empty path the touch ends where it began, which makes a tap.
        const auto p = glass_at();
        run.h.touch("began", p.x, p.y);
        for (const auto& q : path) run.h.touch("moved", q.x, q.y);
        const auto last = path.empty() ? p : path.back();
        if (lift) run.h.touch("ended", last.x, last.y);
    }
    engine::Vec2 head() {
        const auto b = game().patient->items.at("head_1")->content_bounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    // From the find: glide 1000, climb 1000, board in after 1000 + 500.
    void expect_found_and_won() {
        // Must be called right after the find, before the clock moves. The checks fall at 1050,
        // 2100 and 3700, a little after the steps due at 1000, 2000 and 3500. At 2100 the louse is
        // out but entry 1 must still be missing, so a board filled too early fails here.
        auto& g = game();
        EXPECT_FALSE(g.glass_listening());
        EXPECT_EQ(plays_transition(), 1);
        run.h.advance(1050);
        const auto at = glass_at();
        EXPECT_NEAR(at.x, g.louse_pos.x + 65, 1e-6);
        EXPECT_NEAR(at.y, g.louse_pos.y - 55, 1e-6);
        run.h.advance(1050);
        EXPECT_NEAR(g.louse()->y, game::game_lice_1::kLouseShown, 1e-9);
        EXPECT_FALSE(g.scoreboard->values.count(1));
        run.h.advance(1600);
        EXPECT_TRUE(g.scoreboard->is_displayed);
        EXPECT_EQ(g.scoreboard->values.at(1), true);
        EXPECT_TRUE(g.navigation->is_visible("next_button"));
    }
    int plays_transition() {
        const auto& defs = game::G().sounds->sounds_def;
        // Sound counts go by the bare file name, which is cut out of the definition: a/b.ext gives
        // b. Without a slash, rfind returns npos, and adding 1 wraps it to 0, so the whole name is
        // kept.
        std::string file = defs.at("fleas_transition").filename;
        file = file.substr(file.rfind('/') + 1);
        return run.plays(file.substr(0, file.rfind('.')));
    }

    stagetest::StageRun run;
};

TEST_F(LiceOneTest, BuildsThePatientTheHiddenLouseAndTheGlass) {
    struct Case {
        int id;
        double y;
        std::optional<std::string> hair;
        double group_dy;
    };
    // Each row covers a variation: patient 2 stands at 500 instead of 460, patient 7 has its group
    // 15 higher, and patient 9 has no hair colour.
    const Case cases[] = {{1, game::utils::calcY(460), "b", -135},
                          {2, game::utils::calcY(500), "y", -135},
                          {7, game::utils::calcY(460), "k", -150},
                          {9, game::utils::calcY(460), std::nullopt, -135}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The colour passed in is x in each case, and the game must overwrite it with the
        // patient's own, even with none for patient 9.
        enter(game::Patient{.id = c.id, .body_id = 1}, "x");
        auto& g = game();
        EXPECT_EQ(g.patient->x, 160);
        EXPECT_EQ(g.patient->y, c.y);
        EXPECT_EQ(g.patient->xScale, 0.8);
        EXPECT_EQ(g.visit.patient_hair_color, c.hair);
        const auto h = head();
        auto mg = g.masking_group();
        ASSERT_TRUE(mg);
        EXPECT_EQ(mg->parent(), g.layer("front").get());
        EXPECT_NEAR(mg->x, h.x + 50, 1e-9);
        EXPECT_NEAR(mg->y, h.y + c.group_dy, 1e-9);
        EXPECT_EQ(mg->rotation, 10);
        ASSERT_TRUE(mg->mask);
        EXPECT_EQ(mg->mask->xScale, 0.55);
        EXPECT_EQ(g.louse()->y, game::game_lice_1::kLouseHidden);
        EXPECT_TRUE(g.louse()->isPlaying());
        // The offsets are written to one decimal, hence the tolerance of 0.05. For patient 1 the
        // louse lies -135 + 88.6 = 46.4 above the centre of the head, for patient 7 it is 61.4.
        EXPECT_NEAR(g.louse_pos.x, h.x + 34.4, 0.05);
        EXPECT_NEAR(g.louse_pos.y, h.y + c.group_dy + 88.6, 0.05);
        EXPECT_EQ(glass_at().x, 168);
        EXPECT_EQ(glass_at().y, g.items.at("table")->y - 130);
        EXPECT_EQ(g.shadow()->y, glass_at().y + 45);
        EXPECT_EQ(g.shadow()->xScale, 4);
        EXPECT_FALSE(g.navigation->is_visible("next_button"));
        if (c.hair) {
            EXPECT_EQ(g.visit.patient_image.at("image"), g.patient->record().photo->image);
        }
        // Leaving before the next row makes the following enter build a new game, and the
        // transition count of 0 shows that no movement of the old one is left running.
        ASSERT_TRUE(run.enter("test_next"));
        EXPECT_EQ(run.h.engine().transitions().size(), 0u);
    }
}

TEST_F(LiceOneTest, TheFleasHopFromTheHead) {
    enter();
    auto& p = run.h.engine().service<engine::Particles>();
    EXPECT_FALSE(p.getEmitter("E_HOME_FLEA"));
    run.h.advance(400);
    for (const char* name : {"E_HOME_FLEA", "E_HOME_FLEA1"}) {
        auto e = p.getEmitter(name);
        ASSERT_TRUE(e) << name;
        EXPECT_TRUE(p.emitterIsActive(name));
        const auto h = head();
        EXPECT_NEAR(e->x, h.x + 20, 1e-9);
        EXPECT_NEAR(e->y, h.y - 85, 1e-9);
    }
}

TEST_F(LiceOneTest, TheLensOverTheLouseFindsItDuringTheMove) {
    enter();
    const auto louse = game().louse_pos;
    // The finger is still down here, so the find must come from the move itself and not from
    // letting go.
    drag_glass({{louse.x + 100, louse.y + 49}}, false);
    EXPECT_FALSE(game().shadow()->isVisible);
    EXPECT_TRUE(game().glass_state.in_position);
    // Later moves and the lift are ignored.
    run.h.touch("moved", 20, 400);
    run.h.touch("ended", 20, 400);
    expect_found_and_won();
    ASSERT_TRUE(run.h.tap("next_button"));
    EXPECT_TRUE(run.reach("game_lice_2"));
}

TEST_F(LiceOneTest, ALetGoAboveTheMiddleLineCountsAsAFind) {
    enter();
    // 239 is one unit above the middle line at 240, the closest whole value that still counts; the
    // first point at 300 is below it.
    drag_glass({{100, 300}, {40, 239}});
    EXPECT_TRUE(game().glass_state.in_position);
    expect_found_and_won();
}

// At the middle line or below, or a tap without a move, the glass goes back to the table.
TEST_F(LiceOneTest, ALetGoAtOrBelowTheMiddleLineSendsTheGlassBack) {
    enter();
    auto& g = game();
    const auto home = glass_at();
    // Ends exactly on the line, which pins the comparison as strict: 240 does not count, 239 does.
    drag_glass({{100, 300}, {40, 240}});
    EXPECT_FALSE(g.glass_state.in_position);
    EXPECT_FALSE(g.shadow()->isVisible);
    run.h.advance(250);
    // Touching it on the way back stops it there.
    const auto midway = glass_at();
    EXPECT_GT(midway.x, 40);
    EXPECT_LT(midway.x, home.x);
    // The tap picks the glass up midway and lets it go unmoved, which must start the return again;
    // otherwise it would not be home 600 later.
    drag_glass({});
    run.h.advance(600);
    EXPECT_TRUE(g.shadow()->isVisible);
    EXPECT_EQ(glass_at().x, home.x);
    EXPECT_EQ(glass_at().y, home.y);
    EXPECT_TRUE(g.glass_listening());
    EXPECT_EQ(plays_transition(), 0);
    // A win takes about 3500 from the find, so after 4000 a win started by mistake would have
    // filled entry 1.
    run.h.advance(4000);
    EXPECT_FALSE(g.scoreboard->values.count(1));
}

// The hair hides the louse in its hiding place and shows it once it has climbed out, in the drawn frame: a mask
// drawn the wrong way round would give the louse away, or hide the find.
TEST_F(LiceOneTest, TheHairHidesTheLouseBelowItsLineAndShowsItAbove) {
    enter();
    auto louse = game().louse();
    // Whether any of a few points on the louse's body is drawn otherwise without it, in the same frame.
    auto seen = [&] {
        // Worked out on each call, so the points follow the louse when the test changes its y. The
        // clock stands still between the two readings of a point, which leaves visibility as the
        // one difference between them. The louse is made visible again before returning.
        const auto c = louse->local_to_content({0, 0});
        bool differs = false;
        for (double dx : {-6.0, 0.0, 6.0})
            for (double dy : {-6.0, 0.0, 6.0}) {
                louse->isVisible = true;
                const auto with = run.h.pixel(c.x + dx, c.y + dy);
                louse->isVisible = false;
                differs = differs || with != run.h.pixel(c.x + dx, c.y + dy);
            }
        louse->isVisible = true;
        return differs;
    };
    EXPECT_FALSE(seen()) << "the louse shows through the hair";
    // Set directly instead of playing the find, so the test depends on the mask and not on the
    // climb.
    louse->y = game::game_lice_1::kLouseShown;
    EXPECT_TRUE(seen()) << "the louse stays hidden above the hair line";
}

}  // namespace
