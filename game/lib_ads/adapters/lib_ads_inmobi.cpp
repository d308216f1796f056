/*
 * Describes inmobi mostly as a table of plug-in calls, but starts it through a function, because
 * one start argument has to be computed. Loads take the pid from the hook, and the optional banner
 * steps are added to the fixed list before the profile is built.
 */
#include "game/lib_ads/adapters/lib_ads_inmobi.hpp"

#include "game/framework/globals.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"

namespace game::lib_ads_inmobi {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

// The game's account with the network; the setting `inmobi_account_id` replaces it.
constexpr const char* kAccountId = "4f1c9e7a2b6d8035e1a7c4f9b2d6e803";

// The network takes the consent request as a number.
void start(Adapter& a, const json&) {
    if (!a.plugin()) return;
    // The flag is read when the network starts, not when the table is built. Because arg::value
    // holds the finished number, the route is made here and not kept in the static profile.
    const int request = lib_ads_utils::get().gdpr_request ? 1 : 0;
    a.debug("gdpr: " + std::to_string(request));
    a.call(plugin_call("init", {arg::setting_or(&settings::Settings::inmobi_account_id, kAccountId),
                                arg::gdpr_consent(), arg::value(request)}),
           json::object());
}

Profile make() {
    std::vector<Step> steps = {
        step::plugin(Op::LoadInterstitial, "interstitial_load", "load_interstitial", {"pid"}),
        step::plugin(Op::ShowInterstitial, "interstitial_show", "show_interstitial"),
        step::plugin(Op::LoadRewardedVideo, "rewarded_load", "load_video", {"pid"}),
        step::rewarded_show(Ready::Carrier),
        step::rewarded_ready(),
    };
    // The banner steps come as a list, which cannot be spliced into the braces above, so they are
    // moved over one by one.
    for (Step& s : step::optional_banner("pid")) steps.push_back(std::move(s));
    return {
        .key = "inmobi",
        .event = "InMobiEvent",
        .init = {.hook = start},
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

}  // namespace game::lib_ads_inmobi
