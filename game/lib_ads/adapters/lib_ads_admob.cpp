/*
 * Describes the admob network to the shared adapter, with most operations given twice: once for
 * the plug-in and once for the native library, whose argument lists differ. The adapter picks the
 * side that matches its carrier. Rewarded shows rest on rewarded_video_preloaded, which carrier
 * events and the readiness query on resume update, while an interstitial show asks the carrier
 * each time. System events pause, resume and destroy the native library's side only.
 */
#include "game/lib_ads/adapters/lib_ads_admob.hpp"

#include "game/framework/globals.hpp"

namespace game::lib_ads_admob {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

// The plug-in takes the build's ad flags as they stand; the native library takes them as words.
std::vector<Arg> with_flags(std::vector<Arg> args) {
    // The order is part of the call: test mode, child_directed, dff, each passed as true, false or
    // unset.
    for (arg::Flag key :
         {&settings::Settings::ads_test_mode, &settings::Settings::child_directed, &settings::Settings::dff})
        args.push_back(arg::setting(key));
    return args;
}
// A setting that is unset reads like false here, so an unset ads_test_mode sends "production".
// no_child is what goes out when child_directed is not true: null for interstitials and videos,
// "no" for banners.
std::vector<Arg> with_words(std::vector<Arg> args, json no_child = nullptr) {
    args.push_back(arg::word(&settings::Settings::ads_test_mode, "test", "production"));
    args.push_back(arg::word(&settings::Settings::child_directed, "child_directed", no_child));
    args.push_back(arg::word(&settings::Settings::dff, "dff", nullptr));
    return args;
}
std::vector<Arg> four_unset() { return {arg::unset(), arg::unset(), arg::unset(), arg::unset()}; }

void is_rewarded_video_ready_check_async(Adapter& a) {
    a.debug("is_rewarded_video_ready_check_async");
    // The native side is asked with four unset arguments, the plug-in with none.
    static const Route ask{{"is_video_loaded", {}}, {"isVideoLoaded", four_unset()}};
    // The answer comes later and overwrites the flag that the rewarded show and readiness steps
    // read. Capturing the adapter by reference relies on call() delivering the answer only while
    // the adapter lives.
    a.call(ask, json::object(), json::object(), [&a](bool ready) {
        a.debug(std::string("is_rewarded_video_ready_check_native: ") + (ready ? "true" : "false"));
        a.rewarded_video_preloaded = ready;
    });
}

void pause_admob(Adapter& a, bool paused) {
    a.debug(std::string("pause_admob ") + (paused ? "true" : "false"));
    // Only the native library gets these calls, and not on "itunes"; an unset targetPlatform
    // counts as another store.
    if (!a.on_native_path() || game::setting().targetPlatform.value_or("") == "itunes") return;
    a.call(Route{{}, {paused ? "on_pause" : "on_resume", {}}}, json::object());
}

void destroy_admob(Adapter& a) {
    a.debug("destroy_admob");
    // An empty plug-in side in the Route means that carrier has no such operation. Unlike
    // pause_admob, this does not look at the store.
    if (a.on_native_path()) a.call(Route{{}, {"on_destroy", {}}}, json::object());
}

Profile make() {
    const Arg pid = arg::hook("pid");
    const Arg edge = arg::hook_or("yAlign", "top");
    return {
        .key = "admob",
        .event = "AdmobEvent",
        .native = "Admob",
        .carrier = {.itunes = Carrier::Plugin, .android = Carrier::Plugin, .windows = Carrier::KestroWin},
        .test_devices = true,
        .init = {.hook =
                     [](Adapter& a, const json& params) {
                         // No ids are listed for init, so this hook does not depend on sid being
                         // there. Without sid the plug-in's init is skipped but the test devices
                         // are still set; an empty sid counts as present.
                         if (Adapter::has(params, {"sid"}))
                             a.call(Route{{"init", {arg::param("sid"), arg::gdpr_consent(), arg::gdpr_request()}}, {}},
                                    json::object(), params);
                         a.call(Route{{"set_test_devices", {arg::test_devices()}}, {}}, json::object(), params);
                     }},
        .steps =
            {
                {.op = Op::LoadInterstitial,
                 .needs = {"pid"},
                 .action = "interstitial_load",
                 .route = {{"load_interstitial", with_flags({pid})}, {"load_interstitial", with_words({pid})}}},
                {.op = Op::ShowInterstitial,
                 .action = "interstitial_show",
                 .route = {{"show_interstitial", {}}, {"show_interstitial", {}}},
                 .check = {{"is_interstitial_loaded", {}}, {"isLoaded", four_unset()}},
                 .check_async = true,
                 .check_line = "is loaded: "},
                {.op = Op::LoadBanner,
                 .needs = {"pid"},
                 .action = "banner_load",
                 .route = {{"load_banner", [&] {
                                // Both lambdas run at once while the profile is built, so
                                // capturing pid and edge by reference is fine. The plug-in gets
                                // pid, the three flags, the edge and the orientation, in that
                                // order.
                                auto args = with_flags({pid});
                                args.push_back(edge);
                                args.push_back(arg::setting_or(&settings::Settings::orientation, "portrait"));
                                return args;
                            }()},
                           {"load_banner", [&] {
                                auto args = with_words({pid}, "no");
                                // This placeholder keeps the edge in sixth place. With test mode
                                // on, the other settings unset and no yAlign, the call carries
                                // pid, "test", "no", null, unset, "top".
                                args.push_back(arg::unset());
                                args.push_back(edge);
                                return args;
                            }()}}},
                {.op = Op::HideBanner, .route = {{"hide_banner", {}}, {"hide_banner", {}}}},
                {.op = Op::LoadRewardedVideo,
                 .needs = {"pid"},
                 .action = "rewarded_load",
                 .route = {{"load_video", with_flags({pid})}, {"load_video", with_words({pid})}},
                 .before =
                     [](Adapter& a, const json&) {
                         // On the native path a new load drops the earlier readiness, so a show is
                         // refused until a later event or query sets the flag again. With the
                         // plug-in the flag stays as it was.
                         if (a.on_native_path()) a.rewarded_video_preloaded = false;
                     }},
                {.op = Op::ShowRewardedVideo,
                 .action = "rewarded_show",
                 .route = {{"show_video", {}}, {"show_video", {}}},
                 .ready = Ready::OwnFlag,
                 .clears_flag = true},
                {.op = Op::IsRewardedVideoReady, .ready = Ready::OwnFlag},
            },
        .system_events = true,
        .system =
            {
                {"applicationExit", destroy_admob},
                {"applicationSuspend", [](Adapter& a) { pause_admob(a, true); }},
                {"applicationResume",
                 [](Adapter& a) {
                     // The native library is resumed before it is asked about the video. The query
                     // also runs with the plug-in, where pause_admob only writes its debug line.
                     pause_admob(a, false);
                     is_rewarded_video_ready_check_async(a);
                 }},
            },
    };
}

}  // namespace

const Profile& profile() {
    // Built on the first call and kept until the program ends, as adapters hold a reference to it.
    static const Profile p = make();
    return p;
}

}  // namespace game::lib_ads_admob
