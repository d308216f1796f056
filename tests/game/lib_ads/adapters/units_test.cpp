/*
 * Drives the admob, chartboost and fyber adapters through small cases and checks what reaches
 * their carrier, which is a plug-in, a native library or nothing, depending on the build's store.
 * A case begins with started(), which wipes the calls made during start-up, then runs an operation
 * or sends an event and counts the calls recorded for the expected carrier and method. Analytics
 * actions are checked apart from those calls, because a request can be counted even when the
 * carrier is not called.
 */
#include <algorithm>

#include "game/lib_ads/adapters/lib_ads_admob.hpp"
#include "game/lib_ads/adapters/lib_ads_chartboost.hpp"
#include "game/lib_ads/adapters/lib_ads_fyber.hpp"
#include "tests/game/lib_ads/adapters/adapter_fixture.hpp"

namespace {

using namespace testadapters;
using game::lib_ads::Op;

// The case tables keep these references for the whole test, so the profile objects have to outlive
// it.
const Profile& admob() { return game::lib_ads_admob::profile(); }
const Profile& chartboost() { return game::lib_ads_chartboost::profile(); }
const Profile& fyber() { return game::lib_ads_fyber::profile(); }

class AdapterUnits : public AdapterTest {
protected:
    // Leaves the adapter initialised and its call record empty. The record is cleared after
    // frames(), so that calls made on the frames following init are dropped too and later counts
    // cover only what the test itself does.
    Adapter& started(const Profile& p, const Build& b = {}) {
        Adapter& a = make(p, b);
        a.init({{"pid", "app"}, {"sid", "sig"}});
        frames();
        clear_calls(p);
        return a;
    }
    // Drops every "init" action and keeps the others in order: {"init", "interstitial_load"}
    // becomes {"interstitial_load"}. std::remove only moves the kept entries forward, so erase is
    // needed to cut off the tail.
    std::vector<std::string> actions_after_init(const Profile& p) {
        auto acts = actions("ads_" + p.key);
        acts.erase(std::remove(acts.begin(), acts.end(), "init"), acts.end());
        return acts;
    }
};

TEST_F(AdapterUnits, OperationsGoToTheCarrierWithTheHooksIdsAndTheBuildsFlags) {
    struct Case {
        const char* name;
        const Profile& p;
        Build b;
        Op op;
        json hook;
        std::string where;  // "plugin" or the native library's name
        std::string method;
        json args;  // the last call's arguments; null: not called
        // The one action expected after init, or an empty string for none. A load without a pid
        // stops before analytics, while a load without a carrier and a rewarded show without a
        // video are still counted.
        const char* analytics;
    };
    const json unit = {{"pid", "u1"}};
    const json no_child = {{"child_directed", false}};
    // Recorded native calls start with the method name, plug-in calls do not: loading u1 gives
    // {"u1", false, true, false} on the plug-in but {"load_interstitial", "u1", "production", ...}
    // on the library. With child_directed false the native banner gets the word "no", yet the
    // native video gets null in that place. Without yAlign a banner goes to "top", and with the
    // orientation setting nulled it is still "portrait".
    const Case cases[] = {
        {"interstitial", admob(), {}, Op::LoadInterstitial, unit, "plugin", "load_interstitial",
         {"u1", false, true, false}, "interstitial_load"},
        {"no pid: nothing at all", admob(), {}, Op::LoadInterstitial, json::object(), "plugin", "load_interstitial",
         nullptr, ""},
        {"empty pid counts as set", admob(), {}, Op::LoadInterstitial, {{"pid", ""}}, "plugin", "load_interstitial",
         {"", false, true, false}, "interstitial_load"},
        {"native interstitial", admob(), {.store = "windows"}, Op::LoadInterstitial, unit, "lib_kestro_win",
         "load_interstitial", {"load_interstitial", "u1", "production", "child_directed", nullptr},
         "interstitial_load"},
        {"native banner child word", admob(), {.store = "windows", .settings = no_child}, Op::LoadBanner, unit,
         "lib_kestro_win", "load_banner", {"load_banner", "u1", "production", "no", nullptr, nullptr, "top"},
         "banner_load"},
        {"native video words", admob(),
         {.store = "windows", .settings = {{"child_directed", false}, {"ads_test_mode", true}, {"dff", true}}},
         Op::LoadRewardedVideo, unit, "lib_kestro_win", "load_video", {"load_video", "u1", "test", nullptr, "dff"},
         "rewarded_load"},
        {"banner edge and orientation", admob(), {.settings = {{"orientation", nullptr}}}, Op::LoadBanner,
         {{"pid", "u1"}, {"yAlign", "bottom"}}, "plugin", "load_banner",
         {"u1", false, true, false, "bottom", "portrait"},
         "banner_load"},
        {"hide banner", admob(), {}, Op::HideBanner, json::object(), "plugin", "hide_banner", json::array(), ""},
        {"no carrier", admob(), {.store = "zorvane"}, Op::LoadInterstitial, unit, "plugin", "load_interstitial",
         nullptr, "interstitial_load"},
        {"rewarded show without a video", admob(), {}, Op::ShowRewardedVideo, unit, "plugin", "show_video", nullptr,
         "rewarded_show"},
        {"chartboost interstitial", chartboost(), {}, Op::LoadInterstitial, json::object(), "plugin", "load",
         json::array(), "interstitial_load"},
        {"chartboost native", chartboost(), {.store = "windows"}, Op::LoadInterstitial, json::object(),
         "lib_kestro_win", "load", json::array({"load"}), "interstitial_load"},
        {"fyber native banner", fyber(), {.store = "itunes"}, Op::LoadBanner, json::object(), "kestroLib",
         "create_banner", {"create_banner", "top", "portrait"}, "banner_load"},
        {"fyber banner", fyber(), {}, Op::LoadBanner, {{"yAlign", "bottom"}}, "plugin", "load_banner",
         {"bottom", "portrait"}, "banner_load"},
        {"fyber destroy banner", fyber(), {}, Op::DestroyBanner, json::object(), "plugin", "destroy_banner",
         json::array(), ""},
        {"fyber rewarded", fyber(), {}, Op::LoadRewardedVideo, json::object(), "plugin", "load_video", json::array(),
         "rewarded_load"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adapter& a = started(c.p, c.b);
        a.run(c.op, c.hook);
        auto calls = called(c.p, c.where, c.method);
        // Null args expect no call, while an empty array expects one call without arguments, as
        // for hide_banner. The assertion ends the test on a mismatch, so calls[0] is not read from
        // an empty list.
        ASSERT_EQ(calls.size(), c.args.is_null() ? 0u : 1u);
        if (!c.args.is_null()) { EXPECT_EQ(calls[0], c.args); }
        // Compares the whole list, so an extra or repeated action fails as well as a missing one.
        EXPECT_EQ(actions_after_init(c.p), std::string(c.analytics).empty() ? std::vector<std::string>{}
                                                                            : std::vector<std::string>{c.analytics});
    }
}

TEST_F(AdapterUnits, ShowsAskTheCarrierFirstWhereTheNetworkDoes) {
    struct Case {
        const char* name;
        const Profile& p;
        Build b;
        std::optional<bool> fill;  // a load first, filled or not; none: no load
        std::string where, show;   // where the show call goes
        bool shown;
    };
    // For admob and chartboost an unfilled load must keep the show from reaching the carrier.
    // Fyber has no load at all here and its show still goes through.
    const Case cases[] = {
        {"admob loaded", admob(), {}, true, "plugin", "show_interstitial", true},
        {"admob not loaded", admob(), {}, false, "plugin", "show_interstitial", false},
        {"admob native loaded", admob(), {.store = "windows"}, true, "lib_kestro_win", "show_interstitial", true},
        {"chartboost loaded", chartboost(), {}, true, "plugin", "show", true},
        {"chartboost not loaded", chartboost(), {}, false, "plugin", "show", false},
        {"fyber asks nothing", fyber(), {}, std::nullopt, "plugin", "show_interstitial", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adapter& a = started(c.p, c.b);
        // Tests whether fill holds a value, not whether it is true: a case with false still loads,
        // but without an ad.
        if (c.fill) {
            // The fill has to be configured on the carrier the build uses, and before the load
            // that depends on it.
            if (c.where == "plugin") plugin(c.p.key)->configure({{"fill", *c.fill}});
            else lib(c.where)->configure({{"fill", *c.fill}});
            a.load_interstitial({{"pid", "u1"}});
            frames();
        }
        a.show_interstitial({{"pid", "u1"}});
        frames();
        EXPECT_EQ(called(c.p, c.where, c.show).size(), c.shown ? 1u : 0u);
        const auto acts = actions_after_init(c.p);
        // Counts one action instead of comparing the list, because cases with a load also record
        // that load. The show is counted once even when no ad is shown.
        EXPECT_EQ(std::count(acts.begin(), acts.end(), "interstitial_show"), 1);
    }
}

TEST_F(AdapterUnits, RewardedReadinessFollowsTheCarrier) {
    const json unit = {{"pid", "u1"}};
    {
        SCOPED_TRACE("admob keeps its own flag");
        Adapter& a = started(admob());
        EXPECT_FALSE(a.is_rewarded_video_ready(unit));
        a.load_rewarded_video(unit);
        frames();
        EXPECT_TRUE(a.is_rewarded_video_ready(unit));
        // A "noads" status clears the adapter's flag although the earlier load succeeded, so flag
        // and carrier now disagree.
        carrier_event("AdmobEvent",
                      {{"name", "AdmobEvent"}, {"provider", "admob"}, {"type", "rewardedVideo"}, {"status", "noads"}});
        EXPECT_FALSE(a.is_rewarded_video_ready(unit));
        // The resume check asks the carrier, which still holds the video.
        a.onSystemEvent(engine::Event("system", {{"type", "applicationResume"}}));
        frames();
        EXPECT_TRUE(a.is_rewarded_video_ready(unit));
        // Showing uses up the video: readiness drops straight away, with no frame run in between.
        a.show_rewarded_video(unit);
        EXPECT_FALSE(a.is_rewarded_video_ready(unit));
        EXPECT_EQ(called(admob(), "plugin", "show_video").size(), 1u);
    }
    {
        SCOPED_TRACE("admob native load clears the flag at once");
        Adapter& a = started(admob(), {.store = "windows"});
        a.load_rewarded_video(unit);
        frames();
        ASSERT_TRUE(a.is_rewarded_video_ready(unit));
        // No frames run between this second load and the check, so the flag must fall inside the
        // load call itself and not when an answer arrives.
        a.load_rewarded_video(unit);
        EXPECT_FALSE(a.is_rewarded_video_ready(unit));
    }
    {
        SCOPED_TRACE("fyber plays without asking");
        Adapter& a = started(fyber());
        // There was no load before this show, and readiness is still false afterwards, so the show
        // cannot depend on it.
        a.show_rewarded_video(unit);
        EXPECT_EQ(called(fyber(), "plugin", "show_video").size(), 1u);
        EXPECT_FALSE(a.is_rewarded_video_ready(unit));
    }
    {
        SCOPED_TRACE("chartboost asks its plug-in");
        Adapter& a = started(chartboost());
        // Readiness here comes from the plug-in's own answer to is_video_loaded, with no load
        // beforehand. The windows build below has no such answer and reports false.
        plugin("chartboost")->configure({{"answers", {{"is_video_loaded", true}}}});
        EXPECT_TRUE(a.is_rewarded_video_ready(unit));
        a.show_rewarded_video(unit);
        EXPECT_EQ(called(chartboost(), "plugin", "show_video").size(), 1u);
        Adapter& w = started(chartboost(), {.store = "windows"});
        EXPECT_FALSE(w.is_rewarded_video_ready(unit));
    }
}

TEST_F(AdapterUnits, ChartboostWithoutRewardedVideoFailsTheLoadAtOnce) {
    struct Case {
        const char* name;
        Build b;
        json plugin;  // how the plug-in is set up
        // True when the adapter must announce the failed load itself, because there is no
        // load_video to call.
        bool made_up;
    };
    const Case cases[] = {
        {"native library", {.store = "windows"}, json::object(), true},
        {"plug-in without video", {}, {{"lacks", json::array({"load_video"})}}, true},
        {"no carrier", {.store = "zorvane"}, json::object(), true},
        {"plug-in with video", {}, json::object(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adapter& a = started(chartboost(), c.b);
        plugin("chartboost")->configure(c.plugin);
        a.load_rewarded_video(json::object());
        // No frames run after the load, so the failure event has to be sent inside the call. The
        // assertion also protects the reads of heard[0] below.
        ASSERT_EQ(heard.size(), c.made_up ? 1u : 0u);
        if (c.made_up) {
            EXPECT_EQ(heard[0].value("name", ""), "video_event");
            EXPECT_EQ(heard[0].value("action", ""), "preload");
            // The default is true, so an event that lacks the success field fails this check
            // instead of passing as a failed load.
            EXPECT_EQ(heard[0].value("success", true), false);
            EXPECT_EQ(heard[0].value("provider", ""), "chartboost");
        }
        // The two outcomes exclude each other: a made-up failure means the plug-in got no
        // load_video call, and a real call means no event was heard yet.
        EXPECT_EQ(called(chartboost(), "plugin", "load_video").size(), c.made_up ? 0u : 1u);
    }
}

TEST_F(AdapterUnits, SystemEventsReachTheCarrier) {
    struct Case {
        const Profile& p;
        Build b;
        const char* type;
        std::string where, method;
        bool called;
    };
    // The native exit method depends on the network: on_destroy for admob, destroy for chartboost,
    // with one row checking that chartboost does not get on_destroy. On the play store, resuming
    // makes admob ask is_video_loaded, the check that restores its readiness flag. Fyber destroys
    // its banner on exit but not on suspend.
    const Case cases[] = {
        {admob(), {.store = "windows"}, "applicationExit", "lib_kestro_win", "on_destroy", true},
        {chartboost(), {.store = "windows"}, "applicationExit", "lib_kestro_win", "destroy", true},
        {chartboost(), {.store = "windows"}, "applicationExit", "lib_kestro_win", "on_destroy", false},
        {admob(), {.store = "windows"}, "applicationSuspend", "lib_kestro_win", "on_pause", true},
        {chartboost(), {.store = "windows"}, "applicationResume", "lib_kestro_win", "on_resume", true},
        {admob(), {.store = "play"}, "applicationResume", "plugin", "is_video_loaded", true},
        {fyber(), {.store = "play"}, "applicationExit", "plugin", "destroy_banner", true},
        {fyber(), {.store = "windows"}, "applicationExit", "lib_kestro_win", "destroy_banner", true},
        {fyber(), {.store = "play"}, "applicationSuspend", "plugin", "destroy_banner", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p.key + " " + c.type + " " + c.method);
        Adapter& a = started(c.p, c.b);
        // The calls are counted without running a frame, so the adapter has to pass the event on
        // while handling it.
        a.onSystemEvent(engine::Event("system", {{"type", c.type}}));
        EXPECT_EQ(called(c.p, c.where, c.method).size(), c.called ? 1u : 0u);
    }
}

}  // namespace
