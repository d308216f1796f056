/*
 * Answers package queries from configuration and passes ad operations to the shared carrier code
 * under the words of the named network.
 */
#include "plugins/kestro_lib.hpp"

namespace plugins {

std::optional<std::string> KestroLib::Packages(const std::string& operation) {
    record("Packages", {{"operation", operation}});
    if (operation != "get" || failure("Packages")) return std::nullopt;
    auto packages = answer("Packages", nullptr);
    if (!packages.is_string()) return std::nullopt;
    return packages.get<std::string>();
}

nlohmann::json KestroLib::call(const std::string& network, const std::string& operation, const nlohmann::json& args,
                               AdCallback callback) {
    nlohmann::json recorded = nlohmann::json::array({operation});
    // Arguments are flattened after the operation: "show" with ["a", 1] is recorded as ["show",
    // "a", 1].
    if (args.is_array())
        for (const auto& a : args) recorded.push_back(a);
    record(network, recorded);
    const AdNetworkWords* words = ad_network_by_native(network);
    // An unknown network is still recorded, but its callback is never called.
    if (!words) return nullptr;
    return carry(*words, operation, args, std::move(callback));
}

}  // namespace plugins
