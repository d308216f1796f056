#include "game/lib_ads/adapters/lib_ads_startapp.hpp"

#include "game/lib_ads/adapters/lib_ads_onemobile.hpp"

namespace game::lib_ads_startapp {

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
                step::plugin(Op::LoadInterstitial, "interstitial_load", "load_interstitial"),
                step::plugin(Op::ShowInterstitial, "interstitial_show", "show_interstitial"),
                {.op = Op::LoadBanner,
                 .action = "banner_load",
                 .route = plugin_call("load_banner", {arg::hook_or("yAlign", "top")})},
                step::plugin(Op::HideBanner, "", "hide_banner"),
                step::plugin(Op::LoadRewardedVideo, "rewarded_load", "load_video"),
                step::rewarded_show(Ready::Carrier),
                step::rewarded_ready(),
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

}  // namespace game::lib_ads_startapp
