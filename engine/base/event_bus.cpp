/*
 * Keeps listeners in one list per event name and calls them in the order they were added. Ids come
 * from one counter shared by all names, so remove() needs no name. A name stays in the map after
 * its last listener goes, with an empty list.
 */
#include "engine/base/event_bus.hpp"

#include <algorithm>

namespace engine {

ListenerId EventBus::add(const std::string& name, EventListener fn) {
    ListenerId id = next_++;
    listeners_[name].push_back({id, std::move(fn)});
    return id;
}

bool EventBus::remove(ListenerId id) {
    for (auto& [name, list] : listeners_) {
        auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.id == id; });
        if (it != list.end()) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

bool EventBus::has_listeners(const std::string& name) const { return count(name) > 0; }

size_t EventBus::count(const std::string& name) const {
    auto it = listeners_.find(name);
    return it == listeners_.end() ? 0 : it->second.size();
}

bool EventBus::dispatch(const Event& event) {
    auto it = listeners_.find(event.name);
    if (it == listeners_.end()) return false;
    // Listeners may add or remove others while running, which can move the list's entries, so
    // dispatch walks a copy of the ids and looks each one up again.
    std::vector<ListenerId> ids;
    ids.reserve(it->second.size());
    for (const auto& e : it->second) ids.push_back(e.id);
    bool claimed = false;
    for (ListenerId id : ids) {
        auto& list = listeners_[event.name];
        auto found = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.id == id; });
        if (found == list.end()) continue;  // removed by an earlier listener
        EventListener fn = found->fn;      // the listener may remove itself while running
        bool r = guard_ ? guard_([&] { return fn(event); }) : fn(event);
        // A claim does not stop the loop; later listeners still run.
        claimed = claimed || r;
    }
    return claimed;
}

}  // namespace engine
