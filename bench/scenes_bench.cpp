// The frames a player feels: every scene of the game reached the way a finger would, at the window's size,
// each frame timed from its update to the end of its drawing.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench.hpp"
#include "engine/render/render_context.hpp"
#include "game/framework/globals.hpp"
#include "game/hub/scene_lift.hpp"
#include "game/hub/scene_reception.hpp"
#include "game/main.hpp"
#include "tests/support/harness.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWindowW = 405, kWindowH = 640;
constexpr int kDwellFrames = 60;        // steady frames sampled in each stage visited
constexpr int kAfterChangeFrames = 3;   // frames after a change still counted as its entry

// Waits for the frame drawn last to be done, as the window's present would: a one-pixel read.
void finish_frame(engine::Engine& e) {
    engine::RenderContext* ctx = e.render_context();
    if (!ctx || e.headless_surface()) return;
    SDL_Rect one{0, 0, 1, 1};
    uint32_t px = 0;
    SDL_RenderReadPixels(ctx->sdl(), &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
}

struct SceneStats {
    double sum = 0, worst = 0;
    int n = 0;
};

// Plays the game's road frame by frame, drawing each frame when asked to, and keeps the timings.
class Road {
public:
    Road(testsupport::Harness& h, bool draw) : h_(h), draw_(draw) {}

    void frame() {
        auto& scenes = h_.engine().scenes();
        const std::string before = scenes.current_name();
        const bool was_changing = scenes.changing();
        auto t = Clock::now();
        h_.frames(1);
        const double update_ms = std::chrono::duration<double, std::milli>(Clock::now() - t).count();
        if (draw_) {
            h_.engine().render();
            finish_frame(h_.engine());
        }
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t).count();
        // The window presents at 60 Hz: what a frame leaves undone in the background (pictures decoding) has the
        // rest of its 16.7 ms, as it has in play.
        if (draw_) std::this_thread::sleep_until(t + std::chrono::microseconds(1000000 / 60));
        const std::string now = scenes.current_name();
        if (was_changing || scenes.changing() || now != before) after_change_ = kAfterChangeFrames + 1;
        if (first_) {
            // The run's first frame also starts the renderer: start-up, not a change of scene.
            first_ = false;
            first_frame_ms = ms;
        } else if (after_change_ > 0) {
            --after_change_;
            entry_worst = std::max(entry_worst, ms);
            if (ms > entries[now].ms) entries[now] = {ms, update_ms};
        } else {
            auto& s = steady[now];
            s.sum += ms;
            s.n += 1;
            s.worst = std::max(s.worst, ms);
        }
        if (in_cure_ && now == "scene_lift") cure_worst = std::max(cure_worst, ms);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    bool reach(const std::string& scene, int limit_ms = 10000) {
        auto& e = h_.engine();
        for (int64_t start = e.now(); e.now() - start <= limit_ms;) {
            if (e.scenes().current_name() == scene && !e.scenes().changing()) return true;
            // The rating question of the reception after some cures: put off, as most players do.
            if (e.alerts().is_open() && !e.alerts().answer(1)) e.alerts().answer(0);
            frame();
        }
        stuck = "waiting for " + scene + (e.alerts().is_open() ? " under an alert" : "");
        return false;
    }
    bool tap(const std::string& name) {
        auto obj = h_.find(name);
        if (!obj) {
            stuck = "no " + name + " to press";
            return false;
        }
        auto c = h_.centre_of(*obj);
        h_.engine().queue_touch("began", c);
        frame();
        h_.engine().queue_touch("ended", c);
        frame();
        return true;
    }
    // From the reception: a department (any takes the patient under the developer switch), its three
    // stages and the ride down with the cure.
    bool one_patient(const game::departments::Department& d) {
        if (!tap(d.button()) || !reach("scene_lift")) return false;
        const std::string stage = game::scene_lift::first_stage(d.id);
        if (!reach(stage)) return false;
        return through_stages(stage.substr(0, stage.size() - 1));
    }
    // The ringing laptop's boat rescue, from the reception.
    bool boat() {
        frames(5100 / engine::Engine::kFrameMs);
        return tap("computer") && reach("game_boat_1") && through_stages("game_boat_");
    }
    bool start() {
        game::main::start(h_.engine(), {.seed = 20261226});
        // The developer switch that enables each stage's next button from the start: the road, not the minigames.
        game::G().kestro_settings.fast_forward = true;
        return reach("menu") && tap("start_button") && reach("scene_reception");
    }

    std::map<std::string, SceneStats> steady;
    struct Entry {
        double ms = 0, update_ms = 0;
    };
    std::map<std::string, Entry> entries;  // the worst frame of each scene's entry, and its update alone
    double entry_worst = 0, cure_worst = 0, first_frame_ms = 0;
    std::string stuck;  // why the road stopped

private:
    bool through_stages(const std::string& family) {
        for (const std::string& next : {family + "2", family + "3"}) {
            frames(dwell());
            if (!tap("next_button") || !reach(next)) return false;
        }
        frames(dwell());
        in_cure_ = true;
        bool ok = tap("next_button") && reach("scene_lift") && reach("scene_reception");
        in_cure_ = false;
        frames(dwell());
        return ok;
    }
    int dwell() const { return draw_ ? kDwellFrames : 1; }

    testsupport::Harness& h_;
    bool draw_;
    int after_change_ = 0;
    bool first_ = true;
    bool in_cure_ = false;
};

double rss_mb() {
    std::ifstream f("/proc/self/status");
    std::string key;
    while (f >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            f >> kb;
            return kb / 1024;
        }
        std::getline(f, key);
    }
    return 0;
}

void line(const char* name, double v, const char* unit) { std::printf("%s: %.3f %s\n", name, v, unit); }

}  // namespace

void bench_scenes() {
    {
        testsupport::Harness h({.width = kWindowW, .height = kWindowH, .gl = true});
        Road road(h, true);
        bool ok = road.start();
        if (h.engine().headless_surface())
            std::printf("scene_draw: software surface (no offscreen OpenGL context)\n");
        else
            std::printf("scene_draw: %s renderer on an offscreen context\n", h.engine().renderer_name().c_str());
        for (const auto& d : game::departments::reception())
            if (ok) ok = road.one_patient(d);
        if (ok) ok = road.boat();
        if (!ok) std::printf("scenes: the road stopped in %s, %s\n", h.current_scene().c_str(), road.stuck.c_str());
        double worst_mean = 0, worst = 0;
        for (const auto& [name, s] : road.steady) {
            if (s.n == 0) continue;
            const auto& entry = road.entries[name];
            std::printf("scene %s: mean %.3f ms, worst %.3f ms over %d frames, entry %.3f ms (update %.3f ms)\n",
                        name.c_str(), s.sum / s.n, s.worst, s.n, entry.ms, entry.update_ms);
            worst_mean = std::max(worst_mean, s.sum / s.n);
            worst = std::max(worst, s.worst);
        }
        line("scene_frame_ms", worst_mean, "ms");
        line("scene_worst_ms", worst, "ms");
        std::printf("scene first frame of the run: %.3f ms\n", road.first_frame_ms);
        line("scene_entry_ms", road.entry_worst, "ms");
        line("cure_frame_ms", road.cure_worst, "ms");
        line("rss_all_scenes_mb", rss_mb(), "MB");
        game::drop_globals();
    }
    {
        testsupport::Harness h({.width = kWindowW, .height = kWindowH});
        Road road(h, false);
        auto t = Clock::now();
        bool ok = road.start();
        const auto& all = game::departments::reception();
        for (size_t i = 0; ok && h.engine().now() < 3600 * 1000; ++i) ok = road.one_patient(all[i % all.size()]);
        if (!ok) std::printf("sim_hour: the road stopped in %s at %lld ms, %s\n", h.current_scene().c_str(),
                             static_cast<long long>(h.engine().now()), road.stuck.c_str());
        line("sim_hour_s", std::chrono::duration<double>(Clock::now() - t).count(), "s");
        game::drop_globals();
    }
    std::fflush(stdout);
}

// The game started in a real window; prints the milliseconds from the process's launch (steady clock
// nanoseconds given by the parent) to its first presented frame.
int bench_startup_window_child(long long launched_ns) {
    engine::EngineOptions o;
    o.resources = MEDLINGS_RESOURCE_DIR;
    o.more_resources = {MEDLINGS_RENDERED_DIR};
    o.window_w = kWindowW;
    o.window_h = kWindowH;
    o.windowed = true;
    o.loopback_only = true;
    auto dirs = engine::Directories::for_test(o.resources);
    o.dirs = dirs;
    int rc = 1;
    {
        engine::Engine e(o);
        if (e.windowed()) {
            game::main::start(e);
            e.step();  // a windowed frame ends with its present
            long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
            std::printf("first_present_ms: %.3f\n", (now - launched_ns) / 1e6);
            rc = 0;
        }
    }
    game::drop_globals();
    std::error_code ec;
    std::filesystem::remove_all(dirs.root, ec);
    return rc;
}
