/*
 * Plays the heart stage through touches: the sensor is dragged off the hand and glides onto the
 * chest, which starts the monitor and arms the push spot, and five counted pushes wake the patient
 * and bring up the board. attach must come before push, since the tap rectangle does not exist
 * until the sensor has landed. A push counts when the spot is armed and the newest heartbeat piece
 * is flat, so the longer runs wait for both.
 */
#include "game/stages/game_boat_2.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/framework/utils.hpp"
#include "tests/game/stages/boat_rescue.hpp"
#include "tests/game/stages/stage_support.hpp"

namespace {

using boattest::kHeart;
using game::game_boat_2::Game;

class Boat2Test : public ::testing::Test {
protected:
    Boat2Test() {
        game::stage_template::register_scene("game_boat_2");
        // An empty scene takes the next stage's name, so the next button has somewhere to lead
        // without running that stage here.
        run.h.engine().scenes().register_scene("game_boat_3", [] { return std::make_unique<stagetest::Empty>(); });
        EXPECT_TRUE(run.enter("game_boat_2", {.patient = game::Patient{.id = 3, .body_id = 2}}));
    }
    Game& game() { return static_cast<Game&>(*run.scene<game::stage_template::StageScene>("game_boat_2")->game()); }
    engine::Audio& audio() { return run.h.engine().audio(); }
    bool smiling() {
        auto it = game().patient->items.find("mouth_1_smile");
        return it != game().patient->items.end() && it->second->isVisible;
    }
    // Drags the sensor off the hand and lets it go far from the patient; it glides onto the chest.
    void attach() {
        run.h.advance(600);
        const auto at = run.h.centre_of(*game().sensor());
        run.h.touch("began", at.x, at.y);
        run.h.touch("moved", at.x - 150, at.y - 100);
        run.h.touch("ended", 20, 20);
        // The extra 50 ms carry the clock past the 400 ms glide; after it the tap rectangle exists
        // and the spot is armed.
        run.h.advance(kHeart.glide_ms + 50);
    }
    void push() {
        const auto at = run.h.centre_of(*game().tap_rect());
        run.h.tap(at.x, at.y);
    }
    // The pair the next push is judged by: the first whose heartbeat piece starts right of 30.
    int newest() {
        // The pieces drift left, and the lowest index right of 30 wins, so the answer changes with
        // time and must be asked afresh before a push. With no piece right of 30 it is 1.
        for (int i = 1; i <= 7; ++i)
            if (game().ekg()->sinus(i)->x > 30) return i;
        return 1;
    }

    stagetest::StageRun run;
};

TEST_F(Boat2Test, TheSensorGlidesOntoTheChestWhereverItIsLetGoAndStartsTheMonitor) {
    auto& g = game();
    const auto m = game::stage_template::measures();
    auto ekg = g.ekg();
    EXPECT_TRUE(ekg->items.at("off")->isVisible);
    for (int i = 1; i <= 7; ++i) EXPECT_FALSE(ekg->flat(i)->isVisible || ekg->sinus(i)->isVisible) << i;
    ASSERT_TRUE(ekg->layers.at("back")->mask);
    EXPECT_EQ(g.arm_pain()->items.at("center")->alpha, 0);
    EXPECT_FALSE(g.tap_rect());
    EXPECT_EQ(g.progress_bar()->score, 0);
    EXPECT_EQ(g.scoreboard->values, (std::map<int, bool>{{1, true}}));
    EXPECT_EQ(g.patient->y, m.center_y + 150);
    EXPECT_TRUE(g.visit.patient_image.is_object());

    run.h.advance(600);
    auto sensor = g.sensor();
    const auto at = run.h.centre_of(*sensor);
    run.h.touch("began", at.x, at.y);
    EXPECT_EQ(sensor->parent(), g.layer("front").get());
    run.h.touch("moved", 100, at.y - 40);  // left of centre + 90: only y follows
    EXPECT_NEAR(run.h.centre_of(*sensor).x, at.x, 1);
    run.h.touch("ended", 20, 20);
    EXPECT_FALSE(g.assistant_hand()->shown);
    // At 350 ms the sensor is still gliding and the monitor is off; the next 100 ms pass the 400
    // ms mark, and the landing starts the monitor and creates the push spot.
    run.h.advance(kHeart.glide_ms - 50);
    EXPECT_NE(sensor->x, m.center_x + 90);
    EXPECT_FALSE(ekg->started);
    run.h.advance(100);
    EXPECT_EQ(sensor->x, m.center_x + 90);
    EXPECT_NEAR(sensor->y, g.body_point().y - 35, 1e-9);
    EXPECT_TRUE(ekg->started);
    EXPECT_FALSE(ekg->items.at("off")->isVisible);
    for (int i = 1; i <= 7; ++i) EXPECT_TRUE(ekg->flat(i)->isVisible) << i;
    ASSERT_TRUE(g.tap_rect());
    EXPECT_TRUE(g.armed());

    const double x0 = ekg->flat(7)->x;
    run.h.advance(1000);  // 0.8 units each 1/60 s
    EXPECT_NEAR(x0 - ekg->flat(7)->x, 48, 1.5);
    EXPECT_GT(g.arm_pain()->items.at("center")->alpha + g.arm_pain()->items.at("wave_1")->alpha, 0);

    const auto again = run.h.centre_of(*sensor);  // taken only once
    run.h.drag(again.x, again.y, again.x + 30, again.y + 30);
    EXPECT_EQ(sensor->x, m.center_x + 90);
}

TEST_F(Boat2Test, APushCountsOnlyWhileTheNewestPieceIsFlat) {
    attach();
    auto& g = game();
    push();
    EXPECT_FALSE(g.arm_pain());  // the marker is gone at the first touch
    EXPECT_EQ(g.pushes_done, 1);
    EXPECT_EQ(g.progress_bar()->score, 1);
    EXPECT_EQ(run.plays("heartbeat_fast"), 1);
    EXPECT_TRUE(g.ekg()->sinus(newest())->isVisible);
    EXPECT_TRUE(g.spit()->isVisible);
    EXPECT_FALSE(g.armed());
    push();  // the spot waits for the spit
    EXPECT_EQ(g.pushes_done, 1);
    // The spot stays closed for the spit's 750 ms, and 250 + 600 takes the clock past that.
    run.h.advance(250);
    EXPECT_EQ(run.plays("reanimation"), 1);
    run.h.advance(600);
    EXPECT_FALSE(g.spit()->isVisible);
    ASSERT_TRUE(g.armed());

    // Making the piece visible by hand forces a miss. A miss adds no score and plays no beat, yet
    // it closes the spot too, for no more than 150 ms instead of the spit's 750.
    g.ekg()->sinus(newest())->isVisible = true;  // a beat is drawn there already
    push();
    EXPECT_EQ(g.pushes_done, 1);
    EXPECT_EQ(g.progress_bar()->score, 1);
    EXPECT_EQ(run.plays("heartbeat_fast"), 1);
    EXPECT_FALSE(g.armed());
    run.h.advance(150);
    EXPECT_TRUE(g.armed());
}

TEST_F(Boat2Test, TheFifthPushRevivesThePatientAndTheBoardLeadsOn) {
    attach();
    auto& g = game();
    const auto m = game::stage_template::measures();
    // A push made before both conditions hold would not count, and pushes_done would fall behind
    // n.
    for (int n = 1; n <= 5; ++n) {
        while (!g.armed() || g.ekg()->sinus(newest())->isVisible) run.h.frames(1);
        push();
        ASSERT_EQ(g.pushes_done, n);
    }
    // Four and not five, because the last push holds its sound back by 200 ms and then starts it
    // as a loop.
    EXPECT_EQ(run.plays("heartbeat_fast"), 4);
    EXPECT_EQ(g.spit()->xScale, 1.5);
    // Time from the fifth push on: the loop, the waking, the smile and the board, each from both sides.
    int64_t since = 0;
    // Moves the clock to ms after the fifth push, so the times asked for have to rise: at(150) and
    // then at(250) advances by 100. Time spent in any other way must be added to since.
    auto at = [&](int64_t ms) {
        run.h.advance(ms - since);
        since = ms;
    };
    at(kHeart.sound_delay_ms - 50);
    EXPECT_EQ(run.plays("heartbeat_fast"), 4);
    at(kHeart.sound_delay_ms + 50);
    EXPECT_EQ(run.plays("heartbeat_fast"), 5);  // the loop
    ASSERT_TRUE(g.audio_handle);
    EXPECT_TRUE(audio().is_playing(*g.audio_handle));
    push();
    // The tap inside push runs two frames of its own; left uncounted, they would make the later
    // checks come late.
    since += 2 * engine::Engine::kFrameMs;
    EXPECT_EQ(g.pushes_done, 5);
    EXPECT_FALSE(g.armed());
    at(kHeart.spit_ms - 50);
    EXPECT_FALSE(g.patient->items.at("eyes_1")->isVisible);
    at(kHeart.spit_ms + 50);
    EXPECT_TRUE(g.patient->items.at("eyes_1")->isVisible);
    EXPECT_FALSE(g.spit()->isVisible);
    // The smile is timed from the waking, so it is due at 750 + 700 = 1450 and looked at on 1400
    // and 1500.
    at(kHeart.spit_ms + kHeart.smile_ms - 50);
    EXPECT_FALSE(smiling());
    at(kHeart.spit_ms + kHeart.smile_ms + 50);
    EXPECT_TRUE(smiling());
    at(kHeart.dim_ms - 50);
    EXPECT_EQ(g.scoreboard->background()->alpha, 0);
    at(kHeart.dim_ms + 50);
    EXPECT_GT(g.scoreboard->background()->alpha, 0);
    at(kHeart.show_ms - 50);
    EXPECT_FALSE(g.scoreboard->board_group()->isVisible);
    at(kHeart.show_ms + 50);
    EXPECT_TRUE(g.scoreboard->board_group()->isVisible);
    run.h.advance(1000);
    EXPECT_TRUE(g.scoreboard->is_displayed);
    EXPECT_EQ(g.scoreboard->values, (std::map<int, bool>{{1, true}, {2, true}}));
    EXPECT_EQ(run.plays("heartbeat_fast"), 5);
    int beats = 0;
    for (int i = 1; i <= 7; ++i) beats += g.ekg()->sinus(i)->isVisible;
    EXPECT_EQ(beats, 7);  // every piece has come round once since
    (void)m;
    ASSERT_TRUE(run.h.tap("next_button"));
    ASSERT_TRUE(run.reach("game_boat_3"));
    EXPECT_EQ(run.channels_in_use(), 0);
}

// The random visits of the leftovers table seldom get this far: the heartbeat loop must end with the stage.
TEST_F(Boat2Test, LeavingAfterTheFifthPushStopsTheHeartbeat) {
    attach();
    for (int n = 1; n <= 5; ++n) {
        while (!game().armed() || game().ekg()->sinus(newest())->isVisible) run.h.frames(1);
        push();
    }
    // 300 ms is past the 200 ms sound delay, so the loop is running, but short of the 750 ms spit,
    // so the stage is left with work still pending that it has to cancel.
    run.h.advance(300);
    ASSERT_TRUE(game().audio_handle);
    ASSERT_TRUE(run.h.tap("back_button"));
    ASSERT_TRUE(run.reach("scene_lift"));
    EXPECT_EQ(run.h.engine().timers().size(), 0u);
    EXPECT_EQ(run.h.engine().transitions().size(), 0u);
    run.h.advance(1000);  // one-off sounds end on their own
    EXPECT_EQ(run.channels_in_use(), 0);
}

}  // namespace
