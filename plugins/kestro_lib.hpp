#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "plugins/ad_network.hpp"

namespace plugins {

// The maker's native library: the ids of the installed packages, and the ad operations of three networks
// ("Admob", "Chartboost", "Fyber"), each taking an operation name first and reporting through that network's
// carrier event. Served as "kestroLib" (the native builds) and as "lib_kestro_win" (the Windows build).
//
// Beside AdCarrier's keys (looked up by the operation name), the configuration reads:
//   "answers":  {"Packages": "com.a;com.b"}  the installed package ids, joined by ";" (default: none)
//   "failures": {"Packages": true}           the library gives nothing
class KestroLib : public AdCarrier {
public:
    static constexpr std::string_view kName = "kestroLib";
    static constexpr std::string_view kWindowsName = "lib_kestro_win";
    using AdCarrier::AdCarrier;

    // Operation "get": the installed package ids joined by ";"; nothing when the platform tells none.
    std::optional<std::string> Packages(const std::string& operation);

    // One ad operation of a network, recorded as the network with [operation, args...]. The answer at once
    // (a readiness answer, or null); a callback gets the readiness answer later. Null for other networks.
    nlohmann::json call(const std::string& network, const std::string& operation,
                        const nlohmann::json& args = nlohmann::json::array(), AdCallback callback = {});
};

}  // namespace plugins
