#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/framework/game_scene.hpp"
#include "game/stages/stage_template.hpp"

// The older form of the stage scene, used by the germ wheel, the bubble shooter and the lice department's
// second stage. The game object (a StageGame whose create() builds its own layers and calls add_interface)
// is kept in a store under the scene name; the scene may run the physics world; building calls no enable
// and the scene reports no screen view. The row's MinigameTail gives what differs between the three.
namespace minigame_scene {

class MinigameScene : public game::GameScene {
public:
    // after_clear runs once the store has been emptied (a stage's extra clean-up there).
    MinigameScene(const stage_template::StageConfig& config, stage_template::GameFactory factory,
                  std::function<void()> after_clear = {});
    ~MinigameScene() override;

    void create() override;
    void show(engine::Phase phase) override;
    void hide(engine::Phase phase) override;
    void destroy() override;
    bool has_back_handler() const override { return true; }
    // Replays a tap on the stored object's back button; nothing when the store is empty.
    void onBackButtonPressed() override;

    // Destroys the stored object, if any, and empties the store.
    void clear_scene_objects();
    void build_game();
    // The object stored under the scene name, or null.
    stage_template::StageGamePtr stored() const;
    const stage_template::StageConfig& config() const { return config_; }

private:
    const stage_template::StageConfig& config_;
    stage_template::MinigameTail tail_;
    stage_template::GameFactory factory_;
    std::function<void()> after_clear_;
    std::map<std::string, stage_template::StageGamePtr> scene_objects_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void register_scene(const stage_template::StageConfig& config, stage_template::GameFactory factory,
                    std::function<void()> after_clear = {});
// False, with a debug line, for a name that is no stage.
bool register_scene(std::string_view scene, stage_template::GameFactory factory,
                    std::function<void()> after_clear = {});

template <class T>
void register_minigame(const stage_template::StageConfig& config, std::function<void()> after_clear = {}) {
    register_scene(config, stage_template::factory_of<T>(), std::move(after_clear));
}
template <class T>
bool register_minigame(std::string_view scene, std::function<void()> after_clear = {}) {
    return register_scene(scene, stage_template::factory_of<T>(), std::move(after_clear));
}

}  // namespace minigame_scene
