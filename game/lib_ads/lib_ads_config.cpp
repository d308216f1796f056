#include "game/lib_ads/lib_ads_config.hpp"

#include "engine/util/files.hpp"
#include "game/framework/globals.hpp"

namespace game::lib_ads_config {

std::string text() {
    auto path = game::G().engine.resources()->resolve("lib_ads/lib_ads_config.json");
    auto content = path ? engine::read_file(*path) : std::nullopt;
    if (!content) {
        game::debug("LIB_ADS_CONFIG", "no provider switch table");
        return {};
    }
    return *content;
}

}  // namespace game::lib_ads_config
