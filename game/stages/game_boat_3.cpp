/*
 * Registers the stage class under the scene name game_boat_3.
 */
#include "game/stages/game_boat_3.hpp"

namespace game_boat_3 {

void register_scene() { stage_template::register_stage<Game>("game_boat_3"); }

}  // namespace game_boat_3
