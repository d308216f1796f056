#include "game/lib_ads/lib_ads_kestro.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/framework/settings.hpp"
#include "game/framework/utils.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "plugins/analytics.hpp"
#include "plugins/registry.hpp"
#include "tests/game/lib_ads/kestro_fixture.hpp"

namespace {

using namespace kestro_test;
using Strings = std::vector<std::string>;
using game::lib_ads_kestro::LibAdsKestro;

std::shared_ptr<LibAdsKestro> provider(World& w, std::vector<json>* announced = nullptr) {
    game::lib_ads_utils::get().ADID = kId;
    if (announced) w.listen("lib_ads_event", *announced);
    return std::dynamic_pointer_cast<LibAdsKestro>(game::lib_ads_kestro::make(w.h.engine(), "kestro"));
}

const json kHook = {{"p", "kestro"}, {"pid", "medlings3"}, {"ty", "interstitial"}, {"pr", 1}};

TEST(KestroProvider, InitStartsOnceAndAnnouncesEveryCall) {
    World w("android");
    w.serve_all();
    std::vector<json> announced;
    auto p = provider(w, &announced);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->offers(game::lib_ads::Op::LoadInterstitial));
    EXPECT_FALSE(p->offers(game::lib_ads::Op::LoadRewardedVideo));
    std::filesystem::remove_all(w.doc("xpcache"));
    ASSERT_TRUE(engine::write_file_atomic(w.doc("xpcache"), "a file where the folder belongs"));
    p->init({{"pid", "medlings3"}});
    EXPECT_FALSE(p->initialized);
    p->load_interstitial(kHook);

    std::filesystem::remove(w.doc("xpcache"));
    p->init({{"pid", "medlings3"}});
    p->init({{"pid", "medlings3"}});
    w.settle();
    EXPECT_TRUE(std::filesystem::is_directory(w.doc("xpcache")));
    ASSERT_EQ(announced.size(), 3u);
    const json first = {{"name", "lib_ads_event"}, {"action", "initialize"}, {"provider", "kestro"},
                        {"success", false},        {"ADID", kId},            {"AAID", kAaid},
                        {"AppId", "medlings3"},    {"info", "Cache directory error"}};
    EXPECT_EQ(announced[0], first);
    EXPECT_EQ(announced[1]["success"], true);
    EXPECT_EQ(announced[1]["info"], "");
    EXPECT_EQ(announced[2]["success"], true);
    EXPECT_EQ(announced[2]["info"], "Already inititalized");
    EXPECT_EQ(w.h.engine().events().count("KestroAdsEvent"), 2u);  // the world's and the provider's
    EXPECT_EQ(w.requests_with("ref").size(), 1u);
    ASSERT_EQ(w.answers.size(), 1u);
    const json refused = {{"name", "interstitial_event"}, {"provider", "kestro"}, {"action", "preload"},
                          {"success", false}, {"info", "not initialized"}};
    EXPECT_EQ(w.answers[0], refused);
}

TEST(KestroProvider, AFullCycleAnswersTheManagerThroughInterstitialEvent) {
    World w("android");
    w.serve_all();
    auto p = provider(w);
    auto& g = game::G();
    g.kestro_settings.google_analytics = true;
    g.kestro_settings.gaId = "UA-0000-1";
    ASSERT_TRUE(game::utils::init_google_analytics());
    p->init({{"pid", "medlings3"}});
    p->load_interstitial(kHook);
    w.settle();
    EXPECT_EQ(w.action_list(), Strings{"preload"});
    EXPECT_EQ(w.answers[0]["success"], true);
    EXPECT_EQ(w.answers[0]["_event"]["status"], "loaded");

    p->load_interstitial({{"pid", "another"}});
    EXPECT_EQ(w.answers.back()["info"], "already loaded");
    p->show_interstitial(kHook);
    EXPECT_TRUE(game::lib_ads_kestro_client::keys_blocked(g.engine));
    EXPECT_EQ(w.h.engine().overlay()->num_children(), 1u);
    EXPECT_TRUE(w.h.key("back"));  // swallowed during the first second
    w.run(1100);
    EXPECT_TRUE(w.h.key("back"));
    EXPECT_FALSE(game::lib_ads_kestro_client::keys_blocked(g.engine));
    EXPECT_EQ(w.action_list(), (Strings{"preload", "preload", "displayed", "closed"}));

    const size_t asked = w.server.requests().size();
    p->load_interstitial({{"pid", "another"}});
    w.settle();
    EXPECT_EQ(w.server.requests().at(asked).query.at("a"), "medlings3");
    p->show_interstitial(kHook);
    w.h.tap(160, 240);  // the banner; no parental gate on this build
    w.run(50);
    EXPECT_EQ(w.h.engine().urls().opened(), Strings{kTarget});
    EXPECT_FALSE(game::lib_ads_kestro_client::keys_blocked(g.engine));
    EXPECT_EQ(w.action_list(), (Strings{"preload", "preload", "displayed", "closed", "preload", "displayed", "clicked",
                                        "closed"}));
    const auto stats = w.requests_with("cn");
    ASSERT_EQ(stats.size(), 5u);  // loaded, displayed, loaded, displayed, clicked
    EXPECT_EQ(stats.back().query.at("cn"), "clicked");
    EXPECT_EQ(stats.back().query.at("rid"), "77");
    EXPECT_EQ(stats.back().query.at("asku"), kClick);
    EXPECT_FALSE(w.logged(kId));

    Strings reported;
    auto* ga = w.h.engine().service<plugins::Registry>().get<plugins::GoogleAnalytics>(plugins::GoogleAnalytics::kName);
    for (const auto& c : ga->calls("log_event"))
        if (c.args.value("category", "") == "ads_kestro") reported.push_back(c.args.value("action", ""));
    EXPECT_EQ(reported,
              (Strings{"init", "interstitial_load", "interstitial_loaded", "interstitial_load", "interstitial_show",
                       "interstitial_displayed", "interstitial_closed", "interstitial_load", "interstitial_loaded",
                       "interstitial_show", "interstitial_displayed", "interstitial_clicked", "interstitial_closed"}));
}

TEST(KestroProvider, FailuresAnswerPreloadFalseAndDisplayErrorsAnswerNothing) {
    World w("android");
    w.server.serve_query(kService, "tpl", "tpl_basic", "{}", "application/json", 500);
    w.serve_all();
    auto p = provider(w);
    p->init({{"pid", "medlings3"}});
    p->load_interstitial({{"p", "kestro"}});  // no pid: no answer
    p->show_interstitial(kHook);              // nothing ready: no answer
    EXPECT_TRUE(w.answers.empty());
    p->load_interstitial(kHook);
    w.settle();
    ASSERT_EQ(w.answers.size(), 1u);
    EXPECT_EQ(w.answers[0]["success"], false);
    EXPECT_EQ(w.answers[0]["info"], "template status: 500");
    EXPECT_NE(w.answers[0]["_event"].value("url", "").find("&tpl=tpl_basic"), std::string::npos);

    ASSERT_TRUE(engine::write_file_atomic(w.doc("xpcache/tpl_basic"), basic_template().dump()));
    p->load_interstitial(kHook);
    w.settle();
    ASSERT_TRUE(p->interstitial->is_ready());
    std::filesystem::remove(w.doc("xpcache/tpl_basic"));
    p->show_interstitial(kHook);
    EXPECT_EQ(w.status_list().back(), "display_error");
    EXPECT_EQ(w.statuses.back()["info"], "Creative data error");
    EXPECT_EQ(w.action_list(), (Strings{"preload", "preload"}));
    EXPECT_FALSE(game::lib_ads_kestro_client::keys_blocked(game::G().engine));
}

TEST(KestroProvider, TheManagerLoadsAndShowsAHouseAdFromItsSettings) {
    World w("android");
    w.serve_all();
    auto& g = game::G();
    g.kestro_settings = game::settings::build({.targetPlatform = "play"}, w.h.engine().system());
    g.kestro_settings.network_mode = "http://";
    const json hook = {{"p", "kestro"}, {"pid", "medlings3"}, {"sid", ""},  {"tid", ""},  {"t", "60"},
                       {"s", 1},        {"f", 0},            {"pr", 1},    {"we", "1"},  {"v", "9"},
                       {"par", ""},     {"ty", "interstitial"}, {"cap", "1"}, {"mid", 0}, {"fpe", 0}};
    const json doc = {{"a", "medlings3"}, {"eu", "0"},  {"uh", "24"}, {"h", "change_scene,play_button"},
                      {"tba", "60"},      {"s", {{"play", {hook}}}}};
    const int64_t now = static_cast<int64_t>(w.h.engine().clock().wall_seconds());
    ASSERT_TRUE(engine::write_file_atomic(w.doc("adid.json"), json{{"adid", kId}, {"uuid", false}}.dump()));
    ASSERT_TRUE(engine::write_file_atomic(w.doc(game::lib_ads_v2::LibAds::kSettingsFile), doc.dump()));
    ASSERT_TRUE(
        engine::write_file_atomic(w.doc(game::lib_ads_v2::LibAds::kDataFile), json{{"last_update", now}}.dump()));
    std::vector<json> closes;
    w.listen("interstitialClose", closes);

    auto& ads = game::lib_ads_v2::load();
    w.run(game::lib_ads_v2::LibAds::kStartDelayMs + 17000 + 500);
    ASSERT_TRUE(ads.is_interstitial_available());
    ASSERT_TRUE(ads.show_interstitial("play_button"));
    EXPECT_TRUE(game::lib_ads_kestro_client::keys_blocked(g.engine));
    w.run(1100);
    EXPECT_TRUE(w.h.key("back"));
    EXPECT_FALSE(game::lib_ads_kestro_client::keys_blocked(g.engine));
    EXPECT_EQ(w.action_list(), (Strings{"preload", "displayed", "closed"}));
    EXPECT_EQ(closes.size(), 1u);
    EXPECT_EQ(w.requests_with("ref").size(), 1u);
}

}  // namespace
