/*
 * Gets the ad settings document from disk, the built-in text or the server and turns it into the
 * per-unit hook lists that preloading and showing walk. load_settings picks a stored document,
 * get_remote_settings asks for a newer one, and on_remote_settings ends in on_settings_updated
 * whether or not the download worked. From there parse_settings rebuilds providers_data_ and
 * road_map_ from nothing, so a pointer into either map must not be kept past such a pass; the
 * modules themselves live on in modules_.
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
#include "plugins/native_utils.hpp"
#include "plugins/registry.hpp"

#include "game/lib_ads/lib_ads_v2_internal.hpp"

// The settings document: stored, downloaded, parsed into the road map, and the providers it names.
namespace game::lib_ads_v2 {

using nlohmann::json;
using lib_ads::Op;
using namespace internal;

// A missing file is written at once as an empty object. One that exists but holds no object gives
// empty data in memory and stays on disk until the next save.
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

// Takes the saved document only if it passes validation for this store and app. The built-in text
// is parsed but not validated here: on_settings_updated checks settings_ before anything is
// applied, and a text that does not parse leaves an empty object.
void LibAds::load_settings() {
    const std::string store = game::setting().targetPlatform.value_or("");
    const std::string app = game::setting().more_games_app_id.value_or("");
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
    // uh is in hours: with uh 6 the gap must reach 21600 seconds. The absolute difference makes a
    // clock set back by that much count as due too. Without uh the limit is 0, so a download is
    // always due.
    return std::fabs(static_cast<double>(now_s()) - *last) >= 3600 * uh;
}

std::string LibAds::settings_version() {
    const std::string store = game::setting().targetPlatform.value_or("");
    // Validation comes first because the indexing below would otherwise insert missing keys into
    // settings_. The version is the v of the store's first hook: 12.0 goes out as "12", a missing
    // one as "0".
    if (!validate_settings(settings_, store, game::setting().more_games_app_id.value_or(""))) return "0";
    const json& list = settings_["s"][store];
    if (list.empty()) return "0";
    auto v = list[0].find("v");
    if (v == list[0].end()) return "0";
    std::string text = text_of(*v);
    return text.empty() ? "0" : text;
}

void LibAds::get_remote_settings() {
    const std::string store = game::setting().targetPlatform.value_or("");
    const std::string app = game::setting().more_games_app_id.value_or("");
    if (store.empty() || app.empty()) {
        debug("no store or app id: ad settings not requested");
        return;
    }
    const auto& sys = engine_.system();
    std::string url = config_.network_mode + game::setting().ads_settings_host.value_or(kSettingsHost) + kSettingsPath +
                      "?app=" + engine::url_encode(app) + "&store=" + engine::url_encode(store) +
                      "&version=" + engine::url_encode(settings_version()) +
                      "&app_version=" + engine::url_encode(game::setting().app_version.value_or("")) +
                      "&app_version_string=" + engine::url_encode(sys.app_version_string) +
                      "&build=" + engine::url_encode(sys.build);
    if (sys.platform == "android") url += "&api=" + std::to_string(sys.api_level);
    debug("requesting " + url);
    // A settings document is tens of kilobytes at most: a larger answer is refused, so its parse stays far below
    // a frame.
    settings_request_ =
        engine_.http().request({.url = url, .max_body_bytes = 256 * 1024},
                               owner_.bind([this](const engine::HttpResponse& r) { on_remote_settings(r); }));
}

void LibAds::on_remote_settings(const engine::HttpResponse& response) {
    settings_request_.reset();
    // A failed request leaves last_update alone, so it does not put off the next download.
    if (response.is_error) {
        debug("ad settings request failed (" + response.error + "): keeping the settings in use");
        return on_settings_updated();
    }
    // Written before the body is looked at: an answer that proves invalid also starts the uh wait
    // anew.
    data_["last_update"] = now_s();
    save_data_file();
    auto doc = engine::parse_json(response.body);
    if (doc && validate_settings(*doc, game::setting().targetPlatform.value_or(""),
                                 game::setting().more_games_app_id.value_or(""))) {
        if (utils::saveTable(*doc, kSettingsFile)) load_settings();
        else settings_ = std::move(*doc);
        debug("new ad settings received");
        return on_settings_updated();
    }
    debug("ad settings answer not valid (status " + std::to_string(response.status) + "): keeping the settings in use");
    on_settings_updated();
}

void LibAds::on_settings_updated() {
    // parse_settings indexes the store's list and each pr without checks and counts on this
    // validation. On failure the units and providers of the last good pass stay in force.
    if (!validate_settings(settings_, game::setting().targetPlatform.value_or(""),
                           game::setting().more_games_app_id.value_or(""))) {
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
    // The initialized flags go with the records, so after every pass init_providers calls init
    // again on the modules the new records name.
    providers_data_.clear();
    road_map_.clear();
    hook_names_.clear();
    const std::string store = game::setting().targetPlatform.value_or("");

    auto eu = settings_.find("eu");
    is_eu_ = eu != settings_.end() && text_of(*eu) == "1";
    lib_ads_utils::get().gdpr_request = is_eu_;

    // Stays true unless ads are on and h yields at least one name, so an h of only commas and
    // blanks keeps interstitials off.
    interstitials_disabled_ = true;
    const std::string h = str(settings_, "h");
    if (showAds() && !h.empty()) {
        std::string names;
        for (char c : h)
            if (!std::isspace(static_cast<unsigned char>(c))) names += c;
        size_t pos = 0;
        // With "menu, ,end" the blanks are already gone, leaving "menu,,end"; the empty piece
        // between the commas is skipped and two names are stored. At the last piece comma becomes
        // the text's length, pos goes one past it and the loop ends.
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
    // Each hook is a copy, so the keys exchanged below never reach settings_. The exchange is one
    // else-if chain: a key just given to a hook is not matched and exchanged a second time. Where
    // p_orig is set, it keeps the document's key.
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
        // Runs before par is merged, so ids found only in par do not reach init_params, and before
        // the type check, so a hook of unknown type still gets its provider a record.
        record_provider(hook);
        auto unit_name = unit_of_type(str(hook, "ty"));
        if (!unit_name) continue;
        const std::string par = str(hook, "par");
        if (!par.empty()) {
            if (auto extra = engine::parse_json(par); extra && extra->is_object()) {
                // par only fills gaps: a hook with pr 2 and a par of {"pr":1,"yAlign":"bottom"}
                // keeps pr 2 and gains yAlign.
                for (const auto& [k, v] : extra->items())
                    if (!hook.contains(k)) hook[k] = v;
            } else {
                debug("hook par is not a JSON object: ignored");
            }
        }
        lists[*unit_name].push_back(std::move(hook));
    }
    for (auto& [name, list] : lists) {
        // Lowest pr first. Hooks with equal pr keep the document's order, so 2, 1, 2 becomes the
        // second, the first, the third.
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

// The first hook of a key makes the record and gives its ids; later hooks change init_params only
// in the cases at the end and otherwise add nothing. For the keys with a sid list, hooks with sid
// "a" and "b" end as ["a","b"], and repeats are kept.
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

// A module is kept once made, so new settings reuse the same object. A failed attempt is not
// remembered and is tried again at the next call.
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
        if (r.initialized || !r.lib || !r.lib->offers(Op::Init)) continue;
        // Set before the call, so an init_providers run nested inside init does not start the same
        // record twice.
        r.initialized = true;
        debug("init provider " + key);
        r.lib->init(r.init_params);
    }
}

}  // namespace game::lib_ads_v2
