/*
 * Builds the whole world before the clock starts, then runs 240 untimed steps and times 300 more,
 * so neither construction nor the fall counts in the returned mean, in milliseconds per step.
 */
#include <chrono>

#include "bench/bench.hpp"
#include "engine/core/engine.hpp"
#include "engine/display/shapes.hpp"
#include "engine/physics/physics.hpp"

// One fixed physics step, syncs included, of 500 circles settled into a pile in a box under gravity.
double bench_physics_ms() {
    using Clock = std::chrono::steady_clock;
    engine::EngineOptions o;
    o.resources = MEDLINGS_RESOURCE_DIR;
    o.more_resources = {MEDLINGS_RENDERED_DIR};
    engine::Engine e(o);
    auto& physics = e.service<engine::Physics>();
    physics.start();
    auto wall = [&](double x, double y, double w, double h) {
        auto r = engine::Rect::make(w, h);
        r->x = x;
        r->y = y;
        e.stage()->insert(r);
        physics.add_body(r, {.type = "static"});
    };
    wall(160, 470, 260, 20);
    wall(20, 240, 20, 480);
    wall(300, 240, 20, 480);
    for (int i = 0; i < 500; ++i) {
        auto c = engine::Circle::make(5);
        // Positions are 12 apart for circles 10 wide, so none overlap at the start. Odd rows are
        // shifted by 3, which keeps circles from standing exactly on the ones below. Circle 25 is
        // row 1, column 5: x = 40 + 60 + 3 = 103, y = 32.
        c->x = 40 + (i % 20) * 12 + (i / 20 % 2) * 3;
        c->y = 20 + (i / 20) * 12;
        e.stage()->insert(c);
        physics.add_body(c, {.fixtures = {{.friction = 0.5, .radius = 5}}});
    }
    for (int i = 0; i < 240; ++i) physics.step_once();  // four seconds: the pile has landed
    constexpr int kSteps = 300;
    auto t = Clock::now();
    for (int i = 0; i < kSteps; ++i) physics.step_once();
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count() / kSteps;
}
