/*
 * Runs the notification library against a harness engine and reads back the calls that two
 * notification plug-ins recorded. Each test builds a Game for a device profile, drives the library
 * through the game's global state, then compares recorded calls, kept log lines and reminder
 * handles. Time passes by shifting the wall clock, and leaving and returning to the game are sent
 * as system events.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/framework/globals.hpp"
#include "game/framework/lib_notification.hpp"
#include "game/framework/settings.hpp"
#include "plugins/notifications.hpp"
#include "plugins/registry.hpp"
#include "tests/support/harness.hpp"

namespace {

using nlohmann::json;

// Text without the separator comes back as one part, and an empty string as one empty part, so
// parts[0] can be read without a check. "a###b" gives {"a", "b"}. The separator must not be empty:
// find would then match at start each time and the loop would never move on.
std::vector<std::string> split(const std::string& s, const std::string& sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = s.find(sep, start)) != std::string::npos; start = at + sep.size())
        out.push_back(s.substr(start, at - start));
    out.push_back(s.substr(start));
    return out;
}

// One run of the game on a device profile, with a session that allows reminders.
struct Game {
    explicit Game(const std::string& profile, game::settings::BuildConstants c = {}, bool notifications = true)
        : h({.profile = profile}) {
        auto& g = game::make_globals(h.engine());
        // The settings depend on both the build constants and the engine's system, so the same
        // constants can give different results on different profiles.
        g.kestro_settings = game::settings::build(c, h.engine().system());
        g.session = {.notifications = notifications};
        // logged() searches this log, so lines have to be kept from the start.
        g.debug_state.keep_log = true;
    }
    // The body runs before the member h is destroyed, so the globals go while the engine they were
    // made from still exists.
    ~Game() { game::drop_globals(); }
    plugins::KestroNotifications& kestro() {
        return *h.engine().service<plugins::Registry>().get<plugins::KestroNotifications>(
            plugins::KestroNotifications::kName);
    }
    plugins::PlatformNotifications& platform() {
        return *h.engine().service<plugins::Registry>().get<plugins::PlatformNotifications>(
            plugins::PlatformNotifications::kName);
    }
    bool logged(const std::string& text) const {
        for (const auto& l : game::G().debug_state.log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    testsupport::Harness h;
};

const json& reminders() { return *game::G().kestro_settings.notifications; }

// The result points into the settings' own JSON, so it is valid only while this run's globals
// live. An alert that matches no record gives null.
const json* reminder_with(const std::string& alert) {
    for (const auto& r : reminders())
        if (r["alert"] == alert) return &r;
    return nullptr;
}

}  // namespace

TEST(LibNotification, SchedulesTenRemindersAtTheOffsetsOfItsStore) {
    enum Service { Plugin, Platform, None };
    struct Row {
        const char* what;
        const char* profile;
        game::settings::BuildConstants build;
        Service service;
        double day;
    };
    // The last column is the length of a "day" in seconds: an offset of 3 would be due after
    // 259200 seconds in a normal build and after 6 in a debug one. The last three rows end with no
    // service for different reasons: the build flag, the target, and the profile despite a "play"
    // target.
    const std::vector<Row> rows = {
        {"play", "android", {.targetPlatform = "play"}, Plugin, 86400},
        {"amazon, debug", "android", {.targetPlatform = "amazon", .debug = true}, Plugin, 2},
        {"itunes", "ios", {.targetPlatform = "itunes"}, Platform, 86400},
        {"itunes, debug", "ios", {.targetPlatform = "itunes", .debug = true}, Platform, 2},
        {"play without native plug-ins", "android", {.targetPlatform = "play", .nativeBuild = false}, None, 0},
        {"windows", "windows", {.targetPlatform = "windows"}, None, 0},
        {"play in the simulator", "desktop", {.targetPlatform = "play"}, None, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Game run(r.profile, r.build);
        // Not yet started: init registers by itself, so the outer registration finds a fresh set.
        const bool registered = game::lib_notification::register_notifications();
        if (r.service == None) {
            EXPECT_TRUE(run.kestro().calls().empty());
            EXPECT_TRUE(run.platform().calls().empty());
            EXPECT_TRUE(game::G().lib_notification->handles.empty());
            continue;
        }
        EXPECT_FALSE(registered);
        EXPECT_EQ(run.logged("Init delay"), r.build.debug);  // a debug line
        EXPECT_EQ(game::G().lib_notification->handles.size(), 10u);

        const auto& calls = r.service == Plugin ? run.kestro().calls() : run.platform().calls();
        // One cancel_all and ten schedules, so calls[i] is the i-th reminder, counted from 1, and
        // its offset is kOffsets[i - 1].
        ASSERT_EQ(calls.size(), 11u);
        EXPECT_EQ(calls[0].method, "cancel_all");
        if (r.service == Plugin) {
            EXPECT_EQ(calls[0].args, json({{"count", "10"}}));
        }
        std::set<std::string> own;
        std::vector<std::string> order;
        for (size_t i = 1; i <= 10; ++i) {
            SCOPED_TRACE(i);
            const json& a = calls[i].args;
            const double due = game::lib_notification::kOffsets[i - 1] * r.day;
            ASSERT_EQ(calls[i].method, "schedule");
            if (r.service == Platform) {
                EXPECT_EQ(a["seconds"], due);
                const json* rec = reminder_with(a["options"].value("alert", ""));
                ASSERT_NE(rec, nullptr);
                EXPECT_EQ(a["options"], *rec);
                order.push_back(a["options"]["alert"]);
                continue;
            }
            // This plug-in takes its numbers as strings, with the delay cut to whole seconds,
            // while the platform one above gets a plain number.
            EXPECT_EQ(a["delay"], std::to_string(static_cast<long>(due)));
            EXPECT_EQ(a["index"], std::to_string(i));
            const auto parts = split(a["text"].get<std::string>(), "###");
            const json* rec = reminder_with(parts[0]);
            ASSERT_NE(rec, nullptr);
            EXPECT_EQ(a["category"], std::to_string((*rec)["category"].get<int>()));
            order.push_back(parts[0]);
            // Its own text, then up to four earlier ones newest first, and "..." past the fifth.
            std::vector<std::string> expect = {order.rbegin(), order.rbegin() + std::min<size_t>(i, 5)};
            // For i = 3 the parts are the texts 3, 2, 1. For i = 7 they are 7, 6, 5, 4, 3 and then
            // "...".
            if (i > 5) expect.push_back("...");
            EXPECT_EQ(parts, expect);
        }
        own.insert(order.begin(), order.end());
        EXPECT_EQ(own.size(), 10u);  // ten different records
    }
}

TEST(LibNotification, ReRegistersOnResumeAfterLongAbsenceOnly) {
    struct Row {
        double away_min;              // between suspend and resume
        double since_register_min;    // from the registration to the resume
        bool new_set;
    } rows[] = {
        {20, 120, false}, {29, 120, false}, {31, 120, true}, {40, 50, false}, {40, 120, true},
    };
    // Both times must be long enough. 29 minutes away is too short even 120 minutes after
    // registering, and 40 minutes away is not enough when the registration is only 50 minutes old.
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.away_min) + " min away, " + std::to_string(r.since_register_min) + " min");
        Game run("android", {.targetPlatform = "play", .debug = true});
        ASSERT_TRUE(game::lib_notification::init());
        auto& e = run.h.engine();
        // The rest of the time passes before the suspend. In the third row that is 120 - 31 = 89
        // minutes, or 5340 seconds, followed by 1860 seconds away.
        e.clock().shift_wall((r.since_register_min - r.away_min) * 60);
        e.system_event("applicationSuspend");
        e.clock().shift_wall(r.away_min * 60);
        e.system_event("applicationResume");
        // Recorded calls add up over the run: ten from init, and ten more if the resume registered
        // a new set.
        EXPECT_EQ(run.kestro().calls("schedule").size(), r.new_set ? 20u : 10u);
        EXPECT_TRUE(run.logged("System event name and type: system -> applicationResume"));
    }
}

TEST(LibNotification, ForceSkipsTheHourBetweenRegistrations) {
    Game run("android", {.targetPlatform = "play"});
    ASSERT_TRUE(game::lib_notification::init());
    // init has just registered, so an unforced call is refused.
    EXPECT_FALSE(game::lib_notification::register_notifications());
    EXPECT_TRUE(game::lib_notification::register_notifications(true));
    EXPECT_EQ(run.kestro().calls("schedule").size(), 20u);
    // Counted before the explicit cancel below: each of the two registrations cleared the old
    // reminders first.
    EXPECT_EQ(run.kestro().calls("cancel_all").size(), 2u);
    game::lib_notification::cancel_notifications();
    EXPECT_TRUE(game::G().lib_notification->handles.empty());
    EXPECT_TRUE(run.kestro().pending().empty());
}

TEST(LibNotification, InitRefusesInTheSimulatorOrWhenThePlayerSaidNo) {
    struct Row {
        const char* profile;
        bool notifications;
    } rows[] = {{"desktop", true}, {"android", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.profile);
        Game run(r.profile, {.targetPlatform = "play", .debug = true}, r.notifications);
        EXPECT_FALSE(game::lib_notification::init());
        EXPECT_TRUE(run.kestro().calls().empty());
        // The same message is logged for both rows, also when the session setting and not the
        // simulator is the cause.
        EXPECT_TRUE(run.logged("Local notifications disabled. Running in simulator!"));
        // Not started: system events change nothing.
        run.h.engine().system_event("applicationSuspend");
        // Two hours is beyond both limits in the resume test, so a started library would register
        // again here.
        run.h.engine().clock().shift_wall(7200);
        run.h.engine().system_event("applicationResume");
        EXPECT_TRUE(run.kestro().calls().empty());
    }
}
