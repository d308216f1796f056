#include "game/lib_ads/adapters/lib_ads_mobvista.hpp"

namespace lib_ads_mobvista {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

// The game's app key with the network; the setting `mobvista_app_key` replaces it.
constexpr const char* kAppKey = "9b7d5f3e2c8e6b4d2f0a9c7e5b3d6f8a";

Profile make() {
    const std::vector<Arg> unit = {arg::hook("sid")};
    return {
        .key = "mobvista",
        .event = "MobvistaEvent",
        .dump_label = "MOBVISTA NATIVE ADS EVENT:",
        .init = {.ids = {"pid"},
                 .routes = {plugin_call("init", {arg::param("pid"), arg::setting_or("mobvista_app_key", kAppKey),
                                                 arg::gdpr_consent(), arg::gdpr_request()})}},
        .steps =
            {
                {.op = Op::load_interstitial,
                 .needs = {"sid"},
                 .action = "interstitial_load",
                 .route = plugin_call("load_interstitial", unit)},
                {.op = Op::show_interstitial, .action = "interstitial_show", .route = plugin_call("show_interstitial")},
                {.op = Op::load_video,
                 .needs = {"sid"},
                 .action = "video_load",
                 .route = plugin_call("load_skippable_video", unit)},
                {.op = Op::show_video, .action = "video_show", .route = plugin_call("show_skippable_video")},
                {.op = Op::load_rewarded_video,
                 .needs = {"sid"},
                 .action = "rewarded_load",
                 .route = plugin_call("load_video", unit)},
                {.op = Op::show_rewarded_video,
                 .call_needs = {"tid", "sid"},
                 .action = "rewarded_show",
                 .route = plugin_call("show_video", {arg::hook("tid"), arg::hook("sid")}),
                 .ready = Ready::carrier,
                 .clears_flag = true},
                {.op = Op::is_rewarded_video_ready, .call_needs = {"sid"}, .route = plugin_call("is_video_loaded", unit)},
            },
        .events = {row::rewarded_clicked()},
        .unmapped = {{"banner", "*"}, {"rewardedVideo", "left_app"}},
        .system_events = true,
    };
}

}  // namespace

const Profile& profile() {
    static const Profile p = make();
    return p;
}

}  // namespace lib_ads_mobvista
