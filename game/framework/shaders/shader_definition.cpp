/*
 * Turns a ShaderDefinition into an effect the renderer can ask for by name, from parameter
 * defaults to a per-vertex kernel, and holds the wave both flag effects share.
 */
#include "game/framework/shaders/shader_definition.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/effects/fill_effects.hpp"

namespace game::shaders {

engine::EffectParams ShaderDefinition::defaults() const {
    engine::EffectParams p;
    for (const auto& v : vertexData) p.numbers[v.name] = v.def;
    return p;
}

Slots ShaderDefinition::slots(const engine::EffectParams& params) const {
    Slots s{};
    // Slots beyond the declared parameters stay 0, and parameters beyond the fourth are ignored.
    for (size_t i = 0; i < s.size() && i < vertexData.size(); ++i) {
        auto it = params.numbers.find(vertexData[i].name);
        s[i] = it == params.numbers.end() ? vertexData[i].def : it->second;
    }
    return s;
}

bool define_effect(engine::Engine& e, const ShaderDefinition& d) {
    if (!d.displace) return false;
    return e.fill_effects().define(
        d.full_name(),
        [d](const engine::EffectParams& p) -> engine::MeshKernel {
            // The kernel holds its own copies of the function pointer and the slots, so it needs
            // nothing from p once this returns.
            return [fn = d.displace, s = d.slots(p)](engine::Vec2 uv, double t) { return fn(uv, t, s); };
        },
        d.defaults(), d.cell_px);
}

engine::Vec2 flag_wave(engine::Vec2 uv, double t, const Slots& slots, double swing_u, double swing_v) {
    const auto [amount, intensity, speed, offset] = slots;
    const double p = (t + offset) * speed;
    const double u = uv.x + swing_u * amount * std::sin(intensity * uv.y + p);
    // The vertical phase uses the already shifted u, so the order of these two lines matters;
    // amount 0 gives no shift on either axis.
    const double v = uv.y + swing_v * amount * std::cos(intensity * u + p);
    return {u - uv.x, v - uv.y};
}

std::vector<ShaderParam> flag_params() {
    return {{"amount", 0.25, 0, 1}, {"intensity", 1, 0, 100}, {"speed", 1, 0, 100}, {"offset", 0, 0, 100}};
}

}  // namespace game::shaders
