/*
 * Runs real network adapters behind the ads manager, from settings to plug-in call and back to a
 * dispatched close event. Each test fixes the build and settings first, loads the manager, lets
 * simulated time pass the first load, and then reads the calls recorded by the plug-in found in
 * the registry. One test takes a single stored hook, the other follows a whole road map past a
 * provider with no fill.
 */
#include "plugins/ad_network.hpp"
#include "plugins/registry.hpp"
#include "tests/game/lib_ads/ads_fixture.hpp"

namespace {

using namespace testads;

class AdaptersInTheManager : public AdsFixture {};

TEST_F(AdaptersInTheManager, AnAdmobHookLoadsAndShowsThroughThePlugin) {
    run({.store = "play"});
    stored(doc({hook("admob", 1, {{"pid", "unit-1"}, {"sid", "app-1"}})}));
    auto& ads = load({});
    // The first load is delayed by kFirstLoad, so the clock must pass it before the plug-in has
    // any load to look at.
    h().advance(kFirstLoad + 100);
    auto* plugin = e().service<plugins::Registry>().get<plugins::AdNetwork>("plugin.kestro.lib_ads.admob");
    ASSERT_EQ(plugin->calls("init").size(), 1u);
    ASSERT_EQ(plugin->calls("load_interstitial").size(), 1u);
    EXPECT_EQ(plugin->calls("load_interstitial")[0].args[0], "unit-1");
    ASSERT_TRUE(ads.is_interstitial_available());

    ASSERT_TRUE(ads.show_interstitial("change_scene", true));
    h().frames(5);
    EXPECT_EQ(plugin->calls("show_interstitial").size(), 1u);
    EXPECT_EQ(heard_count("interstitialClose"), 1);
}

TEST_F(AdaptersInTheManager, ThePlayBuildReachesSuperawesomeWhenTheHouseAdsHaveNoFill) {
    run({.store = "play", .settings = {{"nativeBuild", true}}});
    // Set before load. With no fill here both kestro hooks fail in turn, so the road map moves on
    // to its third hook, superawesome.
    preset["kestro"].fill = false;
    auto& ads = load({"kestro"});  // the built-in settings; the networks are the real adapters
    h().advance(kFirstLoad + 100);
    std::vector<std::string> road;
    for (const json& hook : ads.road_map().at("interstitial").hooks)
        road.push_back(hook.value("p", "") + " " + hook.value("ty", ""));
    EXPECT_EQ(road, (std::vector<std::string>{"kestro interstitial", "kestro interstitial",
                                              "superawesome interstitial", "superawesome interstitial_video",
                                              "admob interstitial"}));
    h().frames(10);
    auto* plugin = e().service<plugins::Registry>().get<plugins::AdNetwork>("plugin.kestro.lib_ads.superawesome");
    ASSERT_EQ(plugin->calls("init").size(), 1u);
    EXPECT_EQ(asked_loads(), (std::vector<std::string>{"kestro", "kestro"}));
    ASSERT_EQ(plugin->calls("load_interstitial").size(), 1u);
    EXPECT_EQ(plugin->calls("load_interstitial")[0].args, json::array({"31245"}));
    ASSERT_TRUE(ads.is_interstitial_available());

    ASSERT_TRUE(ads.show_interstitial("change_scene", true));
    h().frames(5);
    ASSERT_EQ(plugin->calls("show_interstitial").size(), 1u);
    EXPECT_EQ(plugin->calls("show_interstitial")[0].args, json::array({"31245"}));
    EXPECT_EQ(heard_count("interstitialClose"), 1);
}

}  // namespace
