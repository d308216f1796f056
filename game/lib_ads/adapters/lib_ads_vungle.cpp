#include "game/lib_ads/adapters/lib_ads_vungle.hpp"

#include "game/framework/globals.hpp"
#include "game/framework/utils.hpp"
#include "plugins/ad_network.hpp"

namespace game::lib_ads_vungle {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

// On "itunes" a load the network never answers is answered by its readiness this long after the load.
constexpr int64_t kLoadedCheckMs = 15000;

const char* kTypes[] = {"interstitial", "rewardedVideo"};

// The pending check of a type is replaced (start) or dropped; with no type, stopping drops every check.
void set_loaded_check_timer(Adapter& a, bool start, const std::string& type, const json& placement = nullptr) {
    if (type.empty()) {
        if (start) return a.debug("timer name not specified");
        a.debug("cancel all check timers");
        for (const char* t : kTypes)
            if (a.cancel_timer(t)) a.debug(std::string("cancel timer ") + t);
        return;
    }
    if (a.cancel_timer(type)) a.debug("cancel timer " + type);
    if (!start || placement.is_null()) return;
    a.debug("start timer " + type + " " + masked(placement));
    a.start_timer(type, kLoadedCheckMs, [type, placement](Adapter& self) {
        self.debug("execute timer " + type + " " + masked(placement));
        if (!self.plugin()) return;
        const bool video = type == "rewardedVideo";
        const json ready = self.plugin()->call(video ? "is_video_loaded" : "is_interstitial_loaded", {placement});
        self.answer_preload(video ? "rewardedVideo" : "interstitial", ready.is_boolean() && ready.get<bool>());
    });
}

// Loads pass the placement; on "itunes" the check is armed right before the plug-in is asked.
HookFn load(std::string action, std::string type, std::string method) {
    return [action, type, method](Adapter& a, const json& hook) {
        a.log(action);
        if (!a.plugin() || !Adapter::has(hook, {"sid"})) return;
        if (game::setting().targetPlatform.value_or("") == "itunes") set_loaded_check_timer(a, true, type, hook["sid"]);
        a.call(plugin_call(method, {arg::hook("sid")}), hook);
    };
}

EventRow loaded(std::string type, std::string analytics, std::optional<bool> flag = std::nullopt) {
    return {.type = type, .status = "loaded", .action = "preload", .success = true, .analytics = analytics,
            .flag = flag,
            .also = [type](Adapter& a, const json&) { set_loaded_check_timer(a, false, type); }};
}

Profile make() {
    const std::vector<Arg> placement = {arg::hook("sid")};
    return {
        .key = "vungle",
        .event = "VungleEvent",
        .init = {.ids = {"pid", "sid"},
                 .routes = {plugin_call("init", {arg::param("pid"), arg::param("sid"), arg::gdpr_consent(),
                                                 arg::gdpr_request()})},
                 .first =
                     [](Adapter&, const json& params) {
                         utils::print_r(masked(params.value("sid", json())), "vungle placements");
                     }},
        .steps =
            {
                {.op = Op::LoadInterstitial, .run = load("interstitial_load", "interstitial", "load_interstitial")},
                {.op = Op::ShowInterstitial,
                 .call_needs = {"sid"},
                 .action = "interstitial_show",
                 .route = plugin_call("show_interstitial", placement)},
                {.op = Op::LoadRewardedVideo, .run = load("rewarded_load", "rewardedVideo", "load_video")},
                {.op = Op::ShowRewardedVideo,
                 .call_needs = {"sid"},
                 .action = "rewarded_show",
                 .route = plugin_call("show_video", placement),
                 .ready = Ready::Carrier,
                 .clears_flag = true},
                {.op = Op::IsRewardedVideoReady,
                 .call_needs = {"sid"},
                 .route = plugin_call("is_video_loaded", placement)},
            },
        .events = {loaded("interstitial", "interstitial_loaded"), loaded("rewardedVideo", "rewarded_loaded", true),
                   row::rewarded_clicked()},
        .unmapped = {{"banner", "*"}, {"rewardedVideo", "left_app"}},
        .system_events = true,
        .system = {{"applicationExit", [](Adapter& a) { set_loaded_check_timer(a, false, ""); }}},
    };
}

}  // namespace

const Profile& profile() {
    static const Profile p = make();
    return p;
}

}  // namespace game::lib_ads_vungle
