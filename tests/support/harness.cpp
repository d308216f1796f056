/*
 * Drives one headless engine from test code, on two clocks. Touches are queued and then followed
 * by a frame of virtual time, so gestures built from them cost a fixed number of frames. HTTP
 * answers come in real time, so waiting for them polls against the steady clock while the virtual
 * one stands still. Running with HTTP alternates the two, settling before each frame and once more
 * at the end.
 */
#include "tests/support/harness.hpp"

#include <SDL.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace testsupport {

Harness::Harness(HarnessOptions o) {
    engine::EngineOptions eo;
    eo.resources = MEDLINGS_RESOURCE_DIR;
    eo.more_resources = {MEDLINGS_RENDERED_DIR};
    auto prof = engine::device_profile(o.profile);
    if (!prof) throw std::invalid_argument("unknown device profile " + o.profile);
    eo.profile = *prof;
    eo.seed = o.seed;
    eo.window_w = o.width;
    eo.window_h = o.height;
    eo.render_headless = o.render;
    eo.headless_gl = o.gl;
    // Headless, the engine reaches only this machine: the loopback fixture server, and the maker's hosts only
    // where a test aliases them to it.
    engine_ = std::make_unique<engine::Engine>(eo);
}

void Harness::frames(int n) {
    for (int i = 0; i < n; ++i) engine_->advance(engine::Engine::kFrameMs);
}

void Harness::touch(const std::string& phase, double x, double y) {
    engine_->queue_touch(phase, {x, y});
    frames(1);
}

void Harness::tap(double x, double y) {
    touch("began", x, y);
    touch("ended", x, y);
}

engine::DisplayPtr Harness::find(const std::string& name) const {
    return engine::find_by_name(*engine_->stage(), name);
}

engine::Vec2 Harness::centre_of(const engine::DisplayObject& obj) const {
    engine::Bounds b = obj.content_bounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// True says only that the name was found, not that anything took the touch.
bool Harness::tap(const std::string& object_name) {
    auto obj = find(object_name);
    if (!obj) return false;
    auto c = centre_of(*obj);
    tap(c.x, c.y);
    return true;
}

// With the default 10 steps, x from 0 to 100 moves through 10, 20 and so on to 100, then lifts
// there: 12 frames in all. With steps at 0 the loop is skipped, so nothing divides by zero.
void Harness::drag(double x0, double y0, double x1, double y1, int steps) {
    touch("began", x0, y0);
    for (int i = 1; i <= steps; ++i)
        touch("moved", x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    touch("ended", x1, y1);
}

bool Harness::key(const std::string& name) {
    bool claimed = engine_->key(name, "down");
    engine_->key(name, "up");
    return claimed;
}

bool Harness::settle_http() {
    auto& http = engine_->http();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (http.active() > 0 && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return http.active() == 0;
}

bool Harness::run_with_http(int64_t ms) {
    bool all = true;
    for (int64_t t = 0; t < ms; t += engine::Engine::kFrameMs) {
        // The call stands left of && so that it still runs after an earlier timeout.
        all = settle_http() && all;
        frames(1);
    }
    // Catches requests started by the last frame.
    return settle_http() && all;
}

bool Harness::answer_alert(int index) { return engine_->alerts().answer(index); }

engine::Color Harness::pixel(double x, double y) {
    engine_->render();
    SDL_Surface* s = engine_->headless_surface();
    if (!s) return {};
    const auto& f = engine_->screen();
    engine::Vec2 p = f.content_to_px().apply({x, y});
    int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
    if (px < 0 || py < 0 || px >= s->w || py >= s->h) return {};
    // Rows are pitch bytes apart, which may be more than width times 4.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + py * s->pitch;
    const uint8_t* c = row + px * 4;
    return {c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, c[3] / 255.0};
}

}  // namespace testsupport
