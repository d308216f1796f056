/*
 * Checks the settings record that build() puts together from the target store, the build switches
 * and the device, and its conversion to and from JSON. Most checks look at the encoded form,
 * because there a key that was never set can be told from one set to false. One test goes through
 * the stores, debug modes and device levels against shared tables, and the others look at single
 * rules such as the store page, Firebase and the reminder texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/settings.hpp"

namespace {

using nlohmann::json;

// A key listed as absent must not appear in the JSON at all. Expecting it with the value false
// would be a different demand, since readers apply their own default only to an unset key.
struct StoreRow {
    std::string store;
    json expect;                     // keys with their values
    std::vector<std::string> absent; // keys left unset
};

// The table is built on the first call and then shared, so callers get a reference that stays
// valid for the whole run. Its last two rows expect the same record under two store names, so a
// change to one of them usually belongs in both.
const std::vector<StoreRow>& store_rows() {
    static const std::vector<StoreRow> rows = {
        {"play",
         {{"showAds", true}, {"ads_free", false}, {"ads_provider_mode", "config"}, {"ads_offset", 0},
          {"banners_disabled", true}, {"game_services_enabled", false}, {"crosspromo_version", "v2"},
          {"rate_after_first_run", 600}, {"google_firebase", true}, {"gaId", ""}},
         {"parental_gate"}},
        {"itunes",
         {{"showAds", false}, {"ads_free", true}, {"ads_offset", 0}, {"banners_disabled", true},
          {"game_services_enabled", false}, {"parental_gate", true}, {"rate_after_first_run", 3600},
          {"google_firebase", false}, {"gaId", ""}},
         {"ads_provider_mode", "crosspromo_version"}},
        {"amazon",
         {{"showAds", false}, {"ads_free", true}, {"ads_offset", 0}, {"banners_disabled", true},
          {"game_services_enabled", false}, {"rate_after_first_run", 600}, {"google_firebase", false}, {"gaId", ""}},
         {"ads_provider_mode", "crosspromo_version", "parental_gate"}},
        {"windows",
         {{"ads_free", true}, {"ads_offset", 0}, {"rate_after_first_run", 600}, {"google_firebase", true}},
         {"showAds", "ads_provider_mode", "banners_disabled", "game_services_enabled", "crosspromo_version",
          "parental_gate", "ReviewURL", "gaId"}},
        {"zorvane",
         {{"ads_free", true}, {"ads_offset", 0}, {"rate_after_first_run", 600}, {"google_firebase", true}},
         {"showAds", "ads_provider_mode", "banners_disabled", "game_services_enabled", "crosspromo_version",
          "parental_gate", "ReviewURL", "gaId"}},
    };
    return rows;
}

// Same in every build and on every device.
const json kCommon = {
    {"app_version", "1.13"},      {"nativeBuild", true},         {"force_show_rewarded", false},
    {"child_directed", true},     {"dff", false},                {"coppa", false},
    {"fast_forward", false},      {"orientation", "portrait"},   {"push_notifications", false},
    {"google_analytics", false},  {"network_mode", "https://"},  {"rateDialog", true},
    {"rate_after_days", 1},       {"session_data_file", "session.dat"}, {"sku", "com.kestro.medlings3"},
    {"appName", "Medlings 3"},    {"appLongName", "Medlings 3"}, {"more_games_app_id", "medlings3"},
    {"attachment_filename", "image.jpg"}, {"rate_dialog_title", "Rate Medlings 3"},
    {"rate_dialog_message",
     "If you enjoy using Medlings 3, would you mind taking a moment to rate it? It wouldn't take more than a "
     "minute. Thanks for your support!"},
};

// Read by some module, set by none: each reader applies its own default.
const std::vector<std::string> kNeverSet = {
    "design_game_width",        "design_game_height",     "change_scene_max_counter",
    "preload_time_banner",      "crosspromo_rotate_time", "gdpr_request",
    "lib_ads_logging_disabled", "gameanalytics_game_key", "gameanalytics_secret_key"};

// Five stores, two debug modes and three device levels make 30 records. The expectations depend on
// the store and on debug only, so a setting that began to vary with the device level would fail
// here.
TEST(Settings, RecordPerStoreDebugAndApiLevel) {
    for (const StoreRow& row : store_rows()) {
        for (bool debug : {false, true}) {
            for (int api : {18, 19, 20}) {
                SCOPED_TRACE(row.store + " debug=" + std::to_string(debug) + " api=" + std::to_string(api));
                // The profile is copied, so the changed level stays within this round and does not
                // alter the shared description of the device.
                engine::DeviceProfile dev = *engine::device_profile("android");
                dev.api_level = api;
                const json s = game::settings::encode(
                    game::settings::build({.targetPlatform = row.store, .nativeBuild = true, .debug = debug}, dev));
                EXPECT_EQ(s.value("targetPlatform", ""), row.store);
                // A missing key yields a null JSON value instead of an exception, and since no
                // expected value is null, it fails the comparison under its own name.
                for (const auto& [k, v] : row.expect.items()) EXPECT_EQ(s.value(k, json()), v) << k;
                for (const auto& k : row.absent) EXPECT_FALSE(s.contains(k)) << k;
                for (const auto& [k, v] : kCommon.items()) EXPECT_EQ(s.value(k, json()), v) << k;
                for (const auto& k : kNeverSet) EXPECT_FALSE(s.contains(k)) << k;
                // These four switches follow the debug flag together, so a release record must
                // hold all of them as false and not leave them out.
                for (const char* k : {"debug", "ads_test_mode", "debug_osd", "simulateAds"})
                    EXPECT_EQ(s.value(k, json()), json(debug)) << k;
            }
        }
    }
}

// The record as the object browser shows it reads back the same, keys no field names included; a value of the
// wrong type for its field is kept, and the field reads as unset.
TEST(Settings, TheCodecReadsBackWhatItWrites) {
    for (const char* store : {"play", "itunes", "amazon", "windows"}) {
        SCOPED_TRACE(store);
        // The device profile is left at its defaults, since only the conversion matters here.
        const json s = game::settings::encode(game::settings::build({.targetPlatform = store}, {}));
        EXPECT_EQ(game::settings::encode(game::settings::decode(s)), s);
    }
    // The first entry has the wrong type for its field, the second fits a field that the store
    // tables above never mention, and the third belongs to no field. All of them must survive the
    // way back.
    const json odd = {{"showAds", "yes"}, {"inmobi_account_id", "acc"}, {"someone_elses", 3}};
    const auto read = game::settings::decode(odd);
    EXPECT_FALSE(read.showAds);
    EXPECT_EQ(read.inmobi_account_id, "acc");
    EXPECT_EQ(game::settings::encode(read), odd);
}

TEST(Settings, StorePagesCarryTheSku) {
    const auto dev = *engine::device_profile("android");
    for (const char* store : {"play", "amazon"}) {
        const json s = game::settings::encode(game::settings::build({.targetPlatform = store}, dev));
        // Without a store page the empty fallback is used, which fails the prefix check, so a lost
        // address cannot pass unnoticed.
        const std::string url = s.value("ReviewURL", "");
        EXPECT_TRUE(url.starts_with("https://") && url.ends_with("com.kestro.medlings3")) << store << ": " << url;
    }
    const json s = game::settings::encode(game::settings::build({.targetPlatform = "itunes"}, dev));
    // The sku at the end is not required of this store's page, so only the start is checked.
    EXPECT_TRUE(s.value("ReviewURL", "").starts_with("https://"));
}

// Two conditions have to hold for Firebase to be on: a native build, and a store other than itunes
// and amazon. The play rows change only the first condition, and the itunes and amazon rows fail
// the second with a native build.
TEST(Settings, FirebaseFollowsNativeBuildOutsideAppleAndAmazon) {
    const auto dev = *engine::device_profile("android");
    struct Row { const char* store; bool native; bool firebase; };
    for (const Row& r : std::vector<Row>{{"play", false, false}, {"windows", false, false}, {"play", true, true},
                                         {"itunes", true, false}, {"amazon", true, false}}) {
        const json s =
            game::settings::encode(game::settings::build({.targetPlatform = r.store, .nativeBuild = r.native}, dev));
        EXPECT_EQ(s.value("google_firebase", json()), json(r.firebase)) << r.store << " native=" << r.native;
    }
}

TEST(Settings, ReminderTextsExactly) {
    const json s = game::settings::encode(game::settings::build({}, *engine::device_profile("desktop")));
    struct Row { const char* alert; int category; };
    // The texts are compared byte for byte, so the trailing blanks in some of them count. The
    // three escaped bytes are the UTF-8 form of a curly apostrophe. A hex escape takes in every
    // hex digit that follows it, which is harmless before an "s", but a letter from a to f there
    // would need the string to be split.
    const std::vector<Row> expect = {
        {"Come and help these poor patients.", 1},
        {"Make sure kids are fully recovered.", 2},
        {"Hurry up! Let\xE2\x80\x99s help little patient. ", 3},
        {"Kids are waiting to be treated.", 2},
        {"Play the doctor\xE2\x80\x99s role.", 2},
        {"Enjoy the doctor adventure.", 1},
        {"Cure the patient with different medical instruments.", 2},
        {"Kids need your attention, take care of them. ", 3},
        {"Time to see the doctor!", 3},
        {"Patients need doctor\xE2\x80\x99s help right now.", 3},
    };
    const json& n = s.at("notifications");
    // A different length must end the test here, because the loop would otherwise index past the
    // end of the JSON array.
    ASSERT_EQ(n.size(), expect.size());
    for (size_t i = 0; i < expect.size(); ++i) {
        // The trace counts from 1, so the first text is reported as 1 although its index is 0.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(n[i].at("alert"), expect[i].alert);
        EXPECT_EQ(n[i].at("category"), expect[i].category);
        EXPECT_EQ(n[i].at("badge"), 1);
        // Badge and custom data are the same in each reminder, so they are checked here and not
        // repeated in the table.
        EXPECT_EQ(n[i].at("custom"), json({{"msg", "bar"}}));
    }
}

}  // namespace
