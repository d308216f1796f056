#include "game/lib_ads/adapters/lib_ads_superawesome.hpp"

#include "game/framework/globals.hpp"

namespace game::lib_ads_superawesome {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

Profile make() {
    const std::vector<Arg> placement = {arg::hook("pid")};
    auto by_pid = [](Op op, const char* action, const char* method) {
        return step::plugin(op, action, method, {"pid"});
    };
    return {
        .key = "superawesome",
        .event = "SuperawesomeEvent",
        .init = {.routes = {plugin_call("init"),
                            plugin_call("set_test_mode", {arg::setting_or(&settings::Settings::ads_test_mode, false)})},
                 .hook =
                     [](Adapter& a, const json&) {
                         if (game::setting().parental_gate.value_or(false))
                             a.call(plugin_call("set_parental_gate_mode", {arg::value(true)}), json::object());
                     }},
        // Every operation needs the hook's pid; the skippable video counts as an interstitial.
        .steps =
            {
                by_pid(Op::LoadInterstitial, "interstitial_load", "load_interstitial"),
                by_pid(Op::ShowInterstitial, "interstitial_show", "show_interstitial"),
                by_pid(Op::LoadVideo, "interstitial_load", "load_skippable_video"),
                by_pid(Op::ShowVideo, "interstitial_show", "show_skippable_video"),
                by_pid(Op::LoadRewardedVideo, "rewarded_load", "load_video"),
                {.op = Op::ShowRewardedVideo,
                 .needs = {"pid"},
                 .action = "rewarded_show",
                 .route = plugin_call("show_video", placement),
                 .ready = Ready::Carrier,
                 .not_ready = "Rewarded not ready ",
                 .not_ready_field = "pid"},
                {.op = Op::IsRewardedVideoReady,
                 .call_needs = {"pid"},
                 .route = plugin_call("is_video_loaded", placement)},
            },
        .events = {row::interstitial_displayed(), row::rewarded_preload(true), row::rewarded_preload(false),
                   row::rewarded_clicked()},
        .unmapped = {{"interstitial", "opened"},
                     {"banner", "*"},
                     {"rewardedVideo", "show_video_aborted"},
                     {"rewardedVideo", "left_app"}},
    };
}

}  // namespace

const Profile& profile() {
    static const Profile p = make();
    return p;
}

}  // namespace game::lib_ads_superawesome
