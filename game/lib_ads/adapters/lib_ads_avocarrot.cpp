#include "game/lib_ads/adapters/lib_ads_avocarrot.hpp"

namespace lib_ads_avocarrot {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

Profile make() {
    const std::vector<Arg> placement = {arg::hook("pid")};
    return {
        .key = "avocarrot",
        .event = "AvocarrotEvent",
        .carrier = {.itunes = Carrier::none},
        .init = {.routes = {plugin_call("init", {arg::setting_or("ads_test_mode", false)})}},
        .steps =
            {
                {.op = Op::load_interstitial,
                 .needs = {"pid"},
                 .action = "interstitial_load",
                 .route = plugin_call("load_interstitial", placement)},
                {.op = Op::show_interstitial,
                 .action = "interstitial_show",
                 .route = plugin_call("show_interstitial"),
                 .check = plugin_call("is_interstitial_ready")},
                {.op = Op::load_banner,
                 .needs = {"pid"},
                 .action = "banner_load",
                 .route = plugin_call("load_banner", {arg::hook("pid"), arg::hook_or("yAlign", "top"),
                                                      arg::hook_or("size", "small")})},
                {.op = Op::hide_banner, .route = plugin_call("hide_banner")},
                {.op = Op::load_rewarded_video,
                 .needs = {"pid"},
                 .action = "rewarded_load",
                 .route = plugin_call("load_video", placement)},
                {.op = Op::show_rewarded_video,
                 .action = "rewarded_show",
                 .route = plugin_call("show_video"),
                 .ready = Ready::carrier,
                 .clears_flag = true},
                {.op = Op::is_rewarded_video_ready, .route = plugin_call("is_video_ready")},
            },
        .events = {row::interstitial_displayed(), row::rewarded_clicked()},
        .unmapped = {{"interstitial", "opened"}, {"rewardedVideo", "show_video_error"}, {"rewardedVideo", "left_app"}},
        .system_events = true,
    };
}

}  // namespace

const Profile& profile() {
    static const Profile p = make();
    return p;
}

}  // namespace lib_ads_avocarrot
