#pragma once
#include "engine/core/owner.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/framework/globals.hpp"

namespace game {

// What every scene of the game offers the key handler and its own delayed changes.
class GameScene : public engine::Scene {
public:
    // Scenes without a back action leave this false; the back key then does nothing (still claimed).
    virtual bool has_back_handler() const { return false; }
    virtual void onBackButtonPressed() {}
    // True from the moment the scene has appeared until it starts to hide.
    bool is_loaded = false;
    // The scene's later work; it ends when the scene is destroyed, before its callbacks could find it gone.
    engine::Owner owner{game::G().engine};
};

}  // namespace game
