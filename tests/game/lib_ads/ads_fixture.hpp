#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/util/file_writer.hpp"
#include "engine/util/files.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/settings.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "tests/game/lib_ads/fake_provider.hpp"
#include "tests/support/fixture_server.hpp"
#include "tests/support/harness.hpp"

namespace testads {

using game::lib_ads_v2::LibAds;
using nlohmann::json;

// One hook of a store's list; extra overrides the defaults.
inline json hook(const std::string& p, const json& pr, const json& extra = json::object()) {
    json h = {{"p", p},   {"pid", "pid-" + p}, {"sid", ""},  {"tid", ""},  {"t", "60"},  {"s", 0},
              {"f", 0},   {"pr", pr},          {"we", "1"},  {"v", "9"},   {"par", ""},  {"ty", "interstitial"},
              {"cap", "1"}, {"mid", 0},        {"fpe", 0}};
    for (const auto& [k, v] : extra.items()) h[k] = v;
    return h;
}

// A document for one store; top overrides the top-level defaults.
inline json doc(const std::vector<json>& hooks, const json& top = json::object(), const std::string& store = "play") {
    json d = {{"a", "medlings3"}, {"eu", "0"}, {"uh", "24"}, {"h", "change_scene,play_button"}, {"tba", "60"}};
    d["s"] = json::object();
    d["s"][store] = hooks;
    for (const auto& [k, v] : top.items()) d[k] = v;
    return d;
}

struct RunOptions {
    std::string store = "play";
    json settings = json::object();  // patched over the store's settings; null removes a key
    bool debug = false;
    bool saved_adid = true;           // an advertising id from an earlier run, so start-up polls nothing
    std::string profile = "android";
    // Where requests to the ad-settings host go: 0 for nowhere (the engine fails them at once; a port found
    // free earlier could be taken by another process on a busy machine).
    int settings_port = 0;
};

// Each run is a fresh device: a new engine with empty documents, a new game record, fake providers.
class AdsFixture : public ::testing::Test {
protected:
    void TearDown() override {
        if (game::has_globals()) game::drop_globals();
    }

    // Ends the run and its engine.
    void end_run() {
        if (game::has_globals()) game::drop_globals();
        harness_.reset();
    }

    testsupport::Harness& h() { return *harness_; }
    engine::Engine& e() { return harness_->engine(); }

    game::Globals& run(const RunOptions& o = {}) {
        if (game::has_globals()) game::drop_globals();
        calls.clear();
        fakes.clear();
        preset.clear();
        heard.clear();
        harness_ = std::make_unique<testsupport::Harness>(testsupport::HarnessOptions{.profile = o.profile});
        if (o.settings_port) e().http().add_connect_to(LibAds::kSettingsHost, 80, "127.0.0.1", o.settings_port);
        auto& g = game::make_globals(e());
        g.kestro_settings = game::settings::build({.targetPlatform = o.store, .debug = o.debug}, e().system());
        g.kestro_settings.network_mode = "http://";
        json patched = game::settings::encode(g.kestro_settings);
        patched.merge_patch(o.settings);  // a null value unsets the key
        g.kestro_settings = game::settings::decode(patched);
        g.debug_state.keep_log = true;
        if (o.saved_adid) write("adid.json", json{{"adid", "saved-id"}, {"uuid", false}});
        for (const char* name : {"lib_ads_v2_event", "rewarded_video_event", "interstitialClose"})
            e().events().add(name, [this](const engine::Event& ev) {
                heard.push_back(ev.data);
                return false;
            });
        return g;
    }

    void write(const std::string& name, const json& content) {
        engine::file_writer().flush();  // lands after the game's own saves
        ASSERT_TRUE(engine::write_file_atomic(e().dirs().documents / name, content.dump()));
    }
    std::optional<json> read(const std::string& name) {
        auto text = engine::read_file(e().dirs().documents / name);
        if (!text) return std::nullopt;
        return json::parse(*text, nullptr, false);
    }
    // A stored document and a recent download, so the start uses it without asking the service.
    void stored(const json& d) {
        write(LibAds::kSettingsFile, d);
        write(LibAds::kDataFile, json{{"last_update", now()}});
    }
    int64_t now() { return static_cast<int64_t>(std::floor(e().clock().wall_seconds())); }

    // Loads the manager with a fake under each key.
    LibAds& load(const std::vector<std::string>& keys = {"kestro", "admob", "superawesome"}) {
        auto& ads = game::lib_ads_v2::load();
        for (const auto& key : keys)
            ads.add_provider(key, [this](engine::Engine& en, const std::string& k) {
                auto p = std::make_shared<FakeProvider>(en, k, calls);
                p->set = preset[k];
                fakes[k] = p.get();
                return p;
            });
        return ads;
    }

    static constexpr int64_t kStarted = LibAds::kStartDelayMs + 100;
    // The interstitial unit's first preload comes 17 s after the settings are applied.
    static constexpr int64_t kFirstLoad = kStarted + 17000;

    // The providers asked for one method, in order.
    std::vector<std::string> asked(const std::string& method) const {
        std::vector<std::string> out;
        for (const Call& c : calls)
            if (c.method == method) out.push_back(c.provider);
        return out;
    }
    std::vector<std::string> asked_loads() const {
        std::vector<std::string> out;
        for (const Call& c : calls)
            if (c.method == "load_interstitial" || c.method == "load_video") out.push_back(c.provider);
        return out;
    }
    int heard_count(const std::string& name, const std::string& field = "", const json& value = nullptr) const {
        int n = 0;
        for (const json& d : heard)
            if (d.value("name", "") == name && (field.empty() || d.value(field, json()) == value)) ++n;
        return n;
    }
    bool logged(const std::string& part) const {
        for (const auto& line : game::G().debug_state.log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    // Answers the manager's HTTP request (the fixture server answers on its own thread).
    void settle_http() { h().settle_http(); }

    std::vector<Call> calls;
    std::map<std::string, FakeProvider*> fakes;  // made when the settings are applied
    std::map<std::string, FakeSettings> preset;   // how each fake starts
    std::vector<json> heard;

private:
    std::unique_ptr<testsupport::Harness> harness_;
};

}  // namespace testads
