/*
 * Each analytics call is passed to record under its own method name, with its arguments as a JSON
 * object keyed by parameter name. The methods keep no state, check nothing and return nothing, so
 * no order of calls is enforced here and empty strings are recorded as they come. Whoever reads
 * the records depends on these method names and keys, so renaming one changes what they find.
 */
#include "plugins/analytics.hpp"

namespace plugins {

void GoogleAnalytics::init(const std::string& app_name, const std::string& tracking_id) {
    record("init", {{"app_name", app_name}, {"tracking_id", tracking_id}});
}

void GoogleAnalytics::log_event(const std::string& category, const std::string& action, const std::string& label) {
    record("log_event", {{"category", category}, {"action", action}, {"label", label}});
}

void GoogleAnalytics::log_screen(const std::string& name) { record("log_screen", {{"name", name}}); }

void FirebaseAnalytics::init() { record("init"); }

void FirebaseAnalytics::set_debug_mode(bool on) { record("set_debug_mode", {{"on", on}}); }

// The parameters stay nested under "params", so a parameter that is itself called "name" cannot
// overwrite the event's name.
void FirebaseAnalytics::log_event(const std::string& name, const nlohmann::json& params) {
    record("log_event", {{"name", name}, {"params", params}});
}

void FirebaseAnalytics::log_error(const std::string& message) { record("log_error", {{"message", message}}); }

void FirebaseAnalytics::log_screen(const std::string& name) { record("log_screen", {{"name", name}}); }

void GameAnalytics::set_debug(bool on) { record("set_debug", {{"on", on}}); }

void GameAnalytics::set_run_in_simulator(bool on) { record("set_run_in_simulator", {{"on", on}}); }

// Only the request is recorded; nothing here starts watching scenes.
void GameAnalytics::report_scene_changes() { record("report_scene_changes"); }

void GameAnalytics::report_system_info() { record("report_system_info"); }

void GameAnalytics::report_errors() { record("report_errors"); }

void GameAnalytics::use_vendor_identifier() { record("use_vendor_identifier"); }

void GameAnalytics::init(const std::string& game_key, const std::string& secret_key, const std::string& build) {
    record("init", {{"game_key", game_key}, {"secret_key", secret_key}, {"build", build}});
}

void GameAnalytics::add_design_event(const std::string& category, const nlohmann::json& event) {
    record("add_design_event", {{"category", category}, {"event", event}});
}

}  // namespace plugins
