/*
 * Runs the ad library on settings documents that are built in, stored on disk or downloaded from a
 * local server, and checks which one takes effect and what it becomes. The tests share one order:
 * run() starts an engine, files are written, load() brings up the library, and advancing the clock
 * to kStarted lets it initialize before results are read. The parsing table compares units, hook
 * names and provider parameters per store. The download tests compare the files left on disk and
 * the requests the server saw, so they call settle_http() before looking and end_run() before the
 * server is destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/lib_ads/lib_ads_settings.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "tests/game/lib_ads/ads_fixture.hpp"

namespace {

using namespace testads;
using testsupport::FixtureServer;
using Units = std::map<std::string, std::vector<std::string>>;

// Each unit's hooks as "provider:pid", in waterfall order.
Units units_of(const LibAds& ads) {
    // A unit gets an entry only when its first hook is appended, so a unit without hooks does not
    // show up and the expected value is {}.
    Units out;
    for (const auto& [name, u] : ads.road_map())
        for (const json& h : u.hooks) out[name].push_back(h.value("p", "") + ":" + h.value("pid", ""));
    return out;
}

// Points into the library's own road map, so the result is good only while that map stays
// unchanged. An unknown unit or an index past the last hook gives null.
const json* hook_of(const LibAds& ads, const std::string& unit, size_t i) {
    auto it = ads.road_map().find(unit);
    return it == ads.road_map().end() || i >= it->second.hooks.size() ? nullptr : &it->second.hooks[i];
}

// Three cases end on the built-in document and expect this pid, so a change of the id there has to
// be matched here.
const std::string kAdmobUnit = "adunit-4820173659201846/3918274650";

class LibAdsSettings : public AdsFixture {};

TEST_F(LibAdsSettings, ParsePerStore) {
    // The amazon, itunes and zorvane cases pass these switches explicitly; the play cases get
    // their ads without them.
    const json ads_on = {{"showAds", true}, {"ads_provider_mode", "config"}};
    struct Case {
        const char* name;
        RunOptions run;
        std::optional<json> stored;  // none: the built-in document
        // Whether the library reports itself initialized. This is separate from having units: the
        // zorvane case is applied with none at all.
        bool applied;
        Units units;
        std::set<std::string> names;
        // Extra checks for one case, run after the shared ones; nullptr when those are enough.
        std::function<void(const LibAds&)> more;
    };
    // Within a unit the hooks are sorted by priority, not by their place in the document: amazon
    // lists adcolony 1, adcolony 3, applovin 2 and gets adcolony, applovin, adcolony. The ty value
    // selects the unit; rewarded_video goes to "video", while interstitial_video shares
    // "interstitial" with the plain kind.
    const std::vector<Case> cases = {
        {"play, built-in",
         {},
         std::nullopt,
         true,
         {{"interstitial",
           {"kestro:7", "kestro:7", "superawesome:31245", "superawesome:31246", "admob:" + kAdmobUnit}}},
         {"change_scene"},
         [](const LibAds& ads) {
             const auto& p = ads.providers_data();
             // Five hooks give three entries because init parameters are kept per provider, not
             // per hook.
             ASSERT_EQ(p.size(), 3u);
             EXPECT_EQ(p.at("kestro").init_params, (json{{"pid", "7"}, {"sid", "7"}, {"tid", "7"}}));
             // The two superawesome hooks have different pids, 31245 and 31246; the provider is
             // initialized with that of the first one in the waterfall.
             EXPECT_EQ(p.at("superawesome").init_params.value("pid", ""), "31245");
             EXPECT_EQ(p.at("admob").init_params.value("pid", ""), kAdmobUnit);
             // p names the provider that serves the hook and p_orig the name the document gave it,
             // so this chartboost entry is now served by kestro.
             EXPECT_EQ(hook_of(ads, "interstitial", 0)->value("p_orig", ""), "chartboost");
             EXPECT_EQ(hook_of(ads, "interstitial", 2)->value("p_orig", ""), "superawesome2");
             // The hook keeps its own ty although its unit is "interstitial", since the type
             // decides which load call the provider receives.
             EXPECT_EQ(hook_of(ads, "interstitial", 3)->value("ty", ""), "interstitial_video");
             EXPECT_EQ(ads.min_time_between_ads(), 60);
         }},
        {"play, banner hooks dropped while banners are disabled",
         {},
         doc({hook("admob", 1, {{"ty", "banner"}}), hook("kestro", 2)}),
         true,
         {{"interstitial", {"kestro:pid-kestro"}}},
         {"change_scene", "play_button"},
         nullptr},
        {"play, banners enabled",
         {.settings = {{"banners_disabled", false}}},
         doc({hook("admob", 1, {{"ty", "banner"}}), hook("kestro", 2)}),
         true,
         {{"banner", {"admob:pid-admob"}}, {"interstitial", {"kestro:pid-kestro"}}},
         {"change_scene", "play_button"},
         nullptr},
        {"amazon with ads: its switches, sid lists",
         {.store = "amazon", .settings = ads_on},
         doc({hook("adcolony", 1, {{"sid", "z1"}}), hook("adcolony", 3, {{"sid", "z2"}}), hook("applovin", 2),
              hook("superawesome2", 4), hook("chartboost", 5), hook("kestro", 6, {{"ty", "rewarded_video"}})},
             {}, "amazon"),
         true,
         {{"interstitial", {"adcolony:pid-adcolony", "applovin:pid-applovin", "adcolony:pid-adcolony"}},
          {"video", {"kestro:pid-kestro"}}},
         {"change_scene", "play_button"},
         [](const LibAds& ads) {
             // Both adcolony hooks share a pid but have their own sid, so the provider is given
             // the whole list at once: z1 from priority 1, then z2 from priority 3.
             EXPECT_EQ(ads.providers_data().at("adcolony").init_params.at("sid"), (json{"z1", "z2"}));
             // A provider whose hooks were all dropped by the store's switches must not be left in
             // the provider data.
             EXPECT_FALSE(ads.providers_data().count("chartboost"));
         }},
        {"itunes with ads: remaps and unknown keys",
         {.store = "itunes", .settings = ads_on},
         doc({hook("mobvista", 1), hook("mobvista3", 2), hook("foo", 3), hook("vungle", 4, {{"sid", "a"}}),
              hook("vungle", 5, {{"sid", "b"}, {"ty", "interstitial_video"}}), hook("kidoz", 6, {{"ty", "banner"}}),
              hook("kestro", 7, {{"ty", "panel"}})},
             {}, "itunes"),
         true,
         {{"interstitial", {"mobvista:pid-mobvista3", "vungle:pid-vungle", "vungle:pid-vungle"}},
          {"panel", {"kestro:pid-kestro"}}},
         {"change_scene", "play_button"},
         [](const LibAds& ads) {
             // The plain mobvista hook is dropped on itunes and mobvista3 is renamed to mobvista,
             // which is why the surviving hook carries pid-mobvista3.
             EXPECT_EQ(hook_of(ads, "interstitial", 0)->value("p_orig", ""), "mobvista3");
             // The sids are collected across types: "b" comes from an interstitial_video hook and
             // still joins "a".
             EXPECT_EQ(ads.providers_data().at("vungle").init_params.at("sid"), (json{"a", "b"}));
         }},
        {"rewarded video only, ads off",
         {.settings = {{"showAds", false}, {"force_show_rewarded", true}}},
         doc({hook("kestro", 1), hook("admob", 2, {{"ty", "rewarded_video"}})}),
         true,
         {{"video", {"admob:pid-admob"}}},
         {},
         [](const LibAds& ads) { EXPECT_TRUE(ads.interstitials_disabled()); }},
        {"par merging, hook names, text priorities, eu",
         {},
         doc({hook("admob", "2", {{"par", "not json"}}),
              hook("kestro", 1, {{"par", R"({"pid": "other", "yAlign": "bottom", "url_params": "a=1"})"}})},
             {{"h", " change_scene , play_button ,, "}, {"eu", "1"}, {"tba", "30"}}),
         true,
         {{"interstitial", {"kestro:pid-kestro", "admob:pid-admob"}}},
         {"change_scene", "play_button"},
         [](const LibAds& ads) {
             // par only adds what the hook lacks: yAlign and url_params arrive, but the pid
             // "other" loses to pid-kestro. The admob hook's par is not JSON; it is ignored and
             // the hook stays.
             EXPECT_EQ(hook_of(ads, "interstitial", 0)->value("yAlign", ""), "bottom");
             EXPECT_EQ(hook_of(ads, "interstitial", 0)->value("url_params", ""), "a=1");
             // The document has the text "2"; a JSON string would not equal the number here, so
             // this proves the conversion.
             EXPECT_EQ(hook_of(ads, "interstitial", 1)->at("pr"), 2);
             EXPECT_TRUE(ads.is_eu());
             // The flag also lands in the state shared through get(). The next case expects it to
             // be false, so it has to follow each document and not merely be switched on.
             EXPECT_TRUE(game::lib_ads_utils::get().gdpr_request);
             EXPECT_EQ(ads.min_time_between_ads(), 30);
         }},
        {"a stored hook without ty: the built-in document",
         {},
         doc({hook("kestro", 1, {{"ty", nullptr}})}),
         true,
         {{"interstitial",
           {"kestro:7", "kestro:7", "superawesome:31245", "superawesome:31246", "admob:" + kAdmobUnit}}},
         {"change_scene"},
         [](const LibAds&) { EXPECT_FALSE(game::lib_ads_utils::get().gdpr_request); }},
        {"another app's stored document: the built-in one",
         {},
         doc({hook("kestro", 1)}, {{"a", "medlings2"}}),
         true,
         {{"interstitial",
           {"kestro:7", "kestro:7", "superawesome:31245", "superawesome:31246", "admob:" + kAdmobUnit}}},
         {"change_scene"},
         nullptr},
        {"no built-in list for the store: never applied",
         {.store = "amazon", .settings = ads_on},
         std::nullopt,
         false,
         {},
         {},
         nullptr},
        {"a store the switch table lacks: every hook dropped, still applied",
         {.store = "zorvane", .settings = ads_on},
         doc({hook("kestro", 1)}, {}, "zorvane"),
         true,
         {},
         {"change_scene", "play_button"},
         [](const LibAds& ads) { EXPECT_TRUE(ads.provider_map().empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.run);
        // Without a stored document, a last_update of now keeps a download from being due, which
        // leaves the built-in document as the one parsed.
        if (c.stored) stored(*c.stored);
        else write(LibAds::kDataFile, json{{"last_update", now()}});
        auto& ads = load({"kestro", "admob", "superawesome", "adcolony", "applovin", "mobvista", "vungle"});
        h().advance(kStarted);
        // Exactly one event is expected, so initializing twice fails as well as not initializing.
        EXPECT_EQ(heard_count("lib_ads_v2_event", "result", "initialized"), c.applied ? 1 : 0);
        EXPECT_EQ(units_of(ads), c.units);
        EXPECT_EQ(ads.hook_names(), c.names);
        if (c.more) c.more(ads);
    }
}

TEST_F(LibAdsSettings, BuiltInDocumentHasAnIdOfEachStatedForm) {
    run();
    // Exceptions are turned off, so broken text yields a discarded value. That is no object, and
    // the assert below stops the test before anything is indexed.
    auto d = json::parse(game::lib_ads_settings::text(), nullptr, false);
    ASSERT_TRUE(d.is_object());
    EXPECT_TRUE(game::lib_ads_v2::validate_settings(d, "play", "medlings3"));
    const json& list = d["s"]["play"];
    // Has to be an ASSERT: list is const, and indexing a const array past its end is undefined.
    // Only five of these eight entries become hooks in the built-in play case above.
    ASSERT_EQ(list.size(), 8u);
    // The length test is needed too, because an empty string has no character outside the set and
    // would pass the second half alone.
    auto all = [](const std::string& s, size_t n, const char* chars) {
        return s.size() == n && s.find_first_not_of(chars) == std::string::npos;
    };
    EXPECT_TRUE(all(list[0]["pid"], 24, "0123456789abcdef"));
    EXPECT_TRUE(all(list[0]["sid"], 40, "0123456789abcdef"));
    EXPECT_TRUE(all(list[0]["tid"], 1, "0123456789"));
    EXPECT_TRUE(all(list[3]["pid"], 7, "0123456789"));
    EXPECT_TRUE(all(list[3]["sid"], 5, "abcdefghijklmnopqrstuvwxyz"));
    EXPECT_TRUE(all(list[7]["pid"], 8, "0123456789"));
    EXPECT_EQ(list[7]["sid"].get<std::string>().size(), 19u);
    // uh and tba are text in the document; comparing with the numbers 6 and 60 would fail.
    EXPECT_EQ(d["uh"], "6");
    EXPECT_EQ(d["tba"], "60");
}

TEST_F(LibAdsSettings, DownloadKeepsOnlyAValidAnswer) {
    const std::string path = LibAds::kSettingsPath;
    // The two documents differ in h, so hook_names() shows whether the download was applied. The
    // built-in document also yields change_scene, so file_after and the version in the query tell
    // it apart from the older one.
    const json fresh = doc({hook("admob", 1)}, {{"h", "play_button"}});
    const json older = doc({hook("kestro", 1)}, {{"h", "change_scene"}});
    struct Case {
        const char* name;
        std::function<void(FixtureServer&)> serve;
        bool reachable;
        std::optional<json> stored;
        // None means that no settings file may exist afterwards: a refused answer must not create
        // one.
        std::optional<json> file_after;
        // An answer of any listed kind, even a 500 page, records the time. A failed request does
        // not, so the next start is due to ask again.
        bool last_update;
        std::set<std::string> names;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"fresh document", [&](FixtureServer& s) { s.serve(path, fresh.dump()); }, true, older, fresh, true,
         {"play_button"}, "new ad settings received"},
        {"garbage", [&](FixtureServer& s) { s.serve(path, fresh.dump()), s.set_behaviour(path, FixtureServer::Behaviour::Garbage); }, true,
         std::nullopt, std::nullopt, true, {"change_scene"}, "ad settings answer not valid (status 200)"},
        {"server error", [&](FixtureServer& s) {
             s.serve(path, fresh.dump()), s.set_behaviour(path, FixtureServer::Behaviour::Error500Html);
         },
         true, std::nullopt, std::nullopt, true, {"change_scene"}, "ad settings answer not valid (status 500)"},
        {"another app's document",
         [&](FixtureServer& s) { s.serve(path, doc({hook("admob", 1)}, {{"a", "medlings2"}}).dump()); }, true,
         older, older, true, {"change_scene"}, "ad settings answer not valid"},
        {"garbage keeps the stored copy",
         [&](FixtureServer& s) { s.serve(path, fresh.dump()), s.set_behaviour(path, FixtureServer::Behaviour::Garbage); }, true, older, older,
         true, {"change_scene"}, "ad settings answer not valid"},
        {"no network", nullptr, false, std::nullopt, std::nullopt, false, {"change_scene"}, "ad settings request failed"},
        {"nested 100,000 deep keeps the stored copy",
         [&](FixtureServer& s) { s.serve(path, std::string(100000, '[') + std::string(100000, ']')); }, true, older,
         older, true, {"change_scene"}, "ad settings answer not valid"},
        {"a hook without a numeric priority drops that hook alone",
         [&](FixtureServer& s) {
             // Adds a hook with the priority "soon" to the fresh document. The file is expected to
             // equal fresh, so what gets stored is the document after dropping that hook, not the
             // answer as received.
             json bad = fresh;
             bad["s"]["play"].push_back(hook("kestro", "soon"));
             s.serve(path, bad.dump());
         },
         true, older, fresh, true, {"play_button"}, "hook of kestro with a priority that is no number: dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created before run(), which needs its port, and kept alive until end_run() at the bottom
        // of the loop.
        FixtureServer server;
        if (c.serve) c.serve(server);
        run({.debug = true, .settings_port = c.reachable ? server.port() : 0});
        if (c.stored) write(LibAds::kSettingsFile, *c.stored);
        auto& ads = load();
        h().advance(kStarted);
        // Lets the exchange finish; the files, the log and the request list are only meaningful
        // after it.
        settle_http();
        EXPECT_EQ(heard_count("lib_ads_v2_event", "result", "initialized"), 1);
        EXPECT_EQ(read(LibAds::kSettingsFile), c.file_after);
        auto data = read(LibAds::kDataFile);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->contains("last_update"), c.last_update);
        EXPECT_EQ(ads.hook_names(), c.names);
        EXPECT_TRUE(logged(c.line));
        auto seen = server.requests();
        // Guards seen[0] below, and catches a repeated request after a refused answer.
        ASSERT_EQ(seen.size(), c.reachable ? 1u : 0u);
        if (c.reachable) {
            EXPECT_EQ(seen[0].path, path);
            EXPECT_EQ(seen[0].header("Host"), LibAds::kSettingsHost);
            // The whole map is compared, so an additional parameter fails too. The version is that
            // of the document held when asking: 9 for the stored one, 4 for the built-in one.
            EXPECT_EQ(seen[0].query, (std::map<std::string, std::string>{{"app", "medlings3"},
                                                                          {"store", "play"},
                                                                          {"version", c.stored ? "9" : "4"},
                                                                          {"app_version", "1.13"},
                                                                          {"app_version_string", "1.0.0"},
                                                                          {"build", "1"},
                                                                          {"api", "30"}}));
        }
        end_run();  // closes the engine's connections before the server stops
    }
}

TEST_F(LibAdsSettings, DownloadOnlyWhenDue) {
    struct Case {
        const char* name;
        std::optional<double> hours_since;  // none: never downloaded
        json uh;
        bool asks;
    };
    // With uh "24", 23.5 hours are 84600 s of the required 86400, so nothing is asked; at 24 hours
    // the wait is over. A uh that cannot be read as a number leads to a download, not to none.
    const Case cases[] = {
        {"first start", std::nullopt, "24", true},
        {"within uh hours", 23.5, "24", false},
        {"uh hours passed", 24, "24", true},
        {"uh 0: every start", 0, "0", true},
        {"uh not a number", 0, "soon", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureServer server;
        // The content does not matter here, only whether the request is made.
        server.serve(LibAds::kSettingsPath, "{}");
        run({.settings_port = server.port()});
        write(LibAds::kSettingsFile, doc({hook("kestro", 1)}, {{"uh", c.uh}}));
        // now() counts seconds, hence the 3600. Without hours_since no last_update is written,
        // which is the first start.
        if (c.hours_since) write(LibAds::kDataFile, json{{"last_update", now() - *c.hours_since * 3600}});
        load();
        h().advance(kStarted);
        settle_http();
        EXPECT_EQ(server.requests().size(), c.asks ? 1u : 0u);
        EXPECT_EQ(heard_count("lib_ads_v2_event", "result", "initialized"), 1);
        end_run();
    }
}

}  // namespace
