#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/stand_in.hpp"

namespace engine {
class Engine;
}

namespace plugins {

// The stand-ins of one run, found by the name the game requires a plug-in or service by
// (engine.service<plugins::Registry>()). Each is made on first use and lives as long as the run.
class Registry {
public:
    using Factory = std::function<std::unique_ptr<StandIn>(engine::Engine&, const std::string& name)>;

    explicit Registry(engine::Engine& engine);
    ~Registry();

    // What the game asks for: null when no such plug-in exists or this build and store lack it.
    StandIn* require(std::string_view name);
    template <typename T>
    T* require(std::string_view name) { return dynamic_cast<T*>(require(name)); }

    // For set-up and tests: the stand-in whether or not it is available; null only for unknown names.
    StandIn* get(std::string_view name);
    template <typename T>
    T* get(std::string_view name) { return dynamic_cast<T*>(get(name)); }

    // Every known stand-in is available until switched off.
    void set_available(std::string_view name, bool available);
    bool available(std::string_view name) const;

    // A kind of stand-in under a name; the built-in ones come from the catalogue. A stand-in already made
    // under that name stays.
    void add(std::string name, Factory make);
    bool knows(std::string_view name) const { return factories_.count(name) != 0; }
    std::vector<std::string> names() const;

private:
    engine::Engine& engine_;
    std::map<std::string, Factory, std::less<>> factories_;
    std::map<std::string, std::unique_ptr<StandIn>, std::less<>> made_;
    std::set<std::string, std::less<>> off_;
};

// Fills a registry with the stand-ins this machine offers (catalogue.cpp).
void add_catalogue(Registry& registry);

// The usual factory: a stand-in class made with the engine and the name it was required by.
template <typename T>
Registry::Factory make_stand_in() {
    return [](engine::Engine& e, const std::string& name) { return std::make_unique<T>(e, name); };
}

}  // namespace plugins
