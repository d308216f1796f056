#include "game/promo/lib_crosspromo_v2.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "game/framework/globals.hpp"

namespace lib_crosspromo_v2 {

namespace {
void say(const std::string& text) { game::debug("CROSSPROMO_V2", text); }
}  // namespace

void init(const Options& options) {
    if (!options.parent_group) return say("init: no parent group");
    say("init");
}

void openDownloadURL(const nlohmann::json& token) {
    if (!token.is_string() || token.get<std::string>().empty()) return say("openDownloadURL: no store address");
    const std::string url = token.get<std::string>();
    say("openDownloadURL " + url);
    if (!game::G().engine.urls().open(url)) say("cannot open " + url);
}

void destroy() { say("destroy"); }

}  // namespace lib_crosspromo_v2
