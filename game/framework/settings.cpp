#include "game/framework/settings.hpp"

#include "game/framework/globals.hpp"

namespace game::settings {

using nlohmann::json;

namespace {

// Invented addresses: the maker's site lives under a reserved domain until the real one is known.
constexpr const char* kGooglePlayPage = "https://play.google.com/store/apps/details?id=";
constexpr const char* kAmazonPage = "https://www.amazon.com/gp/mas/dl/android?p=";
constexpr const char* kAppStorePage = "https://apps.apple.com/app/id1000000013";
constexpr const char* kMakerSite = "https://www.kestro.example/";

struct Reminder {
    const char* alert;
    int category;
};

// Days and order are the reminder module's; these are the texts and categories, in that order.
constexpr Reminder kReminders[] = {
    {"Come and help these poor patients.", 1},
    {"Make sure kids are fully recovered.", 2},
    {"Hurry up! Let\u2019s help little patient. ", 3},
    {"Kids are waiting to be treated.", 2},
    {"Play the doctor\u2019s role.", 2},
    {"Enjoy the doctor adventure.", 1},
    {"Cure the patient with different medical instruments.", 2},
    {"Kids need your attention, take care of them. ", 3},
    {"Time to see the doctor!", 3},
    {"Patients need doctor\u2019s help right now.", 3},
};

}  // namespace

BuildConstants build_constants() {
    BuildConstants c;
    c.targetPlatform = MEDLINGS_STORE;
    c.nativeBuild = MEDLINGS_NATIVE_BUILD;
    c.debug = MEDLINGS_DEBUG;
    return c;
}

// The device no longer changes any key: every device, Android 4.4 included, talks https to the maker's server.
json build(const BuildConstants& c, [[maybe_unused]] const engine::DeviceProfile& device) {
    json s = json::object();
    const std::string& store = c.targetPlatform;
    const bool play = store == "play", itunes = store == "itunes", amazon = store == "amazon";

    s["app_version"] = c.app_version;
    s["targetPlatform"] = store;
    s["nativeBuild"] = c.nativeBuild;
    s["debug"] = c.debug;

    if (play) s["showAds"] = true;
    if (itunes || amazon) s["showAds"] = false;

    s["force_show_rewarded"] = false;
    s["child_directed"] = true;
    s["dff"] = false;
    const bool ads_free = !(s.contains("showAds") && s["showAds"].get<bool>());
    s["ads_free"] = ads_free;
    s["coppa"] = false;
    s["ads_test_mode"] = c.debug;
    s["debug_osd"] = c.debug;
    s["simulateAds"] = c.debug;
    s["fast_forward"] = false;
    s["orientation"] = "portrait";
    s["push_notifications"] = false;
    s["google_analytics"] = false;
    s["google_firebase"] = (amazon || itunes) ? false : c.nativeBuild;
    s["network_mode"] = "https://";
    s["rateDialog"] = true;
    s["rate_after_days"] = 1;
    s["rate_after_first_run"] = 600;

    if (play || itunes || amazon) {
        s["ads_offset"] = 0;
        s["banners_disabled"] = true;
        s["game_services_enabled"] = false;
    }
    if (play) {
        s["ads_provider_mode"] = "config";
        s["crosspromo_version"] = "v2";
    }
    if (itunes && ads_free) {
        s["parental_gate"] = true;
        s["rate_after_first_run"] = 3600;
    }
    if (ads_free) {
        s["ads_offset"] = 0;
        if (!s["force_show_rewarded"].get<bool>()) s.erase("ads_provider_mode");
    }

    s["session_data_file"] = "session.dat";
    s["sku"] = "com.kestro.medlings3";
    s["appName"] = "Medlings 3";
    s["appLongName"] = s["appName"];
    s["more_games_app_id"] = "medlings3";
    s["attachment_filename"] = "image.jpg";
    s["appURL"] = kMakerSite;
    const std::string sku = s["sku"];
    const std::string google_page = kGooglePlayPage + sku;
    const std::string amazon_page = kAmazonPage + sku;
    s["shortAndroidURL"] = google_page;
    s["shortAmazonURL"] = amazon_page;
    s["shortIOSURL"] = kAppStorePage;
    s["shortURL"] = itunes ? std::string(kAppStorePage) : amazon ? amazon_page : google_page;
    const std::string app_name = s["appName"];
    s["rate_dialog_title"] = "Rate " + app_name;
    s["rate_dialog_message"] = "If you enjoy using " + app_name +
                               ", would you mind taking a moment to rate it? It wouldn't take more than a minute. "
                               "Thanks for your support!";

    if (play) s["ReviewURL"] = google_page;
    if (itunes) s["ReviewURL"] = kAppStorePage;
    if (amazon) s["ReviewURL"] = amazon_page;
    if (play || itunes || amazon) s["gaId"] = "";

    json reminders = json::array();
    for (const Reminder& r : kReminders)
        reminders.push_back({{"alert", r.alert}, {"badge", 1}, {"category", r.category}, {"custom", {{"msg", "bar"}}}});
    s["notifications"] = std::move(reminders);
    return s;
}

std::string privacy_url() { return game::setting_string("appURL", kMakerSite) + "privacy-policy"; }

}  // namespace game::settings
