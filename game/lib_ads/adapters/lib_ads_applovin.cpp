/*
 * Describes the applovin network to the shared adapter frame as one table of data, with no
 * functions of its own. Starting, loading and showing are given as plug-in calls, and the event
 * rows and unmapped pairs cover what the network reports back. profile() hands the finished table
 * out.
 */
#include "game/lib_ads/adapters/lib_ads_applovin.hpp"

namespace game::lib_ads_applovin {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

Profile make() {
    // The zone is optional: an unset or empty sid is passed on as it is.
    const std::vector<Arg> zone = {arg::hook("sid")};
    // Showing a rewarded video sets Ready::Carrier and carries its own refusal text, while the
    // interstitial has no such readiness rule.
    return {
        .key = "applovin",
        .event = "ApplovinEvent",
        .init = {.routes = {plugin_call("init", {arg::gdpr_consent(), arg::gdpr_request()}),
                            plugin_call("set_test_mode",
                                        {arg::setting_or(&settings::Settings::ads_test_mode, false)})}},
        .steps =
            {
                {.op = Op::LoadInterstitial, .action = "interstitial_load", .route = plugin_call("load_interstitial", zone)},
                step::plugin(Op::ShowInterstitial, "interstitial_show", "show_interstitial"),
                {.op = Op::LoadRewardedVideo, .action = "rewarded_load", .route = plugin_call("load_video", zone)},
                {.op = Op::ShowRewardedVideo,
                 .action = "rewarded_show",
                 .route = plugin_call("show_video"),
                 .ready = Ready::Carrier,
                 .not_ready = "Rewarded not ready"},
                step::rewarded_ready(),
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
    // make() runs on the first call, even if threads race here; later calls return the same
    // object, so a kept reference stays valid.
    static const Profile p = make();
    return p;
}

}  // namespace game::lib_ads_applovin
