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
#include "plugins/native_utils.hpp"
#include "plugins/registry.hpp"

namespace lib_ads_v2 {

using nlohmann::json;
using lib_ads::Op;

namespace {

constexpr const char* kTag = "LIB_ADS_V2";
constexpr int kAdidPolls = 10;
constexpr int64_t kAdidPollMs = 1000;
// Seconds.
constexpr double kCyclePause = 45;
constexpr double kBannerCyclePause = 45;
constexpr double kInterstitialCapPause = 5, kVideoCapPause = 3;
constexpr double kAfterCloseInterstitial = 5, kAfterAdBanner = 1, kVideoReload = 3, kVideoRetry = 1;
constexpr double kLoadedBannerPreload = 5;
constexpr int64_t kDay = 86400, kHour = 3600;
constexpr int64_t kAudioResumeMs = 1000;
constexpr double kBannerW = 570, kBannerH = 60;

void debug(const std::string& text) { game::debug(kTag, text); }

std::string str(const json& o, const char* key) {
    if (!o.is_object()) return {};
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A value as a script would print it: texts as they stand, whole numbers without a fraction. Other
// numbers in JSON's shortest exact form: the settings version goes back to the server unrounded.
std::string text_of(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::floor(d) == d && std::fabs(d) < 1e15) return engine::whole_number_text(d);
    }
    if (v.is_number()) return v.dump();
    return {};
}

json number_json(double d) {
    if (std::floor(d) == d && std::fabs(d) < 9e15) return static_cast<int64_t>(d);
    return d;
}

bool success_of(const json& hook) {
    auto it = hook.find("success");
    return it != hook.end() && it->is_boolean() && it->get<bool>();
}

double number_field(const json& hook, const char* key, double def) {
    auto it = hook.find(key);
    return it == hook.end() ? def : as_number(*it).value_or(def);
}

std::optional<std::string> unit_of_type(const std::string& ty) {
    if (ty == "interstitial" || ty == "interstitial_video") return "interstitial";
    if (ty == "rewarded_video") return "video";
    if (ty == "banner") return "banner";
    if (ty == "panel") return "panel";
    return std::nullopt;
}

std::string event_of_unit(const std::string& unit) {
    if (unit == "video") return "video_event";
    return unit + "_event";
}

}  // namespace

std::optional<double> as_number(const json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string& s = value.get_ref<const std::string&>();
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    if (b == e) return std::nullopt;
    const std::string t = s.substr(b, e - b);
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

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
        for (const char* key : {"p", "pid", "pr", "ty"}) {
            auto it = hook->find(key);
            if (it == hook->end() || it->is_null()) return false;
        }
        json& pr = (*hook)["pr"];
        if (auto number = as_number(pr)) {
            if (!pr.is_number()) pr = number_json(*number);
            ++hook;
        } else {
            // The waterfall cannot place it; the rest of the document is still good.
            debug("hook of " + str(*hook, "p") + " with a priority that is no number: dropped");
            hook = list->erase(hook);
        }
    }
    return true;
}

LibAds::LibAds(engine::Engine& e) : engine_(e) {
    simulator_ = e.system().environment != "device";
    config_.ads_test_mode = game::setting_bool("ads_test_mode");
    config_.ads_provider_mode = game::setting_string("ads_provider_mode");
    config_.banners_disabled = game::setting_bool("banners_disabled", false);
    config_.force_show_rewarded = game::setting_bool("force_show_rewarded", false);
    config_.change_scene_max_counter = static_cast<int>(game::setting_number("change_scene_max_counter", 7));
    config_.preload_time_banner = game::setting_number("preload_time_banner", 1);
    config_.preload_time_interstitial = game::setting_number("preload_time_interstitial", 17);
    config_.preload_time_video = game::setting_number("preload_time_video", 20);
    config_.preload_time_panel = game::setting_number("preload_time_panel", 5);
    config_.orientation = game::setting_string("orientation");
    config_.network_mode = game::setting_string("network_mode", "https://");
    config_.debug = game::setting_bool("debug");
    config_.nativeBuild = game::setting_bool("nativeBuild");

    if (config_.nativeBuild && !simulator_) {
        native_utils_ = e.service<plugins::Registry>().require<plugins::NativeUtils>(plugins::NativeUtils::kName);
        if (native_utils_) native_utils_->SetDebugMode(config_.debug);
    }
    if (game::setting_set("ads_provider_mode")) provider_mode_ = config_.ads_provider_mode;
    show_rewarded_ = config_.force_show_rewarded;
    preload_time_banner_ = config_.preload_time_banner;
    lib_ads::add_providers(table_);

    std::vector<std::string> keys;
    if (provider_mode_ == "config") {
        auto table = engine::parse_json(lib_ads_config::text());
        const std::string store = game::setting_string("targetPlatform");
        const json* entry = nullptr;
        if (table && table->is_object())
            if (auto it = table->find(store); it != table->end() && it->is_object()) entry = &*it;
        if (entry)
            for (const auto& [key, on] : entry->items())
                if (on.is_boolean() && on.get<bool>()) keys.push_back(key);
        if (!entry) debug("no provider switches for store " + store);
    } else if (provider_mode_ == "fyber") {
        keys = {"fyber", "admob"};
    } else if (provider_mode_ == "appodeal") {
        keys = {"appodeal", "chartboost"};
    }
    for (const auto& key : keys) provider_map_[key] = "lib_ads.lib_ads_" + key;
}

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

void LibAds::add_provider(const std::string& key, lib_ads::ProviderFactory make) { table_[key] = std::move(make); }

bool LibAds::showAds() const { return game::setting_bool("showAds"); }

bool LibAds::ads_on(const std::string& unit) const { return showAds() || (show_rewarded_ && unit == "video"); }

int64_t LibAds::now_s() const { return static_cast<int64_t>(std::floor(engine_.clock().wall_seconds())); }

void LibAds::begin() {
    autoinit_timer_ = {};
    if (system_listener_) engine_.events().remove(system_listener_);
    system_listener_ = owner_.listen("system", [this](const engine::Event& ev) {
        onSystemEvent(ev);
        return false;
    });
    started_ = true;
    init();
}

void LibAds::init() {
    auto refuse = [this](const char* info) {
        debug(std::string("init refused: ") + info);
        engine_.events().dispatch(engine::Event(
            "lib_ads_v2_event",
            {{"name", "lib_ads_v2_event"}, {"phase", "init"}, {"result", "ads_disabled"}, {"info", info}}));
    };
    if (!showAds() && !show_rewarded_) return refuse("ads_disabled");
    if (simulator_) {
        game::print_line("WARNING: LIB_ADS NOT AVAILABLE ON SIMULATOR! EXITING ...");
        return refuse("is_simulator");
    }
    if (!provider_mode_) return refuse("no_provider_mode");
    if (initialized_) return;
    initialized_ = true;
    debug("init");
    adid_step();
}

void LibAds::adid_step() {
    auto id = lib_ads_utils::get().load_adid();
    if ((id && !id->empty()) || !native_utils_) return start_sequence();
    native_utils_->requestAdvertisingId_async();
    engine_.timers().cancel(check_adid_timer_);
    check_adid_timer_ = owner_.timer(
        kAdidPollMs, [this](const engine::TimerEvent& ev) { poll_adid(ev.count); }, kAdidPolls, "lib_ads:adid");
}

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
    if (auto uuid = native_utils_->get_random_UUID()) u.save_adid(uuid, true);
    start_sequence();
}

void LibAds::cancel_timers() {
    auto& timers = engine_.timers();
    timers.cancel(autoinit_timer_);
    timers.cancel(check_adid_timer_);
    for (auto& [unit, handle] : preload_timers_) timers.cancel(handle);
    preload_timers_.clear();
}

void LibAds::start_sequence() {
    last_suspended_ = now_s();
    global_last_ad_shown_ = now_s();
    cancel_timers();
    if (settings_request_) engine_.http().cancel(*settings_request_);
    settings_request_.reset();
    can_serve_ads_.reset();
    load_data_file();
    load_settings();
    if (download_due()) get_remote_settings();
    else on_settings_updated();
}

void LibAds::load_data_file() {
    if (utils::fileExists(kDataFile)) {
        auto t = utils::loadTable(kDataFile);
        data_ = t && t->is_object() ? *t : json::object();
        return;
    }
    data_ = json::object();
    save_data_file();
}

void LibAds::save_data_file() {
    if (!utils::saveTable(data_, kDataFile)) debug(std::string("cannot save ") + kDataFile);
}

void LibAds::load_settings() {
    const std::string store = game::setting_string("targetPlatform");
    const std::string app = game::setting_string("more_games_app_id");
    if (utils::fileExists(kSettingsFile)) {
        auto saved = utils::loadTable(kSettingsFile);
        if (saved && validate_settings(*saved, store, app)) {
            settings_ = std::move(*saved);
            debug("using the saved ad settings");
            return;
        }
        debug("the saved ad settings are not valid: using the built-in ones");
    }
    auto doc = engine::parse_json(lib_ads_settings::text());
    settings_ = doc ? std::move(*doc) : json::object();
}

bool LibAds::download_due() const {
    auto lu = data_.find("last_update");
    std::optional<double> last = lu == data_.end() ? std::nullopt : as_number(*lu);
    if (!last || config_.debug) return true;
    double uh = 0;
    if (settings_.is_object())
        if (auto it = settings_.find("uh"); it != settings_.end()) uh = as_number(*it).value_or(0);
    return std::fabs(static_cast<double>(now_s()) - *last) >= 3600 * uh;
}

std::string LibAds::settings_version() {
    const std::string store = game::setting_string("targetPlatform");
    if (!validate_settings(settings_, store, game::setting_string("more_games_app_id"))) return "0";
    const json& list = settings_["s"][store];
    if (list.empty()) return "0";
    auto v = list[0].find("v");
    if (v == list[0].end()) return "0";
    std::string text = text_of(*v);
    return text.empty() ? "0" : text;
}

void LibAds::get_remote_settings() {
    const std::string store = game::setting_string("targetPlatform");
    const std::string app = game::setting_string("more_games_app_id");
    if (store.empty() || app.empty()) {
        debug("no store or app id: ad settings not requested");
        return;
    }
    const auto& sys = engine_.system();
    std::string url = config_.network_mode + game::setting_string("ads_settings_host", kSettingsHost) + kSettingsPath +
                      "?app=" + engine::url_encode(app) + "&store=" + engine::url_encode(store) +
                      "&version=" + engine::url_encode(settings_version()) +
                      "&app_version=" + engine::url_encode(game::setting_string("app_version")) +
                      "&app_version_string=" + engine::url_encode(sys.app_version_string) + "&build=" + engine::url_encode(sys.build);
    if (sys.platform == "android") url += "&api=" + std::to_string(sys.api_level);
    debug("requesting " + url);
    std::weak_ptr<LibAds> weak = weak_from_this();
    settings_request_ = engine_.http().request({.url = url}, [weak](const engine::HttpResponse& r) {
        if (auto self = weak.lock()) self->on_remote_settings(r);
    });
}

void LibAds::on_remote_settings(const engine::HttpResponse& response) {
    settings_request_.reset();
    if (response.is_error) {
        debug("ad settings request failed (" + response.error + "): keeping the settings in use");
        return on_settings_updated();
    }
    data_["last_update"] = now_s();
    save_data_file();
    auto doc = engine::parse_json(response.body);
    if (doc && validate_settings(*doc, game::setting_string("targetPlatform"),
                                 game::setting_string("more_games_app_id"))) {
        if (utils::saveTable(*doc, kSettingsFile)) load_settings();
        else settings_ = std::move(*doc);
        debug("new ad settings received");
        return on_settings_updated();
    }
    debug("ad settings answer not valid (status " + std::to_string(response.status) + "): keeping the settings in use");
    on_settings_updated();
}

void LibAds::on_settings_updated() {
    if (!validate_settings(settings_, game::setting_string("targetPlatform"),
                           game::setting_string("more_games_app_id"))) {
        debug("the ad settings are not valid for this store: not applied");
        return;
    }
    auto tba = settings_.find("tba");
    auto min_time = tba == settings_.end() ? std::nullopt : as_number(*tba);
    min_time_between_ads_ = min_time && *min_time > 0 ? *min_time : 60;
    parse_settings();
    listen_to_units();
    if (showAds() || show_rewarded_) init_providers();
    can_serve_ads_.emplace();
    for (const auto& [name, u] : road_map_) {
        double t = name == "banner"         ? preload_time_banner_
                   : name == "interstitial" ? config_.preload_time_interstitial
                   : name == "video"        ? config_.preload_time_video
                                            : config_.preload_time_panel;
        set_preload_timer(name, t);
    }
    debug("settings applied");
    engine_.events().dispatch(
        engine::Event("lib_ads_v2_event", {{"name", "lib_ads_v2_event"}, {"phase", "init"}, {"result", "initialized"}}));
}

void LibAds::parse_settings() {
    providers_data_.clear();
    road_map_.clear();
    hook_names_.clear();
    const std::string store = game::setting_string("targetPlatform");

    auto eu = settings_.find("eu");
    is_eu_ = eu != settings_.end() && text_of(*eu) == "1";
    lib_ads_utils::get().gdpr_request = is_eu_;

    interstitials_disabled_ = true;
    const std::string h = str(settings_, "h");
    if (showAds() && !h.empty()) {
        std::string names;
        for (char c : h)
            if (!std::isspace(static_cast<unsigned char>(c))) names += c;
        size_t pos = 0;
        while (pos <= names.size()) {
            size_t comma = names.find(',', pos);
            if (comma == std::string::npos) comma = names.size();
            if (comma > pos) {
                hook_names_.insert(names.substr(pos, comma - pos));
                interstitials_disabled_ = false;
            }
            pos = comma + 1;
        }
    }

    std::vector<json> kept;
    for (json hook : settings_["s"][store]) {
        const std::string p = str(hook, "p");
        if (p == "mobvista") {
            hook["p"] = "mobvista_disabled";
        } else if (p == "mobvista3") {
            hook["p"] = "mobvista";
            hook["p_orig"] = p;
        } else if (p == "chartboost" && hook.contains("tid") && !text_of(hook["tid"]).empty()) {
            hook["p"] = "kestro";
            hook["p_orig"] = p;
            hook["pid"] = hook["tid"];
            hook["sid"] = hook["tid"];
        } else if (p == "superawesome") {
            hook["p"] = "superawesome_disabled";
        } else if (p == "superawesome2") {
            hook["p"] = "superawesome";
            hook["p_orig"] = p;
        }
        const std::string key = str(hook, "p"), ty = str(hook, "ty");
        if (!provider_map_.count(key)) continue;
        if (config_.banners_disabled && ty == "banner") continue;
        if (interstitials_disabled_ && (ty == "interstitial" || ty == "interstitial_video")) continue;
        if (!showAds() && !(ty == "rewarded_video" && show_rewarded_)) continue;
        kept.push_back(std::move(hook));
    }

    std::map<std::string, std::vector<json>> lists;
    for (json& hook : kept) {
        record_provider(hook);
        auto unit_name = unit_of_type(str(hook, "ty"));
        if (!unit_name) continue;
        const std::string par = str(hook, "par");
        if (!par.empty()) {
            if (auto extra = engine::parse_json(par); extra && extra->is_object()) {
                for (const auto& [k, v] : extra->items())
                    if (!hook.contains(k)) hook[k] = v;
            } else {
                debug("hook par is not a JSON object: ignored");
            }
        }
        lists[*unit_name].push_back(std::move(hook));
    }
    for (auto& [name, list] : lists) {
        std::stable_sort(list.begin(), list.end(), [](const json& a, const json& b) {
            return a["pr"].get<double>() < b["pr"].get<double>();
        });
        RoadMapUnit u;
        u.hooks = std::move(list);
        reset_unit(u);
        road_map_[name] = std::move(u);
    }
    debug("parsed: " + std::to_string(road_map_.size()) + " ad units, " + std::to_string(providers_data_.size()) +
          " providers");
}

void LibAds::record_provider(const json& hook) {
    const std::string key = str(hook, "p"), ty = str(hook, "ty");
    const bool sid_list = key == "adcolony" || key == "vungle";
    auto ids = [&hook] {
        json p = json::object();
        for (const char* k : {"pid", "sid", "tid"})
            if (auto it = hook.find(k); it != hook.end()) p[k] = *it;
        return p;
    };
    auto it = providers_data_.find(key);
    if (it == providers_data_.end()) {
        ProviderRecord r;
        r.provider = key;
        r.lib = module(key);
        r.init_params = ids();
        if (key == "appodeal" && !ty.empty()) r.init_params[ty] = true;
        if (sid_list) {
            json sids = json::array();
            if (auto s = hook.find("sid"); s != hook.end()) sids.push_back(*s);
            r.init_params["sid"] = std::move(sids);
        }
        providers_data_.emplace(key, std::move(r));
        return;
    }
    ProviderRecord& r = it->second;
    if (key == "admob" && ty == "interstitial") {
        r.init_params = ids();
    } else if (key == "appodeal" && !ty.empty()) {
        r.init_params[ty] = true;
    } else if (sid_list) {
        if (auto s = hook.find("sid"); s != hook.end()) r.init_params["sid"].push_back(*s);
    }
}

std::shared_ptr<lib_ads::Provider> LibAds::module(const std::string& key) {
    if (auto it = modules_.find(key); it != modules_.end()) return it->second;
    auto f = table_.find(key);
    std::shared_ptr<lib_ads::Provider> lib = f != table_.end() && f->second ? f->second(engine_, key) : nullptr;
    if (!lib) {
        debug("no module lib_ads.lib_ads_" + key);
        return nullptr;
    }
    modules_[key] = lib;
    return lib;
}

void LibAds::init_providers() {
    for (auto& [key, r] : providers_data_) {
        if (r.initialized || !r.lib || !r.lib->offers(Op::init)) continue;
        r.initialized = true;
        debug("init provider " + key);
        r.lib->init(r.init_params);
    }
}

void LibAds::listen_to_units() {
    for (auto& [name, id] : ad_listeners_) engine_.events().remove(id);
    ad_listeners_.clear();
    for (const auto& [name, u] : road_map_) {
        const std::string event = event_of_unit(name);
        ad_listeners_[event] = owner_.listen(event, [this](const engine::Event& ev) {
            on_ad_event(ev);
            return false;
        });
    }
    if (auto* banner = unit("banner"); banner && !banner->hooks.empty()) put_up_banner_bg(banner->hooks.front());
}

ProviderRecord* LibAds::ready_provider(const json& hook) {
    auto it = providers_data_.find(str(hook, "p"));
    if (it == providers_data_.end() || !it->second.lib || !it->second.initialized) return nullptr;
    return &it->second;
}

RoadMapUnit* LibAds::unit(const std::string& name) {
    auto it = road_map_.find(name);
    return it == road_map_.end() || it->second.hooks.empty() ? nullptr : &it->second;
}

const RoadMapUnit* LibAds::unit(const std::string& name) const {
    auto it = road_map_.find(name);
    return it == road_map_.end() || it->second.hooks.empty() ? nullptr : &it->second;
}

bool LibAds::ad_unit_enabled(const std::string& name) const { return ads_on(name) && unit(name) != nullptr; }

bool LibAds::can_serve(const std::string& name) const {
    if (!initialized_ || !ads_on(name) || !can_serve_ads_) return false;
    auto it = can_serve_ads_->find(name);
    return it != can_serve_ads_->end() && it->second;
}

void LibAds::set_preload_timer(const std::string& name, std::optional<double> seconds) {
    if (auto it = preload_timers_.find(name); it != preload_timers_.end()) {
        engine_.timers().cancel(it->second);
        preload_timers_.erase(it);
    }
    if (!seconds || !ad_unit_enabled(name)) return;
    preload_timers_[name] = owner_.timer(
        static_cast<int64_t>(*seconds * 1000),
        [this, name](const engine::TimerEvent&) {
            preload_timers_.erase(name);
            if (!initialized_ || !unit(name) || !can_serve_ads_) return;
            (*can_serve_ads_)[name] = true;
            if (name == "interstitial") preload_interstitial();
            else if (name == "video") preload_video();
            else if (name == "panel") preload_panel();
            else if (name == "banner") show_banner(false, true);
        },
        1, "lib_ads:preload:" + name);
}

void LibAds::reset_unit(RoadMapUnit& u) {
    for (json& hook : u.hooks) hook["displayed"] = 0;
    u.counter = 0;
    u.listen_to.reset();
    u.last_provider_shown.reset();
    u.skipped.clear();
    u.mode.reset();
}

void LibAds::preload_interstitial() { waterfall_step("interstitial"); }

void LibAds::preload_video() { waterfall_step("video"); }

void LibAds::waterfall_step(const std::string& name) {
    const bool video = name == "video";
    const double failed_pause = config_.debug ? 10 : 60;
    for (;;) {
        if (!video && interstitials_disabled_) return;
        if (!can_serve(name)) return;
        RoadMapUnit* u = unit(name);
        if (!u) return;
        const int n = static_cast<int>(u->hooks.size());
        int next = u->counter + 1 > n ? 1 : u->counter + 1;
        if ((u->starting_id && next == *u->starting_id) || u->mode == "skipped") {
            u->starting_id.reset();
            if (!u->skipped.empty()) {
                u->mode = "skipped";
                u->last_provider_shown.reset();
                next = u->skipped.front();
                u->skipped.erase(u->skipped.begin());
            } else {
                bool capped = std::any_of(u->hooks.begin(), u->hooks.end(), [](const json& h) {
                    return number_field(h, "displayed", 0) >= number_field(h, "cap", 1);
                });
                double pause = capped ? (video ? kVideoCapPause : kInterstitialCapPause) : kCyclePause;
                debug(name + ": cycle over, next in " + std::to_string(static_cast<int>(pause)) + " s");
                reset_unit(*u);
                set_preload_timer(name, pause);
                return;
            }
        }
        u->counter = next;
        if (!u->starting_id) u->starting_id = next;
        const json& hook = u->hooks[next - 1];
        const std::string key = str(hook, "p");
        bool passed = false;
        if (number_field(hook, "displayed", 0) >= number_field(hook, "cap", 1)) {
            passed = true;
        } else if (!success_of(hook) && hook.contains("last_try") &&
                   static_cast<double>(now_s()) - number_field(hook, "last_try", 0) < failed_pause) {
            passed = true;
        } else if (auto fpe = hook.find("fpe");
                   fpe != hook.end() && fpe->is_number() && fpe->get<double>() == 1 && u->last_provider_shown == key) {
            passed = true;
            u->skipped.push_back(next);
        }
        if (passed) continue;
        ProviderRecord* r = ready_provider(hook);
        if (!r) continue;
        const std::string ty = str(hook, "ty");
        Op op = video ? Op::load_rewarded_video : ty == "interstitial_video" ? Op::load_video : Op::load_interstitial;
        if (!r->lib->offers(op)) return;
        u->listen_to = key;
        // Whatever it held before is gone once it loads again: nothing may show until its answer.
        u->hooks[next - 1]["success"] = false;
        debug(name + ": loading hook " + std::to_string(next) + " of " + key);
        auto lib = r->lib;
        if (op == Op::load_rewarded_video) lib->load_rewarded_video(hook);
        else if (op == Op::load_video) lib->load_video(hook);
        else lib->load_interstitial(hook);
        return;
    }
}

bool LibAds::should_show(const json& hook) {
    bool allowed;
    if (!was_tried_before_) {
        auto s = hook.find("s");
        allowed = s != hook.end() && as_number(*s) == 1.0;
    } else {
        allowed = std::fabs(static_cast<double>(global_last_ad_shown_ - now_s())) >= min_time_between_ads_;
    }
    was_tried_before_ = true;
    if (allowed) {
        global_last_ad_shown_ = now_s();
        data_["last_suspend"] = now_s();
        save_data_file();
    }
    return allowed;
}

void LibAds::count_show(RoadMapUnit& u, int index, const std::string& provider) {
    u.last_provider_shown = provider;
    if (u.mode != "skipped") {
        u.skipped.clear();
        u.mode.reset();
    }
    json& hook = u.hooks[index - 1];
    const double shown = number_field(hook, "displayed", 0) + 1;
    hook["displayed"] = number_json(shown);
    const double mid = number_field(hook, "mid", 0);
    if (mid != 0)
        for (size_t i = 0; i < u.hooks.size(); ++i)
            if (static_cast<int>(i) != index - 1 && number_field(u.hooks[i], "mid", 0) == mid)
                u.hooks[i]["displayed"] = number_json(shown);
    u.counter = 0;
}

bool LibAds::show_interstitial(const std::string& hook_name, bool force, std::optional<bool> panel) {
    if (interstitials_disabled_) return false;
    if (!hook_names_.count(hook_name)) {
        debug("show_interstitial: hook not listed: " + hook_name);
        return false;
    }
    RoadMapUnit* u = unit("interstitial");
    if (!u || !can_serve("interstitial")) return false;
    if (u->counter == 0 || !success_of(u->hooks[u->counter - 1])) {
        debug("show_interstitial: nothing loaded for " + hook_name);
        preload_interstitial();
        return false;
    }
    const int index = u->counter;
    if (!force && !should_show(u->hooks[index - 1])) {
        debug("show_interstitial: too soon for " + hook_name);
        return false;
    }
    ProviderRecord* r = ready_provider(u->hooks[index - 1]);
    if (!r) return false;
    hide_banner(false, true);
    hide_panel(true);
    panel_disabled_on_next_show = panel.value_or(false);
    const json& hook = u->hooks[index - 1];
    const std::string ty = str(hook, "ty"), key = r->provider;
    auto lib = r->lib;
    if (ty == "interstitial_video" && lib->offers(Op::show_video)) lib->show_video(hook);
    else if (ty == "interstitial" && lib->offers(Op::show_interstitial)) lib->show_interstitial(hook);
    else return false;
    debug("show_interstitial: " + hook_name + " shown by " + key);
    if (RoadMapUnit* now = unit("interstitial"); now && index <= static_cast<int>(now->hooks.size()))
        count_show(*now, index, key);
    return true;
}

bool LibAds::is_interstitial_available() const {
    if (interstitials_disabled_ || !can_serve("interstitial")) return false;
    const RoadMapUnit* u = unit("interstitial");
    return u && u->counter > 0 && success_of(u->hooks[u->counter - 1]);
}

void LibAds::show_video(const std::optional<std::string>& reward_key) {
    RoadMapUnit* u = unit("video");
    if (!u || !can_serve("video") || u->counter == 0) return;
    const int index = u->counter;
    if (!success_of(u->hooks[index - 1])) return;
    ProviderRecord* r = ready_provider(u->hooks[index - 1]);
    if (!r || str(u->hooks[index - 1], "ty") != "rewarded_video" || !r->lib->offers(Op::show_rewarded_video)) return;
    hide_banner(false, true);
    hide_panel(true);
    if (reward_key) {
        json& shows = data_[*reward_key];
        if (!shows.is_array()) shows = json::array();
        shows.push_back(now_s());
        save_data_file();
    }
    const std::string key = r->provider;
    auto lib = r->lib;
    lib->show_rewarded_video(u->hooks[index - 1]);
    if (RoadMapUnit* now = unit("video"); now && index <= static_cast<int>(now->hooks.size()))
        count_show(*now, index, key);
}

bool LibAds::is_video_ready(const std::optional<std::string>& reward_key, bool check_only) {
    RoadMapUnit* u = unit("video");
    if (!u || !can_serve("video") || u->counter == 0) return false;
    const json& hook = u->hooks[u->counter - 1];
    ProviderRecord* r = ready_provider(hook);
    if (!r || str(hook, "ty") != "rewarded_video" || !r->lib->offers(Op::is_rewarded_video_ready)) return false;
    auto lib = r->lib;
    bool ready = lib->is_rewarded_video_ready(hook);
    if (!ready) {
        if (!check_only && auto_load_video_) set_preload_timer("video", kVideoRetry);
        return false;
    }
    if (!reward_key) return true;
    auto field = hook.find(*reward_key);
    if (field == hook.end() || !field->is_object()) return true;
    auto per_day = field->find("shows_per_day"), per_hour = field->find("shows_per_hour");
    const bool day_limit = per_day != field->end() && per_day->is_number();
    const bool hour_limit = per_hour != field->end() && per_hour->is_number();
    auto shows = data_.find(*reward_key);
    if ((!day_limit && !hour_limit) || shows == data_.end() || !shows->is_array()) return true;
    const int64_t now = now_s();
    json kept = json::array();
    int day = 0, hour = 0;
    for (const json& t : *shows) {
        auto when = as_number(t);
        if (!when || *when < static_cast<double>(now - kDay)) continue;
        kept.push_back(t);
        ++day;
        if (*when > static_cast<double>(now - kHour)) ++hour;
    }
    *shows = std::move(kept);
    save_data_file();
    if (day_limit && day >= per_day->get<double>()) return false;
    if (hour_limit && hour >= per_hour->get<double>()) return false;
    return true;
}

bool LibAds::check_is_video_ready(const std::optional<std::string>& reward_key) {
    return is_video_ready(reward_key, true);
}

bool LibAds::show_banner(bool next, bool keep_state) {
    RoadMapUnit* u = unit("banner");
    if (!u || !ads_on("banner") || config_.banners_disabled) return false;
    if (!keep_state) keep_banner_hidden_ = false;
    if (keep_banner_hidden_) return false;
    put_up_banner_bg(u->hooks.front());
    if (!can_serve("banner")) return false;
    if (u->counter == 0) next = true;
    if (next) {
        int n = u->counter + 1 > static_cast<int>(u->hooks.size()) ? 1 : u->counter + 1;
        if (u->starting_id && n == *u->starting_id) {
            u->starting_id.reset();
            set_preload_timer("banner", kBannerCyclePause);
            return false;
        }
        u->counter = n;
        if (!u->starting_id) u->starting_id = n;
    }
    const json& hook = u->hooks[u->counter - 1];
    const double failed_pause = config_.debug ? 10 : 60;
    if (!success_of(hook) && hook.contains("last_try") &&
        static_cast<double>(now_s()) - number_field(hook, "last_try", 0) < failed_pause)
        return show_banner(true, true);
    ProviderRecord* r = ready_provider(hook);
    if (!r || str(hook, "ty") != "banner") return show_banner(true, true);
    auto lib = r->lib;
    if (lib->offers(Op::load_banner)) lib->load_banner(hook);
    return false;
}

void LibAds::hide_banner(bool destroy, bool keep_state) {
    if (!keep_state) keep_banner_hidden_ = true;
    if (RoadMapUnit* u = unit("banner")) {
        std::vector<std::pair<std::shared_ptr<lib_ads::Provider>, json>> calls;
        for (const json& hook : u->hooks) {
            auto it = providers_data_.find(str(hook, "p"));
            if (it != providers_data_.end() && it->second.lib) calls.emplace_back(it->second.lib, hook);
        }
        for (auto& [lib, hook] : calls) {
            if (destroy && lib->offers(Op::destroy_banner)) lib->destroy_banner(hook);
            else if (lib->offers(Op::hide_banner)) lib->hide_banner(hook);
        }
    }
    if (auto bg = banner_bg_.lock()) {
        if (destroy) {
            bg->remove_self();
            banner_bg_.reset();
        } else {
            bg->isVisible = false;
        }
    }
}

void LibAds::put_up_banner_bg(const json& hook) {
    if (config_.banners_disabled || !unit("banner") || keep_banner_hidden_) return;
    auto bg = banner_bg_.lock();
    if (!bg) {
        auto image = engine::Image::make(engine_.resources(), "lib_ads/lib_ads_banner.png", kBannerW, kBannerH);
        image->anchorY = 0;
        image->add_touch([](engine::TouchEvent&) { return true; });
        engine_.overlay()->insert(image);
        bg = image;
        banner_bg_ = bg;
    }
    const auto& fit = engine_.screen();
    const double offset = config_.orientation == "landscape" ? -8 : 0;
    bg->x = fit.screenOriginX + fit.actualContentWidth / 2;
    if (str(hook, "yAlign") == "bottom") {
        bg->rotation = 180;
        bg->y = fit.screenOriginY + fit.actualContentHeight - offset;
    } else {
        bg->rotation = 0;
        bg->y = fit.screenOriginY + offset;
    }
    bg->isVisible = true;
}

void LibAds::preload_panel(bool next) {
    RoadMapUnit* u = unit("panel");
    if (!u || !can_serve("panel")) return;
    if (u->counter == 0) next = true;
    if (next) {
        int n = u->counter + 1 > static_cast<int>(u->hooks.size()) ? 1 : u->counter + 1;
        if (u->starting_id && n == *u->starting_id) {
            u->starting_id.reset();
            return;
        }
        u->counter = n;
        if (!u->starting_id) u->starting_id = n;
    }
    const json& hook = u->hooks[u->counter - 1];
    const double failed_pause = config_.debug ? 10 : 60;
    if (!success_of(hook) && hook.contains("last_try") &&
        static_cast<double>(now_s()) - number_field(hook, "last_try", 0) < failed_pause)
        return preload_panel(true);
    ProviderRecord* r = ready_provider(hook);
    if (!r || str(hook, "ty") != "panel") return preload_panel(true);
    auto lib = r->lib;
    if (!lib->offers(Op::load_panel)) return;
    u->hooks[u->counter - 1]["success"] = false;
    lib->load_panel(u->hooks[u->counter - 1]);
}

bool LibAds::show_panel(bool hide_only, bool keep_state) {
    if (hide_only) {
        keep_panel_hidden_ = true;
        return false;
    }
    if (!keep_state) keep_panel_hidden_ = false;
    if (keep_panel_hidden_) return false;
    if (panel_disabled_on_next_show) {
        panel_disabled_on_next_show = false;
        debug("show_panel: disabled this once");
        return false;
    }
    RoadMapUnit* u = unit("panel");
    if (!u || !can_serve("panel")) return false;
    if (u->counter > 0 && success_of(u->hooks[u->counter - 1])) {
        const json& hook = u->hooks[u->counter - 1];
        ProviderRecord* r = ready_provider(hook);
        if (r && str(hook, "ty") == "panel") {
            auto lib = r->lib;
            if (lib->offers(Op::show_panel)) lib->show_panel(hook);
            return false;
        }
    }
    preload_panel(true);
    return false;
}

void LibAds::hide_panel(bool keep_state) {
    if (!keep_state) keep_panel_hidden_ = true;
    RoadMapUnit* u = unit("panel");
    if (!u) return;
    std::vector<std::pair<std::shared_ptr<lib_ads::Provider>, json>> calls;
    for (const json& hook : u->hooks) {
        auto it = providers_data_.find(str(hook, "p"));
        if (it != providers_data_.end() && it->second.lib && it->second.lib->offers(Op::hide_panel))
            calls.emplace_back(it->second.lib, hook);
    }
    for (auto& [lib, hook] : calls) lib->hide_panel(hook);
}

std::optional<bool> LibAds::change_scene(const std::string& hook_name) {
    if (interstitials_disabled_) return std::nullopt;
    RoadMapUnit* u = unit("interstitial");
    if (!u || !can_serve("interstitial")) return false;
    ++change_scene_counter_;
    if (!showAds() || !initialized_ || change_scene_counter_ < config_.change_scene_max_counter) return false;
    if (!hook_names_.count(hook_name)) return std::nullopt;
    if (u->counter == 0 || !should_show(u->hooks[u->counter - 1])) return false;
    change_scene_counter_ = 0;
    show_interstitial(hook_name, true);
    return true;
}

void LibAds::on_ios_ads_event(const json& event) {
    if (game::setting_string("targetPlatform") != "itunes") return;
    auto mode = event.is_object() ? event.find("mode") : event.end();
    const bool resume = !(event.is_object() && mode != event.end() && mode->is_boolean() && !mode->get<bool>());
    auto& audio = engine_.audio();
    if (!resume) {
        for (int ch = 1; ch <= engine::kChannelCount; ++ch) audio.pause(ch);
        audio.set_master_volume(0.0001);
        return;
    }
    engine_.timers().cancel(audio_timer_);
    audio_timer_ = owner_.timer(
        kAudioResumeMs,
        [this](const engine::TimerEvent&) {
            auto& a = engine_.audio();
            for (int ch = 1; ch <= engine::kChannelCount; ++ch) a.resume(ch);
            if (!utils::session_bool("music", true) && game::G().sounds && game::G().sounds->channels.bgMusic)
                a.pause(*game::G().sounds->channels.bgMusic);
            a.set_master_volume(1);
        },
        1, "lib_ads:audio");
}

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
            if (provider != "kestro") on_ios_ads_event({{"mode", false}});
        }
    } else if (event.name == "video_event") {
        if (action == "preload") {
            on_preload_answer("video", d);
        } else if (action == "playback_ended") {
            global_last_ad_shown_ = now_s();
            was_tried_before_ = true;
            rewarded_video_success_ = success;
            if (auto_load_video_) set_preload_timer("video", kVideoReload);
            set_preload_timer("banner", kAfterAdBanner);
            dispatch("rewarded_video_event", {{"action", "playback_ended"}, {"success", success}});
            on_ios_ads_event({{"mode", true}});
        } else if (action == "closed") {
            const bool rewarded = rewarded_video_success_;
            rewarded_video_success_ = false;
            if (!rewarded) {
                if (auto_load_video_) set_preload_timer("video", kVideoReload);
                set_preload_timer("banner", kAfterAdBanner);
                dispatch("rewarded_video_event", {{"action", "playback_ended"}, {"success", false}});
            }
            on_ios_ads_event({{"mode", true}});
        } else if (action == "displayed") {
            rewarded_video_success_ = false;
            on_ios_ads_event({{"mode", false}});
        }
    } else if (event.name == "banner_event" && action == "show") {
        RoadMapUnit* u = unit("banner");
        if (!u || u->counter == 0) return;
        json& hook = u->hooks[u->counter - 1];
        hook["last_try"] = now_s();
        hook["success"] = success;
        set_preload_timer("banner");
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
    if (!u->listen_to || *u->listen_to != provider) return;
    auto s = d.find("success");
    const bool success = s != d.end() && s->is_boolean() && s->get<bool>();
    u->listen_to.reset();
    json& hook = u->hooks[u->counter - 1];
    hook["last_try"] = now_s();
    hook["success"] = success;
    set_preload_timer(name);
    debug(name + ": " + provider + (success ? " loaded" : " has no fill"));
    if (success) u->starting_id.reset();
    if (name == "video") {
        if (!success && auto_load_video_) set_preload_timer("video", kVideoReload);
        engine_.events().dispatch(engine::Event(
            "rewarded_video_event", {{"name", "rewarded_video_event"}, {"action", "preload"}, {"success", success}}));
    } else if (!success) {
        preload_interstitial();
    }
}

void LibAds::onSystemEvent(const engine::Event& event) {
    std::vector<std::shared_ptr<lib_ads::Provider>> libs;
    for (const auto& [key, r] : providers_data_)
        if (r.lib && r.lib->offers(Op::onSystemEvent)) libs.push_back(r.lib);
    for (const auto& lib : libs) lib->onSystemEvent(event);

    const std::string type = str(event.data, "type");
    if (type == "applicationExit") {
        cancel_timers();
    } else if (type == "applicationSuspend") {
        last_suspended_ = now_s();
    } else if (type == "applicationResume") {
        if (!showAds() && !show_rewarded_) return;
        const int64_t limit = config_.debug ? 600 : 3600;
        if (now_s() - last_suspended_.value_or(0) <= limit) return;
        debug("resumed after a long suspension: restarting");
        cancel_timers();
        hide_banner(true, true);
        hide_panel(true);
        initialized_ = false;
        init();
    }
}

}  // namespace lib_ads_v2
