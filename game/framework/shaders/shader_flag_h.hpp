#pragma once
#include "game/framework/shaders/shader_definition.hpp"

// The flag wave with its strong and weak directions swapped.
namespace game::shaders::shader_flag_h {

engine::Vec2 displace(engine::Vec2 uv, double t, const Slots& slots);
const ShaderDefinition& definition();

}  // namespace game::shaders::shader_flag_h
