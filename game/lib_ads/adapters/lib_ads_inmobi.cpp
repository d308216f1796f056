#include "game/lib_ads/adapters/lib_ads_inmobi.hpp"

#include "game/framework/globals.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"

namespace lib_ads_inmobi {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

// The game's account with the network; the setting `inmobi_account_id` replaces it.
constexpr const char* kAccountId = "4f1c9e7a2b6d8035e1a7c4f9b2d6e803";

// The network takes the consent request as a number.
void start(Adapter& a, const json&) {
    if (!a.plugin()) return;
    const int request = lib_ads_utils::get().gdpr_request ? 1 : 0;
    a.debug("gdpr: " + std::to_string(request));
    a.call(plugin_call("init", {arg::setting_or("inmobi_account_id", kAccountId), arg::gdpr_consent(),
                                arg::value(request)}),
           json::object());
}

Profile make() {
    const std::vector<Arg> placement = {arg::hook("pid")};
    return {
        .key = "inmobi",
        .event = "InMobiEvent",
        .init = {.hook = start},
        .steps =
            {
                {.op = Op::load_interstitial,
                 .needs = {"pid"},
                 .action = "interstitial_load",
                 .route = plugin_call("load_interstitial", placement)},
                {.op = Op::show_interstitial, .action = "interstitial_show", .route = plugin_call("show_interstitial")},
                {.op = Op::load_banner,
                 .needs = {"pid"},
                 .action = "banner_load",
                 .route = plugin_call("load_banner", {arg::hook("pid"), arg::hook_or("yAlign", "top")}),
                 .missing_line = "load_banner not implemented"},
                {.op = Op::hide_banner, .route = plugin_call("hide_banner"), .missing_line = "hide_banner not implemented"},
                {.op = Op::load_rewarded_video,
                 .needs = {"pid"},
                 .action = "rewarded_load",
                 .route = plugin_call("load_video", placement)},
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

}  // namespace lib_ads_inmobi
