// Prints one "name: value unit" line per figure. Ratios compare against a baseline measured in the same run.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

#include "bench/bench.hpp"
#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

engine::EngineOptions headless() {
    engine::EngineOptions o;
    o.resources = MEDLINGS_RESOURCE_DIR;
    o.more_resources = {MEDLINGS_RENDERED_DIR};
    o.window_w = 320;
    o.window_h = 480;
    return o;
}

constexpr int kImages = 2000, kTweens = 500, kFrames = 200;

// Our per-frame cost: update and software render of 2,000 transformed images, 500 of them tweening.
double ours_frame_ms() {
    engine::Engine e(headless());
    engine::Random& rnd = e.random();
    std::vector<std::shared_ptr<engine::Image>> imgs;
    for (int i = 0; i < kImages; ++i) {
        auto img = engine::Image::make(e.resources(), "images/bench/quad.png", 24, 24);
        img->x = rnd.range(0, 320);
        img->y = rnd.range(0, 480);
        img->rotation = rnd.range(0, 359);
        img->xScale = img->yScale = 0.5 + rnd.unit();
        e.stage()->insert(img);
        imgs.push_back(img);
        if (i < kTweens)
            e.transitions().to(img, {.time = 100000, .x = static_cast<double>(rnd.range(0, 320)), .rotation = 720});
    }
    for (int i = 0; i < 10; ++i) {
        e.advance(engine::Engine::kFrameMs);
        e.render();
    }
    auto t = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        e.advance(engine::Engine::kFrameMs);
        e.render();
    }
    return ms_since(t) / kFrames;
}

// The same 2,000 textured quads drawn with plain SDL calls on the same kind of renderer, one
// SDL_RenderGeometry call per quad: the primitive the engine draws with, so the ratio is the engine's own cost.
double plain_sdl_frame_ms() {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 320, 480, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 48, 48, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(img, nullptr, SDL_MapRGBA(img->format, 200, 120, 90, 200));
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, img);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    engine::Random rnd(1);
    struct Q { double x, y, rot, s; };
    std::vector<Q> qs;
    for (int i = 0; i < kImages; ++i)
        qs.push_back({static_cast<double>(rnd.range(0, 320)), static_cast<double>(rnd.range(0, 480)),
                      static_cast<double>(rnd.range(0, 359)), 0.5 + rnd.unit()});
    auto frame = [&] {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const auto& q : qs) {
            double rad = q.rot * M_PI / 180, c = std::cos(rad) * 12 * q.s, s = std::sin(rad) * 12 * q.s;
            const double cx[4] = {-1, 1, 1, -1}, cy[4] = {-1, -1, 1, 1};
            SDL_Vertex v[4];
            for (int k = 0; k < 4; ++k) {
                v[k].position = {static_cast<float>(q.x + cx[k] * c - cy[k] * s), static_cast<float>(q.y + cx[k] * s + cy[k] * c)};
                v[k].color = {255, 255, 255, 255};
                v[k].tex_coord = {cx[k] < 0 ? 0.f : 1.f, cy[k] < 0 ? 0.f : 1.f};
            }
            static const int idx[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(r, tex, v, 4, idx, 6);
        }
        SDL_RenderPresent(r);
    };
    for (int i = 0; i < 10; ++i) frame();
    auto t = Clock::now();
    for (int i = 0; i < kFrames; ++i) frame();
    double ms = ms_since(t) / kFrames;
    SDL_DestroyTexture(tex);
    SDL_FreeSurface(img);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    return ms;
}

// Update only: 10,000 timers and 10,000 running tweens.
double update_ms() {
    engine::Engine e(headless());
    std::vector<std::shared_ptr<engine::Image>> imgs;
    for (int i = 0; i < 10000; ++i) {
        e.timers().add(100000 + i, [](const engine::TimerEvent&) {});
        auto img = engine::Image::make(e.resources(), "images/bench/quad.png", 4, 4);
        e.stage()->insert(img);
        e.transitions().to(img, {.time = 100000, .x = 300, .alpha = 0.5});
        imgs.push_back(img);
    }
    e.advance(engine::Engine::kFrameMs);
    auto t = Clock::now();
    for (int i = 0; i < kFrames; ++i) e.advance(engine::Engine::kFrameMs);
    return ms_since(t) / kFrames;
}

void line(const char* name, double v, const char* unit) { std::printf("%s: %.3f %s\n", name, v, unit); }

}  // namespace

int main(int argc, char** argv) {
    // argv[1], when given, is the game's executable, timed from launch to its first headless frame.
    if (std::getenv("MEDLINGS_BENCH_ONLY_UPDATE")) {  // for profiling one figure alone
        line("update_ms", update_ms(), "ms");
        return 0;
    }
    double ours = ours_frame_ms(), plain = plain_sdl_frame_ms();
    line("frame_ratio", ours / plain, "x");
    line("update_ms", update_ms(), "ms");
    if (argc > 1) {
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i) {
            auto t = Clock::now();
            std::string cmd = std::string("'") + argv[1] + "' --headless --frames 1 >/dev/null 2>&1";
            if (std::system(cmd.c_str()) != 0) break;
            runs.push_back(ms_since(t));
        }
        if (!runs.empty()) {
            std::sort(runs.begin(), runs.end());
            line("startup_ms", runs[runs.size() / 2], "ms");
        }
    }
    if (bench_sprites_ms) line("sprites_ms", bench_sprites_ms(), "ms");
    if (bench_mesh_effect_ms) line("mesh_effect_ms", bench_mesh_effect_ms(), "ms");
    if (bench_particles_ms) line("particles_ms", bench_particles_ms(), "ms");
    if (bench_physics_ms) line("physics_ms", bench_physics_ms(), "ms");
    return 0;
}
