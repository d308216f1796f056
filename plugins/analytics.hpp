#pragma once
#include <string>
#include <string_view>

#include "plugins/stand_in.hpp"

namespace plugins {

// The analytics services. They answer nothing; tests read what the game reported from calls().

// Events of category, action and label, and screen names; needs a tracking id.
class GoogleAnalytics : public StandIn {
public:
    static constexpr std::string_view kName = "analytics.google";
    using StandIn::StandIn;
    void init(const std::string& app_name, const std::string& tracking_id);
    void log_event(const std::string& category, const std::string& action, const std::string& label);
    void log_screen(const std::string& name);
};

// Events with parameters, errors and screen views.
class FirebaseAnalytics : public StandIn {
public:
    static constexpr std::string_view kName = "analytics.firebase";
    using StandIn::StandIn;
    void init();
    void set_debug_mode(bool on);
    void log_event(const std::string& name, const nlohmann::json& params);
    void log_error(const std::string& message);
    void log_screen(const std::string& name);
};

// Design events; needs a game key and a secret key.
class GameAnalytics : public StandIn {
public:
    static constexpr std::string_view kName = "analytics.gameanalytics";
    using StandIn::StandIn;
    void set_debug(bool on);
    void set_run_in_simulator(bool on);
    void report_scene_changes();
    void report_system_info();
    void report_errors();
    void use_vendor_identifier();
    void init(const std::string& game_key, const std::string& secret_key, const std::string& build);
    void add_design_event(const std::string& category, const nlohmann::json& event);
};

}  // namespace plugins
