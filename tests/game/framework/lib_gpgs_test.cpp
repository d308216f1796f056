/*
 * Checks how the game-services module turns calls into plug-in requests and the answers into
 * events for the game. Game starts one store's build with a configured plug-in and keeps the
 * events the module sends, and after() runs one operation and returns the events it caused. The
 * tests go from builds where the plug-in must stay untouched, through signed-out and signed-in
 * operations, to the sign-in answers, the automatic save and the hiding of secrets in printed
 * answers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/json.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/lib_gpgs.hpp"
#include "game/framework/settings.hpp"
#include "plugins/game_services.hpp"
#include "plugins/registry.hpp"
#include "tests/support/harness.hpp"

namespace {

using nlohmann::json;

// A run of one store with the module loaded; the game-services events it sent are kept.
struct Game {
    // The order matters: the plug-in is configured before load(), so that a configured failure can
    // hit the start-up, and the listener is added before it, so that no early event is missed. The
    // listener keeps a pointer to this object, which must therefore stay where it was made.
    explicit Game(const std::string& store, const json& plugin_config = json::object()) : h({.profile = "android"}) {
        auto& g = game::make_globals(h.engine());
        g.kestro_settings = game::settings::build({.targetPlatform = store, .debug = true}, h.engine().system());
        g.debug_state.keep_log = true;
        gs().configure(plugin_config);
        h.engine().events().add(std::string(game::lib_gpgs::kEvent), [this](const engine::Event& ev) {
            sent.push_back(ev.data);
            return false;
        });
        game::lib_gpgs::load();
        // Gives start-up time to finish, so that tests find the module either initialised or
        // failed.
        h.advance(200);
    }
    ~Game() { game::drop_globals(); }
    plugins::GameServices& gs() {
        return *h.engine().service<plugins::Registry>().get<plugins::GameServices>(plugins::GameServices::kName);
    }
    bool logged(const std::string& text) const {
        for (const auto& l : game::G().debug_state.log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Runs an operation and lets its answers (and the answers they lead to) arrive.
    std::vector<json> after(const std::function<void()>& op) {
        // Forgets earlier events, so the result belongs to this operation alone.
        sent.clear();
        op();
        // One frame is not enough where an answer starts a further request, as in the automatic
        // save, which reads the stored game before it writes.
        h.frames(3);
        return sent;
    }
    testsupport::Harness h;
    std::vector<json> sent;
};

// Optional parts that are not given are left out instead of set to null. Since whole objects are
// compared, a match also proves that the event carries no extra keys.
json event(const std::string& action, const char* status, std::optional<std::string> real_name = {},
           std::optional<std::string> value = {}) {
    json e = {{"name", "gameServicesEvent"}, {"action", action}};
    if (status) e["status"] = status;
    if (real_name) e["real_name"] = *real_name;
    if (value) e["value"] = *value;
    return e;
}

}  // namespace

TEST(LibGpgs, OnlyThePlayBuildReachesThePlugin) {
    struct Row {
        const char* store;
        json config;
        bool started;
    };
    const std::vector<Row> rows = {
        {"play", json::object(), true},
        {"play", {{"failures", {{"init", "no service"}}}}, false},
        {"itunes", json::object(), false},
        {"amazon", json::object(), false},
        {"windows", json::object(), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.store) + " " + r.config.dump());
        // The initialisation failure is part of the configuration, so it strikes while load() runs
        // inside this constructor.
        Game run(r.store, r.config);
        auto& m = *game::G().lib_gpgs;
        EXPECT_EQ(m.initialized, r.started);
        EXPECT_FALSE(m.initializing);
        EXPECT_FALSE(m.autoinit_timer);
        const bool play = std::string(r.store) == "play";
        // A failed start still reaches the plug-in once; the other stores must not reach it at
        // all.
        EXPECT_EQ(run.gs().calls("init").size(), play ? 1u : 0u);
        if (!play) {
            EXPECT_TRUE(run.logged(std::string("GPGS not available for current platform: ") + r.store));
        }
        if (play && !r.started) {
            EXPECT_TRUE(run.logged("Initialization error (no service)"));
        }

        // Removes the init call, so that the checks below see only requests made after start-up.
        run.gs().clear_calls();
        game::lib_gpgs::login(true);
        game::lib_gpgs::submit_leaderboard_score("board", 10);
        game::lib_gpgs::save_snapshot("slot", std::string("data"));
        run.h.frames(3);
        EXPECT_EQ(run.gs().calls("login").size(), r.started ? 1u : 0u);
        if (!r.started) {
            // A module that did not start must drop requests before the plug-in, whether the cause
            // is the store or a failed initialisation.
            EXPECT_TRUE(run.gs().calls().empty());
        }
    }
}

TEST(LibGpgs, WithoutSignInOperationsReportFalseWhereTheyReportAtAll) {
    Game run("play");
    ASSERT_TRUE(game::G().lib_gpgs->initialized);
    struct Row {
        const char* what;
        std::function<void()> op;
        std::vector<json> expect;
    };
    // Signed out, most operations answer with status "false" and repeat the given name and value,
    // with numbers as text. Automatic saves, the screens and logout stay silent, which the empty
    // lists check.
    const std::vector<Row> rows = {
        {"score",
         [] { game::lib_gpgs::submit_leaderboard_score("b", 5, "Best"); },
         {event("set_high_score", "false", "Best", "5")}},
        {"increment",
         [] { game::lib_gpgs::increment_achievement("a", 2, "Ach"); },
         {event("increment_achievement", "false", "Ach", "2")}},
        {"unlock", [] { game::lib_gpgs::unlock_achievement("a", "U"); }, {event("unlock_achievement", "false", "U")}},
        {"achievements", [] { game::lib_gpgs::load_achievements(); }, {event("get_achievements", "false")}},
        {"event", [] { game::lib_gpgs::submit_event("e", 3, "Ev"); }, {event("submit_event", "false", "Ev", "3")}},
        {"save", [] { game::lib_gpgs::save_snapshot("f", std::string("d")); }, {event("save_game", "false")}},
        {"automatic save", [] { game::lib_gpgs::save_snapshot("f", std::string("d"), "", true); }, {}},
        {"open", [] { game::lib_gpgs::open_snapshot("f"); }, {event("load_game", "false")}},
        {"check", [] { game::lib_gpgs::open_snapshot("f", true); }, {event("check_load_game", "false")}},
        {"delete", [] { game::lib_gpgs::delete_snapshot("f"); }, {event("delete_game", "false")}},
        {"screens",
         [] {
             game::lib_gpgs::show_leaderboard("b");
             game::lib_gpgs::show_achievements();
             game::lib_gpgs::show_snapshots_dialog();
         },
         {}},
        {"check sign-in", [] { game::lib_gpgs::is_connected(true); }, {event("check_signin", "false")}},
        {"logout", [] { game::lib_gpgs::logout(); }, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        run.gs().clear_calls();
        EXPECT_EQ(run.after(r.op), r.expect);
        // Asking whether the player is signed in is the only request allowed; the operation itself
        // must not be sent.
        for (const auto& c : run.gs().calls()) EXPECT_EQ(c.method, "is_connected");
    }
    EXPECT_TRUE(run.logged("User not signed in"));
    EXPECT_TRUE(run.logged("USER NOT LOGGED IN"));
}

TEST(LibGpgs, SignedInOutcomesBecomeEvents) {
    Game run("play");
    // The rows below share this sign-in.
    EXPECT_EQ(run.after([] { game::lib_gpgs::login(); }), std::vector<json>{event("signin", "true")});
    struct Row {
        const char* what;
        std::function<void()> op;
        std::vector<json> expect;
    };
    // The order of the rows matters, because they share one plug-in: the saved slot is opened,
    // then deleted, and the second delete fails because the slot is gone. Refused input, such as a
    // score that is not a number, sends no event.
    const std::vector<Row> rows = {
        {"again", [] { game::lib_gpgs::login(true); }, {}},
        {"score as text",
         [] { game::lib_gpgs::submit_leaderboard_score("board", "120", "Best"); },
         {event("set_high_score", "true", "Best", "120")}},
        {"score not a number", [] { game::lib_gpgs::submit_leaderboard_score("board", "lots"); }, {}},
        {"no board", [] { game::lib_gpgs::submit_leaderboard_score("", 1); }, {}},
        {"steps not a number count 1",
         [] { game::lib_gpgs::increment_achievement("a1", "x"); },
         {event("increment_achievement", "true", std::nullopt, "x")}},
        {"negative steps", [] { game::lib_gpgs::increment_achievement("a1", -2); }, {}},
        {"unlock", [] { game::lib_gpgs::unlock_achievement("a2", 7); }, {event("unlock_achievement", "true", "7")}},
        {"event waits for nothing", [] { game::lib_gpgs::submit_event("ev", 2); }, {}},
        {"save",
         [] { game::lib_gpgs::save_snapshot("slot", std::string("DATA"), "desc"); },
         {event("save_game", "true")}},
        {"open", [] { game::lib_gpgs::open_snapshot("slot"); }, {event("load_game", "true", "DATA", "desc")}},
        {"check missing", [] { game::lib_gpgs::open_snapshot("none", true); }, {event("check_load_game", "false")}},
        {"no save data", [] { game::lib_gpgs::save_snapshot("slot", std::nullopt); }, {}},
        {"delete", [] { game::lib_gpgs::delete_snapshot("slot"); }, {event("delete_game", "true")}},
        {"delete again", [] { game::lib_gpgs::delete_snapshot("slot"); }, {event("delete_game", "false")}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(run.after(r.op), r.expect);
    }
    EXPECT_TRUE(run.logged("USER ALREADY LOGGED IN"));
    EXPECT_TRUE(run.logged("Score value missing or not a number."));
    EXPECT_TRUE(run.logged("Steps value shoud be a positive number."));
    // The text "120" reaches the plug-in as a number, while the event repeats it as the text that
    // was given.
    EXPECT_EQ(run.gs().calls("submit_score").at(0).args["score"], 120.0);
    // "x" is not a number, so one step is sent, though the event still carries "x".
    EXPECT_EQ(run.gs().calls("increment_achievement").at(0).args["steps"], 1.0);
    // A submitted event sends no answer to the game, so the recorded call is the only sign that it
    // went out.
    EXPECT_EQ(run.gs().calls("increment_event").at(0).args, json({{"eventId", "ev"}, {"steps", 2.0}}));

    const auto got = run.after([] { game::lib_gpgs::load_achievements(true); });
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["status"], "true");
    // The list arrives as JSON text in real_name. a1 holds the single step counted for "x", since
    // the -2 was refused; a2 was unlocked without steps and shows 0.
    EXPECT_EQ(engine::parse_json(got[0]["real_name"].get<std::string>()), json({{"a1", 1.0}, {"a2", 0}}));

    EXPECT_EQ(run.after([] { game::lib_gpgs::logout(); }), std::vector<json>{event("signout", "true")});
    EXPECT_FALSE(run.gs().signed_in());
}

TEST(LibGpgs, SignInAnswers) {
    struct Row {
        json config;
        bool user_initiated;
        json expect;
    };
    // The flag picks the action name, "user_signin" or "signin". A cancelled sign-in gives its
    // reason in real_name, while a failed one carries only the status. The answer "logged out"
    // becomes a logout event instead of a sign-in result.
    const std::vector<Row> rows = {
        {json::object(), true, event("user_signin", "true")},
        {{{"answers", {{"login", "cancelled"}}}}, false, event("signin", "false", "user_canceled_signin")},
        {{{"answers", {{"login", "cancelled"}}}}, true, event("user_signin", "false", "user_canceled_signin")},
        {{{"failures", {{"login", "network"}}}}, false, event("signin", "false")},
        {{{"answers", {{"login", "logged out"}}}}, false, event("user_logout", "true")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.config.dump());
        Game run("play", r.config);
        const bool ui = r.user_initiated;
        // The whole list is compared, so one sign-in must give exactly one event.
        EXPECT_EQ(run.after([ui] { game::lib_gpgs::login(ui); }), std::vector<json>{r.expect});
    }
}

TEST(LibGpgs, AutomaticSaveKeepsAStoredGameThatIsAhead) {
    struct Row {
        const char* stored_contents;
        json stored_level;  // what lib_backup reads from it
        json local_level;   // lib_stats
        bool written;
    };
    // A stored level of 5 against a local 3 keeps the stored game, also when the levels are text;
    // 3 against 5 is overwritten. If either level is unknown, or the stored game is empty, the new
    // data is written.
    const std::vector<Row> rows = {
        {"OLD", 5, 3, false}, {"OLD", "5", "3", false}, {"OLD", 3, 5, true},
        {"OLD", nullptr, 1, true}, {"OLD", 5, nullptr, true}, {"", 5, 3, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.stored_contents) + " " + r.stored_level.dump() + " " + r.local_level.dump());
        Game run("play");
        game::lib_gpgs::login();
        run.h.frames(2);
        auto& m = *game::G().lib_gpgs;
        json asked;
        // Stands in for the backup reader and keeps the request, so that its form can be checked
        // below. A null level makes it answer null, as for a stored game that cannot be read.
        m.backup_get_info = [&](const json& req) {
            asked = req;
            return r.stored_level.is_null() ? json() : json({{"level", r.stored_level}});
        };
        m.stats_get_stats_data = [&](const std::string&, bool) { return r.local_level; };
        // Puts the stored game straight into the plug-in, so no save event or comparison happens
        // before the one under test.
        run.gs().put_snapshot("auto", r.stored_contents, "");
        // An automatic save sends no event whether it writes or not, so the outcome shows only in
        // the stored contents.
        EXPECT_TRUE(run.after([] { game::lib_gpgs::save_snapshot("auto", std::string("NEW"), "d", true); }).empty());
        EXPECT_EQ(run.gs().snapshots()["auto"]["contents"], r.written ? "NEW" : r.stored_contents);
        // Checked only for stored games with contents, which are handed to the reader unchanged
        // and marked as encoded.
        if (*r.stored_contents) {
            EXPECT_EQ(asked, json({{"data", r.stored_contents}, {"encoded", true}}));
        }
    }
}

TEST(LibGpgs, PrintedAnswersHideSecrets) {
    // The secrets sit at the top level, in a nested object and in an object inside a list, so the
    // redaction has to go through the whole structure.
    const json answer = {{"phase", "logged in"},
                         {"idToken", "eyJhbGciOi"},
                         {"player", {{"name", "Ann"}, {"serverAuthCode", "4/0Ab"}}},
                         {"list", json::array({{{"accessToken", "ya29"}}})}};
    const json shown = game::lib_gpgs::redacted(answer);
    EXPECT_EQ(shown["phase"], "logged in");
    EXPECT_EQ(shown["player"]["name"], "Ann");
    // Searches the whole printed text, so a secret left under any key is found, while the phase
    // and the player's name must stay readable.
    for (const char* secret : {"eyJhbGciOi", "4/0Ab", "ya29"})
        EXPECT_EQ(shown.dump().find(secret), std::string::npos) << secret;
}
