#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "plugins/stand_in.hpp"

namespace plugins {

// The appodeal network's client binding. Started with a listener and options {appKey, testMode, autoCache,
// supportedAdTypes?}; it then caches one ad of each supported type (all three without a list) and reports
// each step to the listener as {type, phase, data?}, from engine timers on the main thread: first
// {type "init", phase "init"}, then per type "loaded" or "failed"; a show reports "displayed" and "closed"
// (interstitial), "playbackBegan", "playbackEnded" with the reward data and "closed" (rewarded video), or
// "displayed" (banner), and with automatic caching the next ad is cached afterwards. Types: "interstitial",
// "rewardedVideo", "banner".
//
// Beside the frame's keys, the configuration reads:
//   "fill":    bool | {type: bool}     whether caching finds an ad of that type (default true)
//   "delays":  {type | "*": ms}        how long caching an ad takes (default 0: the next frame)
//   "answers": {"isLoaded": {type: bool}, "reward": data}   readiness in place of the cache; the reward data
class AppodealBinding : public StandIn {
public:
    static constexpr std::string_view kName = "appodeal";
    using Listener = std::function<void(const nlohmann::json& event)>;
    using StandIn::StandIn;

    void init(Listener listener, const nlohmann::json& options);
    bool isLoaded(const std::string& type, const nlohmann::json& options = nullptr);
    void show(const std::string& type, const nlohmann::json& options = nullptr);
    void hide(const std::string& type);

    bool cached(const std::string& type) const;

private:
    void cache(const std::string& type);
    void report(std::vector<nlohmann::json> events, size_t index, int64_t delay);

    Listener listener_;
    bool auto_cache_ = false;
    std::map<std::string, bool> cached_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace plugins
