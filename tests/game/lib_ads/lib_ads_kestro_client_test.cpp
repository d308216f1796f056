#include "game/lib_ads/lib_ads_kestro_client.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/util/url_encode.hpp"
#include "plugins/kestro_lib.hpp"
#include "plugins/registry.hpp"
#include "tests/game/lib_ads/kestro_fixture.hpp"

namespace {

using namespace kestro_test;
using Behaviour = testsupport::FixtureServer::Behaviour;
using Strings = std::vector<std::string>;

TEST(KestroClient, TheIdCiphersToFixedBase64ValuesThatReachTheServiceIntact) {
    for (const char* profile : {"desktop", "ios"}) {
        SCOPED_TRACE(profile);
        World w(profile);
        w.serve_all();
        auto ad = w.interstitial();
        EXPECT_EQ(w.common->aaid, kAaid);
        EXPECT_EQ(w.common->referrer, kReferrer);
        const auto& sys = w.h.engine().system();
        const std::string api = sys.platform == "android" ? "&api=" + std::to_string(sys.api_level) : "";
        EXPECT_EQ(ad->request_url, "http://xp.kestro.example/kestro_xp.php?o=portrait&s=play&aaid=" +
                                       engine::url_encode(kAaid) + "&w=320&h=480&a=medlings3&q=&app_version=1.13" +
                                       "&app_version_string=" + sys.app_version_string + "&build=" + sys.build + api);
        ad->load_creative({{"url_params", "&campaign=7"}});
        w.settle();
        const auto first = w.server.requests().at(0);
        EXPECT_EQ(first.query.at("aaid"), kAaid);
        EXPECT_EQ(first.query.at("campaign"), "7");
        EXPECT_EQ(first.query.count("ia"), 0u);  // no installed apps known
        EXPECT_FALSE(w.logged(kId));
    }
}

TEST(KestroClient, EveryCreativeOutcomeEndsInLoadedOrNoads) {
    struct Case {
        const char* name;
        std::function<void(World&)> setup;
        const char* info;  // "" for loaded; "*" for any transport error text
        bool has_url = false;
        const char* details = nullptr;
    };
    static const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    auto record_without = [](const char* key) {
        json r = creative_record();
        r.erase(key);
        return creative_answer(r);
    };
    const std::vector<Case> cases = {
        {"fill", [](World& w) { w.serve_all(); }, ""},
        {"no fill",
         [](World& w) {
             w.server.serve(kService, json{{"success", false}, {"info", "no campaign"}}.dump());
         },
         "Creative request failed", false, "no campaign"},
        {"garbage",
         [](World& w) {
             w.serve_all();
             w.server.set_behaviour(kService, Behaviour::Garbage);
         },
         "Creative request failed"},
        {"status 500",
         [](World& w) {
             w.serve_all();
             w.server.set_behaviour(kService, Behaviour::Error500Html);
         },
         "creative status: 500", true},
        // A host nobody answers for fails at once, like any transport error: no real-time timeout to race.
        {"transport error", [](World&) { game::G().kestro_settings.kestro_xp_host = "nobody.kestro.example"; }, "*"},
        {"no template name", [&](World& w) { w.serve_all(record_without("template")); }, "Error: template failed"},
        {"template garbage",
         [](World& w) {
             w.server.serve_query(kService, "tpl", "tpl_basic", "{not json");
             w.serve_all();
         },
         "Error: layout template failed"},
        {"template without success",
         [](World& w) {
             w.server.serve_query(kService, "tpl", "tpl_basic", json{{"info", "gone"}}.dump());
             w.serve_all();
         },
         "Error: layout template failed", false, "gone"},
        {"template status 500",
         [](World& w) {
             w.server.serve_query(kService, "tpl", "tpl_basic", "{}", "application/json", 500);
             w.serve_all();
         },
         "template status: 500", true},
        {"no assets", [&](World& w) { w.serve_all(record_without("assets")); }, "Error: missing assets data"},
        {"image missing",
         [](World& w) {
             w.serve_all();
             w.server.serve("/img/close.png", "nope", "text/plain", 404);
         },
         "asset status: 404", true},
        {"image not modified, nothing cached",
         [](World& w) {
             w.serve_all();
             w.server.serve("/img/close.png", "", "image/png", 304);
         },
         "asset status: 304 without a cached copy", true},
        {"creative nested 100,000 deep",
         [](World& w) {
             w.serve_all();
             w.server.serve(kService, "{\"success\":true,\"assets\":" + deep + "}");
         },
         "Creative request failed"},
        {"template nested 100,000 deep",
         [](World& w) {
             w.server.serve_query(kService, "tpl", "tpl_basic", "{\"success\":true,\"template\":" + deep + "}");
             w.serve_all();
         },
         "Error: layout template failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        c.setup(w);
        auto ad = w.interstitial();
        ad->load_creative(json::object());
        w.settle();
        ASSERT_EQ(w.statuses.size(), 1u);
        const json& s = w.statuses[0];
        EXPECT_EQ(s["name"], "KestroAdsEvent");
        EXPECT_EQ(s["type"], "interstitial");
        EXPECT_EQ(s["provider"], "kestro");
        const bool loaded = std::string(c.info).empty();
        EXPECT_EQ(s["status"], loaded ? "loaded" : "noads");
        EXPECT_EQ(ad->is_ready(), loaded);
        if (std::string(c.info) == "*") {
            EXPECT_FALSE(s.value("info", "").empty());
        } else if (!loaded) {
            EXPECT_EQ(s.value("info", ""), c.info);
        }
        EXPECT_EQ(s.contains("url"), c.has_url);
        if (c.details) {
            EXPECT_EQ(s.value("details", ""), c.details);
        }
        const auto stats = w.requests_with("cn");
        ASSERT_EQ(stats.size(), loaded ? 1u : 0u);
        if (loaded) {
            EXPECT_EQ(stats[0].query.at("cn"), "loaded");
            EXPECT_EQ(stats[0].query.at("rid"), "77");
            EXPECT_EQ(s["request_id"], 77);
        }
    }
}

TEST(KestroClient, DebugLinesCarryNoTrackingDataAndUrlParamsAreEncoded) {
    World w;
    w.serve_all();
    auto ad = w.interstitial();
    w.common->ia = "com.kestro.secret;com.other.app";
    ad->load_creative(json{{"url_params", "&x=a b&y=c%26d&&z"}});
    w.settle();
    ASSERT_EQ(w.status_list(), Strings{"loaded"});
    EXPECT_TRUE(w.logged("creative request"));
    for (const auto& secret : {std::string(kId), w.common->aaid, engine::url_encode(w.common->aaid),
                               std::string("com.kestro.secret"), engine::url_encode(w.common->ia)})
        for (const auto& line : game::G().debug_state.log) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    const auto asked = w.requests_with("x");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].query.at("x"), "a b");
    EXPECT_EQ(asked[0].query.at("y"), "c&d");
    EXPECT_EQ(asked[0].query.count("d"), 0u);
    EXPECT_EQ(asked[0].query.at("ia"), w.common->ia);
}

TEST(KestroClient, TheCacheIsFilledOnceAndReusedUntilACreativeWantsANewerTemplate) {
    World w;
    w.serve_all();
    auto ad = w.interstitial();
    auto load = [&] {
        const size_t before = w.server.requests().size();
        ad->load_creative(json::object());
        w.settle();
        Strings asked = w.paths();
        return Strings(asked.begin() + static_cast<long>(before), asked.end());
    };
    EXPECT_EQ(load(), (Strings{kService, "/kestro_xp.php?tpl", "/img/banner.png", "/img/close.png",
                               "/kestro_xp.php?cn=loaded"}));
    EXPECT_TRUE(w.cached("tpl_basic") && w.cached("banner.png") && w.cached("close.png"));
    EXPECT_EQ(load(), (Strings{kService, "/kestro_xp.php?cn=loaded"}));

    w.server.serve(kService, creative_answer(creative_record("tpl_basic", "3")).dump());
    w.server.serve_query(kService, "tpl", "tpl_basic", json{{"success", true}, {"template", basic_template(3)}}.dump());
    EXPECT_EQ(load(), (Strings{kService, "/kestro_xp.php?tpl", "/kestro_xp.php?cn=loaded"}));

    ASSERT_TRUE(engine::write_file_atomic(w.doc("xpcache/tpl_basic"), R"({"version":"new","layout":{}})"));
    EXPECT_EQ(load(), (Strings{kService, "/kestro_xp.php?tpl", "/kestro_xp.php?cn=loaded"}));
    EXPECT_EQ(w.status_list(), Strings(4, "loaded"));
}

TEST(KestroClient, HostileNamesAndWrongImagesAreRefusedAndNothingLandsOutsideTheCache) {
    struct Case {
        const char* name;
        json record;
        const char* info;
        std::string image = "<html>";  // served as the close button
        const char* type = "text/html";
    };
    std::string bomb = testsupport::tiny_png();
    bomb.replace(16, 8, std::string("\x00\x00\x9c\x40\x00\x00\x9c\x40", 8));  // announces 40000 x 40000
    auto with_image = [](const char* address) {
        json r = creative_record();
        r["assets"]["close"] = address;
        return r;
    };
    const std::vector<Case> cases = {
        {"template climbing out", creative_record("../evil"), "Error: template failed"},
        {"template in a folder", creative_record("a/evil"), "Error: template failed"},
        {"template as the parent folder", creative_record(".."), "Error: template failed"},
        {"image named as the parent folder", with_image("xp.kestro.example/img/.."),
         "Error: bad asset data"
         "xp.kestro.example/img/.."},
        {"image without a name", with_image("xp.kestro.example/img/"),
         "Error: bad asset data"
         "xp.kestro.example/img/"},
        {"image name with a backslash", with_image("xp.kestro.example/img/..\\evil.png"),
         "Error: bad asset data"
         "xp.kestro.example/img/..\\evil.png"},
        {"image that is no picture", creative_record(), "refused: not a PNG or JPEG picture"},
        {"picture of the wrong type", creative_record(), "asset content_type error: text/html",
         testsupport::tiny_png()},
        {"picture of 40000 x 40000 in a tiny file", creative_record(),
         "refused: 40000 x 40000 pixels, more than 4096 a side", bomb, "image/png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.serve_all(creative_answer(c.record));
        w.server.serve("/img/close.png", c.image, c.type);
        auto ad = w.interstitial();
        ad->load_creative(json::object());
        w.settle();
        ASSERT_EQ(w.status_list(), Strings{"noads"});
        EXPECT_EQ(w.statuses[0].value("info", ""), c.info);
        EXPECT_FALSE(ad->is_ready());
        EXPECT_FALSE(w.cached("close.png"));
        for (const auto& entry : std::filesystem::recursive_directory_iterator(w.doc(""))) {
            const auto rel = std::filesystem::relative(entry.path(), w.doc(""));
            EXPECT_EQ(*rel.begin(), "xpcache") << rel;
            EXPECT_EQ(rel.string().find("evil"), std::string::npos) << rel;
        }
    }
}

TEST(KestroClient, InstalledAppsAreShortenedAndCutBeforeTheLimit) {
    std::string many;
    for (int i = 0; i < 200; ++i) many += "org.app" + std::to_string(100 + i) + ";";  // 10 characters each
    struct Case {
        const char* name;
        std::optional<std::string> packages;  // nothing: no native library
        std::string value;
    };
    std::string first_113;
    for (int i = 0; i < 113; ++i) first_113 += "org.app" + std::to_string(100 + i) + ";";
    const std::vector<Case> cases = {
        {"no native library", std::nullopt, ""},
        {"prefixes of the maker and the partner", "com.kestro.medlings2;si.vardon.apps.puzzle;org.other",
         "k.medlings2;q.puzzle;org.other;"},
        {"too many", many, first_113},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.serve_all();
        auto& registry = w.h.engine().service<plugins::Registry>();
        registry.set_available(plugins::KestroLib::kName, c.packages.has_value());
        if (c.packages) registry.get<plugins::KestroLib>(plugins::KestroLib::kName)->configure({{"answers", {{"Packages", *c.packages}}}});
        const std::string value = client::get_packages_string();
        EXPECT_EQ(value, c.value);
        EXPECT_LE(value.size(), client::kMaxInstalledLength);
        auto ad = w.interstitial();
        w.common->ia = value;
        ad->load_creative(json::object());
        w.settle();
        const auto query = w.server.requests().at(0).query;
        EXPECT_EQ(query.count("ia"), value.empty() ? 0u : 1u);
        if (!value.empty()) {
            EXPECT_EQ(query.at("ia"), value);
        }
    }
}

TEST(KestroClient, TheReferrerIsReportedUntilTheServiceAcceptsIt) {
    for (bool accepted : {true, false}) {
        SCOPED_TRACE(accepted);
        World w;
        w.server.serve_query(kService, "ref", "ref", json{{"success", accepted}}.dump());
        w.interstitial();
        client::check_referrer(w.common);
        w.settle();
        client::check_referrer(w.common);
        w.settle();
        const auto asked = w.requests_with("ref");
        ASSERT_EQ(asked.size(), accepted ? 1u : 2u);
        EXPECT_EQ(asked[0].query, (std::map<std::string, std::string>{{"ref", "ref"}, {"asku", kReferrer}}));
        engine::file_writer().flush();
        EXPECT_EQ(std::filesystem::exists(w.doc(client::kReferrerFile)), accepted);
        if (accepted) {
            const json marker = {{"checked", true}};
            EXPECT_EQ(json::parse(engine::read_file(w.doc(client::kReferrerFile)).value_or("")), marker);
        }
    }
}

}  // namespace
