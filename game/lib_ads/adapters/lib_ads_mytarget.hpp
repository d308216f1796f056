#pragma once
#include "game/lib_ads/adapters/lib_ads_adapter.hpp"

namespace game::lib_ads_mytarget {

// The mytarget network's row of the adapter frame.
const lib_ads_adapter::Profile& profile();

}  // namespace game::lib_ads_mytarget
