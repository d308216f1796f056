#pragma once
#include "game/framework/shaders/shader_definition.hpp"

// Water seen from above: two waves of rows and two of columns. Its parameters are declared, not used.
namespace game::shaders::shader_water {

engine::Vec2 displace(engine::Vec2 uv, double t, const Slots& slots);
const ShaderDefinition& definition();

}  // namespace game::shaders::shader_water
