/*
 * Describes mytarget as a table of plug-in calls, with the optional banner steps added at the end.
 * Loads and banners go by the hook's sid, and the start passes only the two gdpr values.
 */
#include "game/lib_ads/adapters/lib_ads_mytarget.hpp"

namespace game::lib_ads_mytarget {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

Profile make() {
    std::vector<Step> steps = {
        step::plugin(Op::LoadInterstitial, "interstitial_load", "load_interstitial", {"sid"}),
        step::plugin(Op::ShowInterstitial, "interstitial_show", "show_interstitial"),
        step::plugin(Op::LoadRewardedVideo, "rewarded_load", "load_video", {"sid"}),
        step::rewarded_show(Ready::OwnFlag),
        step::rewarded_ready(""),
    };
    // Appended before the profile is built, because steps is moved into it below and is not used
    // afterwards.
    for (Step& s : step::optional_banner("sid")) steps.push_back(std::move(s));
    return {
        .key = "mytarget",
        .event = "MyTargetEvent",
        .init = {.routes = {plugin_call("init", {arg::gdpr_consent(), arg::gdpr_request()})}},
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

}  // namespace game::lib_ads_mytarget
