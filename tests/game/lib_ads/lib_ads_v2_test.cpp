#include <gtest/gtest.h>

#include <string>

#include "game/framework/globals.hpp"
#include "game/framework/settings.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "tests/support/harness.hpp"

namespace {

class LibAdsTest : public ::testing::Test {
protected:
    void use(const std::string& store) {
        auto& g = game::make_globals(h.engine());
        g.kestro_settings = settings::build({.targetPlatform = store}, h.engine().system());
    }
    void TearDown() override {
        if (game::has_globals()) game::drop_globals();
    }
    testsupport::Harness h;
};

TEST_F(LibAdsTest, LoadReadsSettingsAndStartsAfterFiveSeconds) {
    use("play");
    const size_t listeners = h.engine().events().count("system");
    auto& ads = lib_ads_v2::load();
    EXPECT_EQ(&ads, game::G().lib_ads);
    EXPECT_EQ(&lib_ads_v2::load(), &ads);  // loaded once per run
    const auto& c = ads.config();
    EXPECT_TRUE(c.banners_disabled);
    EXPECT_FALSE(c.force_show_rewarded);
    EXPECT_EQ(c.ads_provider_mode, "config");
    EXPECT_EQ(c.change_scene_max_counter, 7);
    EXPECT_EQ(c.preload_time_banner, 1);
    EXPECT_EQ(c.preload_time_interstitial, 17);
    EXPECT_EQ(c.preload_time_video, 20);
    EXPECT_EQ(c.preload_time_panel, 5);
    EXPECT_EQ(c.orientation, "portrait");
    EXPECT_EQ(c.network_mode, "https://");

    h.advance(lib_ads_v2::LibAds::kStartDelayMs - 100);
    EXPECT_FALSE(ads.started());
    EXPECT_EQ(h.engine().events().count("system"), listeners);
    h.advance(200);
    EXPECT_TRUE(ads.started());
    EXPECT_EQ(h.engine().events().count("system"), listeners + 1);
    h.engine().system_event("applicationSuspend");
}

TEST_F(LibAdsTest, CallsAreSafeBeforeAndAfterStartWithOrWithoutAds) {
    for (const char* store : {"play", "itunes", "windows"}) {
        SCOPED_TRACE(store);
        use(store);
        auto& ads = lib_ads_v2::load();
        for (int round = 0; round < 2; ++round) {
            EXPECT_FALSE(ads.show_interstitial("play_button"));
            EXPECT_FALSE(ads.show_interstitial("change_scene", true, true));
            EXPECT_FALSE(ads.show_panel());
            ads.hide_panel();
            ads.hide_banner();
            ads.show_banner();
            h.advance(lib_ads_v2::LibAds::kStartDelayMs + 100);
        }
    }
}

TEST_F(LibAdsTest, PanelDisabledOnNextShowSkipsOneShowPanel) {
    use("play");
    auto& ads = lib_ads_v2::load();
    ads.hide_panel();
    EXPECT_TRUE(ads.keep_panel_hidden());
    ads.panel_disabled_on_next_show = true;
    EXPECT_FALSE(ads.show_panel());
    EXPECT_FALSE(ads.panel_disabled_on_next_show);
    EXPECT_FALSE(ads.keep_panel_hidden());
    ads.hide_banner();
    EXPECT_TRUE(ads.keep_banner_hidden());
    ads.show_banner();
    EXPECT_FALSE(ads.keep_banner_hidden());
}

TEST_F(LibAdsTest, StartTimerOutlivingTheRunDoesNothing) {
    use("play");
    lib_ads_v2::load();
    const size_t listeners = h.engine().events().count("system");
    game::drop_globals();
    h.advance(lib_ads_v2::LibAds::kStartDelayMs + 100);
    EXPECT_EQ(h.engine().events().count("system"), listeners);
}

}  // namespace
