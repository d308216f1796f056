/*
 * Fills the caller's table with one factory per provider key and makes no provider itself. The
 * adapter profiles are built while add_providers runs, but a provider comes into being only when
 * its factory is called with the engine and the key. Assigning through the key replaces an entry
 * already under it and leaves entries under other keys in place.
 */
#include "game/lib_ads/provider_table.hpp"

#include "game/lib_ads/adapters/lib_ads_adcolony.hpp"
#include "game/lib_ads/adapters/lib_ads_admob.hpp"
#include "game/lib_ads/adapters/lib_ads_applovin.hpp"
#include "game/lib_ads/adapters/lib_ads_appodeal.hpp"
#include "game/lib_ads/adapters/lib_ads_avocarrot.hpp"
#include "game/lib_ads/adapters/lib_ads_chartboost.hpp"
#include "game/lib_ads/adapters/lib_ads_fyber.hpp"
#include "game/lib_ads/adapters/lib_ads_inmobi.hpp"
#include "game/lib_ads/adapters/lib_ads_ironsource.hpp"
#include "game/lib_ads/adapters/lib_ads_kidoz.hpp"
#include "game/lib_ads/adapters/lib_ads_mobvista.hpp"
#include "game/lib_ads/adapters/lib_ads_mytarget.hpp"
#include "game/lib_ads/adapters/lib_ads_onemobile.hpp"
#include "game/lib_ads/adapters/lib_ads_smaato.hpp"
#include "game/lib_ads/adapters/lib_ads_startapp.hpp"
#include "game/lib_ads/adapters/lib_ads_superawesome.hpp"
#include "game/lib_ads/adapters/lib_ads_unityads.hpp"
#include "game/lib_ads/adapters/lib_ads_vungle.hpp"
#include "game/lib_ads/lib_ads_kestro.hpp"

namespace game::lib_ads {

// The house ads and every network adapter, one line per provider key.
void add_providers(ProviderTable& table) {
    // The house ads hand over their own make function; the networks below share one adapter
    // factory and differ by the profile given to it.
    table["kestro"] = lib_ads_kestro::make;
    // The ad manager finds a provider through the "p" field of a hook, so the spelling of a key
    // here has to match the one the ad settings use. A new network needs its adapter header above
    // and a line here.
    table["adcolony"] = lib_ads_adapter::factory(lib_ads_adcolony::profile());
    table["admob"] = lib_ads_adapter::factory(lib_ads_admob::profile());
    table["applovin"] = lib_ads_adapter::factory(lib_ads_applovin::profile());
    table["appodeal"] = lib_ads_adapter::factory(lib_ads_appodeal::profile());
    table["avocarrot"] = lib_ads_adapter::factory(lib_ads_avocarrot::profile());
    table["chartboost"] = lib_ads_adapter::factory(lib_ads_chartboost::profile());
    table["fyber"] = lib_ads_adapter::factory(lib_ads_fyber::profile());
    table["inmobi"] = lib_ads_adapter::factory(lib_ads_inmobi::profile());
    table["ironsource"] = lib_ads_adapter::factory(lib_ads_ironsource::profile());
    table["kidoz"] = lib_ads_adapter::factory(lib_ads_kidoz::profile());
    table["mobvista"] = lib_ads_adapter::factory(lib_ads_mobvista::profile());
    table["mytarget"] = lib_ads_adapter::factory(lib_ads_mytarget::profile());
    table["onemobile"] = lib_ads_adapter::factory(lib_ads_onemobile::profile());
    table["smaato"] = lib_ads_adapter::factory(lib_ads_smaato::profile());
    table["startapp"] = lib_ads_adapter::factory(lib_ads_startapp::profile());
    table["superawesome"] = lib_ads_adapter::factory(lib_ads_superawesome::profile());
    table["unityads"] = lib_ads_adapter::factory(lib_ads_unityads::profile());
    table["vungle"] = lib_ads_adapter::factory(lib_ads_vungle::profile());
}

}  // namespace game::lib_ads
