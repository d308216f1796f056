/*
 * Passes the game's events and screen names on to the analytics plug-ins. Each init function
 * checks the settings, fetches its plug-in from the registry, sets it up and stores the pointer in
 * Services; the logging functions send to whichever pointers are set, so a service that did not
 * start is passed over. logEvent() and logScreen() serve Google Analytics and Firebase, log()
 * serves GameAnalytics alone.
 */
#include "game/framework/analytics.hpp"

#include "engine/base/utf8.hpp"
#include "engine/core/engine.hpp"
#include "engine/util/json.hpp"
#include "engine/util/number_text.hpp"
#include "game/framework/debug_table.hpp"
#include "game/framework/globals.hpp"
#include "plugins/analytics.hpp"
#include "plugins/registry.hpp"

namespace game::analytics {

namespace {

constexpr const char* kTag = "UTILS";

// The services started in this run; absent until their start function ran.
struct Services {
    explicit Services(engine::Engine&) {}
    // Borrowed from the registry and not deleted here; null means that service gets nothing.
    plugins::GoogleAnalytics* google = nullptr;
    plugins::FirebaseAnalytics* firebase = nullptr;
    plugins::GameAnalytics* gameanalytics = nullptr;
};

plugins::Registry& registry() { return game::G().engine.service<plugins::Registry>(); }

Services& services() {
    registry();  // made first, so the handles never outlive what they point to
    return game::G().engine.service<Services>();
}

// A value as the game prints it: texts unchanged, numbers with up to 14 significant digits, "nil" for none.
std::string as_text(const nlohmann::json& v) {
    if (v.is_null()) return "nil";
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number()) return engine::json_number_text(v);
    // Arrays and objects come out as JSON text.
    return engine::dump_json(v);
}

template <typename T>
T* start(std::string_view name) {
    T* p = registry().require<T>(name);
    if (!p) game::debug(kTag, "no analytics plug-in " + std::string(name));
    return p;
}

}  // namespace

// Line breaks become spaces, and a CR before an LF is dropped so the pair gives one space:
// "a\r\nb" becomes "a b". The limit is in bytes and applies to the flattened text.
std::string firebase_prep_string(const nlohmann::json& value, size_t max_bytes) {
    std::string text = as_text(value), flat;
    flat.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        flat += (text[i] == '\n' || text[i] == '\r') ? ' ' : text[i];
    }
    std::string out = engine::utf8_truncate(flat, max_bytes);
    game::debug(kTag, "firebase_prep_string: " + out);
    return out;
}

// Needs showAds, a non-empty gaId and the google_analytics flag; a setting that is absent counts
// as off.
bool init_google_analytics() {
    if (!game::setting().showAds.value_or(false)) return false;
    std::string id = game::setting().gaId.value_or("");
    if (id.empty() || !game::setting().google_analytics.value_or(false)) return false;
    game::debug(kTag, "init_google_analytics");
    auto* ga = start<plugins::GoogleAnalytics>(plugins::GoogleAnalytics::kName);
    if (!ga) return false;
    ga->init(game::setting().appName.value_or(""), id);
    // Stored only after init(), so logging can't reach a service that isn't set up yet.
    services().google = ga;
    return true;
}

bool init_firebase_analytics() {
    if (!game::setting().showAds.value_or(false) || !game::setting().google_firebase.value_or(false)) return false;
    game::debug(kTag, "init_firebase");
    // Leaves before the registry is asked, so these runs don't log a missing plug-in.
    if (game::G().engine.system().environment == "simulator" || !game::setting().nativeBuild.value_or(false))
        return false;
    auto* fb = start<plugins::FirebaseAnalytics>(plugins::FirebaseAnalytics::kName);
    if (!fb) return false;
    fb->init();
    fb->set_debug_mode(game::setting().debug.value_or(false));
    services().firebase = fb;
    return true;
}

// Unlike the other two it doesn't look at showAds; having both keys is what turns it on.
bool init_gameanalytics() {
    std::string game_key = game::setting().gameanalytics_game_key.value_or("");
    std::string secret_key = game::setting().gameanalytics_secret_key.value_or("");
    if (game_key.empty() || secret_key.empty()) return false;
    auto* ga = start<plugins::GameAnalytics>(plugins::GameAnalytics::kName);
    if (!ga) return false;
    // The options go in before init(), as the GameAnalytics SDK takes its configuration ahead of
    // initialisation.
    ga->set_debug(game::setting().debug.value_or(false));
    ga->set_run_in_simulator(true);
    ga->report_scene_changes();
    ga->report_system_info();
    ga->report_errors();
    if (game::setting().targetPlatform.value_or("") == "itunes" &&
        game::setting().ios_use_vendor_identifier_for_gameanalytics.value_or(false))
        ga->use_vendor_identifier();
    ga->init(game_key, secret_key, game::setting().app_version.value_or(""));
    services().gameanalytics = ga;
    return true;
}

// Category and action are required, the label is not. True means the event was accepted, even if
// neither service has been started.
bool logEvent(const nlohmann::json& category, const nlohmann::json& action, const nlohmann::json& label) {
    if (!game::setting().showAds.value_or(false) || category.is_null() || action.is_null()) return false;
    const std::string cat = as_text(category);
    game::debug(kTag, "logEvent analytics category : " + cat + " " + as_text(action) + " " + as_text(label));
    Services& s = services();
    // Gets everything as text: a missing label arrives as "nil", a structured action as JSON.
    if (s.google) s.google->log_event(cat, as_text(action), as_text(label));
    if (action.is_structured()) debug_table::print(action, "## logEvent: " + cat);
    if (s.firebase) {
        // Errors go out as one message, action then label, even when the action is structured.
        if (cat == "errors") {
            std::string message = as_text(action);
            if (!label.is_null()) message += " " + as_text(label);
            s.firebase->log_error(message);
        } else if (action.is_structured()) {
            // Each entry of the action becomes a parameter of an event named after the category;
            // the label is not sent to Firebase in this case.
            nlohmann::json params = nlohmann::json::object();
            size_t index = 0;
            for (auto it = action.begin(); it != action.end(); ++it, ++index) {
                const nlohmann::json& v = it.value();
                if (v.is_null()) continue;
                // Array entries are named by position from 1. The index advances over nulls too,
                // so ["a", null, "c"] gives "1" and "3".
                nlohmann::json key = action.is_object() ? nlohmann::json(it.key()) : nlohmann::json(index + 1);
                std::string name = firebase_prep_string(key, kFirebaseNameBytes);
                // Numbers and booleans keep their type, the rest becomes shortened text. If two
                // names are equal after shortening, the later entry replaces the earlier one.
                params[name] = v.is_boolean() || v.is_number() ? v : nlohmann::json(firebase_prep_string(v, kFirebaseValueBytes));
            }
            s.firebase->log_event(cat, params);
        } else {
            // A plain action becomes the only parameter's name and the label its value: category
            // "menu", action "play" and no label send "menu" with play = "not_set".
            std::string name = firebase_prep_string(action, kFirebaseNameBytes);
            std::string value = label.is_null() ? "not_set" : firebase_prep_string(label, kFirebaseValueBytes);
            s.firebase->log_event(cat, {{name, value}});
        }
    }
    return true;
}

bool logScreen(const nlohmann::json& name) {
    if (!game::setting().showAds.value_or(false) || name.is_null()) return false;
    const std::string text = as_text(name);
    game::debug(kTag, "logScreen analytics screen_name : " + text);
    Services& s = services();
    if (s.google) s.google->log_screen(text);
    if (s.firebase) s.firebase->log_screen(text);
    return true;
}

bool log(const nlohmann::json& event, const std::string& category) {
    // Checked first because services() goes through the globals.
    if (!game::has_globals()) return false;
    Services& s = services();
    // The event must be an object with an "event_id"; anything else is refused without a log line.
    // showAds plays no part here.
    if (!s.gameanalytics || !event.is_object() || !event.contains("event_id")) return false;
    s.gameanalytics->add_design_event(category, event);
    return true;
}

}  // namespace game::analytics
