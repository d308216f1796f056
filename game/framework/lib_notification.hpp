#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/event_bus.hpp"
#include "engine/core/owner.hpp"

// Local reminders that invite the player back: ten at fixed day offsets after the last registration, with the
// settings' reminder texts in a random order. The Android builds with native plug-ins use the maker's
// notification plug-in, "itunes" the platform's service; elsewhere, and in the simulator, nothing is scheduled.
namespace game::lib_notification {

// Reminder offsets in day lengths.
inline constexpr std::array<int, 10> kOffsets{1, 2, 3, 7, 14, 21, 28, 35, 42, 49};
inline constexpr double kDaySeconds = 86400;
inline constexpr double kDebugDaySeconds = 2;  // the whole series then runs within 98 s
inline constexpr double kThrottleSeconds = 3600;
inline constexpr double kResumeThresholdSeconds = 1800;

class LibNotification {
public:
    explicit LibNotification(engine::Engine& e) : owner(e) {}
    engine::Owner owner;  // its listener of the system's events
    bool initialized = false;
    // What the services returned for the current set; empty at first and after every cancel.
    std::vector<std::string> handles;
    std::optional<double> last_registration;  // wall seconds
    std::optional<double> last_suspend;       // wall seconds

    void onSystemEvent(const engine::Event& event);
};

// The module, made on first use in a run and published as G().lib_notification.
LibNotification& load();

// Accepts once, when the session's `notifications` is true and the game runs on a device: registers the
// reminders and starts watching suspend and resume. True when it accepted.
bool init();
// Cancels the current set and schedules a new one; false when throttled (a set exists, not forced, and less
// than an hour since the last registration).
bool register_notifications(bool force = false);
void cancel_notifications();

// 86400 s, or 2 s in debug builds.
double day_length();
// Reminder i (1-based) of a set whose alerts are given in reminder order: its own alert, then those of up to
// four reminders before it, newest first, joined by "###", and "###..." past the fifth.
std::string joined_text(const std::vector<std::string>& alerts, size_t i);

}  // namespace game::lib_notification
