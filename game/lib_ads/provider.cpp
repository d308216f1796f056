#include "game/lib_ads/provider.hpp"

#include "game/lib_ads/adapters/lib_ads_admob.hpp"
#include "game/lib_ads/adapters/lib_ads_appodeal.hpp"
#include "game/lib_ads/adapters/lib_ads_chartboost.hpp"
#include "game/lib_ads/adapters/lib_ads_fyber.hpp"
#include "game/lib_ads/lib_ads_kestro.hpp"

namespace lib_ads {

// The house ads and the network adapters join here, one line per provider key, as they are written.
void add_providers(ProviderTable& table) {
    table["kestro"] = lib_ads_kestro::make;
    table["admob"] = lib_ads_adapter::factory(lib_ads_admob::profile());
    table["appodeal"] = lib_ads_adapter::factory(lib_ads_appodeal::profile());
    table["chartboost"] = lib_ads_adapter::factory(lib_ads_chartboost::profile());
    table["fyber"] = lib_ads_adapter::factory(lib_ads_fyber::profile());
}

}  // namespace lib_ads
