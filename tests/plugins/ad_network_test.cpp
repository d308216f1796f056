/*
 * Calls simulated ad networks through the plugin registry and checks the events they put on the
 * engine's bus. A load or show call only starts something: its reports come some frames later, so
 * the tests call, let frames pass and then compare what a listener has gathered. Whether an ad is
 * ready can be asked directly or through a callback, and the native library keeps that state for
 * each of its networks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "plugins/ad_network.hpp"
#include "plugins/kestro_lib.hpp"
#include "plugins/registry.hpp"
#include "tests/support/harness.hpp"

using nlohmann::json;

namespace {

// Gathers the data of each event heard under a name. The listener holds a pointer to this object,
// so it must stay in place while frames still run.
struct Heard {
    std::vector<json> events;
    void on(engine::Engine& e, const std::string& name) {
        e.events().add(name, [this](const engine::Event& ev) {
            events.push_back(ev.data);
            return false;
        });
    }
    // Joins type and status, as in "banner:noads". A missing field becomes an empty text, so a
    // faulty event shows up in the comparison.
    std::vector<std::string> statuses() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.value("type", "") + ":" + e.value("status", ""));
        return out;
    }
};

}  // namespace

TEST(AdNetworkStandIn, ReportsLoadsAndShowsAsItsNetworkSpeaks) {
    struct Case {
        const char* name;
        const char* network;
        json config;
        std::vector<std::string> calls;  // in order, one frame apart
        std::vector<std::string> statuses;
    };
    // The settings steer the outcome: "fill" false makes a load find no ad, which admob reports as
    // "noads" and kidoz as "failed"; "failures" gives a method an error text; "reports" replaces
    // the events a method sends, here with none.
    const Case cases[] = {
        {"fill then show", "admob", json::object(), {"load_interstitial", "show_interstitial"},
         {"interstitial:loaded", "interstitial:opened", "interstitial:closed"}},
        {"no fill", "admob", {{"fill", false}}, {"load_video"}, {"rewardedVideo:noads"}},
        {"failure", "admob", {{"failures", {{"load_banner", "timeout"}}}}, {"load_banner"}, {"banner:noads"}},
        {"show with nothing loaded", "admob", json::object(), {"show_video"}, {"rewardedVideo:show_video_error"}},
        {"network's own words", "fyber", json::object(), {"load_interstitial", "show_interstitial"},
         {"interstitial:loaded", "interstitial:displayed", "interstitial:show_interstitial_closed"}},
        {"kidoz no fill", "kidoz", {{"fill", false}}, {"load_video"}, {"rewardedVideo:failed"}},
        {"reports replaced", "admob", {{"reports", {{"load_interstitial", json::array()}}}}, {"load_interstitial"}, {}},
        {"skippable is an interstitial", "unityads", json::object(), {"load_skippable_video", "show_skippable_video"},
         {"interstitial:loaded", "interstitial:displayed", "interstitial:finished"}},
        {"start report", "adcolony", json::object(), {"init"}, {"init:success"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::Harness h;
        auto* n = h.engine().service<plugins::Registry>().require<plugins::AdNetwork>(
            std::string(plugins::AdNetwork::kPrefix) + c.network);
        ASSERT_NE(n, nullptr);
        n->configure(c.config);
        Heard heard;
        // Each network reports under its own event name, so the listener is added per case, before
        // the first call.
        heard.on(h.engine(), n->words().event);
        for (const auto& m : c.calls) {
            n->call(m);
            // The frames between calls matter: a show made before the load was reported would find
            // nothing to show.
            h.frames(4);
        }
        EXPECT_EQ(heard.statuses(), c.statuses);
        for (const auto& ev : heard.events) {
            EXPECT_EQ(ev.value("name", ""), n->words().event);
            EXPECT_EQ(ev.value("provider", ""), c.network);
        }
        if (std::string(c.name) == "failure") { EXPECT_EQ(heard.events[0].value("info", ""), "timeout"); }
        // Calls are recorded even when they fail or report nothing.
        EXPECT_EQ(n->calls().size(), c.calls.size());
    }
}

TEST(AdNetworkStandIn, ReadinessAnswersAtOnceOrThroughOneCallback) {
    testsupport::Harness h;
    auto& reg = h.engine().service<plugins::Registry>();
    auto* n = reg.require<plugins::AdNetwork>("plugin.kestro.lib_ads.admob");
    EXPECT_EQ(n->call("is_interstitial_loaded"), false);
    n->call("load_interstitial", json::array({"unit"}));
    EXPECT_EQ(n->call("is_interstitial_loaded"), false);  // not before the carrier reported it
    h.frames(2);
    EXPECT_EQ(n->call("is_interstitial_loaded"), true);
    std::vector<bool> answers;
    // With a callback the answer does not come at once, not even for an ad that is already loaded,
    // and it comes exactly once.
    n->call("is_interstitial_loaded", json::array(), [&answers](bool v) { answers.push_back(v); });
    EXPECT_TRUE(answers.empty());
    h.frames(3);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // "answers" fixes a reply without any load, and "lacks" takes a single method away while the
    // others stay on offer.
    n->configure({{"answers", {{"is_video_loaded", true}}}, {"lacks", json::array({"show_video"})}});
    EXPECT_EQ(n->call("is_video_loaded"), true);
    EXPECT_FALSE(n->offers("show_video"));
    EXPECT_TRUE(n->offers("show_interstitial"));

    // The native library carries three networks under their operation names.
    auto* lib = reg.require<plugins::KestroLib>(plugins::KestroLib::kWindowsName);
    ASSERT_NE(lib, nullptr);
    Heard heard;
    heard.on(h.engine(), "ChartboostEvent");
    // The library takes the network's name first and the operation second; only the operation
    // lands in the recorded arguments.
    lib->call("Chartboost", "load");
    h.frames(2);
    EXPECT_EQ(heard.statuses(), std::vector<std::string>{"interstitial:loaded"});
    EXPECT_EQ(lib->call("Chartboost", "isLoaded"), true);
    // Loading for one network leaves the others unloaded.
    EXPECT_EQ(lib->call("Admob", "isLoaded"), false);
    // An unknown network gives null instead of an error.
    EXPECT_TRUE(lib->call("Nobody", "load").is_null());
    EXPECT_EQ(lib->calls("Chartboost")[0].args, json::array({"load"}));
}
