#include "game/framework/shaders/shader_definition.hpp"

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

}  // namespace shaders
