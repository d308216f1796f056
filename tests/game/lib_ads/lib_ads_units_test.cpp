/*
 * Drives loading and showing of ad units with scripted providers on a simulated clock. A test
 * stores a document, loads the library, advances time and compares the recorded provider calls,
 * while preset and fakes decide how each provider answers. Loading walks a unit's hooks by
 * priority until one fills, showing needs a loaded ad, a listed hook name and the pacing rule's
 * consent, and closing an ad leads to the next load. Many time steps land just before or just
 * after a deadline, so a changed delay in the library means changed steps here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/game/lib_ads/ads_fixture.hpp"

namespace {

using namespace testads;
using Strings = std::vector<std::string>;
using game::lib_ads_v2::RoadMapUnit;

class LibAdsUnits : public AdsFixture {
protected:
    // Keeps the required order: the engine runs first, then the document is written, and only then
    // is the library loaded.
    LibAds& start(const std::vector<json>& hooks, const json& top = json::object(), const RunOptions& o = {}) {
        run(o);
        stored(doc(hooks, top));
        return load();
    }
    // at() throws when the document produced no interstitial unit, so call this only after a load
    // with such hooks.
    const RoadMapUnit& interstitials(const LibAds& ads) { return ads.road_map().at("interstitial"); }
    // The priority of the hook the last load asked for.
    json last_load_pr() const {
        // Searches from the newest call backwards. Provider names cannot tell two hooks of one
        // provider apart, but their priorities can. Rewarded video loads are not considered, and
        // null comes back if nothing matched.
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->method == "load_interstitial" || it->method == "load_video") return it->arg.at("pr");
        return nullptr;
    }
};

TEST_F(LibAdsUnits, WaterfallAsksInPriorityOrderAndFallsThroughOnNoFill) {
    // A synchronous answer arrives while the load call is still on the stack, so the step to the
    // next hook starts inside it. Both ways must give the same sequence.
    for (bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "answers inside the load call" : "answers on the next frame");
        run();
        stored(doc({hook("kestro", 2), hook("admob", 1), hook("superawesome2", 3, {{"ty", "interstitial_video"}})}));
        // Providers are scripted under the name that serves the hook: superawesome2 in the
        // document is superawesome here.
        for (const char* key : {"kestro", "admob", "superawesome"}) preset[key].sync = sync;
        preset["admob"].fill = preset["kestro"].fill = false;
        auto& ads = load();
        h().advance(kFirstLoad - 500);
        EXPECT_TRUE(asked_loads().empty());  // the unit is still warming up
        h().advance(600);
        EXPECT_EQ(asked_loads(), (Strings{"admob", "kestro", "superawesome"}));
        // An interstitial_video hook is loaded through load_video, yet it fills the interstitial
        // unit.
        EXPECT_EQ(asked("load_video"), Strings{"superawesome"});
        EXPECT_TRUE(ads.is_interstitial_available());
        // The counter has moved past each hook tried: two without fill and the third with one.
        EXPECT_EQ(interstitials(ads).counter, 3);

        fakes["admob"]->send("interstitial_event", "preload", true);  // a late answer changes nothing
        EXPECT_EQ(interstitials(ads).counter, 3);
        EXPECT_EQ(interstitials(ads).hooks[0].at("success"), false);
        h().advance(60000);
        EXPECT_EQ(asked_loads().size(), 3u);  // nothing more is loaded until the ad is shown
    }
}

TEST_F(LibAdsUnits, ACycleWithoutFillPausesAndFailedHooksRestAMinute) {
    run();
    stored(doc({hook("admob", 1), hook("kestro", 2)}));
    preset["admob"].fill = preset["kestro"].fill = false;
    auto& ads = load();
    h().advance(kFirstLoad + 200);
    EXPECT_EQ(asked_loads(), (Strings{"admob", "kestro"}));
    EXPECT_EQ(interstitials(ads).counter, 0);  // the cycle ended and the unit was reset
    h().advance(46000);  // the next cycle passes over both, tried less than 60 s ago
    EXPECT_EQ(asked_loads().size(), 2u);
    h().advance(45000);
    // About 91 s after the first tries the minute of rest is over, so both are asked again in the
    // same order.
    EXPECT_EQ(asked_loads(), (Strings{"admob", "kestro", "admob", "kestro"}));
    EXPECT_FALSE(ads.is_interstitial_available());
}

TEST_F(LibAdsUnits, AfterAShowCapsSharedCountsAndTheLastProviderAreHonoured) {
    struct Case {
        const char* name;
        std::vector<json> hooks;
        std::map<std::string, bool> fill_after_show;
        Strings loads_after_close;
        json last_pr;
    };
    // In the first case kestro was shown last, so the first pass asks only superawesome; that has
    // no fill, and the second pass takes kestro's priority 2. In the second, showing admob uses up
    // the count of mid 5, which also rules out superawesome2 and leaves kestro.
    const std::vector<Case> cases = {
        {"the provider shown last waits for the second pass",
         {hook("kestro", 1, {{"fpe", 1}, {"s", 1}}), hook("kestro", 2, {{"fpe", 1}}), hook("superawesome2", 3)},
         {{"superawesome", false}},
         {"superawesome", "kestro"},
         2},
        {"hooks sharing a mid share their count",
         {hook("admob", 1, {{"mid", 5}, {"s", 1}}), hook("superawesome2", 2, {{"mid", 5}}), hook("kestro", 3)},
         {},
         {"kestro"},
         3},
        {"a cap of 2 lets the same hook load again",
         {hook("admob", 1, {{"cap", 2}, {"s", 1}}), hook("kestro", 2)},
         {},
         {"admob"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ads = start(c.hooks);
        h().advance(kFirstLoad + 100);
        // Works this soon after the start only because the first hook of each case has s set to 1.
        ASSERT_TRUE(ads.show_interstitial("change_scene"));
        const std::string shown = asked("show_interstitial").at(0);
        // Forgets the loads before the show, so the lists below hold only what follows the close.
        calls.clear();
        // The providers already exist at this point, so the live fake is changed, not the preset.
        for (const auto& [key, fill] : c.fill_after_show) fakes[key]->set.fill = fill;
        fakes[shown]->send("interstitial_event", "closed");
        // The next load comes 5 s after the close: nothing at 4.9 s, done by 5.2 s.
        h().advance(5000 - 100);
        EXPECT_TRUE(asked_loads().empty());
        h().advance(300);
        EXPECT_EQ(asked_loads(), c.loads_after_close);
        EXPECT_EQ(last_load_pr(), c.last_pr);
        EXPECT_TRUE(ads.is_interstitial_available());
    }
}

TEST_F(LibAdsUnits, PacingAllowsTheFirstShowOnlyWhenTheHookSaysSoAndThenOnceAMinute) {
    enum Step { Ask, Force, Close };
    struct Do {
        int64_t after_ms;  // since the previous step; the first since the ad loaded
        Step step;
        // Not read for a Close step, which skips the checks.
        bool shown;
    };
    struct Case {
        const char* name;
        json s;
        json tba;
        std::vector<Do> steps;
    };
    // The ad loads 17 s after the start, so 43 s later a minute has passed since the start.
    const std::vector<Case> cases = {
        {"the hook allows an initial show", 1, "60", {{500, Ask, true}}},
        {"the hook allows an initial show as text", "1", "60", {{500, Ask, true}}},
        {"first show refused, then a minute after the start",
         0,
         "60",
         {{500, Ask, false}, {10000, Ask, false}, {30000, Ask, false}, {4000, Ask, true}}},
        {"forced: no pacing", 0, "60", {{500, Force, true}}},
        {"tba shortens the minute", 0, "30", {{500, Ask, false}, {11000, Ask, false}, {3000, Ask, true}}},
        {"a minute after the close", 1, "60", {{500, Ask, true}, {1000, Close, false}, {30000, Ask, false},
                                               {28000, Ask, false}, {3000, Ask, true}}},
    };
    // For a refused first show, the asks fall about 17.5, 27.5 and 57.5 s after the start, and the
    // one at 61.5 s passes. With tba 30 they fall at about 17.5, 28.5 and 31.5 s. After a close,
    // 58 s is too early and 61 s is enough.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ads = start({hook("kestro", 1, {{"s", c.s}})}, {{"tba", c.tba}});
        h().advance(kFirstLoad + 100);
        size_t shows = 0, paced = 0;
        for (const Do& d : c.steps) {
            h().advance(d.after_ms);
            // Makes sure an ad is loaded before each ask, so a refusal can only come from pacing.
            ASSERT_TRUE(ads.is_interstitial_available() || d.step == Close);
            if (d.step == Close) {
                fakes["kestro"]->send("interstitial_event", "closed");
                continue;
            }
            EXPECT_EQ(ads.show_interstitial("change_scene", d.step == Force), d.shown) << d.after_ms;
            if (d.shown) ++shows;
            // Forced shows are left out because they must not leave a last_suspend in the data
            // file.
            if (d.shown && d.step == Ask) ++paced;
            EXPECT_EQ(asked("show_interstitial").size(), shows);
            EXPECT_EQ(ads.is_interstitial_available(), !d.shown);  // a refused ad stays loaded
        }
        EXPECT_EQ(read(LibAds::kDataFile)->contains("last_suspend"), paced > 0);  // only shows pacing allowed
    }
}

TEST_F(LibAdsUnits, ShowInterstitialRefuses) {
    struct Case {
        const char* name;
        RunOptions run;
        int64_t at_ms;
        const char* hook_name;
        std::function<void(LibAds&)> before;
        Strings loads_after;
    };
    // loads_after separates the refusals: an unlisted hook name leaves the waterfall where it was,
    // while a listed one with nothing loaded moves it on from the silent admob to kestro.
    const std::vector<Case> cases = {
        {"before the start", {}, 0, "change_scene", nullptr, {}},
        {"while the unit warms up", {}, kFirstLoad - 1000, "change_scene", nullptr, {}},
        {"with ads off", {.store = "itunes"}, kFirstLoad + 500, "change_scene", nullptr, {}},
        {"for a hook the document does not list", {}, kFirstLoad + 500, "menu_button", nullptr, {"admob"}},
        {"with nothing loaded, taking the next step",
         {},
         kFirstLoad + 500,
         "change_scene",
         [this](LibAds&) { preset["admob"].answers = false; },
         {"admob", "kestro"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.run);
        // Both hooks allow an initial show, so pacing cannot be what refuses.
        stored(doc({hook("admob", 1, {{"s", 1}}), hook("kestro", 2, {{"s", 1}})}, {}, c.run.store));
        auto& ads = load();
        if (c.before) c.before(ads);
        h().advance(c.at_ms);
        EXPECT_FALSE(ads.show_interstitial(c.hook_name));
        EXPECT_TRUE(asked("show_interstitial").empty());
        EXPECT_EQ(asked_loads(), c.loads_after);
    }
}

TEST_F(LibAdsUnits, AHookAskedToLoadAgainIsNotLoadedUntilItAnswers) {
    auto& ads = start({hook("admob", 1, {{"s", 1}, {"cap", "5"}})});
    h().advance(kFirstLoad + 500);
    ASSERT_TRUE(ads.show_interstitial("change_scene"));
    // From here on admob receives load calls but stays silent, which leaves the second load
    // pending.
    fakes.at("admob")->set.answers = false;
    fakes.at("admob")->send("interstitial_event", "closed");
    h().advance(6000);  // the unit loads again after a close
    EXPECT_EQ(asked_loads(), (Strings{"admob", "admob"}));
    // Forced, so pacing is ruled out: the fill from before the close must not count for the new
    // load.
    EXPECT_FALSE(ads.show_interstitial("change_scene", true));
    EXPECT_FALSE(ads.is_interstitial_available());
    EXPECT_EQ(asked("show_interstitial"), Strings{"admob"});
}

TEST_F(LibAdsUnits, RewardedVideoKeepsItsDailyLimitAndReportsEachPlayback) {
    run({.settings = {{"showAds", false}, {"force_show_rewarded", true}}});
    // The daily limit is set per key inside par: at most two views a day for "coins".
    stored(doc({hook("kestro", 1, {{"ty", "rewarded_video"}, {"par", R"({"coins": {"shows_per_day": 2}})"}})}));
    auto& ads = load();
    h().advance(kStarted + 20000 + 100);
    EXPECT_EQ(asked("load_rewarded_video"), Strings{"kestro"});
    EXPECT_EQ(heard_count("rewarded_video_event", "action", "preload"), 1);
    auto& kestro = *fakes["kestro"];

    ASSERT_TRUE(ads.is_video_ready("coins"));
    ads.show_video("coins");
    kestro.send("video_event", "displayed");
    kestro.send("video_event", "playback_ended", true);
    kestro.send("video_event", "closed");
    // The close after a successful playback adds no report of its own.
    EXPECT_EQ(heard_count("rewarded_video_event", "action", "playback_ended"), 1);
    h().advance(6200);  // 3 s after the playback, then 3 s past the capped cycle

    ASSERT_TRUE(ads.is_video_ready("coins"));
    ads.show_video("coins");
    kestro.send("video_event", "playback_ended", false);
    kestro.send("video_event", "closed");
    // The second round adds two reports, both without success: one for the failed playback and one
    // for the close that follows it.
    EXPECT_EQ(heard_count("rewarded_video_event", "action", "playback_ended"), 3);
    EXPECT_EQ(heard_count("rewarded_video_event", "success", false), 2);
    EXPECT_EQ(asked("show_rewarded_video").size(), 2u);
    h().advance(6200);

    EXPECT_FALSE(ads.is_video_ready("coins"));  // two views under the key in the last day
    EXPECT_FALSE(ads.check_is_video_ready("coins"));
    // The limit belongs to the key; the same loaded video is still ready when no key is given.
    EXPECT_TRUE(ads.is_video_ready());
    EXPECT_TRUE(ads.check_is_video_ready());
    // One second more than a day, so both views have expired. The file check below shows that they
    // are also removed from the stored list.
    e().clock().shift_wall(86401);
    EXPECT_TRUE(ads.is_video_ready("coins"));
    EXPECT_TRUE(read(LibAds::kDataFile)->at("coins").empty());
}

}  // namespace
