/*
 * Reads the file anew on each call, keeping and parsing nothing; an unresolved path and a failed
 * read both end in the logged empty result.
 */
#include "game/lib_ads/lib_ads_settings.hpp"

#include "engine/util/files.hpp"
#include "game/framework/globals.hpp"

namespace game::lib_ads_settings {

std::string text() {
    auto path = game::G().engine.resources()->resolve("lib_ads/lib_ads_settings.json");
    auto content = path ? engine::read_file(*path) : std::nullopt;
    if (!content) {
        game::debug("LIB_ADS_SETTINGS", "no built-in ad settings");
        return {};
    }
    return *content;
}

}  // namespace game::lib_ads_settings
