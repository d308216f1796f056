#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/stand_in.hpp"

namespace plugins {

// The maker's native utility plug-in: the platform's advertising id, fetched in the background, and random
// UUIDs. The id can be read once the fetch has finished; until then, and when the platform has none, the
// stored id is nothing.
//
// Beside the frame's keys, the configuration reads:
//   "answers":  {"advertising_id": text}              the platform's id (default a fixed made-up one)
//   "delays":   {"requestAdvertisingId_async": ms}    how long the fetch takes (default 0: done at once)
//   "fill":     {"requestAdvertisingId_async": false} the platform gives no id
//   "failures": {"get_random_UUID": true}             no UUID can be made
class NativeUtils : public StandIn {
public:
    static constexpr std::string_view kName = "plugin.kestro.nativeutils";
    static constexpr std::string_view kDefaultAdvertisingId = "6f1d2c3b-4a59-4e8f-9b7a-1c2d3e4f5a6b";
    using StandIn::StandIn;

    void SetDebugMode(bool flag);
    void requestAdvertisingId_async();
    std::optional<std::string> getStoredAdvertisingId();
    // A version-4 UUID in lower case, drawn from the engine's random generator.
    std::optional<std::string> get_random_UUID();

    bool debug_mode() const { return debug_; }

private:
    bool debug_ = false;
    std::optional<int64_t> fetched_at_;  // engine ms when the id becomes readable
    std::optional<std::string> fetched_id_;
};

}  // namespace plugins
