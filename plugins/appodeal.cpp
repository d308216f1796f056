/*
 * Plays an ad network's client from configuration and engine timers. init and show build lists of
 * events, which report hands to the listener one timer at a time. cache sets a type's flag in
 * cached_ after the configured delay, and show goes by that flag. Timer callbacks hold a weak
 * reference to alive_, so one that fires after the binding is gone does nothing.
 */
#include "plugins/appodeal.hpp"

#include "engine/core/engine.hpp"

namespace plugins {

using nlohmann::json;

void AppodealBinding::init(Listener listener, const json& options) {
    record("init", options);
    if (listener_) return;  // started once per run
    listener_ = std::move(listener);
    auto_cache_ = options.is_object() && options.value("autoCache", false);
    report({{{"type", "init"}, {"phase", "init"}}}, 0, 0);
    std::vector<std::string> types = {"banner", "interstitial", "rewardedVideo"};
    if (options.is_object() && options.contains("supportedAdTypes") && options["supportedAdTypes"].is_array()) {
        // A given list replaces the default three, so an empty one leaves no type to cache. The
        // list matters only with autoCache.
        types.clear();
        for (const auto& t : options["supportedAdTypes"])
            if (t.is_string()) types.push_back(t.get<std::string>());
    }
    if (auto_cache_)
        for (const auto& t : types) cache(t);
}

bool AppodealBinding::cached(const std::string& type) const {
    auto it = cached_.find(type);
    return it != cached_.end() && it->second;
}

bool AppodealBinding::isLoaded(const std::string& type, const json& options) {
    record("isLoaded", {{"type", type}, {"options", options}});
    auto answers = answer("isLoaded", nullptr);
    // A configured boolean for this type wins over the cache. show does not ask for it and goes by
    // the cache alone.
    if (answers.is_object() && answers.contains(type) && answers[type].is_boolean()) return answers[type].get<bool>();
    return cached(type);
}

void AppodealBinding::show(const std::string& type, const json& options) {
    record("show", {{"type", type}, {"options", options}});
    // Without a cached ad the call is recorded but brings no event and no refill.
    if (!cached(type)) return;
    std::vector<json> events;
    if (type == "interstitial") {
        // Spent at once, so a second show before the refill reports nothing. A banner keeps its
        // flag and can be shown again.
        cached_[type] = false;
        events = {{{"type", type}, {"phase", "displayed"}}, {{"type", type}, {"phase", "closed"}}};
    } else if (type == "rewardedVideo") {
        cached_[type] = false;
        events = {{{"type", type}, {"phase", "playbackBegan"}},
                  {{"type", type},
                   {"phase", "playbackEnded"},
                   {"data", answer("reward", {{"amount", 1}, {"name", "coins"}})}},
                  {{"type", type}, {"phase", "closed"}}};
    } else if (type == "banner") {
        events = {{{"type", type}, {"phase", "displayed"}}};
    }
    report(std::move(events), 0, 0);
    // The refill is scheduled now, without waiting for the "closed" event to be delivered.
    if (auto_cache_ && type != "banner") cache(type);
}

void AppodealBinding::hide(const std::string& type) { record("hide", {{"type", type}}); }

void AppodealBinding::cache(const std::string& type) {
    std::weak_ptr<int> alive = alive_;
    engine().timers().add(
        delay_ms(type),
        [this, alive, type](const engine::TimerEvent&) {
            if (alive.expired()) return;
            // Asked when the timer fires, not when caching was requested.
            const bool found = fill(type) && !failure(type);
            cached_[type] = found;
            if (listener_) listener_({{"type", type}, {"phase", found ? "loaded" : "failed"}});
        },
        1, "plugin:" + name());
}

// Sends events[index] and schedules the rest from inside the callback, so the next event is queued
// only once the listener has returned. The delay applies to the first event; later ones use 0. An
// empty list ends here at once.
void AppodealBinding::report(std::vector<json> events, size_t index, int64_t delay) {
    if (index >= events.size() || !listener_) return;
    std::weak_ptr<int> alive = alive_;
    engine().timers().add(
        delay,
        [this, alive, events = std::move(events), index](const engine::TimerEvent&) mutable {
            if (alive.expired()) return;
            listener_(events[index]);
            // The listener may have destroyed the binding, so this is checked again before calling
            // a member.
            if (alive.expired()) return;
            report(std::move(events), index + 1, 0);
        },
        1, "plugin:" + name());
}

}  // namespace plugins
