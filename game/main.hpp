#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/engine.hpp"
#include "game/framework/settings.hpp"

// Inside `game`: a namespace `main` beside the program's own main() would not compile.
namespace game::main {

struct StartOptions {
    settings::BuildConstants constants = settings::build_constants();
    std::optional<uint64_t> seed;  // unset: the clock's whole seconds
};

// The game's entry: builds the process-wide objects in order, loads the session, starts the services and
// opens "menu". Makes a fresh game::Globals for the engine.
void start(engine::Engine& e, const StartOptions& options = {});

// "Xxxxxxxxxxxxx <appName> <app_version>.<store initial> - <build> xxxxxxxxxxxxxX", printed in every build.
std::string start_banner();

// Loads "session.dat", or makes and saves the defaults; stamps `first_run` once.
void load_session();

// The device key handler: true claims the key. Only the back key ("back" on Android, "q" in the simulator)
// is claimed; the scene on screen hears it on key-down.
bool onKeyEvent(const std::string& keyName, const std::string& phase);

}  // namespace game::main
