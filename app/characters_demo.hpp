#pragma once
#include <memory>

#include "engine/core/engine.hpp"

namespace app {

// The ten characters side by side with their expressions, for looking at the rig without playing.
std::unique_ptr<engine::Scene> make_characters_demo(engine::Engine& e);

}  // namespace app
