/*
 * Describes onemobile as a table put together from three shared pieces: the carrier rule, the
 * start and the steps. The pieces are declared in the header, so make() can call them ahead of
 * their definitions and other networks can reuse them. A change to one of them reaches all its
 * users.
 */
#include "game/lib_ads/adapters/lib_ads_onemobile.hpp"

namespace game::lib_ads_onemobile {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

Profile make() {
    return {
        .key = "onemobile",
        .event = "OnemobileEvent",
        .carrier = android_only(),
        .init = start_with_pid(),
        .steps = interstitial_and_banner(),
        .unmapped = {{"rewardedVideo", "*"}},
        .system_events = true,
    };
}

}  // namespace

CarrierRule android_only() { return {.itunes = Carrier::None}; }

Init start_with_pid() {
    // The pid serves twice, as the id that Init::By::Ids goes by and as the only argument of init.
    return {.ids = {"pid"}, .initialized_by = Init::By::Ids, .routes = {plugin_call("init", {arg::param("pid")})}};
}

// Returns a new list on each call, so a network may extend or alter its own copy. Banners fall
// back to "top" and "small", but pid and sid are required.
std::vector<Step> interstitial_and_banner() {
    return {
        step::plugin(Op::LoadInterstitial, "interstitial_load", "load_interstitial", {"pid", "sid"}),
        step::plugin(Op::ShowInterstitial, "interstitial_show", "show_interstitial"),
        {.op = Op::LoadBanner,
         .needs = {"pid", "sid"},
         .action = "banner_load",
         .route = plugin_call("load_banner", {arg::hook("pid"), arg::hook("sid"), arg::hook_or("yAlign", "top"),
                                              arg::hook_or("size", "small")})},
        step::plugin(Op::HideBanner, "", "hide_banner"),
    };
}

const Profile& profile() {
    static const Profile p = make();
    return p;
}

}  // namespace game::lib_ads_onemobile
