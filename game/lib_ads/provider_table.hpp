#pragma once
#include "game/lib_ads/provider.hpp"

namespace game::lib_ads {

// The provider modules this game is built with, the one place where they are chosen. Apart from the provider
// interface, which every module implements, so that none of them includes the others.
void add_providers(ProviderTable& table);

}  // namespace game::lib_ads
