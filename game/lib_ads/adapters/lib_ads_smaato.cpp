#include "game/lib_ads/adapters/lib_ads_smaato.hpp"

#include "game/lib_ads/adapters/lib_ads_onemobile.hpp"

namespace lib_ads_smaato {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

Profile make() {
    const std::vector<Arg> unit = {arg::hook("pid"), arg::hook("sid")};
    std::vector<Step> steps = lib_ads_onemobile::interstitial_and_banner();
    steps.insert(steps.end(),
                 {
                     {.op = Op::load_video,
                      .needs = {"pid", "sid"},
                      .action = "video_load",
                      .route = plugin_call("load_skippable_video", unit)},
                     {.op = Op::show_video, .action = "video_show", .route = plugin_call("show_skippable_video")},
                     {.op = Op::load_rewarded_video,
                      .needs = {"pid", "sid"},
                      .action = "rewarded_load",
                      .route = plugin_call("load_video", unit)},
                     {.op = Op::show_rewarded_video,
                      .action = "rewarded_show",
                      .route = plugin_call("show_video"),
                      .ready = Ready::own_flag,
                      .clears_flag = true},
                     {.op = Op::is_rewarded_video_ready, .ready = Ready::own_flag},
                 });
    return {
        .key = "smaato",
        .event = "SmaatoEvent",
        .carrier = lib_ads_onemobile::android_only(),
        .init = lib_ads_onemobile::start_with_pid(),
        .steps = std::move(steps),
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

}  // namespace lib_ads_smaato
