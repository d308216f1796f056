#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The device a run pretends to be: what the game reads as system information.
struct DeviceProfile {
    std::string name;
    std::string platform;     // "android", "ios", "win32", "macos"
    std::string environment;  // "simulator" or "device"
    std::string model;
    std::string device_id;
    int api_level = 0;        // Android API level; 0 elsewhere
    std::string app_version_string = "1.0.0";
    std::string build = "1";
    std::string target_store;  // the app fills this from its build
};

// "desktop" is the window acting as the simulator of an Android device.
std::optional<DeviceProfile> device_profile(std::string_view name);
std::vector<std::string> device_profile_names();

}  // namespace engine
