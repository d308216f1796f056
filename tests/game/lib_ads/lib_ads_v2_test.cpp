/*
 * Drives the ads manager through its start, its refusals, scene changes, suspension and the search
 * for an advertising id, all on a simulated clock. load() creates the manager, a delayed start
 * then initialises the providers, and stored hook documents lead to an interstitial some time
 * later. The tests advance the clock past each of these points and compare the events heard, the
 * calls the fake providers received and the manager's own state. run() has to come before load(),
 * and stored() goes between the two where a test needs hooks.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/lib_ads/lib_ads_utils.hpp"
#include "plugins/native_utils.hpp"
#include "plugins/registry.hpp"
#include "tests/game/lib_ads/ads_fixture.hpp"

namespace {

using namespace testads;

class LibAdsStart : public AdsFixture {};

TEST_F(LibAdsStart, LoadReadsSettingsAndStartsAfterFiveSeconds) {
    run();
    // Taken before load() as a baseline: the manager may add its "system" listener only when it
    // starts, so the count must be unchanged just before the delay ends and one higher after it.
    const size_t listeners = e().events().count("system");
    auto& ads = load();
    EXPECT_EQ(&ads, game::G().lib_ads.get());
    EXPECT_EQ(&game::lib_ads_v2::load(), &ads);  // loaded once per run
    const auto& c = ads.config();
    EXPECT_TRUE(c.banners_disabled);
    EXPECT_FALSE(c.force_show_rewarded);
    EXPECT_EQ(c.ads_provider_mode, "config");
    EXPECT_EQ(c.change_scene_max_counter, 7);
    EXPECT_EQ(c.preload_time_interstitial, 17);
    EXPECT_EQ(c.orientation, "portrait");
    EXPECT_EQ(ads.provider_map(), (std::map<std::string, std::string>{{"admob", "lib_ads.lib_ads_admob"},
                                                                       {"kestro", "lib_ads.lib_ads_kestro"},
                                                                       {"superawesome", "lib_ads.lib_ads_superawesome"}}));

    // The first check falls 100 ms before the start is due and, with the 200 ms added below, the
    // second falls 100 ms after it.
    h().advance(LibAds::kStartDelayMs - 100);
    EXPECT_FALSE(ads.started());
    EXPECT_EQ(e().events().count("system"), listeners);
    h().advance(200);
    EXPECT_TRUE(ads.started());
    EXPECT_TRUE(ads.initialized());
    EXPECT_EQ(e().events().count("system"), listeners + 1);
    EXPECT_EQ(heard_count("lib_ads_v2_event", "result", "initialized"), 1);
    // The providers are asked in the key order of the map above.
    EXPECT_EQ(asked("init"), (std::vector<std::string>{"admob", "kestro", "superawesome"}));
    ads.init();  // a second init while running changes nothing
    EXPECT_EQ(asked("init").size(), 3u);
    EXPECT_EQ(heard_count("lib_ads_v2_event"), 1);
}

TEST_F(LibAdsStart, RefusesWithoutAdsOnTheSimulatorOrWithoutProviderMode) {
    struct Case {
        const char* name;
        RunOptions run;
        const char* info;
    };
    // The store "itunes" is enough by itself to turn ads off in the first row, while the second
    // needs showAds set to false to get the same refusal.
    const Case cases[] = {
        {"ads off", {.store = "itunes"}, "ads_disabled"},
        {"ads off on play", {.settings = {{"showAds", false}}}, "ads_disabled"},
        {"simulator", {.profile = "desktop"}, "is_simulator"},
        {"no provider mode", {.settings = {{"ads_provider_mode", nullptr}}}, "no_provider_mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.run);
        auto& ads = load();
        h().advance(kStarted);
        // started() says only that the delayed start has run; after a refusal it is true while
        // initialized() stays false.
        EXPECT_TRUE(ads.started());
        EXPECT_FALSE(ads.initialized());
        EXPECT_EQ(heard_count("lib_ads_v2_event", "info", c.info), 1);
        // All four refusals share the result "ads_disabled"; the info field is what tells them
        // apart.
        EXPECT_EQ(heard_count("lib_ads_v2_event", "result", "ads_disabled"), 1);
        EXPECT_TRUE(ads.providers_data().empty());
        EXPECT_TRUE(calls.empty());
        // info is a const char*, so it is wrapped in std::string to compare the text and not the
        // address.
        EXPECT_EQ(logged("WARNING: LIB_ADS NOT AVAILABLE ON SIMULATOR! EXITING ..."), std::string(c.info) == "is_simulator");
    }
}

TEST_F(LibAdsStart, PublicCallsAreSafeAtAnyTime) {
    for (const char* store : {"play", "itunes", "windows"}) {
        SCOPED_TRACE(store);
        run({.store = store});
        preset["admob"].answers = false;
        preset["superawesome"].answers = false;
        auto& ads = load({"admob", "superawesome"});  // the built-in settings; its networks never answer
        // The steps add up, so the calls are made at 0, at kStarted and at kFirstLoad + 1000:
        // before the start, after it, and after the first load was due.
        for (int64_t step : {int64_t{0}, kStarted, kFirstLoad - kStarted + 1000}) {
            h().advance(step);
            EXPECT_FALSE(ads.show_interstitial("play_button"));
            EXPECT_FALSE(ads.show_interstitial("change_scene", true, true));
            EXPECT_FALSE(ads.show_panel());
            ads.hide_panel();
            ads.hide_banner();
            EXPECT_FALSE(ads.show_banner());
            EXPECT_FALSE(ads.is_interstitial_available());
            EXPECT_FALSE(ads.is_video_ready("coins"));
            ads.show_video("coins");
        }
        // A refused show must stop in the manager and not reach a provider.
        EXPECT_TRUE(asked("show_interstitial").empty());
    }
}

TEST_F(LibAdsStart, StartTimerOutlivingTheRunDoesNothing) {
    run();
    load();
    const size_t listeners = e().events().count("system");
    // The start timer is still pending when the globals go. It comes due within the advance below
    // and must find nothing to start, so no listener is added.
    game::drop_globals();
    h().advance(kStarted);
    EXPECT_EQ(e().events().count("system"), listeners);
}

TEST_F(LibAdsStart, PanelDisabledOnNextShowSwallowsOneShowPanel) {
    run();
    stored(doc({hook("kestro", 1, {{"s", 1}})}));
    auto& ads = load();
    EXPECT_TRUE(ads.keep_panel_hidden());
    h().advance(kFirstLoad + 100);
    // Asserted first because the show below can only succeed with an ad loaded.
    ASSERT_TRUE(ads.is_interstitial_available());

    // The menu: an ad under "play_button", then the flag; the reception's show_panel is swallowed once.
    ASSERT_TRUE(ads.show_interstitial("play_button"));
    EXPECT_FALSE(ads.panel_disabled_on_next_show);  // set to the absent third argument
    ads.panel_disabled_on_next_show = true;
    // This call spends the flag: it returns false, clears the flag and also lifts
    // keep_panel_hidden, so a later call is no longer held back by it.
    EXPECT_FALSE(ads.show_panel());
    EXPECT_FALSE(ads.panel_disabled_on_next_show);
    EXPECT_FALSE(ads.keep_panel_hidden());
    ads.hide_panel();
    EXPECT_TRUE(ads.keep_panel_hidden());
    // False again although the flag is already clear; what the call still does is lift the
    // keep_panel_hidden that hide_panel() has just set.
    EXPECT_FALSE(ads.show_panel());
    EXPECT_FALSE(ads.keep_panel_hidden());

    fakes["kestro"]->send("interstitial_event", "closed");
    EXPECT_EQ(heard_count("interstitialClose"), 1);
    h().advance(61000);
    ASSERT_TRUE(ads.is_interstitial_available());
    // The third argument ends up in panel_disabled_on_next_show, so true sets it here just as
    // leaving it out cleared it in the first show.
    ASSERT_TRUE(ads.show_interstitial("change_scene", false, true));
    EXPECT_TRUE(ads.panel_disabled_on_next_show);
}

// Every scene change counts; from the seventh on, a listed hook forces an interstitial where the pacing allows
// one, and the count starts again.
TEST_F(LibAdsStart, EverySeventhSceneChangeForcesAnInterstitial) {
    run();
    stored(doc({hook("kestro", 1, {{"s", 1}})}));
    auto& ads = load();
    h().advance(kFirstLoad + 100);
    ASSERT_TRUE(ads.is_interstitial_available());
    // The result has three states: false for a change that was only counted, true for one that
    // forced an ad, and nullopt for a name that is no listed hook. The unlisted call below does
    // not use up the turn, as the listed one after it still forces the ad.
    for (int n = 1; n < 7; ++n) EXPECT_EQ(ads.change_scene("change_scene"), false) << n;
    EXPECT_TRUE(asked("show_interstitial").empty());
    EXPECT_EQ(ads.change_scene("unlisted"), std::nullopt);
    EXPECT_EQ(ads.change_scene("change_scene"), true);
    EXPECT_EQ(asked("show_interstitial").size(), 1u);
    fakes["kestro"]->send("interstitial_event", "closed");
    h().advance(61000);
    ASSERT_TRUE(ads.is_interstitial_available());
    // The forced ad started the count again, so another listed hook also needs six plain changes
    // before the seventh shows one.
    for (int n = 1; n < 7; ++n) EXPECT_EQ(ads.change_scene("play_button"), false) << n;
    EXPECT_EQ(ads.change_scene("play_button"), true);
    EXPECT_EQ(asked("show_interstitial").size(), 2u);
}

TEST_F(LibAdsStart, RestartsOnlyAfterMoreThanAnHourSuspended) {
    struct Case {
        double away;
        bool debug;
        bool restarts;
    };
    // The limit is 3600 seconds, or 600 in a debug run, and it is exclusive: 3600 away changes
    // nothing, 3601 restarts.
    const Case cases[] = {{3600, false, false}, {3601, false, true}, {600, true, false}, {601, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.away) + (c.debug ? " debug" : ""));
        run({.debug = c.debug});
        stored(doc({hook("kestro", 1)}));
        auto& ads = load({"kestro"});
        h().advance(kStarted);
        settle_http();  // debug builds ask the service at every start
        ASSERT_EQ(asked("init").size(), 1u);
        e().system_event("applicationSuspend");
        // The absence is made by moving the wall clock between the two events, not by advancing
        // the run.
        e().clock().shift_wall(c.away);
        e().system_event("applicationResume");
        settle_http();
        // Suspend and resume are both passed on to the one provider, whether or not a restart
        // follows.
        EXPECT_EQ(asked("onSystemEvent").size(), 2u);
        EXPECT_EQ(asked("init").size(), c.restarts ? 2u : 1u);
        EXPECT_EQ(heard_count("lib_ads_v2_event", "result", "initialized"), c.restarts ? 2 : 1);
        EXPECT_TRUE(ads.initialized());
    }
}

TEST_F(LibAdsStart, AdvertisingIdFromThePlatformOrAGeneratedOne) {
    struct Case {
        const char* name;
        bool plugin;
        bool platform_id;
        // Unset covers two outcomes: a generated id when the plug-in is there but has none, and no
        // file at all when the plug-in is missing.
        std::optional<json> file;
    };
    const Case cases[] = {
        {"platform id", true, true, json{{"adid", plugins::NativeUtils::kDefaultAdvertisingId}, {"uuid", false}}},
        {"none within ten polls", true, false, std::nullopt},
        {"no plug-in", false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run({.saved_adid = false});
        auto& reg = e().service<plugins::Registry>();
        reg.set_available(plugins::NativeUtils::kName, c.plugin);
        auto* native = reg.get<plugins::NativeUtils>(plugins::NativeUtils::kName);
        if (!c.platform_id) native->configure({{"fill", {{"requestAdvertisingId_async", false}}}});
        auto& ads = load();
        h().advance(kStarted);
        // Room for ten polls at 1000 ms each, with 100 ms to spare.
        h().advance(10 * 1000 + 100);
        EXPECT_TRUE(ads.initialized());
        EXPECT_EQ(heard_count("lib_ads_v2_event", "result", "initialized"), 1);
        auto saved = read("adid.json");
        // Ads still initialise without the plug-in, but no id is made up: nothing is saved and
        // ADID stays empty.
        if (!c.plugin) {
            EXPECT_FALSE(saved);
            EXPECT_TRUE(game::lib_ads_utils::get().ADID.empty());
            continue;
        }
        ASSERT_TRUE(saved);
        if (c.file) {
            EXPECT_EQ(*saved, *c.file);
            EXPECT_EQ(native->calls("getStoredAdvertisingId").size(), 1u);
        } else {
            // A generated id is marked with uuid true and has the length of a UUID in text form:
            // 32 hex digits and 4 hyphens make 36.
            EXPECT_EQ(saved->value("uuid", false), true);
            EXPECT_EQ(saved->value("adid", "").size(), 36u);
            // Ten polls without an id come before the fallback, against a single one when the
            // platform's id is there at once.
            EXPECT_EQ(native->calls("getStoredAdvertisingId").size(), 10u);
        }
        EXPECT_EQ(game::lib_ads_utils::get().ADID, saved->value("adid", ""));
    }
}

}  // namespace
