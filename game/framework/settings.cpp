/*
 * Builds the game's settings from the build constants and converts them to and from a JSON record.
 * The target store decides whether ads are shown, and that choice then decides several later
 * values, so the assignments in build depend on their order: defaults come first, then store
 * values, then the ad-free corrections. Fields that do not apply to a store are left unassigned
 * instead of being given a neutral value, and encode leaves unset fields out. One list of keys and
 * fields serves both reading and writing.
 */
#include "game/framework/settings.hpp"

#include <utility>

#include "game/framework/record_codec.hpp"

namespace game::settings {

using nlohmann::json;

namespace {

// Invented addresses: the maker's site lives under a reserved domain until the real one is known.
constexpr const char* kGooglePlayPage = "https://play.google.com/store/apps/details?id=";
// Ends where the package name goes, so build can append the sku; the App Store page is used as it
// stands.
constexpr const char* kAmazonPage = "https://www.amazon.com/gp/mas/dl/android?p=";
constexpr const char* kAppStorePage = "https://apps.apple.com/app/id1000000013";
constexpr const char* kMakerSite = "https://www.kestro.example/";

// One row of the reminder table; build adds the parts that are the same for each reminder.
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

// Every field with its key, so the two directions of the codec cannot drift apart.
template <typename F>
void each_field(Settings& s, F&& f) {
    // The codec finds this function by argument-dependent lookup, so it must stay in the namespace
    // of Settings; inside the unnamed namespace above it would not be found. A field missing from
    // the list is not written by encode, and decode leaves its key in `others`. The strings are
    // the keys of stored records: after renaming one, an old record's value no longer reaches its
    // field.
    f("app_version", s.app_version);
    f("targetPlatform", s.targetPlatform);
    f("nativeBuild", s.nativeBuild);
    f("debug", s.debug);
    f("showAds", s.showAds);
    f("ads_free", s.ads_free);
    f("force_show_rewarded", s.force_show_rewarded);
    f("child_directed", s.child_directed);
    f("dff", s.dff);
    f("coppa", s.coppa);
    f("ads_test_mode", s.ads_test_mode);
    f("debug_osd", s.debug_osd);
    f("simulateAds", s.simulateAds);
    f("fast_forward", s.fast_forward);
    f("orientation", s.orientation);
    f("push_notifications", s.push_notifications);
    f("google_analytics", s.google_analytics);
    f("google_firebase", s.google_firebase);
    f("network_mode", s.network_mode);
    f("rateDialog", s.rateDialog);
    f("rate_after_days", s.rate_after_days);
    f("rate_after_first_run", s.rate_after_first_run);
    f("ads_offset", s.ads_offset);
    f("banners_disabled", s.banners_disabled);
    f("game_services_enabled", s.game_services_enabled);
    f("parental_gate", s.parental_gate);
    f("ads_provider_mode", s.ads_provider_mode);
    f("crosspromo_version", s.crosspromo_version);
    f("session_data_file", s.session_data_file);
    f("sku", s.sku);
    f("appName", s.appName);
    f("appLongName", s.appLongName);
    f("more_games_app_id", s.more_games_app_id);
    f("attachment_filename", s.attachment_filename);
    f("appURL", s.appURL);
    f("shortAndroidURL", s.shortAndroidURL);
    f("shortAmazonURL", s.shortAmazonURL);
    f("shortIOSURL", s.shortIOSURL);
    f("shortURL", s.shortURL);
    f("rate_dialog_title", s.rate_dialog_title);
    f("rate_dialog_message", s.rate_dialog_message);
    f("ReviewURL", s.ReviewURL);
    f("gaId", s.gaId);
    f("notifications", s.notifications);
    // build assigns none of the fields from here to the end of the list, so they hold something
    // only when another source, such as a decoded record, has set them.
    f("design_game_width", s.design_game_width);
    f("design_game_height", s.design_game_height);
    f("change_scene_max_counter", s.change_scene_max_counter);
    f("preload_time_banner", s.preload_time_banner);
    f("preload_time_interstitial", s.preload_time_interstitial);
    f("preload_time_video", s.preload_time_video);
    f("preload_time_panel", s.preload_time_panel);
    f("crosspromo_rotate_time", s.crosspromo_rotate_time);
    f("gdpr_request", s.gdpr_request);
    f("lib_ads_logging_disabled", s.lib_ads_logging_disabled);
    f("ios_use_vendor_identifier_for_gameanalytics", s.ios_use_vendor_identifier_for_gameanalytics);
    f("gameanalytics_game_key", s.gameanalytics_game_key);
    f("gameanalytics_secret_key", s.gameanalytics_secret_key);
    f("kestro_xp_host", s.kestro_xp_host);
    f("kestro_xp_placeholder_id", s.kestro_xp_placeholder_id);
    f("ads_settings_host", s.ads_settings_host);
    f("inmobi_account_id", s.inmobi_account_id);
    f("mobvista_app_key", s.mobvista_app_key);
}

// Takes the values fixed at compile time from macros that the build must define. app_version is
// not set here and keeps what BuildConstants gives it.
BuildConstants build_constants() {
    BuildConstants c;
    c.targetPlatform = MEDLINGS_STORE;
    c.nativeBuild = MEDLINGS_NATIVE_BUILD;
    c.debug = MEDLINGS_DEBUG;
    return c;
}

// The device no longer changes any key: every device, Android 4.4 included, talks https to the maker's server.
Settings build(const BuildConstants& c, [[maybe_unused]] const engine::DeviceProfile& device) {
    Settings s;
    const std::string& store = c.targetPlatform;
    // At most one of these is true. The match is exact, so any other store name leaves all three
    // false and gets only the values that are not tied to a store.
    const bool play = store == "play", itunes = store == "itunes", amazon = store == "amazon";

    s.app_version = c.app_version;
    s.targetPlatform = store;
    s.nativeBuild = c.nativeBuild;
    s.debug = c.debug;

    if (play) s.showAds = true;
    if (itunes || amazon) s.showAds = false;

    s.force_show_rewarded = false;
    s.child_directed = true;
    s.dff = false;
    // An unset showAds counts as no ads, so a store outside the three is treated as ad-free. Of
    // the three, play gives false here, itunes and amazon true.
    const bool ads_free = !s.showAds.value_or(false);
    s.ads_free = ads_free;
    s.coppa = false;
    // These three switches follow the debug constant, so a release build turns them all off
    // together.
    s.ads_test_mode = c.debug;
    s.debug_osd = c.debug;
    s.simulateAds = c.debug;
    s.fast_forward = false;
    s.orientation = "portrait";
    s.push_notifications = false;
    s.google_analytics = false;
    // Off for amazon and itunes; elsewhere it follows nativeBuild.
    s.google_firebase = (amazon || itunes) ? false : c.nativeBuild;
    s.network_mode = "https://";
    s.rateDialog = true;
    s.rate_after_days = 1;
    // The general value; the itunes branch below replaces it with 3600 and so has to come later.
    s.rate_after_first_run = 600;

    if (play || itunes || amazon) {
        s.ads_offset = 0;
        s.banners_disabled = true;
        s.game_services_enabled = false;
    }
    if (play) {
        s.ads_provider_mode = "config";
        s.crosspromo_version = "v2";
    }
    // showAds was set to false for itunes above, so each itunes build gets the parental gate and
    // the longer wait.
    if (itunes && ads_free) {
        s.parental_gate = true;
        s.rate_after_first_run = 3600;
    }
    // Runs after the store blocks so that it has the last word. It also gives ads_offset to an
    // ad-free build for a store outside the three.
    if (ads_free) {
        s.ads_offset = 0;
        // The dereference needs force_show_rewarded to have been assigned, as it was above.
        // Without rewarded ads an ad-free build keeps no provider mode.
        if (!*s.force_show_rewarded) s.ads_provider_mode.reset();
    }

    s.session_data_file = "session.dat";
    // The sku and appName are dereferenced further down to build the page addresses and the dialog
    // texts, so both must be set before those lines.
    s.sku = "com.kestro.medlings3";
    s.appName = "Medlings 3";
    s.appLongName = s.appName;
    s.more_games_app_id = "medlings3";
    s.attachment_filename = "image.jpg";
    s.appURL = kMakerSite;
    const std::string google_page = kGooglePlayPage + *s.sku;
    const std::string amazon_page = kAmazonPage + *s.sku;
    // All three store pages are filled in whatever the target store is; only shortURL and
    // ReviewURL depend on it.
    s.shortAndroidURL = google_page;
    s.shortAmazonURL = amazon_page;
    s.shortIOSURL = kAppStorePage;
    // A store outside the three falls back to the Google page here, while its ReviewURL below
    // stays unassigned.
    s.shortURL = itunes ? std::string(kAppStorePage) : amazon ? amazon_page : google_page;
    s.rate_dialog_title = "Rate " + *s.appName;
    s.rate_dialog_message = "If you enjoy using " + *s.appName +
                            ", would you mind taking a moment to rate it? It wouldn't take more than a minute. "
                            "Thanks for your support!";

    if (play) s.ReviewURL = google_page;
    if (itunes) s.ReviewURL = kAppStorePage;
    if (amazon) s.ReviewURL = amazon_page;
    if (play || itunes || amazon) s.gaId = "";

    // Each row becomes an object with its alert, badge 1, its category and a nested custom object,
    // in the table's order. The JSON library reads a braced list as an object only when each
    // element is a pair that starts with a string, so a third value inside one pair would turn the
    // whole reminder into an array.
    json reminders = json::array();
    for (const Reminder& r : kReminders)
        reminders.push_back({{"alert", r.alert}, {"badge", 1}, {"category", r.category}, {"custom", {{"msg", "bar"}}}});
    s.notifications = std::move(reminders);
    return s;
}

// Set fields are written over whatever `others` holds under the same key; the remaining entries of
// `others` go out as they are.
json encode(const Settings& settings) { return record_codec::encode(settings); }
// Nothing is filled in from build: a key the record lacks leaves its field unset, so readers need
// a fallback of their own, as privacy_url has.
Settings decode(const json& record) { return record_codec::decode<Settings>(record); }

// The page name is appended directly, so appURL has to end in "/", as the fallback does. The
// fallback serves only an unset appURL; an empty one is used as it is.
std::string privacy_url(const Settings& settings) { return settings.appURL.value_or(kMakerSite) + "privacy-policy"; }

}  // namespace game::settings
