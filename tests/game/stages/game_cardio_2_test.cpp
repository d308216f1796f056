/*
 * Plays the germ-bursting stage on a running physics world and checks score, progress bar, heart
 * speed and sounds against each other. The constructor already enters the stage, so a test begins
 * with ten germs on a fresh visit. Points are gained through real touches on germs and lost by
 * placing a germ on the heart and letting the world report the contact. The score ties the rest
 * together: the bar, the heart's speed and the choice of beat sound are expected to follow it, up
 * to the win at 50.
 */
#include "game/stages/game_cardio_2.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/physics.hpp"
#include "tests/game/stages/stage_support.hpp"

namespace {

using game::game_cardio_2::Game;

class CardioTwoTest : public ::testing::Test {
protected:
    CardioTwoTest() {
        run.h.engine().scenes().register_scene("game_cardio_3", [] { return std::make_unique<stagetest::Empty>(); });
        game::stage_template::register_scene("game_cardio_2");
        // EXPECT and not ASSERT, since googletest's fatal assertions cannot be used in a
        // constructor.
        EXPECT_TRUE(run.enter("game_cardio_2"));
    }
    Game& game() { return static_cast<Game&>(*run.scene<game::stage_template::StageScene>("game_cardio_2")->game()); }
    // Touches a living germ where it is; false when none is left.
    bool tap_a_germ() {
        // Takes the lowest id that has a germ, so repeated calls may well hit the same slot. True
        // means that a touch was sent, not that a point was scored.
        for (int id = 1; id <= game::game_cardio_2::kEnemies; ++id) {
            auto germ = game().enemy(id);
            if (!germ) continue;
            // The germ's own origin is converted because touches are given in content coordinates.
            const auto c = germ->local_to_content({0, 0});
            run.h.touch("began", c.x, c.y);
            run.h.touch("ended", c.x, c.y);
            return true;
        }
        return false;
    }
    // Puts germ id on the heart, out of its animations, and lets the world see it.
    void onto_heart(int id) {
        // The animations have to go first, or a running one could carry the germ off the heart
        // again before the world steps.
        game().cancel_enemy_animations(id);
        auto germ = game().enemy(id);
        // In a helper a fatal assertion ends just the helper; the calling test goes on.
        ASSERT_TRUE(germ);
        germ->x = 160;
        germ->y = 240;
        run.h.advance(50);
    }
    void off_heart(int id) {
        auto germ = game().enemy(id);
        ASSERT_TRUE(germ);
        // Far enough from the heart at (160, 240) to end the contact. The time after it lets the
        // world notice, so that the next onto_heart counts as a new touch.
        germ->x = 600;
        germ->y = 600;
        run.h.advance(50);
    }
    // Plays of a catalogue sound, by the file the catalogue gives it.
    int plays(const std::string& sound) {
        const auto& defs = game::G().sounds->sounds_def;
        auto it = defs.find(sound);
        // An unknown sound gives -1 and not 0, so that a check for zero plays cannot pass on a
        // misspelt name.
        if (it == defs.end()) return -1;
        std::string file = it->second.filename;
        // Plays are counted by bare file name: a path like dir/beat.ogg is looked up as beat.
        if (auto slash = file.rfind('/'); slash != std::string::npos) file = file.substr(slash + 1);
        if (auto dot = file.rfind('.'); dot != std::string::npos) file = file.substr(0, dot);
        return run.plays(file);
    }
    // Each point adds 0.04: 0.5 at no points, 0.58 at 2, 2.5 at 50.
    double expected_speed() { return 0.5 + 2.0 * game().score / 50; }

    stagetest::StageRun run;
};

TEST_F(CardioTwoTest, BuildsTheHeartAndTenGermsOnTheRing) {
    // The second pass repeats the checks on a rebuilt stage, which shows that nothing of the first
    // visit remains.
    for (int visit = 0; visit < 2; ++visit) {
        auto& g = game();
        ASSERT_TRUE(g.heart());
        EXPECT_EQ(g.heart()->x, 160);
        EXPECT_EQ(g.heart()->y, 240);
        EXPECT_EQ(g.heart()->parent(), g.layer("middle").get());
        EXPECT_EQ(g.score, 0);
        EXPECT_FALSE(g.patient);
        EXPECT_EQ(g.board_photo->image, "board-photo_c1.png");
        EXPECT_EQ(g.scoreboard->values.at(1), true);
        EXPECT_FALSE(g.scoreboard->values.count(2));
        EXPECT_FALSE(g.navigation->is_visible("next_button"));
        EXPECT_NEAR(g.prog_bar()->filling(), game::ambulance_progress_bar::kEmpty, 1e-12);
        const char* colours[] = {"blue", "green", "pink", "purple", "yellow"};
        for (int id = 1; id <= 10; ++id) {
            auto germ = g.enemy(id);
            ASSERT_TRUE(germ) << id;
            EXPECT_EQ(germ->name, "enemy");
            const auto* record = g.germ_record(*germ);
            ASSERT_TRUE(record) << id;
            EXPECT_EQ(record->id, id);
            // Also keeps the index inside the five colours; for ids 6 to 10 the colour is left
            // open.
            if (id <= 5) {
                EXPECT_EQ(record->color, colours[id - 1]);
            }
            EXPECT_TRUE(run.h.engine().service<engine::Physics>().body_of(germ.get()));
        }
        ASSERT_TRUE(run.enter("test_next"));
        // Leaving has to stop the world, the transitions and the sound on channel 2, which is the
        // heartbeat's channel.
        EXPECT_FALSE(run.h.engine().service<engine::Physics>().started());
        EXPECT_EQ(run.h.engine().transitions().size(), 0u);
        EXPECT_FALSE(run.h.engine().audio().is_playing(2));
        ASSERT_TRUE(run.enter("game_cardio_2"));
    }
}

// They grow in place for a second before they set off.
TEST_F(CardioTwoTest, GermsStartOnTheRingAtTheirAngles) {
    // this-> is needed: the new variable hides the method of the same name even in its own
    // initialiser.
    auto& game = this->game();
    for (int id = 1; id <= 10; ++id) {
        auto germ = game.enemy(id);
        ASSERT_TRUE(germ);
        const double dx = germ->x - 160, dy = germ->y - 240;
        const double r = std::hypot(dx, dy);
        EXPECT_GE(r, 180 - 1e-6);
        EXPECT_LE(r, 380 + 1e-6);
        double a = std::atan2(dy, dx) * 180 / M_PI;
        // atan2 gives -180 to 180 while the ids run up to 360. Germ 6 is measured as -144 and
        // becomes 216; germ 10 is measured as 0 and becomes 360, which is why zero is included.
        if (a <= 0) a += 360;
        EXPECT_NEAR(a, 36.0 * id, 1e-6);
    }
}

TEST_F(CardioTwoTest, EachBurstScoresFillsTheBarAndCalmsTheHeart) {
    auto& g = game();
    for (int n = 1; n <= 5; ++n) {
        ASSERT_TRUE(tap_a_germ());
        EXPECT_EQ(g.score, n);
        EXPECT_NEAR(g.prog_bar()->filling(), n / 50.0 + game::ambulance_progress_bar::kEmpty, 1e-9);
        EXPECT_DOUBLE_EQ(g.heart()->speed, expected_speed());
        // Gives the burst and its replacement time to play out; afterwards there must be ten germs
        // again.
        run.h.advance(400);
    }
    int germs = 0;
    for (int id = 1; id <= 10; ++id) germs += g.enemy(id) ? 1 : 0;
    EXPECT_EQ(germs, 10);
    // Which of the six smash sounds a burst plays is left open, so their sum is compared with the
    // five bursts.
    EXPECT_EQ(plays("monster_smash_01") + plays("monster_smash_02") + plays("monster_smash_03") +
                  plays("monster_smash_04") + plays("monster_smash_05") + plays("monster_smash_06"),
              5);
}

TEST_F(CardioTwoTest, TwoBurstsOfOneIdShowOneSplash) {
    auto& g = game();
    auto first = g.enemy(3);
    ASSERT_TRUE(first);
    g.show_white_splash(3, 100, 100);
    auto splash = g.items.at("white_splash3");
    // While a splash with this id is still showing, the second call must neither replace nor move
    // it: x stays 100.
    g.show_white_splash(3, 200, 200);
    EXPECT_EQ(g.items.at("white_splash3"), splash);
    EXPECT_EQ(splash->x, 100);
    run.h.advance(400);
    EXPECT_FALSE(g.items.count("white_splash3"));
}

TEST_F(CardioTwoTest, AGermOnTheHeartCostsAPointOnlyWhenThereIsOne) {
    auto& g = game();
    auto glow = g.heart()->items.at("glow");
    // At 0 points: a flash and nothing else.
    onto_heart(1);
    EXPECT_TRUE(glow->isVisible);
    EXPECT_EQ(g.score, 0);
    EXPECT_NEAR(g.prog_bar()->filling(), game::ambulance_progress_bar::kEmpty, 1e-12);
    EXPECT_EQ(g.prog_bar()->bar_red()->alpha, 0);
    // Together with the 50 ms in onto_heart this makes 150 ms, by when the flash must be over.
    run.h.advance(100);
    EXPECT_FALSE(glow->isVisible);
    off_heart(1);

    for (int n = 0; n < 2; ++n) ASSERT_TRUE(tap_a_germ());
    ASSERT_EQ(g.score, 2);
    // Staying on the heart costs nothing more; touching it anew does.
    onto_heart(1);
    EXPECT_EQ(g.score, 1);
    EXPECT_DOUBLE_EQ(g.heart()->speed, expected_speed());
    // One point of fifty is 0.02 on top of the empty filling.
    EXPECT_NEAR(g.prog_bar()->filling(), 0.02 + game::ambulance_progress_bar::kEmpty, 1e-9);
    EXPECT_EQ(g.prog_bar()->bar_blue()->alpha, 0);  // blinking red
    // Contact goes on through these 500 ms, and the score must not drop again.
    run.h.advance(500);
    EXPECT_EQ(g.score, 1);
    off_heart(1);
    onto_heart(1);
    EXPECT_EQ(g.score, 0);
    EXPECT_NEAR(g.prog_bar()->filling(), game::ambulance_progress_bar::kEmpty, 1e-12);
}

TEST_F(CardioTwoTest, TheBeatSoundFollowsTheScore) {
    run.h.advance(600);
    EXPECT_GT(plays("heartbeat_small"), 0);
    EXPECT_EQ(plays("heartbeat_fast"), 0);
    EXPECT_TRUE(run.h.engine().audio().is_playing(2));
    auto& g = game();
    while (g.score < 38) ASSERT_TRUE(tap_a_germ());
    // 38 is the first score to reach 2: 0.5 + 76 / 50 = 2.02, whereas 37 gives 1.98.
    EXPECT_GE(g.heart()->speed, 2);
    run.h.advance(3000);
    EXPECT_GT(plays("heartbeat_fast"), 0);
    ASSERT_TRUE(run.h.tap("back_button"));
    EXPECT_TRUE(run.reach("scene_lift"));
    EXPECT_FALSE(run.h.engine().audio().is_playing(2));
}

TEST_F(CardioTwoTest, FiftyBurstsWinAndTheNextButtonLeadsOn) {
    auto& g = game();
    // Ten germs cannot give fifty bursts, so the loop depends on burst germs being replaced
    // without the test advancing the clock.
    for (int n = 0; n < 50; ++n) ASSERT_TRUE(tap_a_germ()) << n;
    EXPECT_EQ(g.score, 50);
    EXPECT_TRUE(g.game_done);
    // A full bar is exactly 1; the empty filling is no longer added on top as it is for lower
    // scores.
    EXPECT_NEAR(g.prog_bar()->filling(), 1, 1e-9);
    EXPECT_EQ(plays("success"), 1);
    run.h.advance(300);
    for (int id = 1; id <= 10; ++id) EXPECT_FALSE(g.enemy(id)) << id;
    EXPECT_FALSE(tap_a_germ());
    // The second board value is still absent 300 ms after the win and must be there once the board
    // is displayed.
    EXPECT_FALSE(g.scoreboard->values.count(2));
    run.h.advance(2600);
    EXPECT_TRUE(g.scoreboard->is_displayed);
    EXPECT_EQ(g.scoreboard->values.at(2), true);
    EXPECT_TRUE(g.navigation->is_visible("next_button"));
    EXPECT_TRUE(g.navigation->is_visible("back_button"));
    EXPECT_EQ(g.score, 50);
    ASSERT_TRUE(run.h.tap("next_button"));
    EXPECT_TRUE(run.reach("game_cardio_3"));
}

}  // namespace
