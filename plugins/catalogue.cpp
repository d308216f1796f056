#include "plugins/analytics.hpp"
#include "plugins/registry.hpp"

namespace plugins {

// One line per plug-in or service the game can require on this machine.
void add_catalogue(Registry& r) {
    r.add(std::string(GoogleAnalytics::kName), make_stand_in<GoogleAnalytics>());
    r.add(std::string(FirebaseAnalytics::kName), make_stand_in<FirebaseAnalytics>());
    r.add(std::string(GameAnalytics::kName), make_stand_in<GameAnalytics>());
}

}  // namespace plugins
