#pragma once
#include <string>

#include <nlohmann/json.hpp>

// The analytics front behind `utils`: reports go to every service that has been started; none runs in
// builds without ads. A null argument stands for an absent one.
namespace game::analytics {

// Google Analytics: needs `showAds`, `google_analytics` and a tracking id `gaId`. True when started.
bool init_google_analytics();
// Firebase Analytics: needs `showAds` and `google_firebase`; starts only on a device of a native build.
// True when started.
bool init_firebase_analytics();
// GameAnalytics: needs both keys `gameanalytics_game_key` and `gameanalytics_secret_key`. True when started.
bool init_gameanalytics();

// action: a text, or for Firebase a record of parameters. False with `showAds` off or without category or action.
bool logEvent(const nlohmann::json& category, const nlohmann::json& action, const nlohmann::json& label = nullptr);
bool logScreen(const nlohmann::json& name);
// A GameAnalytics design event; needs the service and an `event_id` in the record.
bool log(const nlohmann::json& event, const std::string& category = "design");

// Parameter names and text values sent to Firebase: line breaks become blanks, cut to whole UTF-8
// characters within these many bytes.
constexpr size_t kFirebaseNameBytes = 40;
constexpr size_t kFirebaseValueBytes = 100;
std::string firebase_prep_string(const nlohmann::json& value, size_t max_bytes);

}  // namespace game::analytics
