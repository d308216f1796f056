#pragma once
#include <vector>

#include "game/lib_ads/adapters/lib_ads_adapter.hpp"

namespace game::lib_ads_onemobile {

// The onemobile network's row of the adapter frame.
const lib_ads_adapter::Profile& profile();

// What the networks with a plug-in on the Android stores alone share with onemobile: the carrier rule,
// the start (only with an application id), and interstitials and banners by the hook's pid and sid.
lib_ads_adapter::CarrierRule android_only();
lib_ads_adapter::Init start_with_pid();
std::vector<lib_ads_adapter::Step> interstitial_and_banner();

}  // namespace game::lib_ads_onemobile
