#include "game/framework/shaders/shader_flag.hpp"

#include <cmath>

namespace shaders::shader_flag {

engine::Vec2 displace(engine::Vec2 uv, double t, const engine::EffectParams& params) {
    const double amount = param(params, "amount", 0.25), intensity = param(params, "intensity", 1);
    const double p = (t + param(params, "offset", 0)) * param(params, "speed", 1);
    const double u = uv.x + 0.1 * amount * std::sin(intensity * uv.y + p);
    const double v = uv.y + 0.75 * amount * std::cos(intensity * u + p);
    return {u - uv.x, v - uv.y};
}

const ShaderDefinition& definition() {
    static const ShaderDefinition d{
        .name = "flag_shader",
        .vertexData = {{"amount", 0.25, 0, 1}, {"intensity", 1, 0, 100}, {"speed", 1, 0, 100}, {"offset", 0, 0, 100}},
        .displace = displace,
    };
    return d;
}

}  // namespace shaders::shader_flag
