#include "plugins/registry.hpp"

namespace plugins {

Registry::Registry(engine::Engine& engine) : engine_(engine) { add_catalogue(*this); }

Registry::~Registry() = default;

StandIn* Registry::require(std::string_view name) {
    if (!available(name)) return nullptr;
    return get(name);
}

StandIn* Registry::get(std::string_view name) {
    if (auto it = made_.find(name); it != made_.end()) return it->second.get();
    auto f = factories_.find(name);
    if (f == factories_.end()) return nullptr;
    auto made = f->second(engine_, std::string(name));
    StandIn* p = made.get();
    // A null result is not kept, so the next call runs the factory again.
    if (p) made_.emplace(std::string(name), std::move(made));
    return p;
}

void Registry::set_available(std::string_view name, bool available) {
    if (available) {
        if (auto it = off_.find(name); it != off_.end()) off_.erase(it);
    } else {
        off_.emplace(name);
    }
}

bool Registry::available(std::string_view name) const { return knows(name) && off_.count(name) == 0; }

void Registry::add(std::string name, Factory make) {
    factories_[std::move(name)] = std::move(make);
}

// Sorted by name, switched-off ones included.
std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, f] : factories_) out.push_back(name);
    return out;
}

}  // namespace plugins
