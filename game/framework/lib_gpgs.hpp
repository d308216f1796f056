#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/event_bus.hpp"
#include "engine/core/owner.hpp"
#include "engine/core/timers.hpp"

// Game services of the "play" build: sign-in, leaderboards, achievements, events and saved games. Every
// outcome becomes one bus event "gameServicesEvent" {name, action, status, real_name, value}, the optional
// fields as text, so callers never handle the plug-in's own answers. Every operation but init, login,
// logout and is_connected needs a signed-in player.
namespace game::lib_gpgs {

inline constexpr std::string_view kEvent = "gameServicesEvent";
inline constexpr int64_t kAutoInitMs = 100;

class LibGpgs {
public:
    explicit LibGpgs(engine::Engine& e) : owner(e) {}
    engine::Owner owner;  // the plug-in's answers and the automatic start
    bool initialized = false;   // the plug-in reported a successful start
    bool initializing = false;  // from the start request until its answer
    engine::TimerHandle autoinit_timer;

    // Supplied by a build that uses saved games (lib_backup's get_info and lib_stats' get_stats_data): an
    // automatic save keeps a stored game whose level is ahead of the player's. Unset: no such check.
    std::function<nlohmann::json(const nlohmann::json& request)> backup_get_info;
    std::function<nlohmann::json(const std::string& key, bool flag)> stats_get_stats_data;

    // Plug-in answers waiting for their request.
    std::map<uint64_t, std::function<void(const nlohmann::json&)>> waiting;
    void on_answer(const engine::Event& event);
};

// Loads the module on first use in a run (G().lib_gpgs) and arms its 100 ms start.
LibGpgs& load();

bool init();
void login(bool user_initiated = false);
void logout();
bool is_connected(bool report = false);

struct LeaderboardOptions {
    bool friends_only = false;
    std::string time_span;  // "all time", "weekly" or "daily"; any other is left out
};
// Without an id, the screen of every board.
void show_leaderboard(const std::string& leaderboard_id = "", const LeaderboardOptions& options = {});
// score: a number or a text that reads as one. real_name: the caller's own name, sent back as text.
void submit_leaderboard_score(const std::string& leaderboard_id, const nlohmann::json& score,
                              const nlohmann::json& real_name = nullptr);

void show_achievements();
// steps: a positive number, or 1 when it does not read as one.
void increment_achievement(const std::string& achievement_id, const nlohmann::json& steps = nullptr,
                           const nlohmann::json& real_name = nullptr);
void unlock_achievement(const std::string& achievement_id, const nlohmann::json& real_name = nullptr);
void load_achievements(bool reload = false);
void submit_event(const std::string& event_id, const nlohmann::json& steps = nullptr,
                  const nlohmann::json& real_name = nullptr);

// Snapshots: an empty file name is a missing one. "My Savegames" when no title is given.
void show_snapshots_dialog(const std::string& title = "");
// True when the save went out to the service.
bool save_snapshot(const std::string& filename, const std::optional<std::string>& save_data,
                   const std::string& description = "", bool auto_save = false);
void open_snapshot(const std::string& filename, bool check = false);
void load_snapshots(bool reload = false);
// True when the delete went out to the service.
bool delete_snapshot(const std::string& filename);

// A plug-in answer as it is printed: secrets and tokens hidden.
nlohmann::json redacted(const nlohmann::json& answer);

}  // namespace game::lib_gpgs
