/*
 * Checks which analytics reports reach which plug-in, and in what form. The fixture builds an
 * Android engine with fresh globals and full settings, and each test changes those settings,
 * starts services and reports through game::analytics. The plug-ins record the calls they get, and
 * the tests compare those records and the debug log with the expected values. Starting a service
 * records an init call of its own, so records are cleared between starting and reporting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/analytics.hpp"
#include "game/framework/globals.hpp"
#include "plugins/analytics.hpp"
#include "plugins/registry.hpp"
#include "tests/support/harness.hpp"

using nlohmann::json;
using testsupport::Harness;

namespace {

// The settings under which both services start on a device; the start-up cases patch single keys
// of it.
json play_settings() {
    return {{"showAds", true},         {"google_firebase", true}, {"nativeBuild", true},
            {"google_analytics", true}, {"gaId", "UA-1"},          {"appName", "Medlings 3"},
            {"app_version", "1.13"},    {"targetPlatform", "play"}};
}

// A device of the "play" build with both analytics services switched on.
struct Analytics : ::testing::Test {
    // The order of the members matters: the globals are made from the engine, and the plug-in
    // references point into its registry, so the harness has to be built first and destroyed last.
    Harness h{{.profile = "android"}};
    game::Globals& g = game::make_globals(h.engine());
    plugins::Registry& reg = h.engine().service<plugins::Registry>();
    plugins::GoogleAnalytics& ga = *reg.get<plugins::GoogleAnalytics>(plugins::GoogleAnalytics::kName);
    plugins::FirebaseAnalytics& fb = *reg.get<plugins::FirebaseAnalytics>(plugins::FirebaseAnalytics::kName);
    Analytics() {
        // Makes the debug lines stay readable in debug_state.log, which the tests search.
        g.debug_state.keep_log = true;
        g.kestro_settings = game::settings::decode(play_settings());
    }
    // Runs before the members are destroyed, so the globals go while their engine still exists.
    ~Analytics() override { game::drop_globals(); }
    // Drops the init calls from the records, so that a test sees only what it sends itself. Tests
    // that check start-up or early reports do not call it.
    void start() {
        ASSERT_TRUE(game::analytics::init_google_analytics());
        ASSERT_TRUE(game::analytics::init_firebase_analytics());
        ga.clear_calls();
        fb.clear_calls();
    }
};

// Gives the arguments of every recorded call of one method, in order, so that one comparison
// checks both the number of calls and their content.
std::vector<json> args(const plugins::StandIn& s, const std::string& method) {
    std::vector<json> out;
    for (const auto& c : s.calls(method)) out.push_back(c.args);
    return out;
}

}  // namespace

TEST_F(Analytics, BuildsWithoutAdsReportNothing) {
    g.kestro_settings.showAds = false;
    // With debug on, the empty log at the end shows that the showAds check comes before any debug
    // line is written, not just before the plug-ins.
    g.kestro_settings.debug = true;
    EXPECT_FALSE(game::analytics::init_google_analytics());
    EXPECT_FALSE(game::analytics::init_firebase_analytics());
    EXPECT_FALSE(game::analytics::logEvent("errors", "a", "b"));
    EXPECT_FALSE(game::analytics::logScreen("menu"));
    EXPECT_FALSE(game::analytics::log({{"event_id", "x"}}));
    EXPECT_TRUE(ga.calls().empty());
    EXPECT_TRUE(fb.calls().empty());
    EXPECT_TRUE(g.debug_state.log.empty());
}

TEST_F(Analytics, ServicesStartOnlyWhereTheSettingsAndDeviceAllow) {
    // The settings field is a merge patch: keys it names replace those of play_settings and the
    // rest stay, so each case differs from a working device in one respect.
    struct Case {
        const char* what;
        json settings;
        std::string profile;
        bool google, firebase;
    } cases[] = {
        {"play device", json::object(), "android", true, true},
        {"no tracking id", {{"gaId", ""}}, "android", false, true},
        {"google analytics off", {{"google_analytics", false}}, "android", false, true},
        {"firebase off", {{"google_firebase", false}}, "android", true, false},
        {"not a native build", {{"nativeBuild", false}}, "android", true, false},
        {"simulator", json::object(), "desktop", true, false},
    };
    for (const Case& c : cases) {
        // Each case needs its own engine because the profile is fixed when the harness is made.
        Harness run{{.profile = c.profile}};
        game::Globals& rg = game::make_globals(run.engine());
        json patched = play_settings();
        patched.merge_patch(c.settings);
        rg.kestro_settings = game::settings::decode(patched);
        EXPECT_EQ(game::analytics::init_google_analytics(), c.google) << c.what;
        EXPECT_EQ(game::analytics::init_firebase_analytics(), c.firebase) << c.what;
        auto& r = run.engine().service<plugins::Registry>();
        // Counting init calls shows more than the return value does: a service that is switched
        // off must not touch its plug-in at all.
        EXPECT_EQ(r.get(plugins::GoogleAnalytics::kName)->calls("init").size(), c.google ? 1u : 0u) << c.what;
        EXPECT_EQ(r.get(plugins::FirebaseAnalytics::kName)->calls("init").size(), c.firebase ? 1u : 0u) << c.what;
        // Drops the globals while this case's engine is still alive. The fixture's destructor
        // makes the same call again at the end of the test.
        game::drop_globals();
    }
}

// True from a report means that the settings allow reporting, not that a service received it:
// start() was not called here, so both plug-ins stay without calls.
TEST_F(Analytics, MissingPlugInsAndEarlyReportsReachNothing) {
    EXPECT_TRUE(game::analytics::logEvent("menu", "touch", "start"));
    EXPECT_TRUE(game::analytics::logScreen("menu"));
    reg.set_available(plugins::FirebaseAnalytics::kName, false);
    EXPECT_FALSE(game::analytics::init_firebase_analytics());
    EXPECT_TRUE(game::analytics::logEvent("menu", "touch", "start"));
    EXPECT_TRUE(fb.calls().empty());
    EXPECT_TRUE(ga.calls().empty());
}

TEST_F(Analytics, EventsReachEveryRunningServiceInItsForm) {
    start();
    // Both are longer than what Firebase is expected to get: the 50 letters are cut to 40 as a
    // parameter name, the 150 to 100 as a value. Google Analytics gets the label whole.
    const std::string a50(50, 'a'), b150(150, 'b');
    // 39 letters and a two-byte letter: the 40-byte cut keeps the whole letters before it.
    const std::string accented = std::string(39, 'x') + "\xC3\xA9" + "z";
    // 99 letters and a three-byte sign make 102 bytes. A cut at byte 100 would split the sign, so
    // only the 99 letters are left.
    const std::string euro = std::string(99, 'y') + "\xE2\x82\xAC";
    struct Case {
        json category, action, label;
        json google;                 // label as Google Analytics got it
        std::string firebase_method;
        // The action becomes the parameter name and the label its value. A null label reads
        // "not_set" here but "nil" in Google Analytics, and "\r\n" turns into a single space. An
        // action that is an object supplies the parameters itself, and its numbers and booleans
        // keep their types.
        json firebase;
    } cases[] = {
        {"errors", "errorMessage: boom", "stackTrace: here", "stackTrace: here", "log_error",
         {{"message", "errorMessage: boom stackTrace: here"}}},
        {"errors", "errorMessage: boom", nullptr, "nil", "log_error", {{"message", "errorMessage: boom"}}},
        {"crosspromo_v2", "installed_apps", 3, "3", "log_event",
         {{"name", "crosspromo_v2"}, {"params", {{"installed_apps", "3"}}}}},
        {"ads_admob", "preload", nullptr, "nil", "log_event", {{"name", "ads_admob"}, {"params", {{"preload", "not_set"}}}}},
        {"long", a50, b150, b150, "log_event",
         {{"name", "long"}, {"params", {{std::string(40, 'a'), std::string(100, 'b')}}}}},
        {"breaks", "line\none", "two\r\nlines\rhere", "two\r\nlines\rhere", "log_event",
         {{"name", "breaks"}, {"params", {{"line one", "two lines here"}}}}},
        {"utf8", accented, euro, euro, "log_event",
         {{"name", "utf8"}, {"params", {{std::string(39, 'x'), std::string(99, 'y')}}}}},
        {"record", {{"count", 2}, {"ok", true}, {"text", "a\nb"}, {std::string(45, 'k'), b150}}, nullptr, "nil",
         "log_event",
         {{"name", "record"},
          {"params", {{"count", 2}, {"ok", true}, {"text", "a b"}, {std::string(40, 'k'), std::string(100, 'b')}}}}},
    };
    for (const Case& c : cases) {
        ga.clear_calls();
        fb.clear_calls();
        EXPECT_TRUE(game::analytics::logEvent(c.category, c.action, c.label)) << c.category;
        // Google Analytics gets an object action as JSON text. nlohmann::json keeps object keys
        // sorted, so the text compares reliably.
        std::string action_text = c.action.is_string() ? c.action.get<std::string>() : c.action.dump();
        EXPECT_EQ(args(ga, "log_event"),
                  (std::vector<json>{{{"category", c.category}, {"action", action_text}, {"label", c.google}}}))
            << c.category;
        // Stops the test unless there is exactly one call, since the next lines index it; it also
        // shows that no other method was called beside the expected one.
        ASSERT_EQ(fb.calls().size(), 1u) << c.category;
        EXPECT_EQ(fb.calls()[0].method, c.firebase_method) << c.category;
        EXPECT_EQ(fb.calls()[0].args, c.firebase) << c.category;
    }
    // Category and action are required, while a null label is accepted, as the cases above show.
    EXPECT_FALSE(game::analytics::logEvent(nullptr, "a"));
    EXPECT_FALSE(game::analytics::logEvent("c", nullptr));
}

TEST_F(Analytics, ScreensAndDebugLines) {
    start();
    g.kestro_settings.debug = true;
    EXPECT_TRUE(game::analytics::logScreen("scene_reception"));
    EXPECT_FALSE(game::analytics::logScreen(nullptr));
    EXPECT_EQ(args(ga, "log_screen"), (std::vector<json>{{{"name", "scene_reception"}}}));
    EXPECT_EQ(args(fb, "log_screen"), (std::vector<json>{{{"name", "scene_reception"}}}));
    EXPECT_TRUE(game::analytics::logEvent("menu", "touch", nullptr));
    // Compares only the start and the end of a log line and ignores what stands between them. The
    // length check keeps the subtraction from wrapping around when a line is shorter than the
    // tail.
    auto has = [&](const std::string& tail) {
        for (const auto& line : g.debug_state.log)
            if (line.rfind("UTILS (", 0) == 0 && line.size() >= tail.size() &&
                line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(has("): logScreen analytics screen_name : scene_reception"));
    EXPECT_TRUE(has("): logEvent analytics category : menu touch nil"));
    EXPECT_TRUE(has("): firebase_prep_string: touch"));
}

TEST_F(Analytics, DesignEventsNeedGameAnalyticsAndAnEventId) {
    auto& gan = *reg.get<plugins::GameAnalytics>(plugins::GameAnalytics::kName);
    // Without the two keys the service does not start, and log then returns false even for a
    // complete event.
    EXPECT_FALSE(game::analytics::init_gameanalytics());
    EXPECT_FALSE(game::analytics::log({{"event_id", "server_request:crosspromo:data"}}));
    g.kestro_settings.gameanalytics_game_key = "gk";
    g.kestro_settings.gameanalytics_secret_key = "sk";
    ASSERT_TRUE(game::analytics::init_gameanalytics());
    EXPECT_EQ(args(gan, "init"), (std::vector<json>{{{"game_key", "gk"}, {"secret_key", "sk"}, {"build", "1.13"}}}));
    // The play build starts the service without asking for a vendor identifier.
    EXPECT_TRUE(gan.calls("use_vendor_identifier").empty());
    EXPECT_TRUE(game::analytics::log({{"event_id", "crosspromo:medlings2:play"}}));
    EXPECT_TRUE(game::analytics::log({{"event_id", "server_request:crosspromo:data"}}, "server"));
    // An event without an event_id is refused, so the list below holds only the two earlier ones.
    // The first was sent without a category and shows that it defaults to "design".
    EXPECT_FALSE(game::analytics::log({{"value", 1}}));
    EXPECT_EQ(args(gan, "add_design_event"),
              (std::vector<json>{{{"category", "design"}, {"event", {{"event_id", "crosspromo:medlings2:play"}}}},
                                 {{"category", "server"}, {"event", {{"event_id", "server_request:crosspromo:data"}}}}}));
}
