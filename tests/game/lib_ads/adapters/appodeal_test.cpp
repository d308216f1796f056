#include "game/lib_ads/adapters/lib_ads_appodeal.hpp"
#include "tests/game/lib_ads/adapters/adapter_fixture.hpp"

namespace {

using namespace testadapters;

const Profile& appodeal() { return game::lib_ads_appodeal::profile(); }

class Appodeal : public AdapterTest {};

TEST_F(Appodeal, StartsTheBindingWithTheHooksAdTypes) {
    struct Case {
        json params;
        json types;  // null: no list passed
    };
    // The expected list has a fixed order of banner, interstitial, rewardedVideo, whatever the
    // params hold. A panel alone names no type, so no list is expected.
    const Case cases[] = {
        {{{"pid", "k"}, {"interstitial", true}}, json::array({"interstitial"})},
        {{{"pid", "k"}, {"rewarded_video", true}, {"banner", true}, {"interstitial", true}},
         json::array({"banner", "interstitial", "rewardedVideo"})},
        {{{"pid", "k"}, {"panel", true}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.dump());
        // Removing ads_test_mode shows that test mode is off when the setting is absent.
        make(appodeal(), {.settings = {{"ads_test_mode", nullptr}}}).init(c.params);
        auto starts = binding()->calls("init");
        ASSERT_EQ(starts.size(), 1u);
        const json& o = starts[0].args;
        EXPECT_EQ(o.value("appKey", ""), "k");
        // The fallback is the opposite of the expected value, so a missing field fails too; the
        // checks on success below work the same way.
        EXPECT_EQ(o.value("testMode", true), false);
        EXPECT_EQ(o.value("autoCache", false), true);
        // A missing field reads as null here, which matches the panel case.
        EXPECT_EQ(o.value("supportedAdTypes", json()), c.types);
    }
}

TEST_F(Appodeal, PreloadsAreAnsweredAtOnceFromTheCache) {
    Adapter& a = make(appodeal());
    a.init({{"pid", "k"}});
    a.load_interstitial(json::object());  // nothing cached yet
    // These frames let the binding fill its cache, which turns the same request from a failure
    // into a success.
    frames();
    a.load_interstitial(json::object());
    a.load_rewarded_video(json::object());
    // No frame has passed since the last two loads, so all three answers must have come within the
    // calls themselves.
    ASSERT_EQ(heard.size(), 3u);
    const bool successes[] = {false, true, true};
    const char* names[] = {"interstitial_event", "interstitial_event", "video_event"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(heard[i].value("name", ""), names[i]);
        EXPECT_EQ(heard[i].value("action", ""), "preload");
        EXPECT_EQ(heard[i].value("success", !successes[i]), successes[i]);
        EXPECT_EQ(heard[i].value("provider", ""), "appodeal");
        // These answers come from the adapter, not from a binding event, so there is no original
        // event to attach.
        EXPECT_FALSE(heard[i].contains("_event"));
    }
    EXPECT_TRUE(a.is_rewarded_video_ready(json::object()));
    // The three loaded entries are the cache filling during the frames. They reach analytics but
    // not heard, which holds only the answers to the three loads.
    EXPECT_EQ(actions("ads_appodeal"),
              (std::vector<std::string>{"init", "interstitial_load", "banner_loaded", "interstitial_loaded",
                                        "rewarded_loaded", "interstitial_load", "rewarded_load"}));
}

TEST_F(Appodeal, BannerPreloadShowsACachedBannerAtTheHooksEdge) {
    for (bool cached : {true, false}) {
        SCOPED_TRACE(cached ? "cached" : "not cached");
        Adapter& a = make(appodeal());
        // The fill has to be set before init, as caching begins after it.
        binding()->configure({{"fill", {{"banner", cached}}}});
        a.init({{"pid", "k"}, {"banner", true}});
        frames();
        a.load_banner({{"yAlign", "bottom"}});
        auto shows = binding()->calls("show");
        ASSERT_EQ(shows.size(), cached ? 1u : 0u);
        if (cached) { EXPECT_EQ(shows[0].args, (json{{"type", "banner"}, {"options", {{"yAlign", "bottom"}}}})); }
        // A banner preload also tries to show the banner, so its answer is a show event, with
        // success false when nothing is cached.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].value("name", ""), "banner_event");
        EXPECT_EQ(heard[0].value("action", ""), "show");
        EXPECT_EQ(heard[0].value("success", !cached), cached);
    }
}

TEST_F(Appodeal, PlaybackEndCarriesTheRewardData) {
    Adapter& a = make(appodeal());
    // The reward must be set before the show whose end will carry it.
    binding()->configure({{"answers", {{"reward", {{"amount", 5}, {"name", "coins"}}}}}});
    a.init({{"pid", "k"}, {"rewarded_video", true}});
    frames();
    a.show_rewarded_video(json::object());
    frames(5);
    std::vector<std::string> got;
    for (const json& ev : heard) got.push_back(ev.value("name", "") + " " + ev.value("action", ""));
    // The list is exact: caching the video beforehand produced no ad event.
    EXPECT_EQ(got, (std::vector<std::string>{"video_event displayed", "video_event playback_ended"}));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].value("success", false), true);
    EXPECT_EQ(heard[1].value("data", json()), (json{{"amount", 5}, {"name", "coins"}}));
    // The binding's own event travels along unchanged, so its phase keeps the spelling
    // playbackEnded while the action is playback_ended.
    EXPECT_EQ(heard[1].value("_event", json()).value("phase", ""), "playbackEnded");
}

TEST_F(Appodeal, InitWithoutKeyLeavesTheBindingUnstartedForGood) {
    Adapter& a = make(appodeal());
    a.init(json::object());
    // The first init has already marked the adapter as initialized, so this one is ignored even
    // though it brings a key.
    a.init({{"pid", "k"}});
    EXPECT_TRUE(a.initialized);
    EXPECT_TRUE(binding()->calls("init").empty());
    a.load_interstitial(json::object());
    // The load is still answered, with a failure, so a caller waiting for it is not left hanging.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].value("success", true), false);
    a.show_interstitial(json::object());
    EXPECT_TRUE(binding()->calls("show").empty());
}

}  // namespace
