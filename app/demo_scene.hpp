#pragma once
#include <memory>

#include "engine/core/engine.hpp"

namespace app {

// A small scene that exercises the platform layer while the game's own start-up is not in place.
std::unique_ptr<engine::Scene> make_demo_scene(engine::Engine& e);

}  // namespace app
