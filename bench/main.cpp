// Prints one "name: value unit" line per figure. Ratios compare against a baseline measured in the same run.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>
#include <vector>

#include "bench/bench.hpp"
#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// A steady clock never jumps when the system time is set, and the double keeps fractions of a
// millisecond.
double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The window's size.
constexpr int kImages = 2000, kTweens = 500, kFrames = 200, kW = 405, kH = 640;

// Shared by the frame and update figures. The size equals the plain SDL target's, so both sides of
// the ratio fill the same number of pixels.
engine::EngineOptions headless() {
    engine::EngineOptions o;
    o.resources = MEDLINGS_RESOURCE_DIR;
    o.more_resources = {MEDLINGS_RENDERED_DIR};
    o.window_w = kW;
    o.window_h = kH;
    return o;
}

// The frame both sides draw: 2,000 images of 24 x 24 scaled by 0.5 to 1.5, the first 500 turning and sliding,
// the rest upright and still.
struct Quad {
    double x, y, s;
};
// Both sides call this with a generator seeded with 1, so they get identical quads. That holds
// only while neither draws another number from it first.
std::vector<Quad> layout(engine::Random& rnd) {
    std::vector<Quad> qs;
    for (int i = 0; i < kImages; ++i) {
        double x = rnd.range(0, kW), y = rnd.range(0, kH);
        // The position is a centre, and the scale starts at 0.5 and adds up to 1.
        qs.push_back({x, y, 0.5 + rnd.unit()});
    }
    return qs;
}

// Our per-frame cost: update and software render of that frame.
double ours_frame_ms() {
    engine::Engine e(headless());
    engine::Random rnd(1);
    std::vector<std::shared_ptr<engine::Image>> imgs;
    for (const Quad& q : layout(rnd)) {
        auto img = engine::Image::make(e.resources(), "images/bench/quad.png", 24, 24);
        img->x = q.x;
        img->y = q.y;
        img->xScale = img->yScale = q.s;
        e.stage()->insert(img);
        // The size is read before the push, so it is this image's index: 0 to 499 get a tween. Its
        // 100000 ms outlast the 210 frames drawn here as long as a frame is under about 476 ms.
        if (imgs.size() < kTweens)
            e.transitions().to(img, {.time = 100000, .x = q.x + 100, .rotation = 720});
        imgs.push_back(img);
    }
    // Ten untimed frames take the one-off costs of the first draws out of the mean.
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

// The same frame drawn the fastest plain way with SDL on the same kind of renderer: upright copies for the
// upright images, rotated copies for the turning ones, so the ratio is the engine's own cost.
double plain_sdl_frame_ms() {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    std::string png = std::string(MEDLINGS_RENDERED_DIR) + "/images/bench/quad.png";
    SDL_Surface* img = IMG_Load(png.c_str());
    if (!img) {
        // Stands in when the picture cannot be loaded. Its alpha of 200 keeps the blending work in
        // the measurement, which an opaque fill would not.
        img = SDL_CreateRGBSurfaceWithFormat(0, 48, 48, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(img, nullptr, SDL_MapRGBA(img->format, 200, 120, 90, 200));
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, img);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    engine::Random rnd(1);
    const std::vector<Quad> qs = layout(rnd);
    int frame_no = 0;
    auto frame = [&] {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        // Works out from the frame number what the engine's tween does: 720 degrees and 100 pixels
        // over 100000 ms. After 1000 ms that is 7.2 degrees and 1 pixel. A change to the tween
        // above has to be made here too.
        const double turned = 720.0 * frame_no * engine::Engine::kFrameMs / 100000;
        const double slid = 100.0 * frame_no * engine::Engine::kFrameMs / 100000;
        for (size_t i = 0; i < qs.size(); ++i) {
            const Quad& q = qs[i];
            // Half of 24 times the scale, used to get from the centre to the corner SDL wants:
            // scale 1.5 gives 18, a square of 36.
            const float half = static_cast<float>(12 * q.s);
            const bool moving = i < static_cast<size_t>(kTweens);
            SDL_FRect dst{static_cast<float>(q.x + (moving ? slid : 0)) - half, static_cast<float>(q.y) - half,
                          2 * half, 2 * half};
            // With no centre given, SDL turns the copy about the middle of its rectangle, so the
            // slide and the turn stay independent.
            if (moving) SDL_RenderCopyExF(r, tex, nullptr, &dst, turned, nullptr, SDL_FLIP_NONE);
            else SDL_RenderCopyF(r, tex, nullptr, &dst);
        }
        // SDL may queue draw calls, so presenting inside the timed frame makes sure their cost is
        // counted.
        SDL_RenderPresent(r);
        ++frame_no;
    };
    for (int i = 0; i < 10; ++i) frame();
    auto t = Clock::now();
    for (int i = 0; i < kFrames; ++i) frame();
    double ms = ms_since(t) / kFrames;
    // The texture belongs to the renderer and the renderer draws into the target, so they are
    // released in that order.
    SDL_DestroyTexture(tex);
    SDL_FreeSurface(img);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    return ms;
}

// Update only: 10,000 timers and 10,000 running tweens.
double update_ms() {
    // Nothing is rendered. The timers are due from 100000 ms on and the tweens last as long, so
    // none ends within the 201 steps while a step is under about 497 ms, and the load stays
    // constant.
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

// The median of five launches of this program in a window, each timed from its launch to its first present.
void startup_window(const char* self) {
    // The child function is a weak symbol: its address is null when its file is not linked in, so
    // it must be tested before any call.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display || !bench_startup_window_child) {
        std::puts("startup_window_ms: skipped: no display");
        return;
    }
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        // The start time travels to the child on its command line. The steady clock counts from
        // the same point in both processes on one machine, so the child can subtract it from its
        // own reading.
        long long launched = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
        std::string cmd = "SDL_VIDEODRIVER=x11 '" + std::string(self) + "' --startup-window-child " + std::to_string(launched) + " 2>/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) break;
        // -1 marks that no figure has been read yet; it is left in place when the child prints
        // none.
        double ms = -1;
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))  // the game's own start-up lines come first
            if (std::sscanf(buf, "first_present_ms: %lf", &ms) == 1) break;
        // A failed launch ends the series, but the runs before it still count.
        if (pclose(p) != 0 || ms < 0) break;
        runs.push_back(ms);
    }
    if (runs.empty()) {
        std::puts("startup_window_ms: skipped: no window could be opened");
        return;
    }
    std::sort(runs.begin(), runs.end());
    // With five runs the middle is index 2; with four it is the upper of the two middle ones.
    line("startup_window_ms", runs[runs.size() / 2], "ms");
}

int main(int argc, char** argv) {
    // Tested before all else, so a child launched by startup_window() measures only itself and
    // starts no children of its own.
    if (argc > 2 && std::string(argv[1]) == "--startup-window-child" && bench_startup_window_child)
        return bench_startup_window_child(std::strtoll(argv[2], nullptr, 10));
    // argv[1], when given, is the game's executable, timed from launch to its first headless frame.
    if (std::getenv("MEDLINGS_BENCH_ONLY_UPDATE")) {  // for profiling one figure alone
        line("update_ms", update_ms(), "ms");
        return 0;
    }
    if (std::getenv("MEDLINGS_BENCH_ONLY_SCENES")) {
        if (bench_scenes) bench_scenes();
        return 0;
    }
    // Below 1 the engine is faster than plain SDL, above it slower: 3 ms against 2 ms prints
    // 1.500.
    double ours = ours_frame_ms(), plain = plain_sdl_frame_ms();
    line("frame_ratio", ours / plain, "x");
    line("update_ms", update_ms(), "ms");
    if (argc > 1) {
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i) {
            auto t = Clock::now();
            // The path is quoted because a shell runs the command, so spaces in it do no harm. The
            // shell's own start is part of the time.
            std::string cmd = std::string("'") + argv[1] + "' --headless --frames 1 >/dev/null 2>&1";
            if (std::system(cmd.c_str()) != 0) break;
            runs.push_back(ms_since(t));
        }
        if (!runs.empty()) {
            std::sort(runs.begin(), runs.end());
            line("startup_ms", runs[runs.size() / 2], "ms");
        }
    }
    // Each weak figure is called only if its address is not null, so a build without that file
    // still runs the rest.
    if (bench_sprites_ms) line("sprites_ms", bench_sprites_ms(), "ms");
    if (bench_mesh_effect_ms) line("mesh_effect_ms", bench_mesh_effect_ms(), "ms");
    if (bench_particles_ms) line("particles_ms", bench_particles_ms(), "ms");
    if (bench_list_parse_ms) line("list_parse_at_cap_ms", bench_list_parse_ms(), "ms");
    if (bench_physics_ms) line("physics_ms", bench_physics_ms(), "ms");
    // Output to a pipe is held back in a buffer; flushing shows the figures so far before the slow
    // launches begin.
    std::fflush(stdout);
    // The link gives the running program's full path, which does not depend on how it was called.
    // The temporary path lives until the call returns, so the pointer stays valid.
    startup_window(std::filesystem::read_symlink("/proc/self/exe").c_str());
    std::fflush(stdout);
    if (bench_scenes) bench_scenes();
    return 0;
}
