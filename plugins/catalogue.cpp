#include "plugins/ad_network.hpp"
#include "plugins/analytics.hpp"
#include "plugins/appodeal.hpp"
#include "plugins/game_services.hpp"
#include "plugins/kestro_lib.hpp"
#include "plugins/native_utils.hpp"
#include "plugins/notifications.hpp"
#include "plugins/registry.hpp"

namespace plugins {

// One line per plug-in or service the game can require on this machine.
void add_catalogue(Registry& r) {
    r.add(std::string(GoogleAnalytics::kName), make_stand_in<GoogleAnalytics>());
    r.add(std::string(FirebaseAnalytics::kName), make_stand_in<FirebaseAnalytics>());
    r.add(std::string(GameAnalytics::kName), make_stand_in<GameAnalytics>());
    r.add(std::string(KestroNotifications::kName), make_stand_in<KestroNotifications>());
    r.add(std::string(PlatformNotifications::kName), make_stand_in<PlatformNotifications>());
    r.add(std::string(GameServices::kName), make_stand_in<GameServices>());
    r.add(std::string(NativeUtils::kName), make_stand_in<NativeUtils>());
    r.add(std::string(KestroLib::kName), make_stand_in<KestroLib>());
    // The same class under a second name. The registry keeps instances by name, so the two names
    // give separate objects with separate state.
    r.add(std::string(KestroLib::kWindowsName), make_stand_in<KestroLib>());
    // The ad networks share one class; the name, prefix plus the network's key, tells them apart.
    for (const auto& network : ad_networks())
        r.add(std::string(AdNetwork::kPrefix) + network.key, make_stand_in<AdNetwork>());
    r.add(std::string(AppodealBinding::kName), make_stand_in<AppodealBinding>());
}

}  // namespace plugins
