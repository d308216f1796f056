#include "game/lib_ads/adapters/lib_ads_fyber.hpp"

namespace game::lib_ads_fyber {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

Route same(const std::string& method, std::vector<Arg> args = {}) { return {{method, args}, {method, args}}; }

Profile make() {
    const std::vector<Arg> banner = {arg::hook_or("yAlign", "top"),
                                     arg::setting_or(&settings::Settings::orientation, "portrait")};
    return {
        .key = "fyber",
        .event = "FyberEvent",
        .dump_label = "FYBER NATIVE ADS EVENT:",
        .native = "Fyber",
        .carrier = {.itunes = Carrier::kestro_lib, .android = Carrier::plugin, .windows = Carrier::kestro_win},
        .init = {.ids = {"pid", "sid"},
                 .log_needs_ids = true,
                 .routes = {same("init", {arg::param("pid"), arg::param("sid")})}},
        .steps =
            {
                {.op = Op::load_interstitial, .action = "interstitial_load", .route = same("load_interstitial")},
                {.op = Op::show_interstitial, .action = "interstitial_show", .route = same("show_interstitial")},
                {.op = Op::load_banner,
                 .action = "banner_load",
                 .route = {{"load_banner", banner}, {"create_banner", banner}}},
                {.op = Op::hide_banner, .route = same("hide_banner")},
                {.op = Op::destroy_banner,
                 .route = same("destroy_banner"),
                 .before = [](Adapter& a, const json&) { a.debug("destroy_fyber_banner"); }},
                {.op = Op::load_rewarded_video, .action = "rewarded_load", .route = same("load_video")},
                {.op = Op::show_rewarded_video,
                 .action = "rewarded_show",
                 .route = same("show_video"),
                 .clears_flag = true},
                {.op = Op::is_rewarded_video_ready, .ready = Ready::own_flag},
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
        .system = {{"applicationExit", [](Adapter& a) { a.run(Op::destroy_banner, json::object()); }}},
    };
}

}  // namespace

const Profile& profile() {
    static const Profile p = make();
    return p;
}

}  // namespace game::lib_ads_fyber
