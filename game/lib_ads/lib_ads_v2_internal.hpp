#pragma once
// What the ad manager's files share: its constants and small readers of the settings document.
#include <cmath>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/util/number_text.hpp"
#include "game/framework/globals.hpp"
#include "game/lib_ads/json_number.hpp"

namespace game::lib_ads_v2::internal {

using nlohmann::json;

inline constexpr const char* kTag = "LIB_ADS_V2";
inline constexpr int kAdidPolls = 10;
inline constexpr int64_t kAdidPollMs = 1000;
// Seconds.
inline constexpr double kCyclePause = 45;
inline constexpr double kBannerCyclePause = 45;
inline constexpr double kInterstitialCapPause = 5, kVideoCapPause = 3;
inline constexpr double kAfterCloseInterstitial = 5, kAfterAdBanner = 1, kVideoReload = 3, kVideoRetry = 1;
inline constexpr double kLoadedBannerPreload = 5;
inline constexpr int64_t kDay = 86400, kHour = 3600;
inline constexpr int64_t kAudioResumeMs = 1000;
inline constexpr double kBannerW = 570, kBannerH = 60;

inline void debug(const std::string& text) { game::debug(kTag, text); }

inline std::string str(const json& o, const char* key) {
    if (!o.is_object()) return {};
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A value as a script would print it: texts as they stand, whole numbers without a fraction. Other
// numbers in JSON's shortest exact form: the settings version goes back to the server unrounded.
inline std::string text_of(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::floor(d) == d && std::fabs(d) < 1e15) return engine::whole_number_text(d);
    }
    if (v.is_number()) return v.dump();
    return {};
}

inline json number_json(double d) {
    if (std::floor(d) == d && std::fabs(d) < 9e15) return static_cast<int64_t>(d);
    return d;
}

inline bool success_of(const json& hook) {
    auto it = hook.find("success");
    return it != hook.end() && it->is_boolean() && it->get<bool>();
}

inline double number_field(const json& hook, const char* key, double def) {
    auto it = hook.find(key);
    return it == hook.end() ? def : lib_ads::as_number(*it).value_or(def);
}

// A hook whose last try failed rests a minute (ten seconds in debug) before it is asked again.
inline bool resting(const json& hook, int64_t now, bool debug) {
    return !success_of(hook) && hook.contains("last_try") &&
           static_cast<double>(now) - number_field(hook, "last_try", 0) < (debug ? 10 : 60);
}

inline std::optional<std::string> unit_of_type(const std::string& ty) {
    if (ty == "interstitial" || ty == "interstitial_video") return "interstitial";
    if (ty == "rewarded_video") return "video";
    if (ty == "banner") return "banner";
    if (ty == "panel") return "panel";
    return std::nullopt;
}

inline std::string event_of_unit(const std::string& unit) {
    if (unit == "video") return "video_event";
    return unit + "_event";
}

}  // namespace game::lib_ads_v2::internal
