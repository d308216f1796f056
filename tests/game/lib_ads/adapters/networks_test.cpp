#include <algorithm>
#include <optional>

#include "game/lib_ads/lib_ads_utils.hpp"
#include "game/lib_ads/provider_table.hpp"
#include "tests/game/lib_ads/adapters/adapter_fixture.hpp"

namespace {

using namespace testadapters;
using game::lib_ads::Op;

// The three ids differ in value so that an argument list shows which of them an adapter passes on
// and in what order. adcolony, for example, loads an interstitial with s1 then p1, onemobile with
// p1 then s1, and vungle with s1 alone.
const json kHook = {{"pid", "p1"}, {"sid", "s1"}, {"tid", "t1"}};

class Networks : public AdapterTest {
protected:
    // Starts with both a pid and a sid, because some networks make no start call without one of
    // them: adcolony, vungle and kidoz need the sid, ironsource, unityads and onemobile the pid.
    Adapter& started(const std::string& key, const Build& b = {}) {
        Adapter& a = make(profile(key), b);
        a.init({{"pid", "app"}, {"sid", "sig"}});
        // Frames run before the clearing, so that calls which follow the start a little later,
        // such as the test mode adcolony sets on itunes once started, are dropped too and do not
        // show up as results of the operation under test.
        frames();
        clear_calls(profile(key));
        heard.clear();
        return a;
    }
    // Analytics are not cleared by started, so the start's own init action is still in the log.
    // Each init is filtered out and the order of the rest is kept, which lets a row list just the
    // actions of its operation.
    std::vector<std::string> actions_after_init(const std::string& key) {
        auto acts = actions("ads_" + key);
        acts.erase(std::remove(acts.begin(), acts.end(), "init"), acts.end());
        return acts;
    }
    // The ad events heard since the last look, as "name action [success]".
    std::vector<std::string> take_heard() {
        std::vector<std::string> out;
        for (const json& ev : heard) {
            std::string s = ev.value("name", "") + " " + ev.value("action", "");
            // Only events that carry success get a third word, so a missing flag and a false one
            // stay distinct: a displayed video gives "video_event displayed", a failed preload
            // gives "video_event preload false".
            if (ev.contains("success")) s += ev["success"].get<bool>() ? " true" : " false";
            out.push_back(s);
        }
        heard.clear();
        return out;
    }
};

TEST_F(Networks, EveryNetworkOfTheStandInsHasItsAdapter) {
    game::lib_ads::ProviderTable table;
    game::lib_ads::add_providers(table);
    EXPECT_EQ(table.size(), 19u);  // the house ads and eighteen networks
    EXPECT_TRUE(table.count("kestro"));
    EXPECT_TRUE(table.count("appodeal"));
    for (const auto& words : plugins::ad_networks()) {
        SCOPED_TRACE(words.key);
        ASSERT_TRUE(table.count(words.key));
        make(profile(words.key));
        auto made = table.at(words.key)(e(), words.key);
        auto* a = dynamic_cast<Adapter*>(made.get());
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->profile().key, words.key);
        EXPECT_EQ(a->profile().event, words.event);
    }
}

TEST_F(Networks, OperationsReachThePlugInWithTheHooksIds) {
    // One operation with one hook, the plug-in method it should end in and the analytics it should
    // log. The last two are independent: vungle with no sid logs interstitial_load yet calls
    // nothing, while mobvista in the same case does neither.
    struct Case {
        const char* key;
        Op op;
        json hook;
        const char* method;
        // A bare nullptr and {nullptr} mean different things here. The first is JSON null, so no
        // call is expected; the second builds an array holding one null, so a call with a single
        // null argument is expected, as for ironsource showing with an empty hook.
        json args;  // null: not called
        std::vector<std::string> analytics;
    };
    const json pid_only = {{"pid", "p1"}};
    const json sid_only = {{"sid", "s1"}};
    // yAlign and size replace the defaults that the kHook rows show, top and small. A network uses
    // as much of this as its plug-in call takes: avocarrot gets p1, bottom, large, but inmobi just
    // p1, bottom.
    const json banner = {{"pid", "p1"}, {"sid", "s1"}, {"yAlign", "bottom"}, {"size", "large"}};
    // Rows for a network differ where its rules do. applovin does not check the sid: an empty one
    // arrives as an empty string and a missing one as null. unityads and superawesome log their
    // skippable video as interstitial_load, where mobvista and smaato log video_load. ironsource
    // calls no load_video for a rewarded load and logs the outcome at once. smaato and mytarget
    // refuse a rewarded show on their own flag, even though the plug-in is told to answer ready.
    const std::vector<Case> cases = {
        {"adcolony", Op::LoadInterstitial, kHook, "load_interstitial", {"s1", "p1"}, {"interstitial_load"}},
        {"adcolony", Op::LoadInterstitial, pid_only, "load_interstitial", nullptr, {}},
        {"adcolony", Op::ShowInterstitial, kHook, "show_interstitial", json::array(), {"interstitial_show"}},
        {"adcolony", Op::LoadRewardedVideo, kHook, "load_video", {"s1", "p1"}, {"rewarded_load"}},
        {"adcolony", Op::ShowRewardedVideo, kHook, "show_video", {"s1"}, {"rewarded_show"}},
        {"applovin", Op::LoadInterstitial, {{"sid", ""}}, "load_interstitial", {""}, {"interstitial_load"}},
        {"applovin", Op::LoadInterstitial, json::object(), "load_interstitial", {nullptr}, {"interstitial_load"}},
        {"applovin", Op::ShowInterstitial, kHook, "show_interstitial", json::array(), {"interstitial_show"}},
        {"applovin", Op::LoadRewardedVideo, kHook, "load_video", {"s1"}, {"rewarded_load"}},
        {"applovin", Op::ShowRewardedVideo, kHook, "show_video", json::array(), {"rewarded_show"}},
        {"inmobi", Op::LoadInterstitial, kHook, "load_interstitial", {"p1"}, {"interstitial_load"}},
        {"inmobi", Op::LoadInterstitial, sid_only, "load_interstitial", nullptr, {}},
        {"inmobi", Op::LoadBanner, kHook, "load_banner", {"p1", "top"}, {"banner_load"}},
        {"inmobi", Op::LoadBanner, banner, "load_banner", {"p1", "bottom"}, {"banner_load"}},
        {"inmobi", Op::HideBanner, kHook, "hide_banner", json::array(), {}},
        {"inmobi", Op::LoadRewardedVideo, kHook, "load_video", {"p1"}, {"rewarded_load"}},
        {"inmobi", Op::ShowRewardedVideo, kHook, "show_video", json::array(), {"rewarded_show"}},
        {"ironsource", Op::LoadInterstitial, kHook, "load_interstitial", json::array(), {"interstitial_load"}},
        {"ironsource", Op::ShowInterstitial, kHook, "show_interstitial", {"s1"}, {"interstitial_show"}},
        {"ironsource", Op::ShowInterstitial, json::object(), "show_interstitial", {nullptr}, {"interstitial_show"}},
        {"ironsource", Op::LoadRewardedVideo, kHook, "load_video", nullptr, {"rewarded_load", "rewarded_loaded"}},
        {"ironsource", Op::ShowRewardedVideo, kHook, "show_video", {"s1"}, {"rewarded_show"}},
        {"avocarrot", Op::LoadInterstitial, kHook, "load_interstitial", {"p1"}, {"interstitial_load"}},
        {"avocarrot", Op::ShowInterstitial, kHook, "show_interstitial", json::array(), {"interstitial_show"}},
        {"avocarrot", Op::LoadBanner, kHook, "load_banner", {"p1", "top", "small"}, {"banner_load"}},
        {"avocarrot", Op::LoadBanner, banner, "load_banner", {"p1", "bottom", "large"}, {"banner_load"}},
        {"avocarrot", Op::HideBanner, kHook, "hide_banner", json::array(), {}},
        {"avocarrot", Op::LoadRewardedVideo, sid_only, "load_video", nullptr, {}},
        {"avocarrot", Op::ShowRewardedVideo, kHook, "show_video", json::array(), {"rewarded_show"}},
        {"unityads", Op::LoadVideo, kHook, "load_skippable_video", {"s1"}, {"interstitial_load"}},
        {"unityads", Op::LoadVideo, pid_only, "load_skippable_video", nullptr, {"interstitial_load"}},
        {"unityads", Op::ShowVideo, kHook, "show_skippable_video", {"s1"}, {"interstitial_show"}},
        {"unityads", Op::LoadRewardedVideo, kHook, "load_video", {"s1"}, {"rewarded_load"}},
        {"unityads", Op::ShowRewardedVideo, kHook, "show_video", {"s1"}, {"rewarded_show"}},
        {"vungle", Op::LoadInterstitial, kHook, "load_interstitial", {"s1"}, {"interstitial_load"}},
        {"vungle", Op::LoadInterstitial, pid_only, "load_interstitial", nullptr, {"interstitial_load"}},
        {"vungle", Op::ShowInterstitial, kHook, "show_interstitial", {"s1"}, {"interstitial_show"}},
        {"vungle", Op::LoadRewardedVideo, kHook, "load_video", {"s1"}, {"rewarded_load"}},
        {"vungle", Op::ShowRewardedVideo, kHook, "show_video", {"s1"}, {"rewarded_show"}},
        {"mobvista", Op::LoadInterstitial, kHook, "load_interstitial", {"s1"}, {"interstitial_load"}},
        {"mobvista", Op::LoadInterstitial, pid_only, "load_interstitial", nullptr, {}},
        {"mobvista", Op::ShowInterstitial, kHook, "show_interstitial", json::array(), {"interstitial_show"}},
        {"mobvista", Op::LoadVideo, kHook, "load_skippable_video", {"s1"}, {"video_load"}},
        {"mobvista", Op::ShowVideo, kHook, "show_skippable_video", json::array(), {"video_show"}},
        {"mobvista", Op::LoadRewardedVideo, kHook, "load_video", {"s1"}, {"rewarded_load"}},
        {"mobvista", Op::ShowRewardedVideo, kHook, "show_video", {"t1", "s1"}, {"rewarded_show"}},
        {"mobvista", Op::ShowRewardedVideo, sid_only, "show_video", nullptr, {"rewarded_show"}},
        {"onemobile", Op::LoadInterstitial, kHook, "load_interstitial", {"p1", "s1"}, {"interstitial_load"}},
        {"onemobile", Op::LoadInterstitial, pid_only, "load_interstitial", nullptr, {}},
        {"onemobile", Op::ShowInterstitial, kHook, "show_interstitial", json::array(), {"interstitial_show"}},
        {"onemobile", Op::LoadBanner, kHook, "load_banner", {"p1", "s1", "top", "small"}, {"banner_load"}},
        {"onemobile", Op::HideBanner, kHook, "hide_banner", json::array(), {}},
        {"smaato", Op::LoadBanner, banner, "load_banner", {"p1", "s1", "bottom", "large"}, {"banner_load"}},
        {"smaato", Op::LoadVideo, kHook, "load_skippable_video", {"p1", "s1"}, {"video_load"}},
        {"smaato", Op::LoadVideo, pid_only, "load_skippable_video", nullptr, {}},
        {"smaato", Op::ShowVideo, kHook, "show_skippable_video", json::array(), {"video_show"}},
        {"smaato", Op::LoadRewardedVideo, kHook, "load_video", {"p1", "s1"}, {"rewarded_load"}},
        {"smaato", Op::ShowRewardedVideo, kHook, "show_video", nullptr, {"rewarded_show"}},  // nothing loaded
        {"startapp", Op::LoadInterstitial, kHook, "load_interstitial", json::array(), {"interstitial_load"}},
        {"startapp", Op::ShowInterstitial, kHook, "show_interstitial", json::array(), {"interstitial_show"}},
        {"startapp", Op::LoadBanner, nullptr, "load_banner", {"top"}, {"banner_load"}},
        {"startapp", Op::HideBanner, kHook, "hide_banner", json::array(), {}},
        {"startapp", Op::LoadRewardedVideo, kHook, "load_video", json::array(), {"rewarded_load"}},
        {"startapp", Op::ShowRewardedVideo, kHook, "show_video", json::array(), {"rewarded_show"}},
        {"kidoz", Op::LoadInterstitial, kHook, "load_interstitial", json::array(), {"interstitial_load"}},
        {"kidoz", Op::ShowInterstitial, kHook, "show_interstitial", json::array(), {"interstitial_show"}},
        {"kidoz", Op::LoadRewardedVideo, json::object(), "load_video", json::array(), {"rewarded_load"}},
        {"kidoz", Op::ShowRewardedVideo, kHook, "show_video", json::array(), {"rewarded_show"}},
        {"superawesome", Op::LoadInterstitial, kHook, "load_interstitial", {"p1"}, {"interstitial_load"}},
        {"superawesome", Op::LoadInterstitial, sid_only, "load_interstitial", nullptr, {}},
        {"superawesome", Op::ShowInterstitial, kHook, "show_interstitial", {"p1"}, {"interstitial_show"}},
        {"superawesome", Op::LoadVideo, kHook, "load_skippable_video", {"p1"}, {"interstitial_load"}},
        {"superawesome", Op::ShowVideo, kHook, "show_skippable_video", {"p1"}, {"interstitial_show"}},
        {"superawesome", Op::LoadRewardedVideo, kHook, "load_video", {"p1"}, {"rewarded_load"}},
        {"superawesome", Op::ShowRewardedVideo, kHook, "show_video", {"p1"}, {"rewarded_show"}},
        {"superawesome", Op::ShowRewardedVideo, sid_only, "show_video", nullptr, {}},
        {"mytarget", Op::LoadInterstitial, kHook, "load_interstitial", {"s1"}, {"interstitial_load"}},
        {"mytarget", Op::LoadInterstitial, pid_only, "load_interstitial", nullptr, {}},
        {"mytarget", Op::ShowInterstitial, kHook, "show_interstitial", json::array(), {"interstitial_show"}},
        {"mytarget", Op::LoadBanner, kHook, "load_banner", {"s1", "top"}, {"banner_load"}},
        {"mytarget", Op::HideBanner, kHook, "hide_banner", json::array(), {}},
        {"mytarget", Op::LoadRewardedVideo, kHook, "load_video", {"s1"}, {"rewarded_load"}},
        {"mytarget", Op::ShowRewardedVideo, kHook, "show_video", nullptr, {"rewarded_show"}},  // nothing loaded
    };
    // Every readiness question a show may ask answers yes, so the show call itself is what is looked at.
    const json ready = {{"answers",
                         {{"is_video_loaded", true},
                          {"is_video_ready", true},
                          {"is_interstitial_loaded", true},
                          {"is_interstitial_ready", true},
                          {"is_skippable_video_loaded", true}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.method + " " + c.hook.dump());
        Adapter& a = started(c.key);
        plugin(c.key)->configure(ready);
        ASSERT_TRUE(a.offers(c.op));
        a.run(c.op, c.hook);
        auto calls = called(profile(c.key), "plugin", c.method);
        // No frame runs between the operation and this check, so the call has to be made inside
        // run itself. Stopping on a mismatch protects the calls[0] read that follows.
        ASSERT_EQ(calls.size(), c.args.is_null() ? 0u : 1u);
        if (!c.args.is_null()) { EXPECT_EQ(calls[0], c.args); }
        EXPECT_EQ(actions_after_init(c.key), c.analytics);
    }
}

TEST_F(Networks, StandInAnswersReachTheManagerAsAdEvents) {
    // A load, an optional show after it, and the events heard after each. With fill off the show
    // still runs, and its expected list is empty: showing an ad that never loaded has to stay
    // silent.
    struct Case {
        const char* key;
        Op load;
        // Empty for banners, which have no separate show step here: a loaded banner is reported as
        // banner_event show, not as a preload.
        std::optional<Op> show;
        bool fill;
        std::vector<std::string> loaded, shown;
    };
    using V = std::vector<std::string>;
    // Interstitials and skippable videos share these lists: LoadVideo and ShowVideo on unityads,
    // smaato, mobvista and superawesome are heard as interstitial events, so a listener cannot
    // tell the two apart by name.
    const V i_ok = {"interstitial_event preload true"}, i_none = {"interstitial_event preload false"};
    const V i_shown = {"interstitial_event displayed", "interstitial_event closed"};
    const V v_ok = {"video_event preload true"}, v_none = {"video_event preload false"};
    // A rewarded show ends with playback_ended and its success flag, with no closed event after
    // it. The kidoz row spells out its own list because it adds video_event closed.
    const V v_shown = {"video_event displayed", "video_event playback_ended true"};
    const V b_ok = {"banner_event show true"}, b_none = {"banner_event show false"};
    const std::vector<Case> cases = {
        {"adcolony", Op::LoadInterstitial, Op::ShowInterstitial, true, i_ok, i_shown},
        {"adcolony", Op::LoadInterstitial, Op::ShowInterstitial, false, i_none, {}},
        {"adcolony", Op::LoadRewardedVideo, Op::ShowRewardedVideo, true, v_ok, v_shown},
        {"applovin", Op::LoadInterstitial, Op::ShowInterstitial, true, i_ok, i_shown},
        {"applovin", Op::LoadRewardedVideo, Op::ShowRewardedVideo, true, v_ok, v_shown},
        {"applovin", Op::LoadRewardedVideo, Op::ShowRewardedVideo, false, v_none, {}},
        {"inmobi", Op::LoadInterstitial, Op::ShowInterstitial, true, i_ok, i_shown},
        {"inmobi", Op::LoadBanner, std::nullopt, true, b_ok, {}},
        {"inmobi", Op::LoadRewardedVideo, Op::ShowRewardedVideo, true, v_ok, v_shown},
        {"ironsource", Op::LoadInterstitial, Op::ShowInterstitial, true, i_ok, i_shown},
        {"ironsource", Op::LoadInterstitial, Op::ShowInterstitial, false, i_none, {}},
        {"ironsource", Op::LoadRewardedVideo, Op::ShowRewardedVideo, true, v_ok, v_shown},
        {"avocarrot", Op::LoadInterstitial, Op::ShowInterstitial, true, i_ok, i_shown},
        {"avocarrot", Op::LoadBanner, std::nullopt, false, b_none, {}},
        {"avocarrot", Op::LoadRewardedVideo, Op::ShowRewardedVideo, true, v_ok, v_shown},
        {"unityads", Op::LoadVideo, Op::ShowVideo, true, i_ok, i_shown},
        {"unityads", Op::LoadVideo, Op::ShowVideo, false, i_none, {}},
        {"unityads", Op::LoadRewardedVideo, Op::ShowRewardedVideo, true, v_ok, v_shown},
        {"vungle", Op::LoadInterstitial, Op::ShowInterstitial, true, i_ok, i_shown},
        {"vungle", Op::LoadRewardedVideo, Op::ShowRewardedVideo, true, v_ok, v_shown},
        {"mobvista", Op::LoadInterstitial, Op::ShowInterstitial, true, i_ok, i_shown},
        {"mobvista", Op::LoadVideo, Op::ShowVideo, true, i_ok, i_shown},
        {"mobvista", Op::LoadRewardedVideo, Op::ShowRewardedVideo, true, v_ok, v_shown},
        {"onemobile", Op::LoadInterstitial, Op::ShowInterstitial, true, i_ok, i_shown},
        {"onemobile", Op::LoadBanner, std::nullopt, true, b_ok, {}},
        {"smaato", Op::LoadVideo, Op::ShowVideo, true, i_ok, i_shown},
        {"smaato", Op::LoadBanner, std::nullopt, false, b_none, {}},
        {"smaato", Op::LoadRewardedVideo, Op::ShowRewardedVideo, true, v_ok, v_shown},
        {"startapp", Op::LoadInterstitial, Op::ShowInterstitial, true, i_ok, i_shown},
        {"startapp", Op::LoadBanner, std::nullopt, true, b_ok, {}},
        {"startapp", Op::LoadRewardedVideo, Op::ShowRewardedVideo, true, v_ok, v_shown},
        {"kidoz", Op::LoadInterstitial, Op::ShowInterstitial, true, i_ok, i_shown},
        {"kidoz", Op::LoadInterstitial, Op::ShowInterstitial, false, i_none, {}},
        {"kidoz", Op::LoadRewardedVideo, Op::ShowRewardedVideo, true, v_ok,
         {"video_event displayed", "video_event playback_ended true", "video_event closed"}},
        {"superawesome", Op::LoadInterstitial, Op::ShowInterstitial, true, i_ok, i_shown},
        {"superawesome", Op::LoadVideo, Op::ShowVideo, true, i_ok, i_shown},
        {"superawesome", Op::LoadRewardedVideo, Op::ShowRewardedVideo, true, v_ok, v_shown},
        {"mytarget", Op::LoadInterstitial, Op::ShowInterstitial, true, i_ok, i_shown},
        {"mytarget", Op::LoadBanner, std::nullopt, true, b_ok, {}},
        {"mytarget", Op::LoadRewardedVideo, Op::ShowRewardedVideo, true, v_ok, v_shown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.fill ? " filled " : " no fill ") + std::to_string(int(c.load)));
        Adapter& a = started(c.key);
        // Besides the missing fill, is_video_loaded is made to answer no, since a network may ask
        // that question instead of waiting for a report, as ironsource does for a rewarded
        // preload.
        if (!c.fill) plugin(c.key)->configure({{"fill", false}, {"answers", {{"is_video_loaded", false}}}});
        a.run(c.load, kHook);
        frames();
        for (const json& ev : heard) EXPECT_EQ(ev.value("provider", ""), c.key);
        EXPECT_EQ(take_heard(), c.loaded);
        if (!c.show) continue;
        a.run(*c.show, kHook);
        frames(8);
        EXPECT_EQ(take_heard(), c.shown);
    }
}

TEST_F(Networks, CarrierStatusesOfEachNetwork) {
    struct Case {
        const char* key;
        const char* type;
        const char* status;
        const char* expect;  // "name action [success]"; empty: nothing dispatched
        const char* analytics;
        // Its keys replace those of the standard report or add to it. A provider of vungle given
        // to mobvista turns the report into another network's, while info just adds a field.
        json more = json::object();  // over {name, provider, type, status}
    };
    // The same status can mean different things by network. On unityads an interstitial ends with
    // finished, and closed is ignored; on kidoz failed is the no-fill status, and noads is
    // ignored. ironsource ignores loaded for rewarded videos, as its answer is already given
    // inside the load call. mobvista drops a report that names another provider, whereas kidoz
    // accepts one whose name and provider are both foreign. Rows with two empty strings expect
    // neither an event nor an analytics action.
    const Case cases[] = {
        {"adcolony", "rewardedVideo", "clicked", "", "rewarded_clicked"},
        {"adcolony", "banner", "loaded", "", ""},
        {"applovin", "interstitial", "opened", "", ""},
        {"applovin", "rewardedVideo", "show_video_aborted", "", ""},
        {"inmobi", "rewardedVideo", "left_app", "", ""},
        {"ironsource", "rewardedVideo", "loaded", "", ""},
        {"ironsource", "rewardedVideo", "opened", "video_event displayed", "rewarded_displayed"},
        {"ironsource", "rewardedVideo", "show_video_started", "", ""},
        {"avocarrot", "rewardedVideo", "show_video_error", "", ""},
        {"avocarrot", "interstitial", "displayed", "interstitial_event displayed", "interstitial_displayed"},
        {"unityads", "interstitial", "finished", "interstitial_event closed", "interstitial_closed"},
        {"unityads", "interstitial", "closed", "", ""},
        {"unityads", "rewardedVideo", "show_video_error", "", ""},
        {"unityads", "interstitial", "noads", "interstitial_event preload false", "interstitial_noads",
         {{"info", "no fill"}}},
        {"unityads", "banner", "loaded", "", ""},
        {"vungle", "banner", "loaded", "", ""},
        {"mobvista", "interstitial", "loaded", "", "", {{"provider", "vungle"}}},
        {"onemobile", "rewardedVideo", "loaded", "", ""},
        {"smaato", "rewardedVideo", "clicked", "", "rewarded_clicked"},
        {"startapp", "rewardedVideo", "left_app", "", ""},
        {"kidoz", "interstitial", "noads", "", ""},
        {"kidoz", "interstitial", "failed", "interstitial_event preload false", "interstitial_noads",
         {{"info", "x"}}},
        {"kidoz", "rewardedVideo", "failed", "video_event preload false", "rewarded_noads"},
        {"kidoz", "rewardedVideo", "reward", "video_event playback_ended true", "rewarded_finished"},
        {"kidoz", "rewardedVideo", "closed", "video_event closed", "rewarded_closed"},
        {"kidoz", "rewardedVideo", "show_video_finished", "", ""},
        {"kidoz", "banner", "failed", "banner_event show false", "banner_noads"},
        {"kidoz", "panelView", "loaded", "panel_event preload true", "panel_loaded"},
        {"kidoz", "panelView", "failed", "panel_event preload false", "panel_noads"},
        {"kidoz", "panelView", "displayed", "panel_event displayed", "panel_displayed"},
        {"kidoz", "panelView", "closed", "panel_event closed", "panel_closed"},
        {"kidoz", "panelView", "clicked", "", ""},
        {"kidoz", "interstitial", "loaded", "interstitial_event preload true", "interstitial_loaded",
         {{"name", "Other"}, {"provider", "other"}}},
        {"superawesome", "rewardedVideo", "show_video_aborted", "", ""},
        {"superawesome", "interstitial", "opened", "", ""},
        {"mytarget", "rewardedVideo", "clicked", "", "rewarded_clicked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.type + " " + c.status);
        started(c.key);
        const Profile& p = profile(c.key);
        json data = {{"name", p.event}, {"provider", p.key}, {"type", c.type}, {"status", c.status}};
        data.update(c.more);
        carrier_event(p.event, data);
        const auto got = heard;
        EXPECT_EQ(take_heard(), std::string(c.expect).empty() ? std::vector<std::string>{}
                                                              : std::vector<std::string>{c.expect});
        // The event carries the adapter's own key even when the report named another provider, as
        // in the last interstitial row of kidoz. The report travels whole under _event, and info
        // stays inside it, not on the event itself.
        for (const json& ev : got) {
            EXPECT_EQ(ev.value("provider", ""), p.key);
            EXPECT_EQ(ev.value("_event", json()), data);
            EXPECT_FALSE(ev.contains("info"));
        }
        EXPECT_EQ(actions_after_init(c.key), std::string(c.analytics).empty() ? std::vector<std::string>{}
                                                                             : std::vector<std::string>{c.analytics});
    }
}

TEST_F(Networks, RewardedReadinessOfTheOwnFlagNetworks) {
    // These two keep a flag of their own: unset at the start, set once the load is reported, and
    // cleared as soon as a show is asked for, before any frame runs. One load is therefore good
    // for one show.
    for (const char* key : {"smaato", "mytarget"}) {
        SCOPED_TRACE(key);
        Adapter& a = started(key);
        EXPECT_FALSE(a.is_rewarded_video_ready(kHook));
        a.load_rewarded_video(kHook);
        frames();
        EXPECT_TRUE(a.is_rewarded_video_ready(kHook));
        a.show_rewarded_video(kHook);
        EXPECT_FALSE(a.is_rewarded_video_ready(kHook));
        EXPECT_EQ(called(profile(key), "plugin", "show_video").size(), 1u);
    }
    // These networks keep no flag. by_id tells whether the question needs the hook's pid or sid:
    // where it is true a hook with only a tid reads as not ready, where it is false the plug-in's
    // yes stands without an id.
    for (const auto& [key, by_id] : std::vector<std::pair<const char*, bool>>{
             {"startapp", false}, {"kidoz", false}, {"mobvista", true}, {"unityads", true}, {"superawesome", true}}) {
        SCOPED_TRACE(std::string(key) + " asks its plug-in each time");
        Adapter& a = started(key);
        plugin(key)->configure({{"answers", {{"is_video_loaded", true}}}});
        EXPECT_TRUE(a.is_rewarded_video_ready(kHook));
        // A noads report would clear a flag kept in the adapter. Readiness staying true after it
        // shows that the answer comes from the plug-in at the moment of asking.
        carrier_event(profile(key).event, {{"name", profile(key).event},
                                           {"provider", key},
                                           {"type", "rewardedVideo"},
                                           {"status", "noads"}});
        EXPECT_TRUE(a.is_rewarded_video_ready(kHook));
        EXPECT_EQ(a.is_rewarded_video_ready({{"tid", "t1"}}), !by_id);
    }
}

// Covers a preload answered from the plug-in's is_video_loaded instead of from a later report. No
// frame runs between the load and the checks, so an answer that came later would fail; with no
// plug-in, as on windows, there is no answer at all.
TEST_F(Networks, IronsourceAnswersARewardedPreloadInsideTheCall) {
    struct Case {
        const char* name;
        Build b;
        json plugin;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"video ready", {}, json::object(), {"video_event preload true"}},
        {"none ready", {}, {{"answers", {{"is_video_loaded", false}}}}, {"video_event preload false"}},
        {"no plug-in", {.store = "windows"}, json::object(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adapter& a = started("ironsource", c.b);
        if (a.plugin()) plugin("ironsource")->configure(c.plugin);
        a.load_rewarded_video(kHook);
        ASSERT_EQ(heard.size(), c.heard.size());
        if (!heard.empty()) { EXPECT_FALSE(heard[0].contains("_event")); }
        EXPECT_EQ(take_heard(), c.heard);
        // The carrier's own word on availability changes nothing.
        carrier_event("IronsourceEvent", {{"name", "IronsourceEvent"},
                                          {"provider", "ironsource"},
                                          {"type", "rewardedVideo"},
                                          {"status", "loaded"}});
        EXPECT_TRUE(heard.empty());
        // load_video must stay uncalled in every row, also with a plug-in that is ready, because
        // the adapter asks whether a video is there and does not request one.
        EXPECT_TRUE(called(profile("ironsource"), "plugin", "load_video").empty());
    }
}

// The timer belongs to the itunes build. When a load is not reported within 15 s, the adapter
// dispatches the preload event itself, without a plug-in report behind it.
TEST_F(Networks, VungleOnItunesAnswersAnUnansweredLoadAfterFifteenSeconds) {
    struct Case {
        const char* name;
        std::string store = "itunes";
        Op op = Op::LoadInterstitial;
        // The default plug-in reports nothing on a load, as its report lists are empty, but says
        // yes when asked. An event in such a row can therefore come from the timer alone.
        json plugin = {{"reports", {{"load_interstitial", json::array()}, {"load_video", json::array()}}},
                       {"answers", {{"is_interstitial_loaded", true}, {"is_video_loaded", true}}}};
        bool second_load = false;  // another load 5 s after the first
        bool exit = false;         // the application exits 1 s after the (last) load
        std::vector<std::string> at_once, at_15s;  // heard in the first frames; then 15 s after the last load
    };
    // A loaded report cancels the pending check, so those rows hear nothing at 15 s. A no-fill
    // report does not: the check still runs and gives preload false a second time, which code that
    // counts failures has to expect.
    const Case cases[] = {
        {.name = "no answer", .at_15s = {"interstitial_event preload true"}},
        {.name = "no answer, rewarded", .op = Op::LoadRewardedVideo, .at_15s = {"video_event preload true"}},
        {.name = "loaded in time", .plugin = json::object(), .at_once = {"interstitial_event preload true"}},
        {.name = "loaded in time, rewarded",
         .op = Op::LoadRewardedVideo,
         .plugin = json::object(),
         .at_once = {"video_event preload true"}},
        {.name = "no fill leaves the check",
         .plugin = {{"fill", false}},
         .at_once = {"interstitial_event preload false"},
         .at_15s = {"interstitial_event preload false"}},
        {.name = "a second load re-arms", .second_load = true, .at_15s = {"interstitial_event preload true"}},
        {.name = "exit cancels", .exit = true},
        {.name = "play arms nothing", .store = "play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adapter& a = started("vungle", {.store = c.store});
        plugin("vungle")->configure(c.plugin);
        a.run(c.op, kHook);
        if (c.second_load) {
            // With the second load at 5 s, the first timer would fire at 15 s, which is 10 s after
            // this load and inside the silent 14 s window below. Silence there shows that the new
            // load replaces the timer instead of adding one.
            harness->advance(5000);
            EXPECT_TRUE(heard.empty());
            a.run(c.op, kHook);
        }
        frames();
        EXPECT_EQ(take_heard(), c.at_once);
        if (c.exit) a.onSystemEvent(engine::Event("system", {{"type", "applicationExit"}}));
        // The two steps bracket the deadline: nothing may come in the 14 s after the frames, and
        // the next 1.5 s, up to 15.5 s, must bring the answer.
        harness->advance(14000);
        EXPECT_TRUE(take_heard().empty());
        harness->advance(1500);
        for (const json& ev : heard) EXPECT_FALSE(ev.contains("_event"));
        EXPECT_EQ(take_heard(), c.at_15s);
        // The check runs once: another 20 s stay silent, even after an answer of no, and no timer
        // of either ad type is left armed.
        harness->advance(20000);
        EXPECT_TRUE(take_heard().empty());
        EXPECT_FALSE(a.timer_pending("interstitial") || a.timer_pending("rewardedVideo"));
    }
}

// The banner event is dispatched inside the report, but show_banner waits one frame, so it must be
// absent first and called exactly once after frames(1). Calling it straight away would fail the
// middle check.
TEST_F(Networks, KidozShowsALoadedBannerOnTheNextFrame) {
    started("kidoz");
    carrier_event("KidozEvent", {{"name", "KidozEvent"}, {"provider", "kidoz"}, {"type", "banner"}, {"status", "loaded"}});
    EXPECT_EQ(take_heard(), std::vector<std::string>{"banner_event show true"});
    EXPECT_TRUE(called(profile("kidoz"), "plugin", "show_banner").empty());
    frames(1);
    EXPECT_EQ(called(profile("kidoz"), "plugin", "show_banner").size(), 1u);
}

TEST_F(Networks, StartCallsOfEachNetwork) {
    // A sequence of init calls on one new adapter and the state it should end in. More than one
    // entry in inits tests whether a later call retries the start or is ignored.
    struct Case {
        const char* name;
        const char* key;
        Build b;
        std::vector<json> inits;
        std::vector<std::string> methods;  // the plug-in's calls after the module load, in order
        json first_args;                   // the first of them; null: not looked at
        // The flag says the start is settled, not that the plug-in was called: adcolony, vungle,
        // startapp and kidoz end up initialized with an empty method list when an id they need is
        // missing.
        bool initialized = true;
        // Counts logged init actions. ironsource logs each attempt until one succeeds, so no pid,
        // then a pid, then the pid again gives 2: the third call finds it started and does
        // nothing. unityads logs 1 for an attempt without a pid followed by a good one, and kidoz
        // without a sid logs none.
        int logged = 1;
    };
    // A text sid is split at commas and empty pieces are dropped, so "a,,b," gives adcolony the
    // zones a and b. A sid that is already a list is passed on as it is, with order and duplicates
    // kept: z2, z1, z2.
    const json both = {{"pid", "app"}, {"sid", "a,,b,"}};
    const json pid = {{"pid", "app"}};
    // Networks fall into groups when an id is missing. ironsource, unityads and onemobile stay
    // open and start on a later init that has a pid. vungle, startapp and kidoz are settled by the
    // first init, so the ids of the second call come too late. An account or key in the build
    // settings, such as inmobi_account_id or mobvista_app_key, replaces the built-in one. In
    // first_args, json::array() demands a call without arguments, while nullptr skips the check.
    const std::vector<Case> cases = {
        {"adcolony zones from a text", "adcolony", {}, {both}, {"init", "set_test_mode", "set_test_mode"},
         {"app", {"a", "b"}, false, true}},
        {"adcolony zones as a list", "adcolony", {}, {{{"pid", "app"}, {"sid", {"z2", "z1", "z2"}}}},
         {"init", "set_test_mode", "set_test_mode"}, {"app", {"z2", "z1", "z2"}, false, true}},
        {"adcolony on itunes sets the test mode once started", "adcolony", {.store = "itunes"}, {both},
         {"init", "set_test_mode"}, nullptr},
        {"adcolony without sid", "adcolony", {}, {pid}, {}, nullptr},
        {"applovin", "applovin", {}, {json::object()}, {"init", "set_test_mode"}, {false, true}},
        {"inmobi", "inmobi", {}, {json::object()}, {"init"},
         {"4f1c9e7a2b6d8035e1a7c4f9b2d6e803", false, 1}},
        {"inmobi account from the settings", "inmobi", {.settings = {{"inmobi_account_id", "acct"}}}, {pid}, {"init"},
         {"acct", false, 1}},
        {"ironsource retries until it has a pid", "ironsource", {}, {json::object(), pid, pid}, {"init"},
         {"app", false, true}, true, 2},
        {"ironsource without a plug-in", "ironsource", {.store = "windows"}, {pid, pid}, {}, nullptr, false, 2},
        {"avocarrot", "avocarrot", {}, {json::object()}, {"init"}, {false}},
        {"unityads retries until it has a pid", "unityads", {}, {json::object(), pid}, {"init"},
         {"app", false, false, true}},
        {"vungle", "vungle", {}, {{{"pid", "app"}, {"sid", {"pl1", "pl2", "pl1"}}}}, {"init"},
         {"app", {"pl1", "pl2", "pl1"}, false, true}},
        {"vungle without sid", "vungle", {}, {pid, both}, {}, nullptr},
        {"mobvista", "mobvista", {}, {pid}, {"init"}, {"app", "9b7d5f3e2c8e6b4d2f0a9c7e5b3d6f8a", false, true}},
        {"mobvista key from the settings", "mobvista", {.settings = {{"mobvista_app_key", "key"}}}, {pid}, {"init"},
         {"app", "key", false, true}},
        {"onemobile retries until it has a pid", "onemobile", {}, {json::object(), json::object(), pid}, {"init"},
         {"app"}, true, 3},
        {"smaato", "smaato", {}, {pid}, {"init"}, {"app"}},
        {"startapp without pid", "startapp", {}, {json::object(), pid}, {}, nullptr},
        {"kidoz", "kidoz", {}, {{{"pid", "app"}, {"sid", "sig"}}}, {"init"}, {"app", "sig"}},
        {"kidoz without sid", "kidoz", {}, {pid, both}, {}, nullptr, true, 0},
        {"superawesome", "superawesome", {}, {pid}, {"init", "set_test_mode"}, json::array()},
        {"superawesome with the parental gate", "superawesome", {.settings = {{"parental_gate", true}}}, {pid},
         {"init", "set_test_mode", "set_parental_gate_mode"}, json::array()},
        {"mytarget", "mytarget", {}, {both}, {"init"}, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adapter& a = make(profile(c.key), c.b);
        // Set before the first init, because start arguments are compared exactly and each row has
        // to begin from the same value of this shared setting.
        game::lib_ads_utils::get().gdpr_request = true;
        if (a.plugin()) plugin(c.key)->clear_calls();
        for (const json& params : c.inits) a.init(params);
        frames();
        EXPECT_EQ(a.initialized, c.initialized);
        // One and not more, even after three init calls: a second listener would handle each
        // plug-in report twice. Without a start, as for ironsource on windows, there is none.
        EXPECT_EQ(e().events().count(profile(c.key).event), c.initialized ? 1u : 0u);
        std::vector<std::string> methods;
        if (a.plugin())
            for (const auto& call : plugin(c.key)->calls()) methods.push_back(call.method);
        EXPECT_EQ(methods, c.methods);
        // The check for an empty list keeps calls()[0] from being read where init made no call or
        // where there is no plug-in at all.
        if (!c.first_args.is_null() && !methods.empty()) { EXPECT_EQ(plugin(c.key)->calls()[0].args, c.first_args); }
        const auto acts = actions("ads_" + std::string(c.key));
        EXPECT_EQ(std::count(acts.begin(), acts.end(), "init"), c.logged);
    }
    // superawesome switches the test mode to what the build says, and the gate on.
    Adapter& a = make(profile("superawesome"), {.settings = {{"parental_gate", true}, {"ads_test_mode", false}}});
    a.init(json::object());
    EXPECT_EQ(plugin("superawesome")->calls("set_test_mode")[0].args, json::array({false}));
    EXPECT_EQ(plugin("superawesome")->calls("set_parental_gate_mode")[0].args, json::array({true}));
}

// ironsource has no native path on windows, so a library that sits in the global kestroLib must be
// neither taken as its carrier nor called. init then finds nothing to start and leaves the adapter
// uninitialized, open to a later attempt.
TEST_F(Networks, NetworksWithoutANativePathIgnoreAnotherNetworksNativeLibrary) {
    Adapter& a = make(profile("ironsource"), {.store = "windows"});
    game::G().kestroLib = lib(plugins::KestroLib::kWindowsName);
    EXPECT_EQ(a.native_lib(), nullptr);
    EXPECT_FALSE(a.has_carrier());
    a.init({{"pid", "app"}});
    EXPECT_FALSE(a.initialized);
    EXPECT_TRUE(lib(plugins::KestroLib::kWindowsName)->calls().empty());
}

}  // namespace
