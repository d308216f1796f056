#pragma once
#include <string>

namespace game::lib_ads_settings {

// The built-in ad settings document, one JSON text, used until the ad-settings service has sent a valid
// one. Shipped as resources/lib_ads/lib_ads_settings.json; empty when the file cannot be read.
std::string text();

}  // namespace game::lib_ads_settings
