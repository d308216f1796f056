#include "game/framework/globals.hpp"

#include <cmath>
#include <cstdio>

namespace game {

namespace {
std::unique_ptr<Globals> g_globals;  // the one process-wide record of the game
}

Globals::~Globals() = default;

Globals& G() { return *g_globals; }
bool has_globals() { return g_globals != nullptr; }

Globals& make_globals(engine::Engine& e) {
    g_globals.reset();
    g_globals = std::make_unique<Globals>(e);
    return *g_globals;
}

void drop_globals() { g_globals.reset(); }

static const nlohmann::json* setting(const std::string& key) {
    if (!g_globals) return nullptr;
    const auto& s = g_globals->kestro_settings;
    auto it = s.find(key);
    if (it == s.end() || it->is_null()) return nullptr;
    return &*it;
}

bool setting_bool(const std::string& key, bool def) {
    const auto* v = setting(key);
    return v && v->is_boolean() ? v->get<bool>() : def;
}

std::string setting_string(const std::string& key, const std::string& def) {
    const auto* v = setting(key);
    return v && v->is_string() ? v->get<std::string>() : def;
}

double setting_number(const std::string& key, double def) {
    const auto* v = setting(key);
    return v && v->is_number() ? v->get<double>() : def;
}

bool setting_set(const std::string& key) { return setting(key) != nullptr; }

void print_line(const std::string& line) {
    if (g_globals && g_globals->debug_state.keep_log) g_globals->debug_state.log.push_back(line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void debug_raw(const std::string& line) {
    if (!setting_bool("debug")) return;
    print_line(line);
}

void debug(const std::string& tag, const std::string& text) {
    if (!setting_bool("debug")) return;
    long secs = g_globals ? static_cast<long>(std::floor(g_globals->engine.clock().wall_seconds())) : 0;
    print_line(tag + " (" + std::to_string(secs) + "): " + text);
}

}  // namespace game
