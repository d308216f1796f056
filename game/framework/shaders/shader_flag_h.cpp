/*
 * Supplies the flag wave with swings 0.75 and 0.1: at the default amount 0.25, at most 0.1875
 * sideways and 0.025 vertically.
 */
#include "game/framework/shaders/shader_flag_h.hpp"

namespace game::shaders::shader_flag_h {

engine::Vec2 displace(engine::Vec2 uv, double t, const Slots& slots) {
    return flag_wave(uv, t, slots, 0.75, 0.1);
}

const ShaderDefinition& definition() {
    static const ShaderDefinition d{
        .name = "flag_shader_h",
        .vertexData = flag_params(),
        .displace = displace,
    };
    return d;
}

}  // namespace game::shaders::shader_flag_h
