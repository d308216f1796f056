/*
 * Schedules local notifications on engine timers and dispatches them as bus events. add puts each
 * one in pending_ and its timer in timers_ under the same handle. From there it either comes due
 * through arrive or is dropped through cancel_unless and forget, and both ways clear the two
 * containers. The two public classes differ in how they read arguments and choose what to cancel.
 */
#include "plugins/notifications.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/core/engine.hpp"

namespace plugins {

namespace {

// Whole text only: "86400" reads, "86400s" and "" do not.
std::optional<double> read_number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // Overflow is caught by errno; "inf" and "nan" parse without an error and need the finite
    // check.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

// A timer that fires after this finds alive_ expired and does nothing.
LocalNotifier::~LocalNotifier() = default;

std::string LocalNotifier::add(double seconds, nlohmann::json event) {
    if (failure("schedule")) return {};
    std::string handle = std::to_string(++next_);
    // Rounded to milliseconds: 1.5 gives 1500. A negative delay counts as 0.
    const int64_t ms = static_cast<int64_t>(std::llround(std::max(0.0, seconds) * 1000));
    // Set last, so these three fields override any of the same name in the given event.
    event["name"] = kEvent;
    event["type"] = "local";
    event["source"] = name();
    pending_.push_back({handle, engine().now() + ms, std::move(event)});
    std::weak_ptr<int> alive = alive_;
    timers_[handle] = engine().timers().add(
        ms,
        [this, alive, handle](const engine::TimerEvent&) {
            if (!alive.expired()) arrive(handle);
        },
        1, "plugin:" + name());
    return handle;
}

// Drops only the timer; cancel_unless rebuilds pending_ itself.
void LocalNotifier::forget(const std::string& handle) {
    if (auto it = timers_.find(handle); it != timers_.end()) {
        engine().timers().cancel(it->second);
        timers_.erase(it);
    }
}

void LocalNotifier::arrive(const std::string& handle) {
    timers_.erase(handle);
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.handle == handle; });
    if (it == pending_.end()) return;
    // The event is moved out and its entry erased before dispatch, because a listener may schedule
    // or cancel and so change pending_.
    engine::Event ev(std::string(kEvent), std::move(it->event));
    pending_.erase(it);
    engine().events().dispatch(ev);
}

std::string KestroNotifications::schedule(const std::string& delay, const std::string& text, const std::string& index,
                                          const std::string& category) {
    record("schedule", {{"delay", delay}, {"text", text}, {"index", index}, {"category", category}});
    auto seconds = read_number(delay);
    if (!seconds) return {};
    return add(*seconds, {{"alert", text}, {"index", index}, {"category", category}});
}

void KestroNotifications::cancel_all(const std::string& count) {
    record("cancel_all", {{"count", count}});
    // An unreadable count becomes 0 and cancels nothing.
    const double n = read_number(count).value_or(0);
    cancel_unless([n](const Pending& p) {
        auto i = read_number(p.event.value("index", ""));
        // With count "3", indexes "1" to "3" are cancelled, while "0", "4" and text that is not a
        // number stay.
        return !(i && *i >= 1 && *i <= n);
    });
}

std::string PlatformNotifications::schedule(double seconds, const nlohmann::json& options) {
    record("schedule", {{"seconds", seconds}, {"options", options}});
    nlohmann::json event = nlohmann::json::object();
    if (options.is_object())
        for (const char* key : {"alert", "badge", "custom", "category"})
            if (auto it = options.find(key); it != options.end()) event[key] = *it;
    return add(seconds, std::move(event));
}

void PlatformNotifications::cancel_all() {
    record("cancel_all");
    cancel_unless([](const Pending&) { return false; });
}

}  // namespace plugins
