/*
 * Holds the run's single record and the debug output that depends on it. make_globals comes before
 * any use of G, while setting and the print functions also work with no record.
 */
#include "game/framework/globals.hpp"

#include <cmath>
#include <cstdio>

#include "game/images/sheet_modules.hpp"

namespace game {

namespace {
std::unique_ptr<Globals> g_globals;  // the one process-wide record of the game
}

Globals::~Globals() = default;

Globals& G() { return *g_globals; }
bool has_globals() { return g_globals != nullptr; }

Globals& make_globals(engine::Engine& e) {
    // Destroys the old record and its services before the new one is built, so the two never
    // coexist.
    g_globals.reset();
    g_globals = std::make_unique<Globals>(e);
    images::set_debug_sink([](const std::string& text) { debug("IMAGES", text); });
    return *g_globals;
}

void drop_globals() { g_globals.reset(); }

const settings::Settings& setting() {
    // Static, so the returned reference stays valid when there is no record.
    static const settings::Settings kNone;
    return g_globals ? g_globals->kestro_settings : kNone;
}

void print_line(const std::string& line) {
    if (g_globals && g_globals->debug_state.keep_log) g_globals->debug_state.log.push_back(line);
    std::printf("%s\n", line.c_str());
    // Flushed per line so that output isn't lost in the buffer if the process dies.
    std::fflush(stdout);
}

void debug_raw(const std::string& line) {
    if (!setting().debug.value_or(false)) return;
    print_line(line);
}

void debug(const std::string& tag, const std::string& text) {
    if (!setting().debug.value_or(false)) return;
    long secs = g_globals ? static_cast<long>(std::floor(g_globals->engine.clock().wall_seconds())) : 0;
    print_line(tag + " (" + std::to_string(secs) + "): " + text);
}

}  // namespace game
