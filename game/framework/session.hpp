#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The saved player record, "session.dat". A field the file lacks stays absent, so each reader applies its
// own default and a save writes no field the player's file did not have; whatever else the file holds
// (other keys, or a known key with a value of another type) is written back as it was read.
namespace game::session {

struct Session {
    std::optional<bool> music;            // the menu's music switch
    std::optional<bool> sound;            // the sound switch
    std::optional<double> patient_count;  // cured patients, a whole number as written
    std::optional<bool> notifications;    // reminders asked for
    std::optional<bool> restored;
    std::optional<double> first_run;       // seconds: the time of the first start
    std::optional<double> first_day_rate;  // 1 once the rate dialog has used its first-run turn
    nlohmann::json others = nlohmann::json::object();
};

// Anything but an object reads as a record with no fields.
Session decode(const nlohmann::json& stored);
nlohmann::json encode(const Session& session);
// The first field the file held a value of another type for; none when every one it held was of its type.
std::optional<std::string> mistyped(const Session& session);

}  // namespace game::session
