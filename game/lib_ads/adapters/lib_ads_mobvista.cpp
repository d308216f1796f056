/*
 * Describes mobvista as a table of plug-in calls for three kinds of ad: interstitials, skippable
 * videos and rewarded videos. Each load needs the hook's sid. The rewarded show and readiness
 * steps also depend on hook values, so they are adjusted after the shared helpers have built them.
 */
#include "game/lib_ads/adapters/lib_ads_mobvista.hpp"

namespace game::lib_ads_mobvista {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

// The game's app key with the network; the setting `mobvista_app_key` replaces it.
constexpr const char* kAppKey = "9b2fbb6ec05cdd0739df6e991a56a4b4";

Profile make() {
    // Skippable and rewarded videos use separate operations and separate plug-in calls,
    // load_skippable_video against load_video, so the two must not be mixed up.
    return {
        .key = "mobvista",
        .event = "MobvistaEvent",
        .dump_label = "MOBVISTA NATIVE ADS EVENT:",
        .init = {.ids = {"pid"},
                 .routes = {plugin_call("init", {arg::param("pid"), arg::setting_or(&settings::Settings::mobvista_app_key, kAppKey),
                                                 arg::gdpr_consent(), arg::gdpr_request()})}},
        .steps =
            {
                step::plugin(Op::LoadInterstitial, "interstitial_load", "load_interstitial", {"sid"}),
                step::plugin(Op::ShowInterstitial, "interstitial_show", "show_interstitial"),
                step::plugin(Op::LoadVideo, "video_load", "load_skippable_video", {"sid"}),
                step::plugin(Op::ShowVideo, "video_show", "show_skippable_video"),
                step::plugin(Op::LoadRewardedVideo, "rewarded_load", "load_video", {"sid"}),
                [] {
                    // The lambda is called on the spot, which allows a field to be set on the
                    // helper's result inside the list. The arguments go out as tid, then sid.
                    Step s = step::rewarded_show(Ready::Carrier, {arg::hook("tid"), arg::hook("sid")});
                    // These are the same hook keys that the arguments read; change both lists
                    // together.
                    s.call_needs = {"tid", "sid"};
                    return s;
                }(),
                [] {
                    Step s = step::rewarded_ready("is_video_loaded", {arg::hook("sid")});
                    // The readiness question needs sid alone, although the show above needs tid as
                    // well.
                    s.call_needs = {"sid"};
                    return s;
                }(),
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

}  // namespace game::lib_ads_mobvista
