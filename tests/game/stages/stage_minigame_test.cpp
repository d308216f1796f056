/*
 * Checks how the stage scene runs a game object without a patient, using three configurations
 * built on one shared base. Minigame notes the physics state in static fields while it is being
 * created, and the physics test reads them after entering the scene. The tests register a
 * configuration as test_minigame, enter it, then leave or press next or the back key, and look at
 * physics, particles, the current scene or the debug log.
 */
#include "game/stages/stage_template.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/physics.hpp"
#include "game/main.hpp"
#include "tests/game/stages/stage_support.hpp"

namespace {

using game::stage_template::PhysicsWorld;
using game::stage_template::StageConfig;
using game::stage_template::StageScene;

// A minigame game object: its own three layers, the interface pieces in "front", no patient.
class Minigame : public game::stage_template::StageGame {
public:
    // Static, so a test can read it without reaching the object. It holds the value of the latest
    // build and stays empty until a first create has run.
    static inline std::optional<engine::Vec2> gravity_at_build;
    static inline bool physics_at_build = false;

protected:
    void create() override {
        auto& physics = game::G().engine.service<engine::Physics>();
        physics_at_build = physics.started();
        gravity_at_build = physics.gravity();
        add_layers({"back", "game", "front"});
        add_interface(layer("front"));
    }
};

// The values the three minigame stages share: no enable, no screen report, the effects cleared before the
// game object goes.
StageConfig minigame() {
    return {.scene = "test_minigame",
            .department = game::departments::find(1),
            .step = 2,
            .dim_delay = 750,
            .show_delay = 1000,
            .next_scene = "test_next",
            .photo = game::stage_template::PhotoRule::Reads,
            .back_scene = "test_back",
            .own_backdrop = true,
            .debug_tag = "MINIGAME TEST(",
            .enables_game = false,
            .reports_screen = false,
            .resets = {.hide_will_before_destroy = false}};
}

// Gravity is zero while this stage runs. On removal it becomes {0, 9.8}, as the table below
// expects, not the -3 that was set before the stage was entered.
StageConfig germ_wheel() {
    StageConfig c = minigame();
    c.next_waits_for_loaded = false;
    c.sets_is_loaded = false;
    c.physics = PhysicsWorld{.gravity = {0, 0}, .restore_gravity = true};
    return c;
}

// No physics world is set, so entering and leaving keep the gravity found there: the table below
// expects -3 both at build and afterwards.
StageConfig bubbles() {
    StageConfig c = minigame();
    c.next_waits_for_loaded = false;
    c.sets_is_loaded = false;
    c.resets.hide_will_after_destroy = true;
    return c;
}

StageConfig fleas() {
    StageConfig c = minigame();
    c.physics = PhysicsWorld{.gravity = {0, 9.8}};
    return c;
}

TEST(MinigameScene, PhysicsRunsFromCreateUntilTheSceneIsRemoved) {
    struct Row {
        const char* what;
        StageConfig config;
        bool started_at_build;
        engine::Vec2 gravity_at_build, gravity_after;
        bool started_after;
    };
    const std::vector<Row> rows = {
        {"germ wheel", germ_wheel(), true, {0, 0}, {0, 9.8}, false},
        {"bubble shooter", bubbles(), false, {0, -3}, {0, -3}, false},
        {"fleas", fleas(), true, {0, 9.8}, {0, 9.8}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const StageConfig& c = r.config;
        stagetest::StageRun run;
        auto& physics = run.h.engine().service<engine::Physics>();
        // None of the configurations uses -3, so the rows can tell gravity set by a stage, 0 or
        // 9.8, from gravity that was left alone.
        physics.set_gravity(0, -3);  // whatever the scene before left
        game::stage_template::register_stage<Minigame>(c);
        ASSERT_TRUE(run.enter("test_minigame"));
        EXPECT_EQ(Minigame::physics_at_build, r.started_at_build);
        EXPECT_EQ(Minigame::gravity_at_build->x, r.gravity_at_build.x);
        EXPECT_EQ(Minigame::gravity_at_build->y, r.gravity_at_build.y);
        EXPECT_EQ(physics.started(), r.started_at_build);
        ASSERT_TRUE(run.enter("test_next"));
        EXPECT_EQ(run.h.engine().scenes().get("test_minigame"), nullptr);
        EXPECT_EQ(physics.started(), r.started_after);
        EXPECT_EQ(physics.gravity().x, r.gravity_after.x);
        EXPECT_EQ(physics.gravity().y, r.gravity_after.y);
    }
}

// The germ wheel and the bubble shooter never set is_loaded and act on next at once; the fleas wait for it.
TEST(MinigameScene, NextBeforeTheSceneHasAppeared) {
    for (bool waits : {false, true}) {
        SCOPED_TRACE(waits);
        const StageConfig c = waits ? fleas() : germ_wheel();
        stagetest::StageRun run;
        auto& g = game::G();
        g.kestro_settings.debug = true;
        g.debug_state.keep_log = true;
        game::stage_template::register_stage<Minigame>(c);
        // Goes to the scene directly and steps a single frame, so that the first press on next
        // falls inside the 100 ms crossfade, when the game object exists but the scene is still
        // appearing.
        run.h.engine().scenes().go_to("test_minigame", "crossFade", 100);
        run.h.frames(1);
        auto* s = run.scene<StageScene>("test_minigame");
        ASSERT_TRUE(s && s->game());
        EXPECT_FALSE(s->game()->enabled);  // the minigames call no enable
        // Counts over the whole log, so the presses add up: 1 then 2 for the germ wheel, 0 then 1
        // for the fleas, whose first press is ignored.
        const auto pressed = [&g] {
            return std::count_if(g.debug_state.log.begin(), g.debug_state.log.end(), [](const std::string& line) {
                return line.rfind("MINIGAME TEST(", 0) == 0 && line.ends_with("): next button pressed");
            });
        };
        s->game()->next_button_pressed();
        EXPECT_EQ(pressed(), waits ? 0 : 1);
        ASSERT_TRUE(run.reach("test_minigame"));
        EXPECT_EQ(s->is_loaded, waits);
        s->game()->next_button_pressed();
        EXPECT_EQ(pressed(), waits ? 1 : 2);
        ASSERT_TRUE(run.reach("test_next", 500));
    }
}

TEST(MinigameScene, TheBackKeyTapsTheStoredObjectsBackButton) {
    const StageConfig c = germ_wheel();
    stagetest::StageRun run;
    game::stage_template::register_stage<Minigame>(c);
    ASSERT_TRUE(run.enter("test_minigame"));
    auto* s = run.scene<StageScene>("test_minigame");
    EXPECT_FALSE(s->is_loaded);
    // Kept in a local so that destroyed can still be asked after the scene has let go of the
    // object.
    auto game = s->game();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->navigation->parent(), game->layer("front").get());
    EXPECT_EQ(game->scoreboard->values, (std::map<int, bool>{{1, true}}));

    s->destroy_game();  // as between hide "will" and the removal
    EXPECT_FALSE(s->game());
    EXPECT_TRUE(game->destroyed());
    EXPECT_TRUE(game::main::onKeyEvent("q", "down"));
    run.h.advance(1000);
    EXPECT_EQ(run.h.current_scene(), "test_minigame");

    // With a new object in place the same key works again, so the key must look up the scene's
    // present game object when it is pressed and not remember the one destroyed above.
    s->build_game();
    EXPECT_TRUE(game::main::onKeyEvent("q", "down"));
    ASSERT_TRUE(run.reach("test_back", 500));
    EXPECT_TRUE(testsupport::visit_of(run.h, "test_back")->left_by_back);
}

// The bubble shooter clears the effects before its game object goes and restarts their update after it.
TEST(MinigameScene, LeavingTheBubbleShooterRestartsTheParticleUpdate) {
    const StageConfig c = bubbles();
    stagetest::StageRun run;
    game::stage_template::register_stage<Minigame>(c);
    ASSERT_TRUE(run.enter("test_minigame"));
    auto& p = run.h.engine().service<engine::Particles>();
    // Stopped by hand, and given a particle type, so that the checks at the end can only pass if
    // leaving really cleared the types and restarted the update.
    p.stopAutoUpdate();
    p.newParticleType("probe", {});
    ASSERT_TRUE(run.enter("test_next"));
    EXPECT_FALSE(p.hasParticleType("probe"));
    EXPECT_TRUE(p.autoUpdating());
}

}  // namespace
