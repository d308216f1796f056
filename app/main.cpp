/*
 * Turns the command line into engine and game options, checks them, then runs the game or one of
 * two demo scenes, in a window or for a fixed number of headless frames. Options are read in one
 * pass, and the profile, the store and the display are checked before an engine exists, so a
 * mistake ends with a message and no half-made state. The engine lives in an inner block, so that
 * it is gone before the game's globals are dropped. The exit code is 2 for a bad option, 1 for no
 * display or an unwritten screenshot, and otherwise what the run returns.
 */
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/characters_demo.hpp"
#include "app/demo_scene.hpp"
#include "game/framework/settings.hpp"
#include "game/framework/sounds.hpp"
#include "engine/core/engine.hpp"
#include "game/framework/globals.hpp"
#include "game/main.hpp"

namespace {

constexpr std::array<std::string_view, 5> kStores = {"play", "itunes", "amazon", "windows", "zorvane"};

// A template because it is given both the fixed array of string views and the engine's own list of
// profile names. The separator goes before each name but the first: "play, itunes".
template <typename List>
std::string joined(const List& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// Without X11 or Wayland SDL falls back to its off-screen driver: a window no one sees, running for ever.
// A driver the player chose by SDL_VIDEODRIVER is taken as it is.
bool display_found() {
    // A variable that exists but is empty counts as not set.
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (set("SDL_VIDEODRIVER")) return true;
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) return false;  // asking SDL would only add its own noise
    // Video is started only to learn which driver SDL picks. The name has to be read and compared
    // before the subsystem is shut down again, and the null test must come before strcmp.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

void usage() {
    std::puts(
        "medlings [options]\n"
        "  --store NAME        play, itunes, amazon, windows, zorvane\n"
        "  --profile NAME      device profile (desktop, android, android19, ios, windows)\n"
        "  --debug             debug edition\n"
        "  --documents DIR     documents folder\n"
        "  --seed N            random seed (default: the clock)\n"
        "  --size WxH          window size in pixels\n"
        "  --loopback-only     send no request beyond this machine (as every headless run)\n"
        "  --demo [NAME]       a demo scene instead of the game: platform (default) or characters\n"
        "  --headless --frames N [--screenshot FILE]\n"
        "                      run N frames without a window and write the last one as PNG");
}
}  // namespace

int main(int argc, char** argv) {
    engine::EngineOptions opts;
    opts.resources = MEDLINGS_RESOURCE_DIR;
    opts.more_resources = {MEDLINGS_RENDERED_DIR};
    // Only the engine's seed takes the clock; --seed sets this one and the game's start options to
    // the same number, so a run can be repeated.
    opts.seed = static_cast<uint64_t>(std::time(nullptr));
    std::string profile = "desktop", screenshot, documents;
    game::main::StartOptions start;
    bool headless = false;
    std::string demo;
    long frames = 120;
    opts.window_w = 405;
    opts.window_h = 640;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the option and moves i past it, so the loop does not read the
        // value as an option of its own. An option that comes last without its value ends the
        // program with code 2.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "medlings: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        // --demo takes the next word only if it does not begin with a dash: "--demo characters"
        // picks that scene, while "--demo --debug" means the platform demo and leaves --debug to
        // the next turn. The numbers go through strtol and strtoull, which give 0 for text that is
        // no number.
        if (a == "--headless") headless = true;
        else if (a == "--frames") frames = std::strtol(next().c_str(), nullptr, 10);
        else if (a == "--screenshot") screenshot = next();
        else if (a == "--profile") profile = next();
        else if (a == "--store") start.constants.targetPlatform = next();
        else if (a == "--documents") documents = next();
        else if (a == "--seed") start.seed = opts.seed = std::strtoull(next().c_str(), nullptr, 10);
        else if (a == "--debug") start.constants.debug = true;
        else if (a == "--loopback-only") opts.loopback_only = true;
        else if (a == "--demo") demo = (i + 1 < argc && argv[i + 1][0] != '-') ? argv[++i] : "platform";
        else if (a == "--size") {
            std::string v = next();
            // Both numbers must be read: "405x640" gives 2 and passes, "405" gives 1 and is
            // refused.
            if (std::sscanf(v.c_str(), "%dx%d", &opts.window_w, &opts.window_h) != 2) {
                std::fprintf(stderr, "medlings: --size takes WxH\n");
                return 2;
            }
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "medlings: unknown option %s\n", a.c_str());
            usage();
            return 2;
        }
    }
    auto prof = engine::device_profile(profile);
    if (!prof) {
        std::fprintf(stderr, "medlings: unknown device profile %s (known: %s)\n", profile.c_str(),
                     joined(engine::device_profile_names()).c_str());
        return 2;
    }
    // A reference into the start options, so the name checked here is the very one the game is
    // started with.
    const std::string& store = start.constants.targetPlatform;
    if (std::find(kStores.begin(), kStores.end(), store) == kStores.end()) {
        std::fprintf(stderr, "medlings: unknown store %s (known: %s)\n", store.c_str(), joined(kStores).c_str());
        return 2;
    }
    // Comes after the option checks, so a mistyped option is reported even on a machine without a
    // display. Headless runs skip it.
    if (!headless && !display_found()) {
        std::fprintf(stderr,
                     "medlings: no display found (no X11 or Wayland); to run without a window: "
                     "medlings --headless --frames N [--screenshot FILE]\n");
        return 1;
    }
    opts.profile = *prof;
    opts.windowed = !headless;
    opts.headless_gl = headless;  // a screenshot shows what the window would
    opts.real_audio = !headless;
    // Only --documents replaces the folders, and then only that one: the rest come from the test
    // or the desktop set, according to the mode. An existing folder is no error to
    // create_directories.
    if (!documents.empty()) {
        engine::Directories d = headless ? engine::Directories::for_test(opts.resources)
                                         : engine::Directories::for_desktop(opts.resources);
        d.documents = documents;
        std::error_code ec;
        std::filesystem::create_directories(d.documents, ec);
        opts.dirs = d;
    }

    int rc = 0;
    {
        engine::Engine e(opts);
        // Only the name "characters" picks the rig; any other name given to --demo opens the
        // platform demo.
        if (demo == "characters") {
            // The rig needs the game's records and sound service, not the rest of start-up.
            auto& g = game::make_globals(e);
            // The settings and session are filled in before the sound service starts, and the
            // scene is opened last, once all three are in place.
            g.kestro_settings = game::settings::build(start.constants, e.system());
            g.session = {.music = false, .sound = true};
            game::sounds::start();
            e.scenes().register_scene("characters", [&e] { return app::make_characters_demo(e); });
            e.scenes().go_to("characters");
        } else if (!demo.empty()) {
            e.scenes().register_scene("demo", [&e] { return app::make_demo_scene(e); });
            e.scenes().go_to("demo");
        } else {
            game::main::start(e, start);
        }
        if (!headless) {
            rc = e.run();
        } else {
            // Each step advances by the same fixed time, whatever the clock says, so N frames
            // cover the same game time on a slow machine as on a fast one. With 0 or fewer the
            // loop does nothing.
            for (long f = 0; f < frames; ++f) e.advance(engine::Engine::kFrameMs);
            if (!screenshot.empty() && !e.screenshot(screenshot)) {
                std::fprintf(stderr, "medlings: could not write %s\n", screenshot.c_str());
                rc = 1;
            }
        }
    }
    // The scenes still reach the game's objects while the engine winds down, so those go last.
    game::drop_globals();
    return rc;
}
