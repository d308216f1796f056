#include "game/lib_ads/adapters/lib_ads_startapp.hpp"

#include "game/lib_ads/adapters/lib_ads_onemobile.hpp"

namespace lib_ads_startapp {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

// No operation takes an id of the hook.
Profile make() {
    return {
        .key = "startapp",
        .event = "StartAppEvent",
        .carrier = lib_ads_onemobile::android_only(),
        .init = {.ids = {"pid"}, .routes = {plugin_call("init", {arg::param("pid")})}},
        .steps =
            {
                {.op = Op::load_interstitial, .action = "interstitial_load", .route = plugin_call("load_interstitial")},
                {.op = Op::show_interstitial, .action = "interstitial_show", .route = plugin_call("show_interstitial")},
                {.op = Op::load_banner,
                 .action = "banner_load",
                 .route = plugin_call("load_banner", {arg::hook_or("yAlign", "top")})},
                {.op = Op::hide_banner, .route = plugin_call("hide_banner")},
                {.op = Op::load_rewarded_video, .action = "rewarded_load", .route = plugin_call("load_video")},
                {.op = Op::show_rewarded_video,
                 .action = "rewarded_show",
                 .route = plugin_call("show_video"),
                 .ready = Ready::carrier,
                 .clears_flag = true},
                {.op = Op::is_rewarded_video_ready, .route = plugin_call("is_video_loaded")},
            },
        .events = {row::rewarded_clicked()},
        .unmapped = {{"rewardedVideo", "left_app"}},
        .system_events = true,
    };
}

}  // namespace

const Profile& profile() {
    static const Profile p = make();
    return p;
}

}  // namespace lib_ads_startapp
