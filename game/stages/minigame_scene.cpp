/*
 * Runs one stage's game object from creation to removal. create resets the particles and, if the
 * tail gives a gravity, starts physics; build_game then empties the store and puts a fresh object
 * in it and in the view. Hiding has two phases: the object is destroyed in Will, and the scene
 * itself is removed in the other one. destroy deals only with physics.
 */
#include "game/stages/minigame_scene.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"
#include "game/framework/globals.hpp"

namespace minigame_scene {

namespace {

constexpr double kDrawScale = 30;  // content units per metre
constexpr double kDefaultGravityY = 9.8;

engine::Engine& eng() { return game::G().engine; }

}  // namespace

// config is kept by reference and must outlive the scene; a config without a minigame tail gets
// the default one.
MinigameScene::MinigameScene(const stage_template::StageConfig& config, stage_template::GameFactory factory,
                             std::function<void()> after_clear)
    : config_(config),
      tail_(config.minigame.value_or(stage_template::MinigameTail{})),
      factory_(std::move(factory)),
      after_clear_(std::move(after_clear)) {}

MinigameScene::~MinigameScene() = default;

stage_template::StageGamePtr MinigameScene::stored() const {
    auto it = scene_objects_.find(config_.scene);
    return it == scene_objects_.end() ? nullptr : it->second;
}

void MinigameScene::clear_scene_objects() {
    // The local pointer keeps the object alive through destroy, and erasing first means stored
    // already returns null while destroy runs.
    if (auto game = stored()) {
        scene_objects_.erase(config_.scene);
        game->destroy();
    }
    scene_objects_ = {};
    if (tail_.clear_restarts_particles) stage_template::reset_particles(true);
    if (after_clear_) after_clear_();
}

void MinigameScene::build_game() {
    clear_scene_objects();
    std::weak_ptr<bool> alive = alive_;
    // The weak pointer is tested first: once the scene is gone it has expired, and is_loaded, a
    // member, is not touched.
    auto game = factory_ ? factory_(config_, [this, alive] { return !alive.expired() && is_loaded; }) : nullptr;
    if (!game) {
        stage_template::debug_print(config_, "no game object");
        return;
    }
    scene_objects_[config_.scene] = game;
    view->insert(game);
}

void MinigameScene::create() {
    stage_template::reset_particles(true);
    if (tail_.gravity) {
        auto& physics = eng().service<engine::Physics>();
        physics.start();
        physics.set_gravity(tail_.gravity->x, tail_.gravity->y);
        physics.set_scale(kDrawScale);
    }
    build_game();
}

void MinigameScene::show(engine::Phase phase) {
    if (phase == engine::Phase::Did && tail_.sets_is_loaded) is_loaded = true;
}

void MinigameScene::hide(engine::Phase phase) {
    if (phase == engine::Phase::Will) {
        eng().service<engine::Particles>().cleanUp();
        clear_scene_objects();
        if (tail_.sets_is_loaded) is_loaded = false;
        return;
    }
    eng().scenes().remove_scene(config_.scene);
}

void MinigameScene::destroy() {
    // Returns before asking for the physics service when there is nothing to undo.
    if (!tail_.restore_gravity && !tail_.stop_physics) return;
    auto& physics = eng().service<engine::Physics>();
    if (tail_.restore_gravity) physics.set_gravity(0, kDefaultGravityY);
    if (tail_.stop_physics) physics.stop();
}

void MinigameScene::onBackButtonPressed() {
    stage_template::debug_print(config_, "onBackButtonPressed " + config_.scene);
    auto game = stored();
    if (!game || !game->navigation) return;
    auto back = game->navigation->button("back_button");
    if (!back) return;
    auto& input = eng().input();
    input.dispatch_to(back, {.phase = "began"});
    input.dispatch_to(back, {.phase = "ended"});
}

void register_scene(const stage_template::StageConfig& config, stage_template::GameFactory factory,
                    std::function<void()> after_clear) {
    // config is captured by reference, so it must live as long as the registration. The factory
    // and after_clear are copied into the scene, not moved, so the lambda can make another one
    // later.
    eng().scenes().register_scene(config.scene, [&config, factory = std::move(factory),
                                                 after_clear = std::move(after_clear)] {
        return std::make_unique<MinigameScene>(config, factory, after_clear);
    });
}

bool register_scene(std::string_view scene, stage_template::GameFactory factory, std::function<void()> after_clear) {
    const auto* row = stage_template::stage(scene);
    if (!row) {
        game::debug_raw("MINIGAME SCENE: no stage " + std::string(scene));
        return false;
    }
    // The row lives in the static stage table, which meets the lifetime the other overload needs.
    register_scene(*row, std::move(factory), std::move(after_clear));
    return true;
}

}  // namespace minigame_scene
