/*
 * Drives appodeal by calling its binding object directly instead of naming plug-in routes. start()
 * passes the binding the listener and the options; after that the load steps only report what the
 * binding has cached, and the show steps look in the cache again before showing. The binding may
 * be null, so each use is guarded by a test or by cached(). The event rows turn the binding's
 * status words into actions and analytics names.
 */
#include "game/lib_ads/adapters/lib_ads_appodeal.hpp"

#include "game/framework/globals.hpp"
#include "game/framework/utils.hpp"
#include "plugins/appodeal.hpp"

namespace game::lib_ads_appodeal {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

// The binding's answer for an ad type; false while it is missing.
bool cached(Adapter& a, const std::string& type, const json& options = nullptr) {
    // The null test has to come first: isLoaded is reached only with a binding, and callers rely
    // on true meaning that a.binding() can be dereferenced.
    return a.binding() && a.binding()->isLoaded(type, options);
}

// Reads the banner edge from the hook, falling back to "top" when the hook is no object, has no
// yAlign or holds a null there. For example {"yAlign": "bottom"} gives "bottom", and a null hook
// gives "top".
json banner_options(const json& hook) {
    // Both branches yield an iterator of the same hook, so the comparison with hook.end() below is
    // valid for a non-object too.
    auto edge = hook.is_object() ? hook.find("yAlign") : hook.end();
    return {{"yAlign", edge != hook.end() && !edge->is_null() ? *edge : json("top")}};
}

void show_banner(Adapter& a, const json& hook) {
    // A true cached() also proves that the binding exists, so no second null test is needed here.
    if (cached(a, "banner")) a.binding()->show("banner", banner_options(hook));
    else a.debug("banner not available - show");
}

// Preloads are answered at once from the binding's cache.
void preload(Adapter& a, const std::string& action, const std::string& type) {
    a.log(action);
    // Nothing is requested from the network here. start() turns autoCache on, and the answer tells
    // only whether an ad is cached at this moment; without a binding it is false.
    a.answer_preload(type, cached(a, type));
}

void show(Adapter& a, const std::string& action, const std::string& type) {
    a.log(action);
    // A missing binding and an empty cache end the same way, with a debug line and no event.
    if (cached(a, type)) a.binding()->show(type, nullptr);
    else a.debug(type + " not available");
}

void start(Adapter& a, const json& params) {
    json types = json::array();
    // The first element names std::pair so that the braces after it can be converted to the same
    // type. Each pair holds the parameter's flag and the binding's word for it, which differ for
    // rewarded_video and rewardedVideo.
    for (const auto& [flag, type] : {std::pair{"banner", "banner"}, {"interstitial", "interstitial"},
                                     {"rewarded_video", "rewardedVideo"}})
        if (params.value(flag, json(false)) == json(true)) types.push_back(type);
    // pid must be present in params, since operator[] on a const json cannot create a missing key.
    json options = {
        {"appKey", params["pid"]}, {"testMode", game::setting().ads_test_mode.value_or(false)}, {"autoCache", true}};
    // With no flag set the key is left out altogether, instead of passing the binding an empty
    // list.
    if (!types.empty()) {
        utils::print_r(types, "supported ad types:");
        options["supportedAdTypes"] = types;
    }
    if (a.binding()) a.binding()->init(a.listener(), options);
}

Profile make() {
    // start() passes the listener to the binding itself, and listen is false here. The loaded and
    // failed rows set no action, only an analytics name, because the load steps have already
    // answered from the cache. Of the rewarded rows, only playbackEnded sets success and data.
    return {
        .key = "appodeal",
        .dump_rule = std::string(38, '-'),
        .carrier = {.itunes = Carrier::Binding,
                    .android = Carrier::Binding,
                    .windows = Carrier::Binding,
                    .elsewhere = Carrier::Binding,
                    .needs_native = false},
        .debug_mode = false,
        .init = {.ids = {"pid"}, .log_needs_ids = true, .listen = false, .hook = start},
        .steps =
            {
                {.op = Op::LoadInterstitial,
                 .run = [](Adapter& a, const json&) { preload(a, "interstitial_load", "interstitial"); }},
                {.op = Op::LoadRewardedVideo,
                 .run = [](Adapter& a, const json&) { preload(a, "rewarded_load", "rewardedVideo"); }},
                {.op = Op::LoadBanner,
                 .run =
                     [](Adapter& a, const json& hook) {
                         a.log("banner_load");
                         // The result is kept for the event below, which is sent in both cases:
                         // with nothing cached it carries action "show" and success false.
                         const bool ready = cached(a, "banner", banner_options(hook));
                         if (ready) show_banner(a, hook);
                         else a.debug("banner not available - load");
                         a.dispatch("banner", {{"action", "show"}, {"success", ready}});
                     }},
                {.op = Op::HideBanner,
                 .run =
                     [](Adapter& a, const json&) {
                         if (a.binding()) a.binding()->hide("banner");
                     }},
                {.op = Op::ShowInterstitial,
                 .run = [](Adapter& a, const json&) { show(a, "interstitial_show", "interstitial"); }},
                {.op = Op::ShowRewardedVideo,
                 .run = [](Adapter& a, const json&) { show(a, "rewarded_show", "rewardedVideo"); }},
                {.op = Op::IsRewardedVideoReady,
                 .answer = [](Adapter& a, const json&) { return cached(a, "rewardedVideo"); }},
            },
        .base = false,
        .events =
            {
                {.type = "interstitial", .status = "loaded", .analytics = "interstitial_loaded"},
                {.type = "interstitial", .status = "failed", .analytics = "interstitial_noads"},
                {.type = "interstitial", .status = "displayed", .action = "displayed",
                 .analytics = "interstitial_displayed"},
                {.type = "interstitial", .status = "closed", .action = "closed", .analytics = "interstitial_closed"},
                {.type = "interstitial", .status = "clicked", .analytics = "interstitial_clicked"},
                {.type = "rewardedVideo", .status = "loaded", .analytics = "rewarded_loaded"},
                {.type = "rewardedVideo", .status = "failed", .analytics = "rewarded_noads"},
                {.type = "rewardedVideo", .status = "playbackEnded", .action = "playback_ended", .success = true,
                 .data = true, .analytics = "rewarded_finished"},
                {.type = "rewardedVideo", .status = "playbackBegan", .action = "displayed",
                 .analytics = "rewarded_displayed"},
                {.type = "rewardedVideo", .status = "clicked", .analytics = "rewarded_clicked"},
                {.type = "banner", .status = "loaded", .analytics = "banner_loaded"},
                {.type = "banner", .status = "failed", .analytics = "banner_noads"},
                {.type = "banner", .status = "clicked", .analytics = "banner_clicked"},
            },
        .check_origin = false,
    };
}

}  // namespace

const Profile& profile() {
    static const Profile p = make();
    return p;
}

}  // namespace game::lib_ads_appodeal
