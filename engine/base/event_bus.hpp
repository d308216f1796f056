#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A named event. `data` carries plain records; `extra` carries what JSON cannot (object handles).
struct Event {
    Event() = default;
    explicit Event(std::string n, nlohmann::json d = nlohmann::json::object()) : name(std::move(n)), data(std::move(d)) {}
    std::string name;
    nlohmann::json data = nlohmann::json::object();
    std::any extra;
};

using ListenerId = uint64_t;
using EventListener = std::function<bool(const Event&)>;  // true: the listener handled (claimed) it

// Process-wide named events. Every listener of a name hears each event, in the order added;
// listeners added during a dispatch hear the next event, listeners removed during it hear no more.
class EventBus {
public:
    ListenerId add(const std::string& name, EventListener fn);
    bool remove(ListenerId id);
    bool has_listeners(const std::string& name) const;
    size_t count(const std::string& name) const;
    // The names that have listeners now, in name order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [name, list] : listeners_)
            if (!list.empty()) out.push_back(name);
        return out;
    }
    // Returns true when any listener claimed the event.
    bool dispatch(const Event& event);
    void set_dispatch(std::function<bool(const std::function<bool()>&)> guard) { guard_ = std::move(guard); }

private:
    struct Entry { ListenerId id; EventListener fn; };
    std::map<std::string, std::vector<Entry>> listeners_;
    ListenerId next_ = 1;
    std::function<bool(const std::function<bool()>&)> guard_;
};

}  // namespace engine
