#include "game/lib_ads/adapters/lib_ads_unityads.hpp"

namespace game::lib_ads_unityads {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

Profile make() {
    const std::vector<Arg> placement = {arg::hook("sid")};
    return {
        .key = "unityads",
        .event = "UnityAdsEvent",
        .dump_label = "UNITY ADS EVENT:",
        .init = {.ids = {"pid"},
                 .initialized_by = Init::By::Ids,
                 .log_needs_ids = true,
                 .listen_needs_carrier = true,
                 .routes = {plugin_call("init",
                                        {arg::param("pid"), arg::setting_or(&settings::Settings::ads_test_mode, false),
                                         arg::gdpr_consent(), arg::gdpr_request()})}},
        // Only videos: the skippable one stands for the interstitial.
        .steps =
            {
                {.op = Op::LoadVideo,
                 .call_needs = {"sid"},
                 .action = "interstitial_load",
                 .route = plugin_call("load_skippable_video", placement)},
                {.op = Op::ShowVideo,
                 .call_needs = {"sid"},
                 .action = "interstitial_show",
                 .route = plugin_call("show_skippable_video", placement),
                 .check = plugin_call("is_skippable_video_loaded", placement)},
                {.op = Op::LoadRewardedVideo,
                 .call_needs = {"sid"},
                 .action = "rewarded_load",
                 .route = plugin_call("load_video", placement)},
                {.op = Op::ShowRewardedVideo,
                 .call_needs = {"sid"},
                 .action = "rewarded_show",
                 .route = plugin_call("show_video", placement),
                 .ready = Ready::Carrier},
                {.op = Op::IsRewardedVideoReady,
                 .call_needs = {"sid"},
                 .route = plugin_call("is_video_loaded", placement)},
            },
        .events =
            {
                {.type = "interstitial",
                 .status = "noads",
                 .action = "preload",
                 .success = false,
                 .analytics = "interstitial_noads"},
                row::interstitial_displayed(),
                {.type = "interstitial", .status = "finished", .action = "closed", .analytics = "interstitial_closed"},
                row::rewarded_preload(true),
                row::rewarded_preload(false),
            },
        .unmapped = {{"interstitial", "closed"},
                     {"interstitial", "opened"},
                     {"interstitial", "clicked"},
                     {"banner", "*"},
                     {"rewardedVideo", "show_video_error"},
                     {"rewardedVideo", "left_app"}},
        .other_type_line = "placement type not set yet",
    };
}

}  // namespace

const Profile& profile() {
    static const Profile p = make();
    return p;
}

}  // namespace game::lib_ads_unityads
