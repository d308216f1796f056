#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/util/file_writer.hpp"
#include "engine/util/files.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/settings.hpp"

// One headless run shared by every input of a fuzz target: a fresh one per input would cost more than the
// parser under test. Inputs leave their files in its documents folder and nothing else.
namespace fuzz {

struct Run {
    engine::Engine engine{engine::EngineOptions{.resources = MEDLINGS_RESOURCE_DIR}};
    Run() {
        auto& g = game::make_globals(engine);
        g.kestro_settings = game::settings::build({.targetPlatform = "play"}, engine.system());
        g.kestro_settings.network_mode = "https://";
    }
    ~Run() { game::drop_globals(); }
    void put(const std::string& name, std::string_view data) {
        engine::file_writer().flush();  // after what the game saved from the last input
        engine::write_file_atomic(engine.dirs().documents / name, data);
    }
};

inline Run& run() {
    static Run r;
    return r;
}

inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
