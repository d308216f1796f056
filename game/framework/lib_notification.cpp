/*
 * Schedules a set of local reminders through one of two native services and renews it when the
 * player returns after a long pause. init() accepts once, registers the first set and listens for
 * system events; onSystemEvent() times the suspension and calls register_notifications(), which is
 * throttled by the time of the last registration. Each new set first cancels the old one, then
 * draws texts at random and stores the returned handles in the module that load() keeps in G().
 */
#include "game/framework/lib_notification.hpp"

#include <memory>

#include "engine/core/engine.hpp"
#include "engine/util/json.hpp"
#include "engine/util/number_text.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/utils.hpp"
#include "plugins/notifications.hpp"
#include "plugins/registry.hpp"

namespace game::lib_notification {

using nlohmann::json;

namespace {

constexpr const char* kTag = "LIB_NOTIFICATION";

double now_seconds() { return game::G().engine.clock().wall_seconds(); }

bool on_device() { return game::G().engine.system().environment != "simulator"; }

// The Android builds that carry the maker's plug-ins.
bool uses_plugin() {
    const std::string store = game::setting().targetPlatform.value_or("");
    return (store == "play" || store == "amazon") && game::setting().nativeBuild.value_or(false);
}

bool uses_platform_service() { return game::setting().targetPlatform.value_or("") == "itunes"; }

plugins::KestroNotifications* plugin() {
    // The targetPlatform values accepted here and in platform_service() do not overlap, so at most
    // one of the two returns a pointer.
    if (!uses_plugin() || !on_device()) return nullptr;
    return game::G().engine.service<plugins::Registry>().require<plugins::KestroNotifications>(
        plugins::KestroNotifications::kName);
}

plugins::PlatformNotifications* platform_service() {
    if (!uses_platform_service() || !on_device()) return nullptr;
    return game::G().engine.service<plugins::Registry>().require<plugins::PlatformNotifications>(
        plugins::PlatformNotifications::kName);
}

// As the bridge takes values: whole numbers without a fraction.
std::string as_text(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return engine::whole_number_text(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    // A reminder without an alert therefore gets an empty text, not the word "null".
    if (v.is_null()) return "";
    return engine::dump_json(v);
}

json reminder_texts() {
    const auto& reminders = game::setting().notifications;
    // A missing or non-array setting gives an empty list, so registering then schedules nothing.
    return reminders && reminders->is_array() ? *reminders : json::array();
}

}  // namespace

void LibNotification::onSystemEvent(const engine::Event& event) {
    auto t = event.data.find("type");
    const std::string type = t != event.data.end() && t->is_string() ? t->get<std::string>() : "";
    game::debug(kTag, "System event name and type: " + event.name + " -> " + type);
    if (type == "applicationSuspend") {
        last_suspend = now_seconds();
    } else if (type == "applicationResume" && last_suspend) {
        // A resume with no suspend seen before it is ignored. The call is not forced, so the
        // throttle still applies: coming back after 40 minutes to a set registered 50 minutes ago
        // changes nothing.
        if (now_seconds() - *last_suspend > kResumeThresholdSeconds) register_notifications();
    }
}

LibNotification& load() {
    auto& g = game::G();
    if (g.lib_notification) return *g.lib_notification;
    g.lib_notification = make_owned<LibNotification>(g.engine);
    return *g.lib_notification;
}

double day_length() { return game::setting().debug.value_or(false) ? kDebugDaySeconds : kDaySeconds; }

std::string joined_text(const std::vector<std::string>& alerts, size_t i) {
    if (i == 0 || i > alerts.size()) return {};
    std::string text = alerts[i - 1];
    // For i = 7 this appends alerts 6, 5, 4 and 3 to alert 7, and the next line adds the ellipsis;
    // for i = 2 it appends alert 1 only. The test back < i keeps the unsigned index from wrapping.
    for (size_t back = 1; back <= 4 && back < i; ++back) text += "###" + alerts[i - 1 - back];
    if (i > 5) text += "###...";
    return text;
}

bool init() {
    auto& m = load();
    if (m.initialized || !game::G().session.notifications.value_or(false) || !on_device()) {
        game::debug(kTag, "Local notifications disabled. Running in simulator!");
        return false;
    }
    game::debug(kTag, "Local notifications enabled. Running on device!");
    // Must be set before the next call, because register_notifications() calls init() while this
    // is false and the two would recurse without end.
    m.initialized = true;
    register_notifications();
    m.owner.listen("system", [&m](const engine::Event& ev) {
        m.onSystemEvent(ev);
        return false;
    });
    return true;
}

bool register_notifications(bool force) {
    game::debug(kTag, "REGISTER notifications");
    auto& g = game::G();
    auto& m = load();
    // When this call starts the module, init() has already registered a set. If that set has
    // handles, the throttle below ends an unforced outer call with false.
    if (!m.initialized) init();
    const double now = now_seconds();
    // Without handles there is no set to keep, so the throttle does not hold after
    // cancel_notifications().
    if (!m.handles.empty() && !force && m.last_registration && now - *m.last_registration < kThrottleSeconds) {
        game::debug(kTag, "Init delay");
        return false;
    }
    m.last_registration = now;
    cancel_notifications();

    const json texts = reminder_texts();
    // Holds 1-based positions in texts. A drawn one is erased, so no entry is used twice in a set.
    std::vector<size_t> bag;
    for (size_t n = 1; n <= texts.size(); ++n) bag.push_back(n);
    // Three texts give three reminders, at 1, 2 and 3 day lengths. This bound also keeps the bag
    // from running empty.
    const size_t count = std::min(kOffsets.size(), texts.size());
    game::debug(kTag, "max notifications: " + std::to_string(count));

    auto* native = plugin();
    auto* platform = native ? nullptr : platform_service();
    std::vector<std::string> alerts;
    for (size_t i = 1; i <= count; ++i) {
        // The draw has to lie between 1 and the bag's size, since pick - 1 is used as the index.
        const size_t pick = static_cast<size_t>(g.engine.random()(static_cast<int>(bag.size())));
        const json& reminder = texts[bag[pick - 1] - 1];
        bag.erase(bag.begin() + static_cast<long>(pick - 1));
        // Pushed even when empty, so that alerts keeps one entry per reminder, as joined_text()
        // expects.
        alerts.push_back(reminder.is_object() ? as_text(reminder.value("alert", json())) : "");
        const std::string joined = joined_text(alerts, i);
        const double offset = kOffsets[i - 1] * day_length();
        game::debug(kTag, "Setting notification " + std::to_string(i) + " to show in " +
                              engine::whole_number_text(offset) + " sec. with options >>> " +
                              engine::dump_json(reminder));
        game::debug(kTag, "last_alerts : " + joined);
        std::string handle;
        if (native) {
            const json category = reminder.is_object() ? reminder.value("category", json()) : json();
            // The plug-in gets the joined text with the reminder's number, while the platform
            // service below gets the settings entry itself, without the earlier alerts.
            handle = native->schedule(engine::whole_number_text(offset), joined, std::to_string(i), as_text(category));
        } else if (platform) {
            handle = platform->schedule(offset, reminder);
        }
        if (!handle.empty()) m.handles.push_back(std::move(handle));
    }
    return true;
}

void cancel_notifications() {
    auto& m = load();
    // Passes "10", the size of kOffsets, and not the number of handles, so the call does not
    // depend on how many were stored.
    if (auto* native = plugin()) native->cancel_all(std::to_string(kOffsets.size()));
    else if (auto* platform = platform_service()) platform->cancel_all();
    m.handles.clear();
}

}  // namespace game::lib_notification
