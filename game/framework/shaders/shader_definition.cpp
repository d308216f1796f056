#include "game/framework/shaders/shader_definition.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/effects/fill_effects.hpp"

namespace shaders {

engine::EffectParams ShaderDefinition::defaults() const {
    engine::EffectParams p;
    for (const auto& v : vertexData) p.numbers[v.name] = v.def;
    return p;
}

double param(const engine::EffectParams& params, const std::string& name, double def) {
    auto it = params.numbers.find(name);
    return it == params.numbers.end() ? def : it->second;
}

bool define_effect(engine::Engine& e, const ShaderDefinition& d) {
    if (!d.displace) return false;
    auto fn = d.displace;
    return e.service<engine::FillEffects>().define(
        d.full_name(), [fn](engine::Vec2 uv, double t, const engine::EffectParams& p) { return fn(uv, t, p); },
        d.defaults());
}

engine::Vec2 flag_wave(engine::Vec2 uv, double t, const engine::EffectParams& params, double swing_u, double swing_v) {
    const double amount = param(params, "amount", 0.25), intensity = param(params, "intensity", 1);
    const double p = (t + param(params, "offset", 0)) * param(params, "speed", 1);
    const double u = uv.x + swing_u * amount * std::sin(intensity * uv.y + p);
    const double v = uv.y + swing_v * amount * std::cos(intensity * u + p);
    return {u - uv.x, v - uv.y};
}

std::vector<ShaderParam> flag_params() {
    return {{"amount", 0.25, 0, 1}, {"intensity", 1, 0, 100}, {"speed", 1, 0, 100}, {"offset", 0, 0, 100}};
}

}  // namespace shaders
