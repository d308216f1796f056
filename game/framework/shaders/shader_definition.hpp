#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/base/geometry2d.hpp"
#include "engine/base/paint.hpp"
#include "engine/effects/fill_effects.hpp"

namespace engine {
class Engine;
}

namespace game::shaders {

struct ShaderParam {
    std::string name;
    double def = 0, min = 0, max = 0;
};

// The values of a definition's four parameters in slot order (amount, intensity, speed, offset), looked up
// once a draw so the kernel reads them by slot for every vertex.
using Slots = std::array<double, 4>;

// A time-driven texture warp: the pixel at uv (0..1 across the image, y down) shows the texture at
// uv + displace(uv, t, slots); t in seconds. Tint and alpha apply as for any plain image.
struct ShaderDefinition {
    std::string language = "glsl";
    std::string category = "filter";
    std::string group = "custom";
    std::string name;
    bool isTimeDependent = true;
    std::vector<ShaderParam> vertexData;  // slots 0..3
    engine::Vec2 (*displace)(engine::Vec2 uv, double t, const Slots& slots) = nullptr;
    double cell_px = engine::FillEffect::kCellPx;  // of its mesh on screen

    // "filter.custom.NAME", what fills ask for.
    std::string full_name() const { return category + "." + group + "." + name; }
    engine::EffectParams defaults() const;
    // A fill's values by slot: its own when set, else the definition's defaults.
    Slots slots(const engine::EffectParams& params) const;
};

// The wind wave both flag effects share; they differ only in how much each axis swings.
engine::Vec2 flag_wave(engine::Vec2 uv, double t, const Slots& slots, double swing_u, double swing_v);
// The flag effects' parameters: amount, intensity, speed and offset.
std::vector<ShaderParam> flag_params();

// Hands a definition to the run's renderer; false when it was refused.
bool define_effect(engine::Engine& e, const ShaderDefinition& d);

}  // namespace game::shaders
