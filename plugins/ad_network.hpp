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

// How one ad network speaks: the bus event its carriers report through, and its status words.
struct AdNetworkWords {
    std::string key;     // provider key, "admob"
    std::string event;   // carrier event name, "AdmobEvent"
    std::string native;  // its operation on the maker's native library ("Admob"), empty when it has none
    std::string no_fill = "noads";
    std::vector<std::string> interstitial_show = {"opened", "closed"};
    std::vector<std::string> video_show = {"show_video_started", "show_video_finished"};
    std::string interstitial_error;  // reported when an interstitial show fails; empty: nothing
    std::string video_error = "show_video_error";
    // Statuses some other calls report, by method: {method: [status | {type, status, info}]}.
    nlohmann::json reports = nlohmann::json::object();
};

// The seventeen networks with a maker's plug-in.
const std::vector<AdNetworkWords>& ad_networks();
const AdNetworkWords* ad_network(std::string_view key);
const AdNetworkWords* ad_network_by_native(std::string_view native);

// A readiness answer delivered later (next frame at the earliest), once.
using AdCallback = std::function<void(bool)>;

// What a carrier of ad networks does with a call: loads report "loaded" or the no-fill word later, shows
// report the network's show statuses one frame apart, readiness questions answer whether an ad of that kind
// is loaded and not yet shown. Every status is a bus event {name, provider, type, status, info?} posted from
// an engine timer on the main thread. Methods are sorted by name: load*, create_banner (loads), show*
// (shows), is*/isLoaded (readiness), hide_banner/destroy_banner; a name with "banner" is of type "banner",
// with "skippable" of type "interstitial", with "video" of type "rewardedVideo", any other "interstitial".
//
// Beside the frame's keys, the configuration reads:
//   "answers":  {method: value}        what a call answers at once, in place of the readiness state
//   "fill":     bool | {method: bool}  whether a load finds an ad (default true)
//   "delays":   {method | "*": ms}     when the first status of a call arrives (default 0: the next frame)
//   "failures": {method: true|reason}  a load reports no fill with the reason as info; a show its error word
//   "reports":  {method: [status | {type, status, info}]}  what a call reports in place of the usual ([]: nothing)
class AdCarrier : public StandIn {
public:
    using StandIn::StandIn;

    // Whether an ad of the carrier type ("interstitial", "banner", "rewardedVideo") is loaded and unshown.
    bool loaded(const std::string& network, const std::string& type) const;

protected:
    nlohmann::json carry(const AdNetworkWords& words, const std::string& method, const nlohmann::json& args,
                         AdCallback callback);

private:
    void report(const AdNetworkWords& words, std::vector<nlohmann::json> statuses, size_t index, int64_t delay);

    std::map<std::string, std::map<std::string, bool>> loaded_;  // network -> type -> ready
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// A maker's ad-network plug-in, "plugin.kestro.lib_ads.<key>". It records every call as the method with the
// argument list.
//
// Beside AdCarrier's keys, the configuration reads:
//   "lacks":  [method, ...]   operations this plug-in does not offer
class AdNetwork : public AdCarrier {
public:
    static constexpr std::string_view kPrefix = "plugin.kestro.lib_ads.";
    AdNetwork(engine::Engine& engine, std::string name);

    bool offers(const std::string& method) const;
    // The call's answer at once (a readiness answer, or null); a callback gets the readiness answer later.
    nlohmann::json call(const std::string& method, const nlohmann::json& args = nlohmann::json::array(),
                        AdCallback callback = {});

    const AdNetworkWords& words() const { return words_; }

private:
    AdNetworkWords words_;
};

}  // namespace plugins
