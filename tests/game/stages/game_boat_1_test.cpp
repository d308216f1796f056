#include "game/stages/game_boat_1.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/particles/particles.hpp"
#include "engine/physics/physics.hpp"
#include "game/framework/utils.hpp"
#include "tests/game/stages/boat_rescue.hpp"
#include "tests/game/stages/stage_support.hpp"

namespace {

using boattest::kRun;
using game::game_boat_1::Game;

class Boat1Test : public ::testing::Test {
protected:
    Boat1Test() {
        game::stage_template::register_scene("game_boat_1");
        run.h.engine().scenes().register_scene("game_boat_2", [] { return std::make_unique<stagetest::Empty>(); });
        EXPECT_TRUE(run.enter("game_boat_1"));
    }
    Game& game() { return static_cast<Game&>(*run.scene<game::stage_template::StageScene>("game_boat_1")->game()); }
    engine::Physics& physics() { return run.h.engine().service<engine::Physics>(); }
    // Lets the start delay pass, so that the sea moves.
    void start() {
        run.h.advance(kRun.start_delay_ms + 100);
        ASSERT_TRUE(game().running());
    }
    // Every obstacle and the island far out of the boat's way, so a run meets nothing by chance.
    void clear_the_way() {
        for (int i = 1; i <= 5; ++i)
            if (auto o = game().item("obstacle" + std::to_string(i))) o->x = -2000;
        game().item("island")->y = -100000;
    }
    void contact(const std::string& phase, const engine::DisplayPtr& other) {
        game().on_collision({.phase = phase, .object1 = game().boat(), .object2 = other});
    }

    stagetest::StageRun run;
};

TEST_F(Boat1Test, BuildsTheSeaAndAPatientAndWaitsTwoSeconds) {
    auto& g = game();
    const auto m = game::stage_template::measures();
    const auto& patient = g.visit.patient;
    ASSERT_TRUE(patient);
    EXPECT_FALSE(patient->doctor_id);
    EXPECT_GE(patient->id, 1);
    EXPECT_LE(patient->id, 8);
    EXPECT_GE(patient->body_id, 1);
    EXPECT_LE(patient->body_id, 4);
    ASSERT_TRUE(g.patient);
    EXPECT_EQ(g.patient->id, patient->id);
    EXPECT_FALSE(g.patient->isVisible);

    EXPECT_TRUE(physics().started());
    EXPECT_EQ(physics().gravity().y, 0);
    EXPECT_EQ(g.item("bg1")->y, 978);
    EXPECT_EQ(g.item("bg2")->y, 978 - 453 + 15.5);
    EXPECT_EQ(g.item("bg3")->y, 978 - 453 + 15.5 - 422 + 59.5);
    for (const char* k : {"bg1", "bg2", "bg3", "island", "straight"}) EXPECT_TRUE(physics().body_of(g.item(k).get())) << k;
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(physics().body_of(g.item("obstacle" + std::to_string(i)).get())) << i;
    EXPECT_EQ(g.boat()->x, 160);
    EXPECT_EQ(g.boat()->y, m.bottom - 200);
    EXPECT_EQ(g.prog_bar()->y, game::utils::calcY(20));
    EXPECT_TRUE(g.scoreboard->values.empty());
    EXPECT_FALSE(g.navigation->is_visible("next_button"));

    // The scene change took up to 150 ms of the delay already.
    run.h.advance(kRun.start_delay_ms - 200);
    EXPECT_FALSE(g.running());
    EXPECT_EQ(g.item("bg1")->y, 978);
    EXPECT_EQ(run.plays("boat_drive"), 0);
    run.h.advance(300);
    EXPECT_TRUE(g.running());
    EXPECT_EQ(run.plays("boat_drive"), 1);
    EXPECT_TRUE(g.engine_sound_playing());
    clear_the_way();
    run.h.frames(20);  // past the bar's lowest filling
    const double y0 = g.item("island")->y;
    const double bar0 = g.prog_bar()->filling();
    const int64_t t0 = run.h.engine().now();
    run.h.frames(60);
    // 150 units a second at speed 1, by the time
    EXPECT_NEAR(g.item("island")->y - y0, 150.0 * (run.h.engine().now() - t0) / 1000, 0.01);
    EXPECT_NEAR(g.prog_bar()->filling() - bar0, 60 * kRun.bar_step, 1e-9);  // counted per frame
}

TEST_F(Boat1Test, TheBoatFollowsTheFingerAndTurnsWhileItGoes) {
    start();
    clear_the_way();
    auto& g = game();
    auto boat = g.boat();
    const auto m = game::stage_template::measures();
    const auto at = run.h.centre_of(*boat);
    run.h.touch("began", at.x, at.y);
    run.h.touch("moved", at.x - 60, at.y - 30);
    EXPECT_NEAR(g.last_x, 100, 1e-9);
    run.h.frames(1);
    EXPECT_LT(boat->x, 160);
    EXPECT_TRUE(g.item("right")->isVisible);
    EXPECT_FALSE(boat->isVisible);
    run.h.touch("moved", m.right + 40, at.y);  // a move past the edge is held
    EXPECT_NEAR(g.last_x, 100, 1e-9);
    run.h.touch("ended", m.right + 40, at.y);  // a release is not
    EXPECT_NEAR(g.last_x, m.right + 40, 1e-9);
    run.h.touch("began", 10, 10);  // the boat is steered only by its own touch
    run.h.touch("ended", 200, 10);
    EXPECT_NEAR(g.last_x, m.right + 40, 1e-9);
    g.last_x = 130;
    run.h.advance(1500);
    EXPECT_NEAR(boat->x, 130, 5);
    EXPECT_TRUE(boat->isVisible);
    EXPECT_FALSE(g.item("left")->isVisible);
    EXPECT_FALSE(g.item("right")->isVisible);
    EXPECT_EQ(boat->y, m.bottom - 200);
    EXPECT_NEAR(g.item("trace1")->x, boat->x - 20, 0.5);
}

TEST_F(Boat1Test, TheIslandAndTheBeachThrowTheBoatBack) {
    start();
    clear_the_way();
    auto& g = game();
    auto boat = g.boat();
    const double x0 = boat->x;
    const auto at = run.h.centre_of(*boat);
    run.h.touch("began", at.x, at.y);  // a finger still on the boat steers it again afterwards
    contact("began", g.item("bg2"));
    contact("began", g.item("bg2"));  // a second fixture of the same outline: one knock
    EXPECT_FALSE(g.steerable());
    int crashes = 0;
    for (int n = 1; n <= 4; ++n) crashes += run.plays("boat_crash_0" + std::to_string(n));
    EXPECT_EQ(crashes, 1);
    EXPECT_NEAR(g.last_x, x0 - kRun.push_back, 1e-9);
    run.h.advance(kRun.push_ms - 100);
    EXPECT_GT(boat->x, x0 - kRun.push_back + 0.5);
    run.h.advance(200);
    EXPECT_NEAR(boat->x, x0 - kRun.push_back, 0.5);
    EXPECT_TRUE(g.steerable());
    run.h.touch("moved", 120, at.y);
    EXPECT_NEAR(g.last_x, 120, 1e-9);  // no horizontal grab offset any more
    run.h.touch("ended", 120, at.y);

    contact("began", g.item("island"));  // no drag now: the push moves the boat, the target stays
    run.h.advance(200);
    EXPECT_GT(boat->x, 130);
    EXPECT_NEAR(g.last_x, 120, 1e-9);
    run.h.advance(2000);
    EXPECT_NEAR(boat->x, 120, 1);
}

// A strip the world has knocked out of line falls back into the shore, so no gap opens in the beach.
TEST_F(Boat1Test, AKnockedStripFallsBackIntoTheShore) {
    start();
    auto& g = game();
    g.item("bg3")->y += 15;
    g.item("bg2")->y -= 10;
    run.h.frames(1);
    EXPECT_DOUBLE_EQ(g.item("bg2")->y, g.item("bg1")->y - 453 + 15.5);
    EXPECT_DOUBLE_EQ(g.item("bg3")->y, g.item("bg2")->y - 422 + 59.5);
}

TEST_F(Boat1Test, AnObstacleSlowsTheBoatAndPausesTheBarUntilTheSpeedIsBack) {
    start();
    clear_the_way();
    auto& g = game();
    auto obstacle = g.item("obstacle1");
    const double before = g.prog_bar()->filling();
    contact("began", obstacle);
    EXPECT_EQ(g.overall_speed, 0.5);
    EXPECT_TRUE(g.dont_count);
    run.h.advance(300);
    EXPECT_EQ(run.plays("boat_drive_slow"), 1);
    EXPECT_EQ(g.prog_bar()->filling(), before);
    contact("ended", obstacle);
    run.h.advance(520);  // five steps: just below 1 in double precision
    EXPECT_LT(g.overall_speed, 1);
    EXPECT_GT(g.overall_speed, 0.99);
    run.h.advance(100);
    EXPECT_NEAR(g.overall_speed, 1.1, 1e-9);
    EXPECT_TRUE(g.dont_count);
    run.h.advance(100);
    EXPECT_FALSE(g.dont_count);
    EXPECT_NEAR(g.overall_speed, 1.1, 1e-9);
    EXPECT_EQ(run.plays("boat_drive"), 2);
    EXPECT_TRUE(g.engine_sound_playing());
    EXPECT_EQ(run.channels_in_use(), 1);  // the slow loop has stopped, the faded one ended
    run.h.frames(2);
    EXPECT_GT(g.prog_bar()->filling(), before);
}

// The world moves the bodies while the game also sets their places every frame: a weightless, springy
// obstacle driven down onto the boat must meet it, be knocked aside without the numbers running away, and part.
TEST_F(Boat1Test, ARealObstacleMeetsTheBoatInTheWorld) {
    start();
    clear_the_way();
    auto& g = game();
    auto boat = g.boat();
    g.new_obstacle(1, boat->x + 5, boat->y - 60);
    auto obstacle = g.item("obstacle1");
    bool hit = false;
    for (int i = 0; i < 60 && !hit; ++i) {
        run.h.frames(1);
        hit = g.overall_speed < 1;
    }
    EXPECT_TRUE(hit);
    g.last_x = boat->x - 100;  // steered clear, the contact ends
    run.h.advance(3000);
    EXPECT_TRUE(std::isfinite(obstacle->x) && std::isfinite(obstacle->y));
    EXPECT_FALSE(g.dont_count);
    EXPECT_GE(g.overall_speed, 1);
    EXPECT_EQ(boat->y, game::stage_template::measures().bottom - 200);
}

TEST_F(Boat1Test, AFullBarBringsTheEndBeachAndTheBoatDocks) {
    start();
    clear_the_way();
    auto& g = game();
    g.prog_bar()->update(0.975);
    while (!g.fast_end) run.h.frames(1);
    EXPECT_EQ(g.overall_speed, 2);
    EXPECT_EQ(run.plays("success"), 1);
    ASSERT_TRUE(run.h.engine().service<engine::Particles>().getEmitter("SparkleEmmiter"));
    contact("began", g.item("obstacle2"));  // no slowing any more
    EXPECT_EQ(g.overall_speed, 2);

    for (int i = 0; i < 2000 && !g.end_is_near; ++i) run.h.frames(1);
    ASSERT_TRUE(g.end_is_near);
    EXPECT_FALSE(g.steerable());
    EXPECT_FALSE(g.hearing_contacts());
    EXPECT_EQ(g.last_x, 160);
    for (const char* k : {"bg1", "bg2", "bg3"}) EXPECT_FALSE(physics().body_of(g.item(k).get())) << k;
    // Placed above its drawn place, the end beach has come down at most a frame's 5 units since.
    EXPECT_NEAR(g.item("bg1")->y, 200 - kRun.end_beach_lift + 2.5, 2.5);
    EXPECT_NEAR(g.patient->y, 104 - kRun.end_beach_lift + 2.5, 2.5);
    EXPECT_TRUE(g.patient->isVisible);
    EXPECT_EQ(g.patient->rotation, 70);
    EXPECT_EQ(g.patient->items.at("body")->alpha, 0.4);
    for (int i = 1; i <= 9; ++i) EXPECT_TRUE(g.item("b_item" + std::to_string(i))) << i;

    for (int i = 0; i < 600 && g.running(); ++i) run.h.frames(1);
    ASSERT_FALSE(g.running());
    // In the last frame the rescued patient lies on sand, from the feet to the head: the beach under it is
    // warm sand, not the blue sea or its white foam.
    g.patient->isVisible = false;
    for (const auto& [part, at] : {std::pair{"feet", g.patient->local_to_content({0, 0})},
                                   {"body", g.patient->items.at("body")->local_to_content({0, 0})},
                                   {"head", g.patient->items.at("head_1")->local_to_content({0, 0})}}) {
        const auto under = run.h.pixel(at.x, at.y);
        EXPECT_GT(under.r - under.b, 0.15) << part << " at " << at.x << ", " << at.y;
    }
    g.patient->isVisible = true;
    EXPECT_EQ(run.plays("boat_drive_slow"), 1);
    run.h.advance(kRun.dock_ms - 100);
    EXPECT_LT(g.boat()->rotation, 70);
    run.h.advance(200);
    EXPECT_EQ(g.boat()->rotation, 70);
    EXPECT_FALSE(g.engine_sound_playing());
    EXPECT_EQ(run.channels_in_use(), 0);
    run.h.advance(1600);
    EXPECT_TRUE(g.scoreboard->is_displayed);
    EXPECT_EQ(g.scoreboard->values, (std::map<int, bool>{{1, true}}));
    ASSERT_TRUE(run.h.tap("next_button"));
    EXPECT_TRUE(run.reach("game_boat_2"));
    EXPECT_FALSE(physics().started());
}

TEST_F(Boat1Test, LeavingKeepsTheNewPatientAndEndsTheWorld) {
    struct Row {
        const char* what;
        int after_ms;
    };
    ASSERT_TRUE(run.enter("scene_reception"));
    auto& events = run.h.engine().events();
    const size_t frame_listeners = events.count("enterFrame");
    for (const Row& r : {Row{"before the run", 500}, Row{"while slowed", 2500}}) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(run.enter("game_boat_1"));
        const auto patient = game().visit.patient;
        run.h.advance(r.after_ms);
        if (game().running()) contact("began", game().item("obstacle1"));
        run.h.advance(100);
        ASSERT_TRUE(run.h.tap("back_button"));
        ASSERT_TRUE(run.reach("scene_reception"));
        EXPECT_EQ(testsupport::visit_of(run.h, "scene_reception")->patient, patient);
        EXPECT_FALSE(physics().started());
        EXPECT_EQ(physics().gravity().y, 9.8);
        EXPECT_EQ(run.h.engine().timers().size(), 0u);
        EXPECT_EQ(run.h.engine().transitions().size(), 0u);
        EXPECT_EQ(events.count("enterFrame"), frame_listeners);
        EXPECT_EQ(events.count("collision"), 0u);
        EXPECT_FALSE(run.h.engine().service<engine::Particles>().getEmitter("SparkleEmmiter"));
        // The crash's bump may ring out; the engine loops must not outlive the stage.
        run.h.advance(1000);
        EXPECT_EQ(run.channels_in_use(), 0);
    }
}

}  // namespace
