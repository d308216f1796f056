/*
 * Connects chartboost through two kinds of carrier, a plug-in and a native object, so its routes
 * have two halves, plug-in call first and native call second. Interstitials fill both halves;
 * rewarded videos fill only the plug-in half. Application suspend, resume and exit are passed on
 * to the native object outside itunes.
 */
#include "game/lib_ads/adapters/lib_ads_chartboost.hpp"

#include "game/framework/globals.hpp"
#include "plugins/ad_network.hpp"

namespace game::lib_ads_chartboost {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

// An unset target platform becomes an empty string, which differs from "itunes", so the native
// path alone then decides.
bool native_outside_itunes(Adapter& a) {
    return a.on_native_path() && game::setting().targetPlatform.value_or("") != "itunes";
}

void on_pause(Adapter& a, bool paused) {
    a.debug(std::string("pause_chartboost ") + (paused ? "true" : "false"));
    // The plug-in half stays empty because this call is meant for the native object alone. paused
    // true sends on_pause and false sends on_resume; the debug line is written even when nothing
    // is sent.
    if (native_outside_itunes(a)) a.call(Route{{}, {paused ? "on_pause" : "on_resume", {}}}, json::object());
}

void on_destroy(Adapter& a) {
    a.debug("destroy chartboost");
    if (native_outside_itunes(a)) a.call(Route{{}, {"destroy", {}}}, json::object());
}

// Without a rewarded video on the carrier, the load fails at once, as the carrier would report it.
void load_rewarded_video(Adapter& a, const json&) {
    a.log("rewarded_load");
    // The plug-in must exist before it can be asked whether it offers load_video. If either test
    // fails, control goes on to the event below.
    if (a.plugin() && a.plugin()->offers("load_video")) {
        a.call(Route{{"load_video", {}}, {}}, json::object());
        return;
    }
    const std::string& name = a.profile().event;
    // The event takes the profile's own event name and the shape of a network report, with type
    // rewardedVideo and status noads, so the caller hears of the failure through the usual event
    // path instead of waiting for a load that was never started.
    a.engine().events().dispatch(engine::Event(
        name, {{"name", name}, {"provider", a.profile().key}, {"type", "rewardedVideo"}, {"status", "noads"}}));
}

Profile make() {
    // Showing a rewarded video also sets clears_flag. The system entries tie applicationSuspend to
    // on_pause with true and applicationResume to it with false, so the two must not be swapped.
    return {
        .key = "chartboost",
        .event = "ChartboostEvent",
        .native = "Chartboost",
        .carrier = {.itunes = Carrier::Plugin, .android = Carrier::Plugin, .windows = Carrier::KestroWin},
        .init = {.ids = {"pid", "sid"},
                 .log_needs_ids = true,
                 .routes = {{{"init", {arg::param("pid"), arg::param("sid")}}, {}}}},
        .steps =
            {
                {.op = Op::LoadInterstitial, .action = "interstitial_load", .route = {{"load", {}}, {"load", {}}}},
                {.op = Op::ShowInterstitial,
                 .action = "interstitial_show",
                 .route = {{"show", {}}, {"show", {}}},
                 .check = {{"isLoaded", {}}, {"isLoaded", {}}},
                 .check_line = "show_interstitial "},
                {.op = Op::LoadRewardedVideo, .run = load_rewarded_video},
                {.op = Op::ShowRewardedVideo,
                 .action = "rewarded_show",
                 .route = {{"show_video", {}}, {}},
                 .ready = Ready::Carrier,
                 .clears_flag = true},
                {.op = Op::IsRewardedVideoReady, .route = {{"is_video_loaded", {}}, {}}, .ready = Ready::Carrier},
            },
        .events =
            {
                {.type = "interstitial", .status = "noads", .action = "preload", .success = false,
                 .analytics = "interstitial_noads"},
                {.type = "rewardedVideo", .status = "clicked", .analytics = "rewarded_clicked"},
            },
        .unmapped = {{"banner", "*"}, {"rewardedVideo", "left_app"}},
        .system_events = true,
        .system =
            {
                {"applicationExit", on_destroy},
                {"applicationSuspend", [](Adapter& a) { on_pause(a, true); }},
                {"applicationResume", [](Adapter& a) { on_pause(a, false); }},
            },
    };
}

}  // namespace

const Profile& profile() {
    static const Profile p = make();
    return p;
}

}  // namespace game::lib_ads_chartboost
