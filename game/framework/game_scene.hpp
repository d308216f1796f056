#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/owner.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/framework/globals.hpp"

namespace game {

// One patient's visit: drawn at the reception (or by the boat rescue) and handed from scene to scene, the
// lift, each stage and the lift again, with what the stages learn on the way.
struct Visit {
    std::optional<Patient> patient;  // unset: each scene shows its own default patient
    std::optional<int> department;   // unset: the lift takes department 1
    nlohmann::json patient_image;    // the board's photo, taken by the first stage; null until then
    std::optional<std::string> patient_hair_color;
    bool left_by_back = false;  // the stage was left through its back button
};

// What every scene of the game offers the key handler and its own delayed changes.
class GameScene : public engine::Scene {
public:
    GameScene();
    // Scenes without a back action leave this false; the back key then does nothing (still claimed).
    virtual bool has_back_handler() const { return false; }
    virtual void onBackButtonPressed() {}
    // True from the moment the scene has appeared until it starts to hide.
    bool is_loaded = false;
    // The visit handed to this scene by the one before it (see go_to); empty when none was.
    Visit visit;
    // The scene's later work; it ends when the scene is destroyed, before its callbacks could find it gone.
    engine::Owner owner{game::G().engine};
};

// The scene manager's go_to, handing the visit to the scene it makes.
bool go_to(const std::string& scene, Visit visit, const std::string& effect, int time_ms);

}  // namespace game
