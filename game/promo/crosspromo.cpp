#include "game/promo/crosspromo.hpp"

#include "game/framework/globals.hpp"

namespace crosspromo {

namespace {
void say(const std::string& text) { game::debug("CROSSPROMO", text); }
}  // namespace

void init(const Options& options) {
    if (!options.parent_group) return say("init: no parent group");
    say("init");
}

// The list of games is still empty, so no index names a game.
void openDownloadURL(const nlohmann::json& token) { say("openDownloadURL: no game for " + token.dump()); }

void destroy() { say("destroy"); }

}  // namespace crosspromo
