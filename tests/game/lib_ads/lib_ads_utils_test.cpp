/*
 * Checks the shared ad helper through runs that AdsFixture sets up: the test device list chosen by
 * store, the log that also reports an analytics event, the advertising id kept in adid.json, and
 * the flags fixed when a run first asks for the helper. The table tests call run() for each row
 * before fetching the helper with get(), so a row sees the store, settings and debug flag it asked
 * for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/framework/utils.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "plugins/analytics.hpp"
#include "plugins/registry.hpp"
#include "tests/game/lib_ads/ads_fixture.hpp"

namespace {

using namespace testads;

class LibAdsUtils : public AdsFixture {};

TEST_F(LibAdsUtils, TestDevicesPerStore) {
    struct Case {
        const char* store;
        size_t count;
        // Ignored when count is 0, since such a row ends before an id is looked at.
        bool upper;
    };
    const Case cases[] = {{"play", 28, true}, {"amazon", 28, true}, {"itunes", 7, false}, {"windows", 0, false},
                          {"zorvane", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        run({.store = c.store});
        auto list = game::lib_ads_utils::get().get_test_devices();
        // Naming the run's own store must give the same answer as the call without an argument,
        // which shows that the default follows the run.
        EXPECT_EQ(game::lib_ads_utils::get().get_test_devices(c.store), list);
        // A count of 0 stands for no list at all, not an empty one: the result itself must be
        // false, and the row ends before anything dereferences it.
        if (!c.count) {
            EXPECT_FALSE(list);
            continue;
        }
        ASSERT_TRUE(list);
        EXPECT_EQ(list->size(), c.count);
        // A set drops repeats, so equal sizes prove the ids distinct: 28 ids with one of them
        // repeated would leave 27.
        EXPECT_EQ(std::set<std::string>(list->begin(), list->end()).size(), c.count);
        for (const auto& id : *list)
            EXPECT_EQ(id.find_first_not_of(c.upper ? "0123456789ABCDEF" : "0123456789abcdef"), std::string::npos) << id;
        for (const auto& id : *list) EXPECT_EQ(id.size(), 32u);
    }
}

TEST_F(LibAdsUtils, LogSendsAStepOnlyWithCategoryAndAction) {
    struct Case {
        const char* name;
        json record;
        bool disabled;
        bool sent;
        bool printed;
    };
    const Case cases[] = {
        {"full record", {{"category", "ads_admob"}, {"action", "init"}, {"label", "x"}}, false, true, true},
        {"no label", {{"category", "ads_kestro"}, {"action", "interstitial_loaded"}}, false, true, true},
        {"no action", {{"category", "ads_admob"}}, false, false, true},
        {"no record", nullptr, false, false, true},
        {"logging disabled", {{"category", "ads_admob"}, {"action", "init"}}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run({.settings = {{"lib_ads_logging_disabled", c.disabled}}, .debug = true});
        ASSERT_TRUE(game::utils::init_firebase_analytics());
        auto* fb = e().service<plugins::Registry>().get<plugins::FirebaseAnalytics>(plugins::FirebaseAnalytics::kName);
        // Whatever the start of analytics recorded is dropped, so the count below sees only what
        // log() sends.
        fb->clear_calls();
        game::lib_ads_utils::get().log(c.record);
        auto sent = fb->calls("log_event");
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        // json::value() throws on a null value, so the "no record" row must not get here; it
        // expects nothing sent and skips this.
        if (c.sent) {
            EXPECT_EQ(sent[0].args.value("name", ""), c.record.value("category", ""));
        }
        EXPECT_EQ(logged("-- LIB_ADS_UTILS.log -------------------------------"), c.printed);
        EXPECT_EQ(logged(std::string(52, '-')), c.printed);
    }
}

TEST_F(LibAdsUtils, SavedAdvertisingIdOutlivesTheRun) {
    run({.saved_adid = false});
    auto& u = game::lib_ads_utils::get();
    EXPECT_FALSE(u.load_adid());
    EXPECT_TRUE(u.ADID.empty());
    // Saving no id must not create the file.
    u.save_adid(std::nullopt);
    EXPECT_FALSE(read("adid.json"));
    u.save_adid("abc-1");
    EXPECT_EQ(read("adid.json"), (json{{"adid", "abc-1"}, {"uuid", false}}));
    u.save_adid("made-up", true);
    EXPECT_EQ(read("adid.json"), (json{{"adid", "made-up"}, {"uuid", true}}));
    EXPECT_EQ(u.load_adid(), "made-up");
    // status() looks at the disk itself, so pending writes have to land first.
    engine::file_writer().flush();
    // The mask keeps the nine permission bits, which must come to 0600: the owner reads and
    // writes, group and others get nothing.
    EXPECT_EQ(std::filesystem::status(e().dirs().documents / "adid.json").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    write("adid.json", json{{"uuid", false}});  // a file without an id reads as an empty one
    // Unlike a missing file, which gave an unset optional above, this gives a set one holding an
    // empty string.
    EXPECT_EQ(u.load_adid(), "");
    EXPECT_TRUE(u.ADID.empty());
}

TEST_F(LibAdsUtils, FlagsWhenFirstRequired) {
    struct Case {
        const char* store;
        bool debug;
        bool gdpr_setting;
        bool android;
        bool gdpr_request;
    };
    // gdpr_request needs both the setting and a debug run: the first row lacks debug, the third
    // lacks the setting, and only the second has both.
    const Case cases[] = {{"play", false, true, true, false},
                          {"play", true, true, true, true},
                          {"amazon", true, false, true, false},
                          {"itunes", false, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.store) + (c.debug ? " debug" : ""));
        run({.store = c.store, .settings = {{"gdpr_request", c.gdpr_setting}}, .debug = c.debug});
        auto& u = game::lib_ads_utils::get();
        EXPECT_EQ(u.use_android_plugins, c.android);
        EXPECT_EQ(u.gdpr_request, c.gdpr_request);
        EXPECT_FALSE(u.gdpr_consent);
        EXPECT_EQ(u.ADID_FILENAME, "adid.json");
    }
}

}  // namespace
