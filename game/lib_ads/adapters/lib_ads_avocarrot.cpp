/*
 * Describes avocarrot as a table of plug-in calls, with no functions beyond building and returning
 * it. Loads take the pid from the hook, and the steps cover interstitials, banners and rewarded
 * videos. The itunes platform is given no carrier.
 */
#include "game/lib_ads/adapters/lib_ads_avocarrot.hpp"

namespace game::lib_ads_avocarrot {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

Profile make() {
    // The interstitial show names a second call, is_interstitial_ready, as its check, while the
    // rewarded show relies on Ready::Carrier. A banner hook without yAlign or size is sent as
    // "top" and "small", but pid has no default and is listed under needs.
    return {
        .key = "avocarrot",
        .event = "AvocarrotEvent",
        .carrier = {.itunes = Carrier::None},
        .init = {.routes = {plugin_call("init", {arg::setting_or(&settings::Settings::ads_test_mode, false)})}},
        .steps =
            {
                step::plugin(Op::LoadInterstitial, "interstitial_load", "load_interstitial", {"pid"}),
                {.op = Op::ShowInterstitial,
                 .action = "interstitial_show",
                 .route = plugin_call("show_interstitial"),
                 .check = plugin_call("is_interstitial_ready")},
                {.op = Op::LoadBanner,
                 .needs = {"pid"},
                 .action = "banner_load",
                 .route = plugin_call("load_banner", {arg::hook("pid"), arg::hook_or("yAlign", "top"),
                                                      arg::hook_or("size", "small")})},
                step::plugin(Op::HideBanner, "", "hide_banner"),
                step::plugin(Op::LoadRewardedVideo, "rewarded_load", "load_video", {"pid"}),
                step::rewarded_show(Ready::Carrier),
                step::rewarded_ready("is_video_ready"),
            },
        .events = {row::interstitial_displayed(), row::rewarded_clicked()},
        .unmapped = {{"interstitial", "opened"}, {"rewardedVideo", "show_video_error"}, {"rewardedVideo", "left_app"}},
        .system_events = true,
    };
}

}  // namespace

const Profile& profile() {
    // Building the table on first use keeps it independent of the order in which other files'
    // globals are constructed.
    static const Profile p = make();
    return p;
}

}  // namespace game::lib_ads_avocarrot
