#pragma once
#include <string>

namespace game::lib_ads_config {

// The provider switch table, one JSON text: store -> {provider key: true | false}. Shipped as
// resources/lib_ads/lib_ads_config.json; empty when the file cannot be read.
std::string text();

}  // namespace game::lib_ads_config
