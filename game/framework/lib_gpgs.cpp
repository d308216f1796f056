/*
 * Turns calls for sign-in, scores, achievements and saved games into requests to the game-services
 * plug-in, and its later answers into events on the engine's bus. load() creates the shared state,
 * listens for answers and arms the timer that runs init(); the operations check the start and the
 * connection before they ask the plug-in for anything. A plug-in call returns a request id,
 * expect() files a handler under it in waiting, and on_answer() takes that handler out and runs
 * it, which usually ends in send(). Saving and deleting chain two requests: the second leaves from
 * the handler of the first.
 */
#include "game/framework/lib_gpgs.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/engine.hpp"
#include "engine/util/json.hpp"
#include "engine/util/number_text.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/utils.hpp"
#include "plugins/game_services.hpp"
#include "plugins/registry.hpp"

namespace game::lib_gpgs {

using nlohmann::json;

namespace {

constexpr const char* kTag = "LIB_GPGS";
constexpr size_t kRuleWidth = 63;

void say(const std::string& text) { game::debug(kTag, text); }

plugins::GameServices* plugin() {
    return game::G().engine.service<plugins::Registry>().require<plugins::GameServices>(plugins::GameServices::kName);
}

// As a script's tostring.
std::string as_text(const json& v) {
    // A null score or step count is logged as "nil". send() tests for null before it converts, so
    // an absent field does not reach the bus under that word.
    if (v.is_null()) return "nil";
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number()) return engine::json_number_text(v);
    return engine::dump_json(v);
}

// As a script's tonumber: numbers, and texts that are wholly one.
std::optional<double> read_number(const json& v) {
    if (v.is_number()) return v.get<double>();
    if (!v.is_string()) return std::nullopt;
    const std::string s = v.get<std::string>();
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would reject a good number.
    errno = 0;
    const double d = std::strtod(s.c_str(), &end);
    // The end test refuses trailing text: "12abc" stops at the a and gives nothing, while "12.5"
    // is read to its end. strtod also accepts "inf" and "nan", which isfinite turns away.
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::string b(bool v) { return v ? "true" : "false"; }

void send(const std::string& action, std::optional<bool> status = std::nullopt, const json& real_name = nullptr,
          const json& value = nullptr) {
    json data = {{"name", kEvent}, {"action", action}};
    if (status) data["status"] = b(*status);
    // Null means that the field is left out. An empty text is not null and still goes out as a
    // field.
    if (!real_name.is_null()) data["real_name"] = as_text(real_name);
    if (!value.is_null()) data["value"] = as_text(value);
    game::G().engine.events().dispatch(engine::Event(std::string(kEvent), std::move(data)));
}

void print_answer(const std::string& label, const json& answer) {
    std::string head = "-- " + label + " ";
    // "-- on_init " has 11 characters, so 52 dashes bring it to 63. A longer label is left whole;
    // without the test the unsigned subtraction would wrap.
    if (head.size() < kRuleWidth) head.append(kRuleWidth - head.size(), '-');
    say(head);
    // The hiding affects the printed copy alone; the handler receives the full answer.
    say(engine::dump_json(redacted(answer)));
    say(std::string(kRuleWidth, '-'));
}

// An answer without "isError" counts as a success. The answer has to be a JSON object, because
// value() throws on other types.
bool is_error(const json& a) { return a.value("isError", false); }
std::string error_message(const json& a) { return as_text(a.value("errorMessage", json())); }

// Sends the answer of request to fn, printed first under label.
void expect(uint64_t request, const std::string& label, std::function<void(const json&)> fn) {
    auto& m = load();
    // The plug-in call that produced the id has already returned, so this relies on the answer
    // coming later: on_answer() ignores an id that has no entry yet. Filing the same id twice
    // keeps the newer handler.
    m.waiting[request] = [label, fn = std::move(fn)](const json& a) {
        print_answer(label, a);
        // Callers that need no more than the printed answer pass nullptr.
        if (fn) fn(a);
    };
}

// Steps for achievements and events: the number given, 1 when it reads as none; nothing when not positive.
std::optional<double> read_steps(const json& steps) {
    // Null and "abc" become 1 and "3" becomes 3, but 0 and "-2" do read as numbers, so they are
    // refused below and not replaced by 1.
    const double n = read_number(steps).value_or(1);
    if (n <= 0) {
        say("Steps value shoud be a positive number.");
        return std::nullopt;
    }
    return n;
}

// Leaves report at false, so a guard at the head of an operation logs the state without sending
// "check_signin".
bool not_signed_in() {
    if (is_connected()) return false;
    say("User not signed in");
    return true;
}

}  // namespace

// Builds a copy by descending through arrays and objects. The key decides: under a secret key the
// whole value is replaced, even a nested object, while a plain value passed in directly comes back
// unchanged.
json redacted(const json& answer) {
    if (answer.is_array()) {
        json out = json::array();
        for (const auto& v : answer) out.push_back(redacted(v));
        return out;
    }
    if (!answer.is_object()) return answer;
    json out = json::object();
    for (const auto& [k, v] : answer.items()) out[k] = utils::is_secret_key(k) ? json("<hidden>") : redacted(v);
    return out;
}

// Drops an answer that has no readable request id or whose id has no handler waiting.
void LibGpgs::on_answer(const engine::Event& event) {
    const auto id = engine::json_int(event.data, "request");
    if (!id) return;
    auto it = waiting.find(static_cast<uint64_t>(*id));
    if (it == waiting.end()) return;
    // Moved out and erased before the call, because a handler may itself add to the map through
    // expect(), as the ones that open a snapshot do. It also means that one entry serves one
    // answer.
    auto fn = std::move(it->second);
    waiting.erase(it);
    fn(event.data);
}

LibGpgs& load() {
    auto& g = game::G();
    if (g.lib_gpgs) return *g.lib_gpgs;
    auto m = make_owned<LibGpgs>(g.engine);
    // The callbacks keep the object's plain address, which stays the same when the owning pointer
    // is moved into G() below.
    LibGpgs* self = m.get();
    m->owner.listen(std::string(plugins::GameServices::kEvent), [self](const engine::Event& ev) {
        self->on_answer(ev);
        return false;
    });
    // If init() was called by hand before this fires, the flags make the timer's call return
    // false. If that earlier attempt has already failed, the timer tries once more.
    m->autoinit_timer = m->owner.timer(kAutoInitMs, [self](const engine::TimerEvent&) {
        self->autoinit_timer = {};
        init();
    });
    // init() goes through load(), so the object must be published here by the time the timer
    // fires, or a second one would be made.
    g.lib_gpgs = std::move(m);
    return *g.lib_gpgs;
}

// True means that the start request went out. Whether it succeeded shows later, in initialized.
bool init() {
    auto& m = load();
    const std::string store = game::setting().targetPlatform.value_or("");
    if (store != "play") {
        say("GPGS not available for current platform: " + store);
        return false;
    }
    // A failed start leaves both flags false, so a later call may try again; after a success,
    // calls stop here.
    if (m.initialized || m.initializing) {
        say("Already initialized or init in progress");
        return false;
    }
    auto* p = plugin();
    if (!p) {
        say("no game-services plug-in");
        return false;
    }
    // Stays set until the handler below clears it on either outcome, which keeps a second request
    // from leaving while the first is open.
    m.initializing = true;
    if (game::setting().debug.value_or(false)) p->set_debug(true);
    expect(p->init(), "on_init", m.owner.bind([&m](const json& a) {
        if (is_error(a)) {
            say("Initialization error (" + error_message(a) + ")");
            m.initialized = false;
        } else {
            say("Initialization success");
            m.initialized = true;
        }
        m.initializing = false;
    }));
    return true;
}

// A call made before the start or while already signed in is only logged; bus events come from the
// plug-in's answer.
void login(bool user_initiated) {
    say("login(" + b(user_initiated) + ")");
    auto& m = load();
    if (!m.initialized) {
        say("not initialized");
        return;
    }
    if (is_connected()) {
        say("USER ALREADY LOGGED IN");
        return;
    }
    auto* p = plugin();
    if (!p) return;
    // Listeners can tell the two kinds of attempt apart: login(true) reports "user_signin",
    // login(false) reports "signin".
    const std::string action = user_initiated ? "user_signin" : "signin";
    expect(p->login(user_initiated), "on_login", [action](const json& a) {
        const std::string phase = a.value("phase", "");
        // Tested before the error flag, so a cancelled answer that is also marked as an error
        // still carries "user_canceled_signin" in real_name. An answer that matches no branch
        // sends nothing.
        if (phase == "cancelled") {
            say("Cancelled logging in!");
            send(action, false, "user_canceled_signin");
        } else if (is_error(a)) {
            say("Error logging in: " + error_message(a));
            send(action, false);
        } else if (phase == "logged in") {
            send(action, true);
        } else if (phase == "logged out") {
            send("user_logout", true);
        }
    });
}

void logout() {
    say("logout()");
    if (!load().initialized) {
        say("not initialized");
        return;
    }
    if (!is_connected()) {
        say("USER NOT LOGGED IN");
        return;
    }
    // No handler is filed for this call, so "signout" goes out at once and does not wait for the
    // plug-in.
    if (auto* p = plugin()) p->logout();
    send("signout", true);
}

bool is_connected(bool report) {
    auto& m = load();
    // Until a start has succeeded the plug-in is not asked, and the result is false.
    auto* p = m.initialized ? plugin() : nullptr;
    const bool connected = p && p->is_connected();
    say("is_connected(): " + b(connected));
    if (report) send("check_signin", connected);
    return connected;
}

void show_leaderboard(const std::string& leaderboard_id, const LeaderboardOptions& options) {
    say("show_leaderboard(" + leaderboard_id + ")");
    if (not_signed_in()) return;
    json params = json::object();
    // The friends filter and the time span go with a named board only; with an empty id, params
    // stays an empty object and the options are ignored.
    if (!leaderboard_id.empty()) {
        params["leaderboardId"] = leaderboard_id;
        if (options.friends_only) params["friendsOnly"] = true;
        const std::string& span = options.time_span;
        if (span == "all time" || span == "weekly" || span == "daily") params["timeSpan"] = span;
    }
    if (auto* p = plugin()) expect(p->show_leaderboard(params), "on_show_leaderboard", nullptr);
}

void submit_leaderboard_score(const std::string& leaderboard_id, const json& score, const json& real_name) {
    say("submit_leaderboard_score(" + leaderboard_id + ", " + as_text(score) + ")");
    // The sign-in test comes first and is the one refusal that sends "set_high_score" with false.
    // A missing id or an unreadable score is just logged.
    if (not_signed_in()) {
        send("set_high_score", false, real_name, score);
        return;
    }
    if (leaderboard_id.empty()) {
        say("missing leaderboard_id");
        return;
    }
    const auto n = read_number(score);
    if (!n) {
        say("Score value missing or not a number.");
        return;
    }
    auto* p = plugin();
    if (!p) return;
    // The plug-in gets the parsed number, the event the caller's own value: a score given as the
    // text "1500" is submitted as 1500.0 and reported as "1500". Both values are captured by copy,
    // since the answer comes after this call has returned.
    expect(p->submit_score(leaderboard_id, *n), "on_submit_score", [real_name, score](const json& a) {
        if (is_error(a)) say("Error submitting leaderboard score");
        send("set_high_score", !is_error(a), real_name, score);
    });
}

void show_achievements() {
    say("show_achievements()");
    if (not_signed_in()) return;
    if (auto* p = plugin()) expect(p->show_achievements(), "on_show_achievements", nullptr);
}

void increment_achievement(const std::string& achievement_id, const json& steps, const json& real_name) {
    say("increment_achievement(" + achievement_id + ", " + as_text(steps) + ")");
    if (not_signed_in()) {
        send("increment_achievement", false, real_name, steps);
        return;
    }
    if (achievement_id.empty()) {
        say("missing achievement_id");
        return;
    }
    const auto n = read_steps(steps);
    if (!n) return;
    auto* p = plugin();
    if (!p) return;
    // The captured steps are the caller's, not n: with null steps the plug-in gets 1 and the event
    // has no value field.
    expect(p->increment_achievement(achievement_id, *n), "on_increment_achievement", [real_name, steps](const json& a) {
        if (is_error(a)) say("Error submitting achievement increment");
        send("increment_achievement", !is_error(a), real_name, steps);
    });
}

void unlock_achievement(const std::string& achievement_id, const json& real_name) {
    say("unlock_achievement(" + achievement_id + ")");
    if (not_signed_in()) {
        send("unlock_achievement", false, real_name);
        return;
    }
    if (achievement_id.empty()) {
        say("missing achievement_id");
        return;
    }
    auto* p = plugin();
    if (!p) return;
    // Unlocking has no amount, so its events carry real_name but no value.
    expect(p->unlock_achievement(achievement_id), "on_unlock_achievement", [real_name](const json& a) {
        if (is_error(a)) say("Error unlocking achievement");
        send("unlock_achievement", !is_error(a), real_name);
    });
}

void load_achievements(bool reload) {
    say("load_achievements(" + b(reload) + ")");
    if (not_signed_in()) {
        send("get_achievements", false);
        return;
    }
    auto* p = plugin();
    if (!p) return;
    expect(p->load_achievements(reload), "on_load_achievements", [](const json& a) {
        if (is_error(a)) {
            say("Error loading achievements");
            send("get_achievements", false);
            return;
        }
        auto list = a.find("achievements");
        // An answer without a list counts as a failure even when it is not marked as an error. An
        // empty list is a success and yields an empty object.
        if (list == a.end() || !list->is_array()) {
            send("get_achievements", false);
            return;
        }
        json steps = json::object();
        for (const auto& entry : *list) {
            if (!entry.is_object()) continue;
            auto id = entry.find("id");
            if (id == entry.end() || id->is_null()) continue;
            // Builds a map from id to steps: entries {"id": "a", "currentSteps": 3} and {"id":
            // "b"} give {"a": 3, "b": 0}. A repeated id keeps its last count.
            steps[as_text(*id)] = entry.value("currentSteps", json(0));
        }
        const std::string encoded = engine::dump_json(steps);
        say("ENCODED ACHIEVEMENTS: " + encoded);
        // The encoded map is passed third, so listeners find it in real_name and not in value.
        send("get_achievements", true, encoded);
    });
}

void submit_event(const std::string& event_id, const json& steps, const json& real_name) {
    say("submit_event(" + event_id + ", " + as_text(steps) + ")");
    if (not_signed_in()) {
        send("submit_event", false, real_name, steps);
        return;
    }
    if (event_id.empty()) {
        say("missing event_id");
        return;
    }
    const auto n = read_steps(steps);
    if (!n) return;
    // Called without expect(), so a submitted event brings no bus event; the only one sent here is
    // the sign-in refusal above.
    if (auto* p = plugin()) p->increment_event(event_id, *n);
}

void show_snapshots_dialog(const std::string& title) {
    say("show_snapshots_dialog(" + title + ")");
    if (not_signed_in()) return;
    const json params = {{"title", title.empty() ? "My Savegames" : title},
                         {"allowAdd", false},
                         {"allowDelete", false},
                         {"maxNumber", 5}};
    if (auto* p = plugin()) expect(p->show_snapshots(params), "on_show_snapshots", nullptr);
}

namespace {

// A stored game further ahead than the player's own stays.
bool stored_game_ahead(const std::string& contents) {
    // Whatever cannot be read or compared in this function gives false, which lets the save go
    // ahead.
    if (contents.empty()) return false;
    auto& m = load();
    if (!m.backup_get_info) return false;
    const json info = m.backup_get_info({{"data", contents}, {"encoded", true}});
    if (!info.is_object()) return false;
    const auto stored = read_number(info.value("level", json()));
    if (!stored || !m.stats_get_stats_data) return false;
    const auto local = read_number(m.stats_get_stats_data("level", true));
    // A stored level 12 against a local 10 is ahead and stops the save; equal levels do not.
    return local && *local < *stored;
}

}  // namespace

bool save_snapshot(const std::string& filename, const std::optional<std::string>& save_data,
                   const std::string& description, bool auto_save) {
    say("save_snapshot(" + filename + ", " + description + ", " + b(auto_save) + ")");
    if (not_signed_in()) {
        if (!auto_save) send("save_game", false);
        return false;
    }
    if (filename.empty() || !save_data) {
        say(filename.empty() ? "missing filename" : "missing save_data");
        return false;
    }
    auto* p = plugin();
    if (!p) return false;
    // Opening comes first because its answer brings the stored contents that an automatic save is
    // compared with. The handler holds its own copies of the name, data and description, as the
    // caller's references may be gone when it runs.
    expect(p->open_snapshot(filename, true), "on_open_snapshot_for_saving",
           [filename, data = *save_data, description, auto_save](const json& a) {
               auto snap = a.find("snapshot");
               if (is_error(a) || snap == a.end() || !snap->is_object()) {
                   say(is_error(a) ? "Error opening snapshot for saving" : "No snapshot returned!");
                   send("save_game", false);
                   return;
               }
               // An automatic save given up here sends nothing on the bus. With auto_save false
               // the comparison is skipped and the save goes on.
               if (auto_save && stored_game_ahead(snap->value("contents", ""))) return;
               // Looked up again, so that no plug-in pointer is held across the wait for an
               // answer.
               auto* p = plugin();
               if (!p) return;
               expect(p->save_snapshot(filename, data, description), "on_save_snapshot", [auto_save](const json& a) {
                   if (auto_save) return;
                   if (is_error(a)) say("Error saving snapshot");
                   send("save_game", !is_error(a));
               });
           });
    // At this point the open request has left; the save request follows from the handler and may
    // still be dropped there.
    return true;
}

void open_snapshot(const std::string& filename, bool check) {
    say("open_snapshot(" + filename + ", " + b(check) + ")");
    // check changes only the action name that listeners see; the request to the plug-in is the
    // same.
    const std::string action = check ? "check_load_game" : "load_game";
    if (not_signed_in()) {
        send(action, false);
        return;
    }
    if (filename.empty()) {
        say("filename missing");
        return;
    }
    auto* p = plugin();
    if (!p) return;
    expect(p->open_snapshot(filename, false), "on_open_snapshot", [action](const json& a) {
        if (is_error(a)) {
            say("Error opening snapshot " + error_message(a));
            send(action, false);
            return;
        }
        auto snap = a.find("snapshot");
        if (snap == a.end() || !snap->is_object()) {
            say("No snapshot returned!");
            send(action, false);
            return;
        }
        // The contents travel in real_name and the description in value. Missing ones default to
        // an empty text, which is not null, so both fields are present.
        send(action, true, snap->value("contents", ""), snap->value("description", ""));
    });
}

void load_snapshots(bool reload) {
    say("load_snapshots(" + b(reload) + ")");
    if (not_signed_in()) return;
    // The answer is only logged; no bus event follows.
    if (auto* p = plugin())
        expect(p->load_snapshots(reload), "on_load_snapshots", [](const json& a) {
            if (is_error(a)) say("Snapshots error: load_snapshots (" + error_message(a) + ")");
        });
}

bool delete_snapshot(const std::string& filename) {
    say("delete_snapshot(" + filename + ")");
    if (not_signed_in()) {
        send("delete_game", false);
        return false;
    }
    if (filename.empty()) {
        say("missing filename");
        return false;
    }
    auto* p = plugin();
    if (!p) return false;
    // The delete request leaves only after the open has returned a snapshot object. A name that
    // cannot be opened ends in "delete_game" with false.
    expect(p->open_snapshot(filename, false), "on_open_snapshot_for_deleting", [filename](const json& a) {
        auto snap = a.find("snapshot");
        if (is_error(a) || snap == a.end() || !snap->is_object()) {
            say(is_error(a) ? "Error opening snapshot for deleting" : "No snapshot returned!");
            send("delete_game", false);
            return;
        }
        auto* p = plugin();
        if (!p) return;
        expect(p->delete_snapshot(filename), "on_delete_snapshot", [](const json& a) {
            if (is_error(a)) say("Error deleting snapshot");
            send("delete_game", !is_error(a));
        });
    });
    return true;
}

}  // namespace game::lib_gpgs
