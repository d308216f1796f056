#include "game/lib_ads/adapters/lib_ads_mytarget.hpp"

namespace lib_ads_mytarget {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

Profile make() {
    const std::vector<Arg> unit = {arg::hook("sid")};
    return {
        .key = "mytarget",
        .event = "MyTargetEvent",
        .init = {.routes = {plugin_call("init", {arg::gdpr_consent(), arg::gdpr_request()})}},
        .steps =
            {
                {.op = Op::load_interstitial,
                 .needs = {"sid"},
                 .action = "interstitial_load",
                 .route = plugin_call("load_interstitial", unit)},
                {.op = Op::show_interstitial, .action = "interstitial_show", .route = plugin_call("show_interstitial")},
                {.op = Op::load_banner,
                 .needs = {"sid"},
                 .action = "banner_load",
                 .route = plugin_call("load_banner", {arg::hook("sid"), arg::hook_or("yAlign", "top")}),
                 .missing_line = "load_banner not implemented"},
                {.op = Op::hide_banner, .route = plugin_call("hide_banner"), .missing_line = "hide_banner not implemented"},
                {.op = Op::load_rewarded_video,
                 .needs = {"sid"},
                 .action = "rewarded_load",
                 .route = plugin_call("load_video", unit)},
                {.op = Op::show_rewarded_video,
                 .action = "rewarded_show",
                 .route = plugin_call("show_video"),
                 .ready = Ready::own_flag,
                 .clears_flag = true},
                {.op = Op::is_rewarded_video_ready, .ready = Ready::own_flag},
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

}  // namespace lib_ads_mytarget
