#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/stand_in.hpp"

namespace plugins {

// The game-services plug-in of the "play" build: sign-in, leaderboards, achievements, events and saved
// games (snapshots). A request returns its id at once; its answer comes later as the bus event
// "gameServicesPlugin" {name, request (that id), method, isError, and on an error errorCode and
// errorMessage, else the method's result fields}.
//
// Beside the frame's keys, the configuration reads:
//   "answers": {"login": "logged in" | "cancelled" | "logged out"}  the sign-in's phase (default "logged in")
//              {"load_achievements": [...]}                         the list, instead of the one kept here
//   "fill":    {"load_achievements": false}  an answer without a list; {"open_snapshot": false} without a snapshot
// Sign-in takes effect when asked; the answer only reports it.
class GameServices : public StandIn {
public:
    static constexpr std::string_view kName = "plugin.gameservices";
    static constexpr std::string_view kEvent = "gameServicesPlugin";
    using StandIn::StandIn;

    uint64_t init();
    void set_debug(bool on);
    bool is_connected();
    uint64_t login(bool user_initiated);
    void logout();

    // params: {leaderboardId?, friendsOnly?, timeSpan?}; without an id, the screen of every board.
    uint64_t show_leaderboard(const nlohmann::json& params);
    uint64_t submit_score(const std::string& leaderboard_id, double score);

    uint64_t show_achievements();
    uint64_t increment_achievement(const std::string& achievement_id, double steps);
    uint64_t unlock_achievement(const std::string& achievement_id);
    uint64_t load_achievements(bool reload);

    // Events wait for no answer.
    void increment_event(const std::string& event_id, double steps);

    // params: {title, allowAdd, allowDelete, maxNumber}.
    uint64_t show_snapshots(const nlohmann::json& params);
    // Answers {snapshot: {filename, contents, description}}, or no snapshot when it does not exist and
    // create is false.
    uint64_t open_snapshot(const std::string& filename, bool create);
    uint64_t save_snapshot(const std::string& filename, const std::string& contents, const std::string& description);
    uint64_t load_snapshots(bool reload);
    uint64_t delete_snapshot(const std::string& filename);

    // What the service holds: for set-up and checks.
    bool signed_in() const { return signed_in_; }
    bool started() const { return started_; }
    // {filename: {contents, description}}
    const nlohmann::json& snapshots() const { return snapshots_; }
    void put_snapshot(const std::string& filename, const std::string& contents, const std::string& description);
    // {achievement id: {currentSteps, state}}
    const nlohmann::json& achievements() const { return achievements_; }

private:
    // An error when given or when the method is set to fail.
    uint64_t answer_later(const std::string& method, nlohmann::json result = nlohmann::json::object(),
                          std::optional<std::string> error = std::nullopt);
    uint64_t next_ = 0;
    bool started_ = false;
    bool signed_in_ = false;
    nlohmann::json snapshots_ = nlohmann::json::object();
    nlohmann::json achievements_ = nlohmann::json::object();
};

}  // namespace plugins
