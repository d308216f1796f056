/*
 * Answers game-service requests from state held in memory. A request is recorded, changes the
 * sign-in, achievement or snapshot state at once unless it is set to fail, and then goes through
 * answer_later, which returns an id and posts the reply event after the method's delay. State is
 * therefore already changed when the reply arrives. Each request asks failure() for its own state
 * change, and answer_later asks again for the reply.
 */
#include "plugins/game_services.hpp"

namespace plugins {

using nlohmann::json;

// Builds the reply and posts it. Ids count up from 1. An error passed in wins over a configured
// failure.
uint64_t GameServices::answer_later(const std::string& method, json result, std::optional<std::string> error) {
    const uint64_t id = ++next_;
    json data = std::move(result);
    // Set after the result is taken over, so a result field called name, request or method would
    // be overwritten.
    data["name"] = kEvent;
    data["request"] = id;
    data["method"] = method;
    if (!error) error = failure(method);
    if (auto why = error) {
        // The error reply replaces the whole object, so no result field reaches the game with an
        // error.
        data = {{"name", kEvent}, {"request", id}, {"method", method}, {"isError", true}, {"errorCode", 1},
                {"errorMessage", *why}};
    } else {
        data["isError"] = false;
    }
    post(std::string(kEvent), std::move(data), delay_ms(method));
    return id;
}

uint64_t GameServices::init() {
    record("init");
    // A failed init does not clear an earlier successful one.
    if (!failure("init")) started_ = true;
    return answer_later("init");
}

void GameServices::set_debug(bool on) { record("set_debug", {{"on", on}}); }

bool GameServices::is_connected() {
    record("is_connected");
    // Both are needed: logout clears only signed_in_, so a later login works without another init.
    return started_ && signed_in_;
}

uint64_t GameServices::login(bool user_initiated) {
    record("login", {{"userInitiated", user_initiated}});
    // A login before init gets an error reply and leaves the sign-in state as it was.
    if (!started_) return answer_later("login", json::object(), "not started");
    if (failure("login")) {
        // A failed login also ends an earlier sign-in.
        signed_in_ = false;
        return answer_later("login");
    }
    json phase = answer("login", "logged in");
    if (!phase.is_string()) phase = "logged in";
    // Any other phase, such as "cancelled", signs the player out, yet the reply still has isError
    // false.
    signed_in_ = phase == "logged in";
    return answer_later("login", {{"phase", phase}});
}

void GameServices::logout() {
    record("logout");
    signed_in_ = false;
}

uint64_t GameServices::show_leaderboard(const json& params) {
    // Parameters that are not an object are recorded as an empty one.
    record("show_leaderboard", params.is_object() ? params : json::object());
    return answer_later("show_leaderboard");
}

uint64_t GameServices::submit_score(const std::string& leaderboard_id, double score) {
    record("submit_score", {{"leaderboardId", leaderboard_id}, {"score", score}});
    // The score is echoed in the reply and not kept.
    return answer_later("submit_score", {{"leaderboardId", leaderboard_id}, {"score", score}});
}

uint64_t GameServices::show_achievements() {
    record("show_achievements");
    return answer_later("show_achievements");
}

uint64_t GameServices::increment_achievement(const std::string& achievement_id, double steps) {
    record("increment_achievement", {{"achievementId", achievement_id}, {"steps", steps}});
    if (!failure("increment_achievement")) {
        json& a = achievements_[achievement_id];
        // Indexing an unknown id creates a null entry, which becomes an object before fields are
        // read from it.
        if (!a.is_object()) a = json::object();
        // Steps add up without a limit: 2 and then 3 give 5. The state is set only when absent, so
        // an unlocked achievement stays unlocked.
        a["currentSteps"] = a.value("currentSteps", 0.0) + steps;
        if (!a.contains("state")) a["state"] = "revealed";
    }
    return answer_later("increment_achievement", {{"achievementId", achievement_id}});
}

uint64_t GameServices::unlock_achievement(const std::string& achievement_id) {
    record("unlock_achievement", {{"achievementId", achievement_id}});
    if (!failure("unlock_achievement")) {
        json& a = achievements_[achievement_id];
        if (!a.is_object()) a = json::object();
        // Unlocking keeps steps already counted; an achievement never incremented gets 0.
        if (!a.contains("currentSteps")) a["currentSteps"] = 0;
        a["state"] = "unlocked";
    }
    return answer_later("unlock_achievement", {{"achievementId", achievement_id}});
}

uint64_t GameServices::load_achievements(bool reload) {
    record("load_achievements", {{"reload", reload}});
    // With fill off, the reply succeeds but has no achievements field, which differs from an empty
    // list.
    if (!fill("load_achievements")) return answer_later("load_achievements");
    json own = json::array();
    for (const auto& [id, a] : achievements_.items())
        own.push_back({{"id", id}, {"currentSteps", a.value("currentSteps", 0.0)}, {"state", a.value("state", "")}});
    // A configured answer stands in for the list built from achievements_.
    return answer_later("load_achievements", {{"achievements", answer("load_achievements", own)}});
}

void GameServices::increment_event(const std::string& event_id, double steps) {
    record("increment_event", {{"eventId", event_id}, {"steps", steps}});
}

uint64_t GameServices::show_snapshots(const json& params) {
    record("show_snapshots", params.is_object() ? params : json::object());
    return answer_later("show_snapshots");
}

uint64_t GameServices::open_snapshot(const std::string& filename, bool create) {
    record("open_snapshot", {{"filename", filename}, {"create", create}});
    // Leaves before the create step, so a failed open makes no snapshot.
    if (failure("open_snapshot")) return answer_later("open_snapshot");
    // Creation comes before the fill check: with fill off, a new empty snapshot is kept although
    // the reply does not show it.
    if (!snapshots_.contains(filename) && create) put_snapshot(filename, "", "");
    if (!fill("open_snapshot") || !snapshots_.contains(filename)) return answer_later("open_snapshot");
    const json& s = snapshots_[filename];
    return answer_later("open_snapshot", {{"snapshot",
                                           {{"filename", filename},
                                            {"contents", s.value("contents", "")},
                                            {"description", s.value("description", "")}}}});
}

uint64_t GameServices::save_snapshot(const std::string& filename, const std::string& contents,
                                     const std::string& description) {
    record("save_snapshot", {{"filename", filename}, {"contents", contents}, {"description", description}});
    if (!failure("save_snapshot")) put_snapshot(filename, contents, description);
    return answer_later("save_snapshot");
}

uint64_t GameServices::load_snapshots(bool reload) {
    record("load_snapshots", {{"reload", reload}});
    json list = json::array();
    // The list gives names and descriptions only; the contents come from open_snapshot.
    for (const auto& [name, s] : snapshots_.items())
        list.push_back({{"filename", name}, {"description", s.value("description", "")}});
    return answer_later("load_snapshots", {{"snapshots", list}});
}

uint64_t GameServices::delete_snapshot(const std::string& filename) {
    record("delete_snapshot", {{"filename", filename}});
    // Erasing an unknown name changes nothing, and the reply is still a success.
    if (!failure("delete_snapshot")) snapshots_.erase(filename);
    return answer_later("delete_snapshot");
}

void GameServices::put_snapshot(const std::string& filename, const std::string& contents,
                                const std::string& description) {
    // Replaces the whole entry, so an existing snapshot loses its old contents and description.
    snapshots_[filename] = {{"contents", contents}, {"description", description}};
}

}  // namespace plugins
