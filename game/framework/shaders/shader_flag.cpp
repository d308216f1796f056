/*
 * Supplies the flag wave with swings 0.1 and 0.75: at the default amount 0.25, at most 0.025
 * sideways and 0.1875 vertically.
 */
#include "game/framework/shaders/shader_flag.hpp"

namespace game::shaders::shader_flag {

engine::Vec2 displace(engine::Vec2 uv, double t, const Slots& slots) {
    return flag_wave(uv, t, slots, 0.1, 0.75);
}

const ShaderDefinition& definition() {
    static const ShaderDefinition d{
        .name = "flag_shader",
        .vertexData = flag_params(),
        .displace = displace,
    };
    return d;
}

}  // namespace game::shaders::shader_flag
