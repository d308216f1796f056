/*
 * Describes fyber for a different carrier on each of itunes, android and windows. Most calls have
 * the same name and arguments on the plug-in and the native side, so same() fills both halves of a
 * route from one description. The banner load is the exception. Leaving the application runs the
 * banner's destroy step.
 */
#include "game/lib_ads/adapters/lib_ads_fyber.hpp"

namespace game::lib_ads_fyber {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

// The arguments are copied into both halves, so the two cannot drift apart. For example
// same("hide_banner") gives hide_banner without arguments on either side.
Route same(const std::string& method, std::vector<Arg> args = {}) { return {{method, args}, {method, args}}; }

Profile make() {
    // Shared by both halves of the banner route, which take the same arguments in the same order:
    // edge, then orientation, with "top" and "portrait" as fallbacks.
    const std::vector<Arg> banner = {arg::hook_or("yAlign", "top"),
                                     arg::setting_or(&settings::Settings::orientation, "portrait")};
    // The banner load cannot use same(), because one half calls load_banner and the other
    // create_banner. A closed and a failed interstitial both give the action "closed", so code
    // waiting for the ad to end goes on in either case; only the analytics names differ. The plain
    // words "closed" and "clicked" are listed as unmapped, since the rows use the
    // show_interstitial_ forms. On exit, DestroyBanner is run as a step with an empty hook, so its
    // debug line is written too.
    return {
        .key = "fyber",
        .event = "FyberEvent",
        .dump_label = "FYBER NATIVE ADS EVENT:",
        .native = "Fyber",
        .carrier = {.itunes = Carrier::KestroLib, .android = Carrier::Plugin, .windows = Carrier::KestroWin},
        .init = {.ids = {"pid", "sid"},
                 .log_needs_ids = true,
                 .routes = {same("init", {arg::param("pid"), arg::param("sid")})}},
        .steps =
            {
                {.op = Op::LoadInterstitial, .action = "interstitial_load", .route = same("load_interstitial")},
                {.op = Op::ShowInterstitial, .action = "interstitial_show", .route = same("show_interstitial")},
                {.op = Op::LoadBanner,
                 .action = "banner_load",
                 .route = {{"load_banner", banner}, {"create_banner", banner}}},
                {.op = Op::HideBanner, .route = same("hide_banner")},
                {.op = Op::DestroyBanner,
                 .route = same("destroy_banner"),
                 .before = [](Adapter& a, const json&) { a.debug("destroy_fyber_banner"); }},
                {.op = Op::LoadRewardedVideo, .action = "rewarded_load", .route = same("load_video")},
                {.op = Op::ShowRewardedVideo,
                 .action = "rewarded_show",
                 .route = same("show_video"),
                 .clears_flag = true},
                {.op = Op::IsRewardedVideoReady, .ready = Ready::OwnFlag},
            },
        .events =
            {
                {.type = "interstitial", .status = "displayed", .action = "displayed",
                 .analytics = "interstitial_displayed"},
                {.type = "interstitial", .status = "show_interstitial_closed", .action = "closed",
                 .analytics = "interstitial_closed"},
                {.type = "interstitial", .status = "show_interstitial_error", .action = "closed",
                 .analytics = "interstitial_error"},
                {.type = "interstitial", .status = "show_interstitial_clicked", .analytics = "interstitial_clicked"},
            },
        .unmapped = {{"interstitial", "opened"}, {"interstitial", "closed"}, {"interstitial", "clicked"},
                     {"rewardedVideo", "left_app"}},
        .system_events = true,
        .system = {{"applicationExit", [](Adapter& a) { a.run(Op::DestroyBanner, json::object()); }}},
    };
}

}  // namespace

const Profile& profile() {
    // One table serves all callers, who get a const reference and so cannot change it for each
    // other.
    static const Profile p = make();
    return p;
}

}  // namespace game::lib_ads_fyber
