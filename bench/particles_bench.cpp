/*
 * Measures a steady crowd of particles, update and drawing together. The type and the emitter are
 * registered with the particle service by name, joined, and started; the engine then runs untimed
 * until births and deaths balance, and the next 200 frames are averaged.
 */
#include <chrono>

#include "bench/bench.hpp"
#include "engine/core/engine.hpp"
#include "engine/particles/particles.hpp"

// One frame's particle update and software render with 10,000 particles alive: 5,000 born and
// 5,000 ending every second, turning, growing and fading, drawn additively over the whole screen.
double bench_particles_ms() {
    using Clock = std::chrono::steady_clock;
    engine::EngineOptions o;
    o.resources = MEDLINGS_RESOURCE_DIR;
    o.more_resources = {MEDLINGS_RENDERED_DIR};
    o.window_w = 320;
    o.window_h = 480;
    engine::Engine e(o);
    auto& ps = e.service<engine::Particles>();
    // The crowd's size follows from the birth rate and the life time: 5,000 a second living 2,000
    // ms make 10,000. Changing either changes the load, and the figure can no longer be compared
    // with earlier ones.
    ps.newParticleType("spark", {.imagePath = "images/bench/quad.png",
                                 .imageWidth = 8,
                                 .imageHeight = 8,
                                 .velocityStart = 20,
                                 .velocityVariation = 20,
                                 .directionVariation = 360,
                                 .fadeOutSpeed = -1,
                                 .fadeOutDelay = 1000,
                                 .scaleStart = 0.6,
                                 .scaleVariation = 0.4,
                                 .scaleInSpeed = 0.2,
                                 .scaleMax = 1.5,
                                 .weight = 0.01,
                                 .rotationVariation = 360,
                                 .rotationChange = 90,
                                 .emissionShape = 3,
                                 .emissionRadius = 200,
                                 .lifeTime = 2000,
                                 .blendMode = engine::BlendMode::Add});
    auto em = ps.newEmitter("sparks", 160, 240, 0, false, true);
    e.stage()->insert(em);
    // The two names must match those registered above, so both the type and the emitter are made
    // before they are joined.
    ps.attachParticleType("sparks", "spark", 5000, 1000);
    ps.startEmitter("sparks");
    // The crowd is full only after one life time of 2,000 ms, so these 130 steps suffice as long
    // as a step is at least 15.4 ms.
    for (int i = 0; i < 130; ++i) e.advance(engine::Engine::kFrameMs);  // to the steady 10,000
    constexpr int kFrames = 200;
    auto t = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        e.advance(engine::Engine::kFrameMs);
        e.render();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count() / kFrames;
}
