/*
 * Connects kidoz through plug-in calls and translates its status words with a complete set of rows
 * of its own. Interstitials and rewarded videos are loaded and shown by steps. Banners and panels
 * have no steps and appear only as events; a loaded banner also triggers its own showing through a
 * timer.
 */
#include "game/lib_ads/adapters/lib_ads_kidoz.hpp"

#include "plugins/ad_network.hpp"

namespace game::lib_ads_kidoz {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

// The plug-in loads banners unasked; once one has loaded it is shown on the next frame.
void show_banner_next_frame(Adapter& a, const json&) {
    // A delay of 0 puts the call off instead of making it inside the event being handled. The
    // callback uses the adapter it is handed and captures nothing, so it holds no reference to a.
    a.start_timer("show_banner", 0, [](Adapter& self) {
        self.debug("show_banner");
        self.call(plugin_call("show_banner"), json::object());
    });
}

// Keeps the rows below to one line each. An empty success means that the row makes no statement
// about it, which differs from false: "closed" leaves it empty, while "failed" sets false.
EventRow status(std::string type, std::string word, std::optional<std::string> action, std::optional<bool> success,
                std::string analytics) {
    return {.type = std::move(type), .status = std::move(word), .action = std::move(action), .success = success,
            .analytics = std::move(analytics)};
}

// kidoz speaks a vocabulary of its own ("failed" for no fill, "reward" for an earned reward) and also
// reports panels.
std::vector<EventRow> rows() {
    std::vector<EventRow> r = {
        status("interstitial", "loaded", "preload", true, "interstitial_loaded"),
        status("interstitial", "failed", "preload", false, "interstitial_noads"),
        status("interstitial", "closed", "closed", std::nullopt, "interstitial_closed"),
        row::interstitial_displayed(),
        status("banner", "loaded", "show", true, "banner_loaded"),
        status("banner", "failed", "show", false, "banner_noads"),
        status("panelView", "loaded", "preload", true, "panel_loaded"),
        status("panelView", "failed", "preload", false, "panel_noads"),
        status("panelView", "closed", "closed", std::nullopt, "panel_closed"),
        status("panelView", "displayed", "displayed", std::nullopt, "panel_displayed"),
        status("rewardedVideo", "loaded", "preload", true, "rewarded_loaded"),
        status("rewardedVideo", "failed", "preload", false, "rewarded_noads"),
        status("rewardedVideo", "reward", "playback_ended", true, "rewarded_finished"),
        status("rewardedVideo", "closed", "closed", std::nullopt, "rewarded_closed"),
        status("rewardedVideo", "displayed", "displayed", std::nullopt, "rewarded_displayed"),
    };
    // Index 4 is the banner "loaded" row, after the four interstitial rows 0 to 3. Adding,
    // removing or moving a row before it would tie the banner call to a different event, so this
    // number must change with the list.
    r[4].also = show_banner_next_frame;
    return r;
}

Profile make() {
    // The rows from rows() stand alone, with base switched off, so a status word that kidoz needs
    // has to be added there. The start lists both pid and sid as ids and passes them in that
    // order.
    return {
        .key = "kidoz",
        .event = "KidozEvent",
        .init = {.ids = {"pid", "sid"},
                 .log_needs_ids = true,
                 .routes = {plugin_call("init", {arg::param("pid"), arg::param("sid")})}},
        .steps =
            {
                step::plugin(Op::LoadInterstitial, "interstitial_load", "load_interstitial"),
                step::plugin(Op::ShowInterstitial, "interstitial_show", "show_interstitial"),
                step::plugin(Op::LoadRewardedVideo, "rewarded_load", "load_video"),
                step::rewarded_show(Ready::Carrier),
                step::rewarded_ready(),
            },
        .base = false,
        .events = rows(),
        .check_origin = false,
    };
}

}  // namespace

const Profile& profile() {
    static const Profile p = make();
    return p;
}

}  // namespace game::lib_ads_kidoz
