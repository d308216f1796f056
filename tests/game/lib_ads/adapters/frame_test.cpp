/*
 * Checks the behaviour that the ad adapters share, using a few networks as samples and, for the
 * debug output, all of them. The tests follow an adapter's life: making it picks a carrier from
 * the store and build, init starts the network and begins listening, carrier events are turned
 * into ad events and analytics, and destroying the adapter ends its listeners and timers. Most
 * tests are tables whose rows each run on a fresh device from make.
 */
#include <algorithm>
#include <optional>

#include "game/lib_ads/adapters/lib_ads_admob.hpp"
#include "game/lib_ads/adapters/lib_ads_appodeal.hpp"
#include "game/lib_ads/adapters/lib_ads_chartboost.hpp"
#include "game/lib_ads/adapters/lib_ads_fyber.hpp"
#include "tests/game/lib_ads/adapters/adapter_fixture.hpp"

namespace {

using namespace testadapters;
using game::lib_ads_adapter::Carrier;

const Profile& admob() { return game::lib_ads_admob::profile(); }
const Profile& chartboost() { return game::lib_ads_chartboost::profile(); }
const Profile& fyber() { return game::lib_ads_fyber::profile(); }
const Profile& appodeal() { return game::lib_ads_appodeal::profile(); }

class AdapterFrame : public AdapterTest {};

TEST_F(AdapterFrame, CarrierFollowsStoreAndNativeBuild) {
    // Holds the network by reference, as the profiles outlive the table, and the device as a Build
    // whose omitted fields keep their defaults.
    struct Case {
        const Profile& p;
        Build b;
        Carrier carrier;
        const char* kestro_lib;  // what the global kestroLib became, if anything
    };
    // The registry knows a plug-in by prefix and key together, and this full name is what a Build
    // needs to switch it off.
    const std::string admob_plugin = std::string(plugins::AdNetwork::kPrefix) + "admob";
    // Rows differ by network as much as by store: on itunes, admob uses its plug-in, fyber uses
    // kestroLib and avocarrot has nothing. Windows gives admob its library even without a native
    // build but gives vungle no carrier. Appodeal keeps its binding on each store tried, native or
    // not.
    const Case cases[] = {
        {admob(), {.store = "play"}, Carrier::Plugin, nullptr},
        {admob(), {.store = "amazon"}, Carrier::Plugin, nullptr},
        {admob(), {.store = "itunes"}, Carrier::Plugin, nullptr},
        {admob(), {.store = "itunes", .native = false}, Carrier::None, nullptr},
        {admob(), {.store = "play", .native = false}, Carrier::None, nullptr},
        {admob(), {.store = "windows", .native = false}, Carrier::KestroWin, "lib_kestro_win"},
        {admob(), {.store = "zorvane"}, Carrier::None, nullptr},
        {chartboost(), {.store = "windows"}, Carrier::KestroWin, "lib_kestro_win"},
        {chartboost(), {.store = "itunes"}, Carrier::Plugin, nullptr},
        {fyber(), {.store = "itunes"}, Carrier::KestroLib, "kestroLib"},
        {fyber(), {.store = "itunes", .native = false}, Carrier::None, nullptr},
        {fyber(), {.store = "amazon"}, Carrier::Plugin, nullptr},
        {fyber(), {.store = "windows"}, Carrier::KestroWin, "lib_kestro_win"},
        {appodeal(), {.store = "play", .native = false}, Carrier::Binding, nullptr},
        {appodeal(), {.store = "windows"}, Carrier::Binding, nullptr},
        {appodeal(), {.store = "zorvane", .native = false}, Carrier::Binding, nullptr},
        {profile("avocarrot"), {.store = "itunes"}, Carrier::None, nullptr},
        {profile("avocarrot"), {.store = "amazon"}, Carrier::Plugin, nullptr},
        {profile("onemobile"), {.store = "itunes"}, Carrier::None, nullptr},
        {profile("startapp"), {.store = "play"}, Carrier::Plugin, nullptr},
        {profile("kidoz"), {.store = "itunes"}, Carrier::Plugin, nullptr},
        {profile("vungle"), {.store = "windows"}, Carrier::None, nullptr},
        {profile("superawesome"), {.store = "play", .native = false}, Carrier::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p.key + " on " + c.b.store + (c.b.native ? " native" : ""));
        Adapter& a = make(c.p, c.b);
        EXPECT_EQ(a.carrier(), c.carrier);
        // The plug-in and the binding are each set only for their own carrier, so code may tell
        // the carriers apart by these pointers.
        EXPECT_EQ(a.plugin() != nullptr, c.carrier == Carrier::Plugin);
        EXPECT_EQ(a.binding() != nullptr, c.carrier == Carrier::Binding);
        // The global points at the library that carries the network and stays null for the other
        // carriers. Each make starts with new globals, so no row sees the pointer left by an
        // earlier one.
        EXPECT_EQ(game::G().kestroLib, c.kestro_lib ? lib(c.kestro_lib) : nullptr);
        EXPECT_EQ(a.has_carrier(), c.carrier != Carrier::None);
        if (a.plugin()) {
            // Making the adapter is enough to send this call, as init has not run. The value is
            // false because these builds leave debug unset.
            ASSERT_EQ(a.plugin()->calls("SetDebugMode").size(), 1u);
            EXPECT_EQ(a.plugin()->calls("SetDebugMode")[0].args, json::array({false}));
        }
    }
    // A build whose plug-in is missing has no carrier.
    Adapter& a = make(admob(), {.store = "play", .unavailable = {admob_plugin}});
    // Same store and network as the first row, which did find its plug-in; only the availability
    // switch differs.
    EXPECT_EQ(a.plugin(), nullptr);
    EXPECT_FALSE(a.has_carrier());
}

TEST_F(AdapterFrame, InitStartsTheNetworkOnceAndListensOnce) {
    // One row is a series of init calls and what they must leave behind: the single start call, if
    // there is one, and the number of init entries in analytics.
    struct Case {
        const char* name;
        const Profile& p;
        Build b;
        std::vector<json> inits;
        std::string where;  // "plugin", a native library's name, or "binding"
        json start;         // the start call's arguments; null: the network is never started
        int logged;         // "init" analytics actions
    };
    const json ids = {{"pid", "app-7"}, {"sid", "sig-7"}};
    // Which ids are needed depends on the network: admob starts with sid alone, chartboost and
    // fyber need both, and appodeal needs pid. A start that fails for want of an id is final, even
    // when the second init brings it. The logged count is separate from the start: admob without
    // sid logs one init though nothing starts, while chartboost logs none. On windows chartboost
    // logs its init but leaves the library untouched.
    const Case cases[] = {
        {"admob with sid", admob(), {}, {ids, ids}, "plugin", {"sig-7", false, false}, 1},
        {"admob without sid", admob(), {}, {{{"pid", "app-7"}}, ids}, "plugin", nullptr, 1},
        {"chartboost with both ids", chartboost(), {}, {ids, ids}, "plugin", {"app-7", "sig-7"}, 1},
        {"chartboost without sid", chartboost(), {}, {{{"pid", "app-7"}}, ids}, "plugin", nullptr, 0},
        {"chartboost on windows", chartboost(), {.store = "windows"}, {ids}, "lib_kestro_win", nullptr, 1},
        {"fyber on itunes", fyber(), {.store = "itunes"}, {ids, ids}, "kestroLib", {"init", "app-7", "sig-7"}, 1},
        {"fyber without sid", fyber(), {}, {{{"pid", "app-7"}}}, "plugin", nullptr, 0},
        {"appodeal", appodeal(), {}, {{{"pid", "key-7"}}, {{"pid", "key-7"}}}, "binding", {{"appKey", "key-7"}}, 1},
        {"appodeal without key", appodeal(), {}, {json::object(), {{"pid", "key-7"}}}, "binding", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adapter& a = make(c.p, c.b);
        for (const json& params : c.inits) a.init(params);
        // Holds for the rows with missing ids as well, which is why a second init cannot repair
        // the first.
        EXPECT_TRUE(a.initialized);
        std::vector<json> starts;
        if (c.where == "binding") {
            for (const auto& call : binding()->calls("init")) starts.push_back(call.args);
        } else {
            starts = called(c.p, c.where, "init");
            // Stricter than the start check: the windows library must have received no call at
            // all, under any network's name.
            if (c.where != "plugin" && c.where != "kestroLib") { EXPECT_TRUE(lib(c.where)->calls().empty()); }
        }
        // Rows that call init twice still expect one start. The test stops here on a mismatch, so
        // the first start can be read below.
        ASSERT_EQ(starts.size(), c.start.is_null() ? 0u : 1u);
        if (!c.start.is_null()) {
            // The binding receives an options object with more fields than the key, so only the
            // key is compared; elsewhere the whole argument list must match.
            if (c.where == "binding") { EXPECT_EQ(starts[0].value("appKey", ""), c.start["appKey"]); }
            else { EXPECT_EQ(starts[0], c.start); }
        }
        const auto acts = actions("ads_" + c.p.key);
        // Other actions may be logged as well, so only the init entries are counted.
        EXPECT_EQ(std::count(acts.begin(), acts.end(), "init"), c.logged);
        // One listener is expected even after two inits, since a second would turn each carrier
        // event into two ad events. It is expected too where an id was missing. Networks without
        // an event name have nothing to listen for.
        if (!c.p.event.empty()) { EXPECT_EQ(e().events().count(c.p.event), 1u); }
        if (c.p.test_devices) {
            // The call is recorded with its argument list, so the first index picks the call and
            // the second picks its first argument, the list of devices.
            auto devices = called(c.p, "plugin", "set_test_devices");
            ASSERT_EQ(devices.size(), 1u);
            EXPECT_EQ(devices[0][0].size(), 28u);
        }
    }
}

TEST_F(AdapterFrame, CarrierEventsBecomeAdEvents) {
    // A null expect with an analytics word stands for an event that is counted but not passed on;
    // a null expect with an empty word stands for one that is ignored entirely.
    struct Case {
        const char* name;
        const Profile& p;
        json event;       // over {name, provider} of the network
        json expect;      // the ad event's fields; null: none dispatched
        const char* analytics;
    };
    // The extra fields are merged last and so can replace the type or status, which is how the
    // rows with a list for a type or a 5 for a status are made.
    auto ev = [](const char* type, const char* status, json more = json::object()) {
        json d = {{"type", type}, {"status", status}};
        d.update(more);
        return d;
    };
    // The same status can mean different things. A noads keeps its info for an admob interstitial
    // but drops it for a banner and for chartboost. Banner results use the action show where
    // interstitials use preload. Clicks and left_app go to analytics only. Fyber reports closed on
    // a show error, yet its own closed status gives nothing. Events with a foreign provider, an
    // unknown status or a field that is not text are ignored without failing.
    const Case cases[] = {
        {"loaded", admob(), ev("interstitial", "loaded"),
         {{"name", "interstitial_event"}, {"action", "preload"}, {"success", true}}, "interstitial_loaded"},
        {"no fill keeps info", admob(), ev("interstitial", "noads", {{"info", "no fill"}}),
         {{"name", "interstitial_event"}, {"action", "preload"}, {"success", false}, {"info", "no fill"}},
         "interstitial_noads"},
        {"banner no fill drops info", admob(), ev("banner", "noads", {{"info", "x"}}),
         {{"name", "banner_event"}, {"action", "show"}, {"success", false}}, "banner_noads"},
        {"opened", admob(), ev("interstitial", "opened"), {{"name", "interstitial_event"}, {"action", "displayed"}},
         "interstitial_displayed"},
        {"clicked", admob(), ev("interstitial", "clicked"), nullptr, "interstitial_clicked"},
        {"finished", admob(), ev("rewardedVideo", "show_video_finished"),
         {{"name", "video_event"}, {"action", "playback_ended"}, {"success", true}}, "rewarded_finished"},
        {"aborted", admob(), ev("rewardedVideo", "show_video_aborted"),
         {{"name", "video_event"}, {"action", "playback_ended"}, {"success", false}}, "rewarded_aborted"},
        {"left app", admob(), ev("rewardedVideo", "left_app"), nullptr, "rewarded_clicked"},
        {"another provider", admob(), ev("interstitial", "loaded", {{"provider", "chartboost"}}), nullptr, ""},
        {"unknown status", admob(), ev("interstitial", "sleeping"), nullptr, ""},
        {"fields of the plug-in's own are left alone", admob(), ev("interstitial", "loaded", {{"token", "t"}}),
         {{"name", "interstitial_event"}, {"action", "preload"}, {"success", true}}, "interstitial_loaded"},
        {"info that is no text becomes text", admob(), ev("interstitial", "noads", {{"info", {{"code", 3}}}}),
         {{"name", "interstitial_event"}, {"action", "preload"}, {"success", false}, {"info", "{\"code\":3}"}},
         "interstitial_noads"},
        {"type not a text", admob(), ev("interstitial", "loaded", {{"type", json::array()}}), nullptr, ""},
        {"status not a text", admob(), ev("interstitial", "loaded", {{"status", 5}}), nullptr, ""},
        {"chartboost no fill", chartboost(), ev("interstitial", "noads", {{"info", "x"}}),
         {{"name", "interstitial_event"}, {"action", "preload"}, {"success", false}}, "interstitial_noads"},
        {"chartboost banner", chartboost(), ev("banner", "loaded"), nullptr, ""},
        {"chartboost rewarded click", chartboost(), ev("rewardedVideo", "clicked"), nullptr, "rewarded_clicked"},
        {"fyber show error", fyber(), ev("interstitial", "show_interstitial_error"),
         {{"name", "interstitial_event"}, {"action", "closed"}}, "interstitial_error"},
        {"fyber displayed", fyber(), ev("interstitial", "displayed"),
         {{"name", "interstitial_event"}, {"action", "displayed"}}, "interstitial_displayed"},
        {"fyber closed", fyber(), ev("interstitial", "closed"), nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adapter& a = make(c.p);
        // Both ids are given so that one call serves all three networks, and init must come first
        // because it adds the listener.
        a.init({{"pid", "p"}, {"sid", "s"}});
        // Starts as a valid event of the network under test; a row's own fields then go on top,
        // which lets one row name chartboost as the provider on admob's event.
        json data = {{"name", c.p.event}, {"provider", c.p.key}};
        data.update(c.event);
        carrier_event(c.p.event, data);
        // Read with no frame in between, so the translation has to happen while the carrier event
        // is being dispatched.
        ASSERT_EQ(heard.size(), c.expect.is_null() ? 0u : 1u);
        if (!c.expect.is_null()) {
            const json& got = heard[0];
            for (const auto& [k, v] : c.expect.items()) EXPECT_EQ(got.value(k, json()), v) << k;
            // Comparing the expected fields would not notice extra ones, so these two must also be
            // absent where the row leaves them out, as for opened, which has neither.
            for (const char* k : {"success", "info"}) EXPECT_EQ(got.contains(k), c.expect.contains(k)) << k;
            EXPECT_EQ(got.value("provider", ""), c.p.key);
            // The whole carrier event is attached, so an extra such as the token, or an info that
            // is not text, can still be read there in its first form.
            EXPECT_EQ(got.value("_event", json()), data);
        }
        auto acts = actions("ads_" + c.p.key);
        // The init call above logged its own entry. With it removed, the list must hold exactly
        // the row's word, or nothing.
        acts.erase(std::remove(acts.begin(), acts.end(), "init"), acts.end());
        EXPECT_EQ(acts, std::string(c.analytics).empty() ? std::vector<std::string>{}
                                                          : std::vector<std::string>{c.analytics});
    }
}

TEST_F(AdapterFrame, NoEventIsTranslatedBeforeInit) {
    make(admob());
    // The same fields give a preload event in the table above, so only the absent init can explain
    // the silence here.
    carrier_event("AdmobEvent",
                  {{"name", "AdmobEvent"}, {"provider", "admob"}, {"type", "interstitial"}, {"status", "loaded"}});
    EXPECT_TRUE(heard.empty());
    // Making the adapter adds no listener; that is left to init.
    EXPECT_EQ(e().events().count("AdmobEvent"), 0u);
}

TEST_F(AdapterFrame, GoneAdapterLeavesTheBusAndIgnoresLateAnswers) {
    Adapter& a = make(admob());
    a.init({{"sid", "s"}});
    // The loaded check is set to answer yes, so a living adapter would go on to show the ad.
    plugin("admob")->configure({{"answers", {{"is_interstitial_loaded", true}}}});
    a.show_interstitial(json::object());
    // The question is out but its answer comes only with later frames. From here on the reference
    // a is dead and must not be used.
    adapter.reset();
    // Expected at once, without a frame, so neither the listener nor the open question may keep
    // the adapter alive.
    EXPECT_EQ(e().events().count("AdmobEvent"), 0u);
    frames();
    // The late answer has arrived by now and must be dropped, not acted on.
    EXPECT_TRUE(plugin("admob")->calls("show_interstitial").empty());
}

TEST_F(AdapterFrame, DebugOutputNeverShowsTheNetworksIds) {
    for (const auto& [key, p] : profiles()) {
        SCOPED_TRACE(key);
        // vungle's loaded check on "itunes" names the placement too.
        Adapter& a = make(*p, {.store = key == "vungle" ? "itunes" : "play", .settings = {{"debug", true}}});
        // Each id contains the same word, so one search per log line finds any of them.
        const json secret = {
            {"pid", "secret-app"}, {"sid", "secret-token"}, {"tid", "secret-tid"}, {"interstitial", true}};
        // These two networks are given a list of zones as sid, so init has to keep every entry of
        // a list out of the log too.
        const bool zone_list = key == "adcolony" || key == "vungle";
        // Only init receives the list; the operations below use the plain params for all the
        // networks.
        a.init(zone_list ? json{{"pid", "secret-app"}, {"sid", {"secret-zone-1", "secret-zone-2"}}} : secret);
        using game::lib_ads::Op;
        // Each operation may write its own debug lines, so all seven run, whether or not the
        // carrier supports them.
        for (auto op : {Op::LoadInterstitial, Op::ShowInterstitial, Op::LoadVideo, Op::ShowVideo,
                        Op::LoadRewardedVideo, Op::ShowRewardedVideo, Op::LoadBanner})
            a.run(op, secret);
        a.is_rewarded_video_ready(secret);
        // Moves the clock far ahead so that lines written by late answers and timers are in the
        // log before it is searched.
        harness->advance(16000);
        // An empty log would pass the search for ids, so at least one event dump must be present
        // to show that debug output was on.
        bool dumped = false;
        for (const auto& line : game::G().debug_state.log) {
            EXPECT_EQ(line.find("secret"), std::string::npos) << line;
            dumped = dumped || line.find("ADS EVENT:") != std::string::npos;
        }
        EXPECT_TRUE(dumped);
    }
}

TEST_F(AdapterFrame, NamedTimersReplaceEachOtherAndEndWithTheAdapter) {
    Adapter& a = make(admob());
    std::vector<std::string> fired;
    a.start_timer("check", 1000, [&fired](Adapter&) { fired.push_back("first"); });
    // Takes over the name check, so the first callback must not run, although its 1000 lies within
    // the time advanced below.
    a.start_timer("check", 2000, [&fired](Adapter&) { fired.push_back("second"); });
    a.start_timer("other", 500, [&fired](Adapter&) { fired.push_back("other"); });
    harness->advance(2100);
    // The order follows the due times: other at 500, second at 2000, and nothing at 1000.
    EXPECT_EQ(fired, (std::vector<std::string>{"other", "second"}));
    // A timer that has fired frees its name, so pending means still waiting and not merely once
    // started.
    EXPECT_FALSE(a.timer_pending("check"));
    a.start_timer("check", 100, [&fired](Adapter&) { fired.push_back("late"); });
    adapter.reset();
    harness->advance(200);
    // The late timer was due after 100 and the clock moved 200, so only the adapter's end can have
    // stopped it; the two earlier entries remain.
    EXPECT_EQ(fired.size(), 2u);
}

}  // namespace
