/*
 * Measures how long the software renderer takes to draw a single 320 x 480 picture whose mesh is
 * bent anew as time passes. The effect is defined on the engine before the picture names it, ten
 * frames go by untimed, and 200 more are averaged.
 */
#include <chrono>
#include <cmath>

#include "bench/bench.hpp"
#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/effects/fill_effects.hpp"

// One full-screen picture under a time-driven ripple, drawn by the software renderer.
double bench_mesh_effect_ms() {
    engine::EngineOptions o;
    o.resources = MEDLINGS_RESOURCE_DIR;
    o.more_resources = {MEDLINGS_RENDERED_DIR};
    o.window_w = 320;
    o.window_h = 480;
    engine::Engine e(o);
    e.fill_effects().define("filter.custom.bench_ripple", [](const engine::EffectParams&) -> engine::MeshKernel {
        return [](engine::Vec2 uv, double t) {
            // Each axis adds two waves driven by the other axis, so a point moves by at most 0.014
            // across and 0.024 down.
            return engine::Vec2{0.005 * std::cos(-2 * t + 60 * uv.y) + 0.009 * std::cos(-2.3 * t + 5 * uv.y),
                                0.005 * std::sin(-3 * t + 30 * uv.x) + 0.019 * std::sin(-2.7 * t + 7 * uv.x)};
        };
    });
    auto img = engine::Image::make(e.resources(), "images/bench/sea.png", 320, 480);
    img->x = 160;
    img->y = 240;
    img->fill.effect = "filter.custom.bench_ripple";
    e.stage()->insert(img);
    constexpr int kWarmup = 10, kFrames = 200;
    for (int i = 0; i < kWarmup; ++i) {
        e.advance(engine::Engine::kFrameMs);
        e.render();
    }
    double total = 0;
    for (int i = 0; i < kFrames; ++i) {
        // The step stays outside the clock: it moves the ripple on, but only the render is
        // counted.
        e.advance(engine::Engine::kFrameMs);
        auto t = std::chrono::steady_clock::now();
        e.render();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    }
    return total / kFrames;
}
