/*
 * Looks up simulated devices in a fixed table and hands each out as its own copy, which the caller
 * may change freely. Both functions walk the same table, so a listed name can be looked up again.
 */
#include "engine/util/system_info.hpp"

#include "engine/util/printable.hpp"

#include <array>
#include <cstdio>

namespace engine {

namespace {

// Holds only pointers to string literals and a number, so the table can be constexpr and nothing
// in it needs freeing.
struct Row {
    const char* name;
    const char* platform;
    const char* environment;
    const char* model;
    const char* device_id;
    int api_level;
};

// Device ids are made up, fixed so that runs repeat.
constexpr std::array<Row, 5> kProfiles{{
    {"desktop", "android", "simulator", "Simulator", "00000000000000000000000000000000", 30},
    {"android", "android", "device", "Pixel 6", "6b1e0d2a9c4f47e3a8d5b7c2e1f09a34", 30},
    {"android19", "android", "device", "Nexus 5", "3f8a2c6e1b9d4075c2e4a6b8d0f13579", 19},
    {"ios", "ios", "device", "iPhone12,1", "9d2f4b6a8c0e1d3f5a7b9c1e3f5a7b9d", 0},
    {"windows", "win32", "device", "Windows PC", "c4e6a8b0d2f41357a9cbe0f2d4b6a8c1", 0},
}};

}  // namespace

std::optional<DeviceProfile> device_profile(std::string_view name) {
    for (const Row& r : kProfiles) {
        // Compares the characters, case included: "Android" does not match "android".
        if (name != r.name) continue;
        // The fields with no column in Row, such as app_version_string and build, keep their
        // defaults.
        DeviceProfile p;
        p.name = r.name;
        p.platform = r.platform;
        p.environment = r.environment;
        p.model = r.model;
        p.device_id = r.device_id;
        p.api_level = r.api_level;
        return p;
    }
    std::fprintf(stderr, "system_info: no device profile \"%s\"\n", printable(name).c_str());
    return std::nullopt;
}

std::vector<std::string> device_profile_names() {
    std::vector<std::string> names;
    for (const Row& r : kProfiles) names.emplace_back(r.name);
    return names;
}

}  // namespace engine
