#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/util/system_info.hpp"

namespace game::settings {

// The four constants every other key follows from. One build is made per store.
struct BuildConstants {
    std::string app_version = "1.13";
    std::string targetPlatform = "play";  // "play", "itunes", "amazon", "windows"; any other value takes no store branch
    bool nativeBuild = true;
    bool debug = false;
};

// The constants this binary was built with (MEDLINGS_STORE, MEDLINGS_NATIVE_BUILD, MEDLINGS_DEBUG).
BuildConstants build_constants();

// The settings record `kestro_settings`, one field per key under the key's name. A key left unset reads as
// absent, and each reader applies its own default with value_or.
struct Settings {
    std::optional<std::string> app_version, targetPlatform;
    std::optional<bool> nativeBuild, debug;

    std::optional<bool> showAds, ads_free, force_show_rewarded, child_directed, dff, coppa;
    std::optional<bool> ads_test_mode, debug_osd, simulateAds, fast_forward;
    std::optional<std::string> orientation;
    std::optional<bool> push_notifications, google_analytics, google_firebase;
    std::optional<std::string> network_mode;
    std::optional<bool> rateDialog;
    std::optional<double> rate_after_days, rate_after_first_run;
    std::optional<double> ads_offset;
    std::optional<bool> banners_disabled, game_services_enabled, parental_gate;
    std::optional<std::string> ads_provider_mode, crosspromo_version;
    std::optional<std::string> session_data_file, sku, appName, appLongName, more_games_app_id, attachment_filename;
    std::optional<std::string> appURL, shortAndroidURL, shortAmazonURL, shortIOSURL, shortURL;
    std::optional<std::string> rate_dialog_title, rate_dialog_message, ReviewURL, gaId;
    std::optional<nlohmann::json> notifications;  // the reminders' records

    // Read by some module, set by none.
    std::optional<double> design_game_width, design_game_height;
    std::optional<double> change_scene_max_counter;
    std::optional<double> preload_time_banner, preload_time_interstitial, preload_time_video, preload_time_panel;
    std::optional<double> crosspromo_rotate_time;
    std::optional<bool> gdpr_request, lib_ads_logging_disabled, ios_use_vendor_identifier_for_gameanalytics;
    std::optional<std::string> gameanalytics_game_key, gameanalytics_secret_key;
    std::optional<std::string> kestro_xp_host, kestro_xp_placeholder_id, ads_settings_host;
    std::optional<std::string> inmobi_account_id, mobvista_app_key;

    // Keys no field names, kept as given.
    nlohmann::json others = nlohmann::json::object();
};

// The record as JSON under the keys' names, and back; a value of the wrong type for its field stays among
// the others. The object browser shows the record this way.
nlohmann::json encode(const Settings& settings);
Settings decode(const nlohmann::json& record);

// The record for a build; the device no longer changes any key.
Settings build(const BuildConstants& constants, const engine::DeviceProfile& device);

// The maker's privacy page: the setting `appURL` + "privacy-policy". The menu's button and the privacy
// notice, when its document names none, lead there.
std::string privacy_url(const Settings& settings);

}  // namespace game::settings
