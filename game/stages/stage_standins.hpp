#pragma once
#include "engine/scene/scene_manager.hpp"

// Stand-ins for the department stages until each stage exists: a screen with the stage's name, a back and a
// next button that lead where the stage's own would, by the stage's row.
namespace stage_standins {

// Registers a stand-in for every stage row whose scene has no factory yet, so a real stage registered first
// keeps its name.
void register_scenes(engine::SceneManager& scenes);

}  // namespace stage_standins
