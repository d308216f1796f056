#include "game/framework/shaders/shader_water.hpp"

#include <cmath>

namespace game::shaders::shader_water {

engine::Vec2 displace(engine::Vec2 uv, double t, const Slots&) {
    const double dx = 0.005 * std::cos(-2 * t + 60 * uv.y) + 0.009 * std::cos(-2.3 * t + 5 * uv.y);
    const double dy = 0.005 * std::sin(-3 * t + 30 * uv.x) + 0.019 * std::sin(-2.7 * t + 7 * uv.x);
    return {dx, dy};
}

const ShaderDefinition& definition() {
    static const ShaderDefinition d{
        .name = "water_shader",
        .vertexData = {{"amount", 0, 0, 1}, {"intensity", 1, 0, 100}, {"speed", 1, 0, 100}, {"offset", 0, 0, 100}},
        .displace = displace,
        // Its shortest ripples are some 75 pixels long on screen: cells of 16 follow them within half a pixel,
        // at a quarter of the triangles.
        .cell_px = 16,
    };
    return d;
}

}  // namespace game::shaders::shader_water
