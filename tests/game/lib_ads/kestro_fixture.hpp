/*
 * Runs the house-ad client headless against a loopback server and records what it does. The free
 * functions build the JSON for a creative and its template, and World serves it, redirects the ad
 * host to the server and collects the client's events. A test normally creates a World, calls
 * serve_all(), makes an interstitial, lets answers and time pass with settle() or run(), and then
 * inspects events, requests, log and cache.
 */
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/util/file_writer.hpp"
#include "engine/util/files.hpp"
#include "game/framework/globals.hpp"
#include "game/lib_ads/lib_ads_kestro_client.hpp"
#include "tests/support/fixture_server.hpp"
#include "tests/support/harness.hpp"

namespace kestro_test {

using nlohmann::json;
namespace client = game::lib_ads_kestro_client;

// The three encrypted strings below are made from this id, so changing it means generating them
// again. Being unsalted, they come out the same each time and can be compared as fixed text.
inline constexpr const char* kId = "3f2b8c1d-7a4e-4b9f-8c2d-1e5f6a7b8c9d";
// openssl enc -aes-256-cbc -md md5 -nosalt -pass pass:ID -base64 of the id, of the id and the game's sku,
// and of the id and the advertised game's sku.
inline constexpr const char* kAaid = "1gu4b2JEo/CY2TEdtghfC0o47KtNeBOdU93YZ89WDmd3mVqlOZ08j+OKotNTUqpH";
inline constexpr const char* kReferrer =
    "1gu4b2JEo/CY2TEdtghfC0o47KtNeBOdU93YZ89WDme0/l+2BOihCsjjhm0T8Ovwg03egih3Ldc+t6nscqKltg==";
inline constexpr const char* kClick =
    "1gu4b2JEo/CY2TEdtghfC0o47KtNeBOdU93YZ89WDmfDRCcMIM6Hn/LJ8xqdiHmWvvmy1Wti2bziOrstI1/Evw==";
// Creative, template and statistics requests share this path; serve_all() tells them apart by
// query parameter.
inline constexpr const char* kService = "/kestro_xp.php";
inline constexpr const char* kTarget = "https://store.example/app?id=com.kestro.other";

// The template every creative below uses: a dark blocking backdrop, the banner (the action), a close
// button in the top-right corner of the first band and the rating widget in the second.
inline json basic_template(int version = 2) {
    // The default version equals tpl_version in creative_record(), so change one alone only to
    // test a mismatch. Blocks are counted from 1: block 1 is the entry with h 100, block 2 the one
    // with h 0. The asset names must be keys of the creative's assets.
    return {{"version", version},
            {"layout",
             {{"type", "portrait"},
              {"blocks", json::array({{{"h", 100}}, {{"h", 0}}})},
              {"items",
               {{"bg", {{"z", 1}, {"type", "rect"}, {"color", {0, 0, 0, 0.8}}, {"touch_id", "block"}}},
                {"banner", {{"z", 2}, {"asset", "banner"}, {"w", 300}, {"h", 200}, {"touch_id", "action"}}},
                {"close",
                 {{"z", 3}, {"asset", "close"}, {"w", 40}, {"h", 40}, {"position", "relative"}, {"block", 1},
                  {"right", true}, {"top", true}, {"touch_id", "close"}}},
                {"rating", {{"z", 4}, {"type", "rating"}, {"position", "relative"}, {"block", 2}}}}}}}};
}

// tpl_version is json so that a test can also pass a string or null. serve_all() registers its
// template under tpl_basic, so another tpl needs its own answer.
inline json creative_record(const std::string& tpl = "tpl_basic", const json& tpl_version = 2) {
    return {{"template", tpl},
            {"tpl_version", tpl_version},
            {"url", kTarget},
            {"assets", {{"banner", "xp.kestro.example/img/banner.png"}, {"close", "xp.kestro.example/img/close.png"}}},
            {"rating_value", 4.3},
            {"users_value", 1234567},
            {"rating_show", true},
            {"users_show", true},
            {"sku", "com.kestro.other"}};
}

// The creative record sits under "assets" and has an "assets" member of its own, which maps image
// names to addresses.
inline json creative_answer(const json& assets = creative_record()) {
    return {{"success", true}, {"request_id", 77}, {"assets", assets}};
}

// A headless run whose house-ad host answers from the loopback fixture server.
class World {
public:
    // A port of 0 means this World's own server; another value sends the client's requests to that
    // local port instead.
    explicit World(const std::string& profile = "desktop", int port = 0) : h({.profile = profile}) {
        auto& g = game::make_globals(h.engine());
        g.kestro_settings = game::settings::decode({{"targetPlatform", "play"},
                                                    {"nativeBuild", true},
                                                    {"showAds", true},
                                                    {"debug", true},
                                                    {"network_mode", "http://"},
                                                    {"orientation", "portrait"},
                                                    {"app_version", "1.13"},
                                                    {"sku", "com.kestro.medlings3"}});
        g.debug_state.keep_log = true;
        h.engine().http().add_connect_to(client::kHost, 80, "127.0.0.1", port ? port : server.port());
        std::filesystem::create_directories(h.engine().dirs().documents / client::kCacheFolder);
        listen("KestroAdsEvent", statuses);
        listen("interstitial_event", answers);
    }
    // Runs before the members are destroyed, so the globals go while their engine still exists.
    ~World() { game::drop_globals(); }
    // The event handlers hold references to this object's vectors, which a copy would not take
    // over.
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The handler keeps a reference to the vector, so it must live as long as the engine can
    // dispatch events.
    void listen(const std::string& name, std::vector<json>& into) {
        h.engine().events().add(name, [&into](const engine::Event& ev) {
            into.push_back(ev.data);
            return false;
        });
    }

    // The usual answers: a creative, its template, two PNG images and the statistics.
    void serve_all(const json& answer = creative_answer(), const json& tpl = basic_template()) {
        // Answers the creative request; requests with tpl=tpl_basic or ref=ref get their own
        // answers below.
        server.serve(kService, answer.dump());
        server.serve_query(kService, "tpl", "tpl_basic", json{{"success", true}, {"template", tpl}}.dump());
        server.serve_query(kService, "ref", "ref", json{{"success", true}}.dump());
        for (const char* image : {"/img/banner.png", "/img/close.png"})
            server.serve(image, testsupport::tiny_png(), "image/png");
    }

    std::shared_ptr<client::Interstitial> interstitial(int timeout_ms = 30000) {
        // Made on first use and then shared by all interstitials of this World. A test that needs
        // a different one can set common beforehand.
        if (!common) common = client::make_common(h.engine(), kId);
        return client::new_interstitial({.app_id = "medlings3", .common = common, .timeout_ms = timeout_ms});
    }

    // Delivers every answer under way, without moving the clock.
    void settle() { EXPECT_TRUE(h.settle_http()) << "answers still under way"; }
    // Frames and answers in turn until the clock has moved by ms.
    void run(int64_t ms) { EXPECT_TRUE(h.run_with_http(ms)) << "answers still under way"; }

    std::vector<testsupport::RecordedRequest> requests_with(const std::string& key) const {
        std::vector<testsupport::RecordedRequest> out;
        for (const auto& r : server.requests())
            if (r.query.count(key)) out.push_back(r);
        return out;
    }
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        // Keeps the value of cn but only the presence of tpl: cn=5 gives "/kestro_xp.php?cn=5",
        // any template request "/kestro_xp.php?tpl".
        for (const auto& r : server.requests()) out.push_back(r.path + (r.query.count("tpl") ? "?tpl" : "") +
                                                             (r.query.count("cn") ? "?cn=" + r.query.at("cn") : ""));
        return out;
    }
    std::vector<std::string> status_list() const {
        std::vector<std::string> out;
        // An event without a status adds an empty string, so positions still match those in
        // statuses.
        for (const json& s : statuses) out.push_back(s.value("status", ""));
        return out;
    }
    std::vector<std::string> action_list() const {
        std::vector<std::string> out;
        for (const json& a : answers) out.push_back(a.value("action", ""));
        return out;
    }
    std::filesystem::path doc(const std::string& name) { return h.engine().dirs().documents / name; }
    bool cached(const std::string& name) {
        // Saves may still be queued in the writer, so they are flushed before looking for the
        // file.
        engine::file_writer().flush();
        return std::filesystem::exists(doc(std::string("xpcache/") + name));
    }
    bool logged(const std::string& part) const {
        for (const auto& line : game::G().debug_state.log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Presses the button of the open parental gate that holds the right sum, or a wrong one.
    bool answer_gate(bool right) {
        auto open = h.engine().alerts().open();
        if (open.empty()) return false;
        const auto& info = open.back();
        int a = 0, b = 0;
        if (std::sscanf(info.message.c_str(), "%d + %d", &a, &b) != 2) return false;
        // For "7 + 5" the right answer is the button reading "12", and a wrong one is the first
        // button reading anything else. The last button is left out of the search, so it is never
        // pressed as a wrong answer. Writing i + 1 < size also avoids wrapping below zero when
        // there are no buttons, and answer_alert gets a position counted from 1.
        for (size_t i = 0; i + 1 < info.buttons.size(); ++i)
            if ((info.buttons[i] == std::to_string(a + b)) == right) return h.answer_alert(static_cast<int>(i) + 1);
        return false;
    }

    // Members are destroyed in reverse order, so the harness with its engine goes before the
    // server and before the vectors its handlers write to.
    std::vector<json> statuses, answers;
    testsupport::FixtureServer server;
    testsupport::Harness h;
    std::shared_ptr<client::Common> common;
};

}  // namespace kestro_test
