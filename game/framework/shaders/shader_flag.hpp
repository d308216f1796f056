#pragma once
#include "game/framework/shaders/shader_definition.hpp"

// Cloth or hair in the wind: a strong vertical wave and a weak horizontal one.
namespace game::shaders::shader_flag {

engine::Vec2 displace(engine::Vec2 uv, double t, const Slots& slots);
const ShaderDefinition& definition();

}  // namespace game::shaders::shader_flag
