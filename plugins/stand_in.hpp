#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace plugins {

// One call the game made on a stand-in; time in engine ms.
struct Call {
    std::string method;
    nlohmann::json args;
    int64_t time = 0;
};

// What every stand-in of a platform plug-in or service shares: it records what it was asked, answers from its
// configuration record, and delivers its later answers as bus events from engine timers on the main thread.
//
// Configuration record (every key optional):
//   "answers":  {method: value}            what a method answers at once
//   "fill":     bool | {method: bool}      whether a request finds content (default true)
//   "delays":   {method | "*": ms}         how long a later answer takes (default 0: the next frame)
//   "failures": {method: true | "reason"}  a method that fails
class StandIn {
public:
    StandIn(engine::Engine& engine, std::string name);
    virtual ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // The name the game requires it by.
    const std::string& name() const { return name_; }

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> calls(std::string_view method) const;
    void clear_calls() { calls_.clear(); }

    const nlohmann::json& config() const { return config_; }
    // Merged into the record (a null value removes a key), so a test sets only what it needs.
    void configure(const nlohmann::json& patch);
    nlohmann::json answer(std::string_view method, nlohmann::json def) const;
    bool fill(std::string_view method) const;
    int64_t delay_ms(std::string_view method) const;
    // The reason, when the method is set to fail.
    std::optional<std::string> failure(std::string_view method) const;

protected:
    void record(std::string method, nlohmann::json args = nlohmann::json::object());
    // Dispatches the event on the bus delay_ms later (at the earliest the next frame). Answers still pending
    // when the stand-in goes are dropped.
    void post(std::string event_name, nlohmann::json data, int64_t delay_ms);
    engine::Engine& engine() { return engine_; }

private:
    engine::Engine& engine_;
    std::string name_;
    std::vector<Call> calls_;
    nlohmann::json config_ = nlohmann::json::object();
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace plugins
