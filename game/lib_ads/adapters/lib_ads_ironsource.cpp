/*
 * Connects ironsource through its plug-in, with interstitials loaded on request and rewarded
 * videos only asked for their readiness. A rewarded preload is therefore settled inside the load
 * step, and the network's later reports of the same thing are listed as unmapped. Both show steps
 * pass the hook's sid.
 */
#include "game/lib_ads/adapters/lib_ads_ironsource.hpp"

namespace game::lib_ads_ironsource {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

// The network keeps a rewarded video ready by itself once started, so a preload is answered inside the call
// from its readiness; the plug-in is never asked to load one.
void load_rewarded_video(Adapter& a, const json& hook) {
    a.log("rewarded_load");
    // Without a plug-in the request is logged but gets no answer, neither a result line nor a
    // preload reply.
    if (!a.plugin()) return;
    // One reading serves both the log line and the reply, so the two cannot disagree.
    const bool ready = a.is_rewarded_video_ready(hook);
    a.log(ready ? "rewarded_loaded" : "rewarded_noads");
    a.answer_preload("rewardedVideo", ready);
}

Profile make() {
    const std::vector<Arg> placement = {arg::hook("sid")};
    // Rewarded "loaded" and "noads" stay unmapped because load_rewarded_video has already replied;
    // a preload row for them could answer the same request again. The interstitial show has a
    // check call of its own, while the rewarded show uses Ready::Carrier.
    return {
        .key = "ironsource",
        .event = "IronsourceEvent",
        .init = {.ids = {"pid"},
                 .initialized_by = Init::By::IdsAndCarrier,
                 .routes = {plugin_call("init", {arg::param("pid"), arg::gdpr_consent(), arg::gdpr_request()})}},
        .steps =
            {
                step::plugin(Op::LoadInterstitial, "interstitial_load", "load_interstitial"),
                {.op = Op::ShowInterstitial,
                 .action = "interstitial_show",
                 .route = plugin_call("show_interstitial", placement),
                 .check = plugin_call("is_interstitial_loaded")},
                {.op = Op::LoadRewardedVideo, .run = load_rewarded_video},
                step::rewarded_show(Ready::Carrier, placement),
                step::rewarded_ready(),
            },
        .events =
            {
                {.type = "rewardedVideo", .status = "opened", .action = "displayed", .analytics = "rewarded_displayed"},
                row::rewarded_clicked(),
            },
        .unmapped = {{"banner", "*"},
                     {"rewardedVideo", "loaded"},
                     {"rewardedVideo", "noads"},
                     {"rewardedVideo", "show_video_started"},
                     {"rewardedVideo", "left_app"}},
        .system_events = true,
    };
}

}  // namespace

const Profile& profile() {
    static const Profile p = make();
    return p;
}

}  // namespace game::lib_ads_ironsource
