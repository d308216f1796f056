#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/util/system_info.hpp"

namespace game::settings {

// The four constants every other key follows from. One build is made per store.
struct BuildConstants {
    std::string app_version = "1.13";
    std::string targetPlatform = "play";  // "play", "itunes", "amazon", "windows"; any other value takes no store branch
    bool nativeBuild = true;
    bool debug = false;
};

// The constants this binary was built with (MEDLINGS_STORE, MEDLINGS_NATIVE_BUILD, MEDLINGS_DEBUG).
BuildConstants build_constants();

// The settings record `kestro_settings`. A key left out of the record reads as absent (the reader's default).
nlohmann::json build(const BuildConstants& constants, const engine::DeviceProfile& device);

// The maker's privacy page: the setting `appURL` + "privacy-policy". The menu's button and the privacy
// notice, when its document names none, lead there.
std::string privacy_url();

}  // namespace game::settings
