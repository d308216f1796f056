/*
 * Describes the adcolony network to the shared adapter as a Profile whose interstitial and
 * rewarded operations all go through plug-in calls. An init that has both pid and sid reaches
 * start, which splits the zones, starts the network and then sets the test mode. A rewarded show
 * first asks the plug-in whether a video is loaded, and the carrier's init success event sets the
 * test mode again.
 */
#include "game/lib_ads/adapters/lib_ads_adcolony.hpp"

#include "game/framework/globals.hpp"
#include "game/framework/utils.hpp"

namespace game::lib_ads_adcolony {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

const Route set_test_mode = plugin_call("set_test_mode", {arg::setting_or(&settings::Settings::ads_test_mode, false)});

// The network is started with every zone at once: a text of zone ids becomes the list of its non-empty pieces.
json zones(Adapter& a, const json& sid) {
    if (!sid.is_string()) return sid;
    a.debug("Convert zones to table");
    json list = json::array();
    const std::string text = sid.get<std::string>();
    size_t pos = 0;
    // Spaces are kept and empty pieces dropped: "a,,b," gives ["a", "b"], and an empty text gives
    // an empty list.
    while (pos <= text.size()) {
        size_t comma = text.find(',', pos);
        if (comma == std::string::npos) comma = text.size();
        if (comma > pos) list.push_back(text.substr(pos, comma - pos));
        pos = comma + 1;
    }
    return list;
}

void start(Adapter& a, const json& params) {
    // arg::param reads the params handed to call(), so the list goes into a copy passed there and
    // the caller's record stays unchanged. params["sid"] must exist, which the ids in the
    // profile's init ensure.
    json with_zones = params;
    with_zones["sid"] = zones(a, params["sid"]);
    utils::print_r(masked(with_zones["sid"]), "adcolony zones");
    a.call(plugin_call("init", {arg::param("pid"), arg::param("sid"), arg::gdpr_consent(), arg::gdpr_request()}),
           json::object(), with_zones);
    if (game::setting().targetPlatform.value_or("") != "itunes") a.call(set_test_mode, json::object());
}

Profile make() {
    // Steps that use this need only sid; an absent pid is passed as unset.
    const std::vector<Arg> zone = {arg::hook("sid"), arg::hook("pid")};
    return {
        .key = "adcolony",
        .event = "AdColonyEvent",
        .init = {.ids = {"pid", "sid"}, .hook = start},
        .steps =
            {
                {.op = Op::LoadInterstitial,
                 .needs = {"sid"},
                 .action = "interstitial_load",
                 .route = plugin_call("load_interstitial", zone)},
                step::plugin(Op::ShowInterstitial, "interstitial_show", "show_interstitial"),
                {.op = Op::LoadRewardedVideo,
                 .needs = {"sid"},
                 .action = "rewarded_load",
                 .route = plugin_call("load_video", zone)},
                [] {
                    Step s = step::rewarded_show(Ready::Carrier, {arg::hook("sid")});
                    // Without a sid the show is still logged, but the plug-in is not called.
                    s.call_needs = {"sid"};
                    return s;
                }(),
                step::rewarded_ready(),
            },
        .events =
            {
                row::rewarded_clicked(),
                // The test mode is set again once the network has started, on every store.
                {.type = "init", .status = "success",
                 .also = [](Adapter& a, const json&) { a.call(set_test_mode, json::object()); }},
            },
        .unmapped = {{"banner", "*"}, {"rewardedVideo", "left_app"}},
        .system_events = true,
    };
}

}  // namespace

const Profile& profile() {
    static const Profile p = make();
    return p;
}

}  // namespace game::lib_ads_adcolony
