/*
 * Takes the ad manager from start-up to the handling of ad results. load() builds it and arms a
 * timer; begin() then listens to system events and calls init(), which goes through adid_step() to
 * start_sequence(), where settings are loaded and, when due, fetched. Results from the networks
 * enter at on_ad_event(), which records each outcome in the hook last tried and sets timers or
 * starts another attempt. A unit's counter and listen_to tie an answer to its attempt. A long
 * suspension clears initialized_ and sends control through init() again.
 */
#include "game/lib_ads/lib_ads_v2.hpp"


#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/display/image.hpp"
#include "engine/util/json.hpp"
#include "engine/util/number_text.hpp"
#include "engine/util/url_encode.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/utils.hpp"
#include "game/lib_ads/lib_ads_config.hpp"
#include "game/lib_ads/lib_ads_settings.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "game/lib_ads/provider_table.hpp"
#include "plugins/native_utils.hpp"
#include "plugins/registry.hpp"

#include "game/lib_ads/lib_ads_v2_internal.hpp"

// The manager itself: start-up, the advertising id, the sequence of a run and the events of the networks.
namespace game::lib_ads_v2 {

using nlohmann::json;
using lib_ads::Op;
using namespace internal;

// Checks the document and also edits it in place, so a caller must go on with the changed doc;
// after a false return some hooks may already have been altered. An empty list, or one emptied by
// the drops below, still counts as valid.
bool validate_settings(json& doc, const std::string& store, const std::string& app_id) {
    if (!doc.is_object()) return false;
    auto a = doc.find("a");
    if (a == doc.end() || !a->is_string() || a->get<std::string>() != app_id) return false;
    auto s = doc.find("s");
    if (s == doc.end() || !s->is_object()) return false;
    auto list = s->find(store);
    if (list == s->end() || !list->is_array()) return false;
    for (auto hook = list->begin(); hook != list->end();) {
        if (!hook->is_object()) return false;
        // One hook without any of these keys, or with a null there, rejects the whole document,
        // unlike a bad priority, which costs only that hook.
        for (const char* key : {"p", "pid", "pr", "ty"}) {
            auto it = hook->find(key);
            if (it == hook->end() || it->is_null()) return false;
        }
        json& pr = (*hook)["pr"];
        if (auto number = as_number(pr)) {
            // A priority that as_number can read but that is not stored as a JSON number is
            // rewritten as one, so later code meets a single type.
            if (!pr.is_number()) pr = number_json(*number);
            ++hook;
        } else {
            // The waterfall cannot place it; the rest of the document is still good.
            debug("hook of " + str(*hook, "p") + " with a priority that is no number: dropped");
            // erase returns the hook after the removed one, so this branch must not advance the
            // iterator as well; doing so would leave a hook unchecked.
            hook = list->erase(hook);
        }
    }
    return true;
}

// Copies the game settings into config_ with a default for each unset one, then works out which
// providers are switched on. Nothing is requested here; that waits for begin().
LibAds::LibAds(engine::Engine& e) : engine_(e) {
    owner_.hold(*this);
    simulator_ = e.system().environment != "device";
    config_.ads_test_mode = game::setting().ads_test_mode.value_or(false);
    config_.ads_provider_mode = game::setting().ads_provider_mode.value_or("");
    config_.banners_disabled = game::setting().banners_disabled.value_or(false);
    config_.force_show_rewarded = game::setting().force_show_rewarded.value_or(false);
    config_.change_scene_max_counter = static_cast<int>(game::setting().change_scene_max_counter.value_or(7));
    config_.preload_time_banner = game::setting().preload_time_banner.value_or(1);
    config_.preload_time_interstitial = game::setting().preload_time_interstitial.value_or(17);
    config_.preload_time_video = game::setting().preload_time_video.value_or(20);
    config_.preload_time_panel = game::setting().preload_time_panel.value_or(5);
    config_.orientation = game::setting().orientation.value_or("");
    config_.network_mode = game::setting().network_mode.value_or("https://");
    config_.debug = game::setting().debug.value_or(false);
    config_.nativeBuild = game::setting().nativeBuild.value_or(false);

    // native_utils_ stays null on a simulator or in a build that is not native, and adid_step()
    // takes that as having no one to ask for an id.
    if (config_.nativeBuild && !simulator_) {
        native_utils_ = e.service<plugins::Registry>().require<plugins::NativeUtils>(plugins::NativeUtils::kName);
        if (native_utils_) native_utils_->SetDebugMode(config_.debug);
    }
    // config_ holds a text even when the setting is missing, so provider_mode_ is set only from a
    // present value; init() refuses to run while it is unset.
    if (game::setting().ads_provider_mode.has_value()) provider_mode_ = config_.ads_provider_mode;
    show_rewarded_ = config_.force_show_rewarded;
    preload_time_banner_ = config_.preload_time_banner;
    lib_ads::add_providers(table_);

    std::vector<std::string> keys;
    if (provider_mode_ == "config") {
        auto table = engine::parse_json(lib_ads_config::text());
        const std::string store = game::setting().targetPlatform.value_or("");
        const json* entry = nullptr;
        if (table && table->is_object())
            if (auto it = table->find(store); it != table->end() && it->is_object()) entry = &*it;
        // A provider counts as on only with a boolean true: {"admob": true, "fyber": 1} gives just
        // "admob".
        if (entry)
            for (const auto& [key, on] : entry->items())
                if (on.is_boolean() && on.get<bool>()) keys.push_back(key);
        if (!entry) debug("no provider switches for store " + store);
    } else if (provider_mode_ == "fyber") {
        keys = {"fyber", "admob"};
    } else if (provider_mode_ == "appodeal") {
        keys = {"appodeal", "chartboost"};
    }
    // The key "admob" is stored with the value "lib_ads.lib_ads_admob".
    for (const auto& key : keys) provider_map_[key] = "lib_ads.lib_ads_" + key;
}

// The first call makes the manager and later ones return the same object. It returns before
// begin() has run, so a caller cannot take the manager as started.
LibAds& load() {
    auto& g = game::G();
    if (g.lib_ads) return *g.lib_ads;
    lib_ads_utils::get();
    auto ads = std::make_shared<LibAds>(g.engine);
    ads->autoinit_timer_ = ads->owner_.timer(
        LibAds::kStartDelayMs, [self = ads.get()](const engine::TimerEvent&) { self->begin(); }, 1, "lib_ads:autoinit");
    g.lib_ads = std::move(ads);
    debug("loaded");
    return *g.lib_ads;
}

// A factory given under an existing key replaces the one the constructor put there. provider_map_
// is not touched, so this alone does not switch a new key on.
void LibAds::add_provider(const std::string& key, lib_ads::ProviderFactory make) { table_[key] = std::move(make); }

bool LibAds::showAds() const { return game::setting().showAds.value_or(false); }

// With showAds off and show_rewarded_ on, "video" is allowed while "banner", "interstitial" and
// "panel" are not.
bool LibAds::ads_on(const std::string& unit) const { return showAds() || (show_rewarded_ && unit == "video"); }

// Whole seconds, rounded down: 100.9 gives 100.
int64_t LibAds::now_s() const { return static_cast<int64_t>(std::floor(engine_.clock().wall_seconds())); }

void LibAds::begin() {
    autoinit_timer_ = {};
    // A listener from an earlier call is removed first; otherwise each system event would be
    // handled twice.
    if (system_listener_) engine_.events().remove(system_listener_);
    system_listener_ = owner_.listen("system", [this](const engine::Event& ev) {
        onSystemEvent(ev);
        return false;
    });
    started_ = true;
    init();
}

// Starts a run once. The refusals come before the initialized_ test and leave that flag alone, so
// a refused call can be repeated later, for instance after a resume. Each refusal is also
// dispatched as an event with its reason in "info".
void LibAds::init() {
    auto refuse = [this](const char* info) {
        debug(std::string("init refused: ") + info);
        engine_.events().dispatch(engine::Event(
            "lib_ads_v2_event",
            {{"name", "lib_ads_v2_event"}, {"phase", "init"}, {"result", "ads_disabled"}, {"info", info}}));
    };
    // Rewarded video alone is enough to go on; ads_on() later holds back the other units.
    if (!showAds() && !show_rewarded_) return refuse("ads_disabled");
    if (simulator_) {
        game::print_line("WARNING: LIB_ADS NOT AVAILABLE ON SIMULATOR! EXITING ...");
        return refuse("is_simulator");
    }
    if (!provider_mode_) return refuse("no_provider_mode");
    if (initialized_) return;
    // Set before adid_step(), whose polling may last a while, so that a second init() in the
    // meantime does not start a parallel run.
    initialized_ = true;
    debug("init");
    adid_step();
}

void LibAds::adid_step() {
    auto id = lib_ads_utils::get().load_adid();
    // An empty saved id counts as missing and is asked for again. Without native_utils_ the run
    // goes on with no id.
    if ((id && !id->empty()) || !native_utils_) return start_sequence();
    native_utils_->requestAdvertisingId_async();
    engine_.timers().cancel(check_adid_timer_);
    check_adid_timer_ = owner_.timer(
        kAdidPollMs, [this](const engine::TimerEvent& ev) { poll_adid(ev.count); }, kAdidPolls, "lib_ads:adid");
}

// Runs only from the timer armed in adid_step(), after its null test, so native_utils_ can be used
// directly. An id that arrives ends the polling early; otherwise the last poll falls back to a
// generated one.
void LibAds::poll_adid(int count) {
    auto& u = lib_ads_utils::get();
    if (auto id = native_utils_->getStoredAdvertisingId(); id && !id->empty()) {
        engine_.timers().cancel(check_adid_timer_);
        u.save_adid(id);
        return start_sequence();
    }
    if (count < kAdidPolls) return;
    engine_.timers().cancel(check_adid_timer_);
    debug("no advertising id: using a generated one");
    // Even when no UUID comes back the sequence starts, so a missing id never holds up the ads.
    if (auto uuid = native_utils_->get_random_UUID()) u.save_adid(uuid, true);
    start_sequence();
}

// audio_timer_ is not among these, so a pending return of the sound still happens after a restart.
void LibAds::cancel_timers() {
    auto& timers = engine_.timers();
    timers.cancel(autoinit_timer_);
    timers.cancel(check_adid_timer_);
    for (auto& [unit, handle] : preload_timers_) timers.cancel(handle);
    preload_timers_.clear();
}

// May run again after a long suspension, so it first drops the timers, the settings request and
// the can_serve_ads_ answer of the previous run.
void LibAds::start_sequence() {
    last_suspended_ = now_s();
    // The run begins as if an ad had just been shown.
    global_last_ad_shown_ = now_s();
    cancel_timers();
    if (settings_request_) engine_.http().cancel(*settings_request_);
    settings_request_.reset();
    can_serve_ads_.reset();
    load_data_file();
    load_settings();
    // When no download is due, on_settings_updated() runs at once with what load_settings() left.
    if (download_due()) get_remote_settings();
    else on_settings_updated();
}


void LibAds::on_ios_ads_event(const json& event) {
    if (game::setting().targetPlatform.value_or("") != "itunes") return;
    auto mode = event.is_object() ? event.find("mode") : event.end();
    // Only a boolean false under "mode" pauses the sound; a missing mode, another type or an event
    // that is no object resumes it.
    const bool resume = !(event.is_object() && mode != event.end() && mode->is_boolean() && !mode->get<bool>());
    auto& audio = engine_.audio();
    if (!resume) {
        for (int ch = 1; ch <= engine::kChannelCount; ++ch) audio.pause(ch);
        audio.set_master_volume(0.0001);
        return;
    }
    // Cancelling first keeps a single resume pending when several closing events come close
    // together.
    engine_.timers().cancel(audio_timer_);
    audio_timer_ = owner_.timer(
        kAudioResumeMs,
        [this](const engine::TimerEvent&) {
            auto& a = engine_.audio();
            for (int ch = 1; ch <= engine::kChannelCount; ++ch) a.resume(ch);
            // The loop above also woke the music channel, so it has to be paused again for a
            // player who turned music off. An unset choice counts as on.
            if (!game::G().session.music.value_or(true) && game::G().sounds && game::G().sounds->channels.bgMusic)
                a.pause(*game::G().sounds->channels.bgMusic);
            a.set_master_volume(1);
        },
        1, "lib_ads:audio");
}

// Turns the networks' events into bookkeeping on the road map, new preload timers and the events
// the rest of the game listens to. A missing or non-boolean "success" counts as failure.
void LibAds::on_ad_event(const engine::Event& event) {
    const json& d = event.data;
    const std::string action = str(d, "action"), provider = str(d, "provider");
    auto s = d.is_object() ? d.find("success") : d.end();
    const bool success = s != d.end() && s->is_boolean() && s->get<bool>();
    auto dispatch = [this](const std::string& name, json data) {
        data["name"] = name;
        engine_.events().dispatch(engine::Event(name, std::move(data)));
    };
    if (event.name == "interstitial_event") {
        if (action == "preload") {
            on_preload_answer("interstitial", d);
        } else if (action == "closed") {
            global_last_ad_shown_ = now_s();
            set_preload_timer("banner", kAfterAdBanner);
            set_preload_timer("interstitial", kAfterCloseInterstitial);
            dispatch("interstitialClose", json::object());
            on_ios_ads_event({{"mode", true}});
        } else if (action == "displayed") {
            // An interstitial from "kestro" leaves the game's sound playing.
            if (provider != "kestro") on_ios_ads_event({{"mode", false}});
        }
    } else if (event.name == "video_event") {
        if (action == "preload") {
            on_preload_answer("video", d);
        } else if (action == "playback_ended") {
            global_last_ad_shown_ = now_s();
            was_tried_before_ = true;
            // Kept for the "closed" event that may follow, which uses it to tell whether the
            // reward has already been reported.
            rewarded_video_success_ = success;
            if (auto_load_video_) set_preload_timer("video", kVideoReload);
            set_preload_timer("banner", kAfterAdBanner);
            dispatch("rewarded_video_event", {{"action", "playback_ended"}, {"success", success}});
            on_ios_ads_event({{"mode", true}});
        } else if (action == "closed") {
            const bool rewarded = rewarded_video_success_;
            rewarded_video_success_ = false;
            // After a successful playback_ended, closing sends no second result. A video displayed
            // and closed without one is reported here with success false, so the listener still
            // gets an answer.
            if (!rewarded) {
                if (auto_load_video_) set_preload_timer("video", kVideoReload);
                set_preload_timer("banner", kAfterAdBanner);
                dispatch("rewarded_video_event", {{"action", "playback_ended"}, {"success", false}});
            }
            on_ios_ads_event({{"mode", true}});
        } else if (action == "displayed") {
            // Clears the result of an earlier video, which would otherwise make this one's closing
            // look rewarded.
            rewarded_video_success_ = false;
            on_ios_ads_event({{"mode", false}});
        }
    } else if (event.name == "banner_event" && action == "show") {
        RoadMapUnit* u = unit("banner");
        if (!u || u->counter == 0) return;
        // counter is one-based: 1 means hooks[0] was the last tried, and 0 means none was, which
        // the test above must exclude before the subtraction.
        json& hook = u->hooks[u->counter - 1];
        hook["last_try"] = now_s();
        hook["success"] = success;
        set_preload_timer("banner");
        // A failed banner asks for another at once, while a success goes on to clear starting_id
        // and change the preload time.
        if (!success) return void(show_banner(true, true));
        u->starting_id.reset();
        preload_time_banner_ = kLoadedBannerPreload;
    } else if (event.name == "panel_event" && action == "preload") {
        RoadMapUnit* u = unit("panel");
        if (!u || u->counter == 0) return;
        json& hook = u->hooks[u->counter - 1];
        hook["last_try"] = now_s();
        hook["success"] = success;
        if (!success) return preload_panel(true);
        u->starting_id.reset();
        show_panel(false, true);
    }
}

void LibAds::on_preload_answer(const std::string& name, const json& d) {
    RoadMapUnit* u = unit(name);
    if (!u || u->counter == 0) return;
    const std::string provider = str(d, "provider");
    // Only the provider being waited for is heard. If listen_to is "admob", an answer from "fyber"
    // is dropped and does not mark the wrong hook.
    if (!u->listen_to || *u->listen_to != provider) return;
    auto s = d.find("success");
    const bool success = s != d.end() && s->is_boolean() && s->get<bool>();
    // Cleared before anything new is started, so a repeated answer is ignored and the
    // preload_interstitial() call below cannot have its own wait wiped out.
    u->listen_to.reset();
    json& hook = u->hooks[u->counter - 1];
    hook["last_try"] = now_s();
    hook["success"] = success;
    set_preload_timer(name);
    debug(name + ": " + provider + (success ? " loaded" : " has no fill"));
    if (success) u->starting_id.reset();
    if (name == "video") {
        // A failed video is not retried here: it gets a timer when auto_load_video_ is on, and the
        // game is told either way. A failed interstitial goes straight to another preload, without
        // an event.
        if (!success && auto_load_video_) set_preload_timer("video", kVideoReload);
        engine_.events().dispatch(engine::Event(
            "rewarded_video_event", {{"name", "rewarded_video_event"}, {"action", "preload"}, {"success", success}}));
    } else if (!success) {
        preload_interstitial();
    }
}

void LibAds::onSystemEvent(const engine::Event& event) {
    // The providers are gathered first, so a handler that changes providers_data_ cannot upset the
    // loop, and the shared pointers keep each one alive during its call.
    std::vector<std::shared_ptr<lib_ads::Provider>> libs;
    for (const auto& [key, r] : providers_data_)
        if (r.lib && r.lib->offers(Op::OnSystemEvent)) libs.push_back(r.lib);
    for (const auto& lib : libs) lib->onSystemEvent(event);

    const std::string type = str(event.data, "type");
    if (type == "applicationExit") {
        cancel_timers();
    } else if (type == "applicationSuspend") {
        last_suspended_ = now_s();
    } else if (type == "applicationResume") {
        if (!showAds() && !show_rewarded_) return;
        const int64_t limit = config_.debug ? 600 : 3600;
        // The limit itself does not restart: outside debug, 3600 seconds away changes nothing and
        // 3601 starts over.
        if (now_s() - last_suspended_.value_or(0) <= limit) return;
        debug("resumed after a long suspension: restarting");
        cancel_timers();
        hide_banner(true, true);
        hide_panel(true);
        // Without this init() would return early and the run would not restart. It follows the
        // cancelling and hiding, so the new sequence begins with the old banner and panel
        // dismissed.
        initialized_ = false;
        init();
    }
}

}  // namespace game::lib_ads_v2
