#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/util/file_writer.hpp"
#include "engine/util/files.hpp"
#include "game/framework/globals.hpp"
#include "game/promo/crosspromo.hpp"
#include "game/promo/lib_crosspromo_v2.hpp"
#include "game/promo/lib_gdpr_notice.hpp"
#include "tests/support/fixture_server.hpp"
#include "tests/support/harness.hpp"

namespace promo_test {

using nlohmann::json;

inline constexpr const char* kHost = "services.kestro.example";

// A headless run whose maker host answers from the loopback fixture server (or, refused, from nobody).
// One per test or table row, so documents and recorded requests start empty.
class World {
public:
    explicit World(bool refused = false) {
        auto& g = game::make_globals(h.engine());
        g.kestro_settings = game::settings::decode({{"targetPlatform", "play"},
                                                    {"nativeBuild", true},
                                                    {"showAds", true},
                                                    {"debug", true},
                                                    {"network_mode", "http://"},
                                                    {"more_games_app_id", "medlings3"},
                                                    {"sku", "com.kestro.medlings3"},
                                                    {"appURL", "https://www.kestro.example/"}});
        g.debug_state.keep_log = true;
        // Refused: the host stays unaliased, so the engine fails its requests at once. A port found free
        // earlier could be taken by another process on a busy machine before the request is made.
        if (!refused) h.engine().http().add_connect_to(kHost, 80, "127.0.0.1", server.port());
        parent = engine::Group::make();
        parent->x = 160;
        parent->y = 300;
        h.engine().stage()->insert(parent);
    }
    ~World() {
        game::lib_crosspromo_v2::destroy();
        game::crosspromo::destroy();
        game::lib_gdpr_notice::destroy();
        game::drop_globals();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Delivers every answer under way, without moving the clock.
    void settle() { EXPECT_TRUE(h.settle_http()) << "answers still under way"; }
    // Frames and answers in turn until the clock has moved by ms.
    void run(int64_t ms) { EXPECT_TRUE(h.run_with_http(ms)) << "answers still under way"; }

    std::filesystem::path doc(const std::string& name) { return h.engine().dirs().documents / name; }
    // What the disk holds once the game's saves are written; a file put by hand lands after them.
    bool has_doc(const std::string& name) {
        engine::file_writer().flush();
        return std::filesystem::exists(doc(name));
    }
    void put_doc(const std::string& name, const std::string& content) {
        engine::file_writer().flush();
        std::filesystem::create_directories(doc(name).parent_path());
        EXPECT_TRUE(engine::write_file_atomic(doc(name), content));
    }
    std::string read_doc(const std::string& name) { return engine::read_file(doc(name)).value_or(""); }
    double now_s() { return h.engine().clock().wall_seconds(); }

    std::vector<testsupport::RecordedRequest> requests_to(const std::string& path) {
        std::vector<testsupport::RecordedRequest> out;
        for (auto& r : server.requests())
            if (r.path == path) out.push_back(r);
        return out;
    }
    size_t requests_under(const std::string& prefix) {
        size_t n = 0;
        for (auto& r : server.requests()) n += r.path.rfind(prefix, 0) == 0;
        return n;
    }
    bool logged(const std::string& piece) {
        for (auto& l : game::G().debug_state.log)
            if (l.find(piece) != std::string::npos) return true;
        return false;
    }

    // The server outlives the engine, so the engine's connections close before the server stops.
    testsupport::FixtureServer server;
    testsupport::Harness h;
    std::shared_ptr<engine::Group> parent;
};

// A game record of the cross-promotion lists, its images under the fixture host.
inline json game_record(const std::string& id, const std::string& icon) {
    const std::string base = std::string(kHost) + "/icons/";
    auto dot = icon.rfind('.');
    const std::string hd = dot == std::string::npos ? icon + "-hd" : icon.substr(0, dot) + "-hd" + icon.substr(dot);
    return {{"app_id", id},
            {"app_name", "Game " + id},
            {"url_icon", base + icon},
            {"url_icon_hd", base + hd},
            {"url_icon_xhd", base + icon},
            {"url_store", "play.google.com/store/apps/details?id=com.kestro." + id}};
}

}  // namespace promo_test
