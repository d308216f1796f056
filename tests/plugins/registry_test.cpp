#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "plugins/analytics.hpp"
#include "plugins/registry.hpp"
#include "tests/support/harness.hpp"

using plugins::Registry;
using plugins::StandIn;
using testsupport::Harness;

namespace {

// A plug-in that loads content and reports the outcome later as its carrier event.
class Loader : public StandIn {
public:
    using StandIn::StandIn;
    bool load(const std::string& what) {
        // Recorded before the failure check, so a refused call still shows up in calls().
        record("load", {{"what", what}});
        if (auto why = failure("load")) return false;
        // The status is settled at the time of the call, and a load without fill still returns the
        // configured answer; only the event tells the two outcomes apart.
        post("LoaderEvent", {{"name", name()}, {"what", what}, {"status", fill("load") ? "loaded" : "no_fill"}},
             delay_ms("load"));
        return answer("load", true).get<bool>();
    }
};

constexpr const char* kLoader = "plugin.test.loader";

}  // namespace

TEST(Registry, RequireFindsKnownAvailableStandInsByName) {
    Harness h;
    Registry& reg = h.engine().service<Registry>();
    reg.add(kLoader, plugins::make_stand_in<Loader>());
    reg.set_available(plugins::GameAnalytics::kName, false);

    struct Case {
        std::string name;
        bool found;
    } cases[] = {
        {kLoader, true},
        {std::string(plugins::GoogleAnalytics::kName), true},
        {std::string(plugins::FirebaseAnalytics::kName), true},
        {std::string(plugins::GameAnalytics::kName), false},
        {"plugin.kestro.nosuchplugin", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(reg.require(c.name) != nullptr, c.found) << c.name;

    // One instance per name for the whole run, whatever it is asked as.
    EXPECT_EQ(reg.require(kLoader), reg.require(kLoader));
    EXPECT_NE(reg.require<plugins::FirebaseAnalytics>(plugins::FirebaseAnalytics::kName), nullptr);
    EXPECT_EQ(reg.require<plugins::GoogleAnalytics>(plugins::FirebaseAnalytics::kName), nullptr);
    // A switched-off stand-in is still there for set-up, and comes back when switched on.
    StandIn* off = reg.get(plugins::GameAnalytics::kName);
    ASSERT_NE(off, nullptr);
    reg.set_available(plugins::GameAnalytics::kName, true);
    EXPECT_EQ(reg.require(plugins::GameAnalytics::kName), off);
}

TEST(Registry, ConfigurationAnswersPerMethod) {
    Harness h;
    StandIn* s = h.engine().service<Registry>().get(plugins::GoogleAnalytics::kName);
    ASSERT_NE(s, nullptr);
    // "*" is the delay for methods without their own entry, so load waits 250 ms and show 40. A
    // failure given as true reads back as "failed", while a string is its own reason.
    s->configure({{"answers", {{"ready", false}}},
                  {"fill", {{"banner", false}}},
                  {"delays", {{"load", 250}, {"*", 40}}},
                  {"failures", {{"init", true}, {"show", "no network"}}}});
    EXPECT_EQ(s->answer("ready", true), false);
    EXPECT_EQ(s->answer("other", 7), 7);
    EXPECT_FALSE(s->fill("banner"));
    EXPECT_TRUE(s->fill("interstitial"));
    EXPECT_EQ(s->delay_ms("load"), 250);
    EXPECT_EQ(s->delay_ms("show"), 40);
    EXPECT_EQ(s->failure("init"), "failed");
    EXPECT_EQ(s->failure("show"), "no network");
    EXPECT_EQ(s->failure("load"), std::nullopt);
    // Later patches change only what they name; fill as one flag covers every method.
    s->configure({{"fill", false}, {"failures", {{"init", nullptr}}}});
    EXPECT_FALSE(s->fill("interstitial"));
    EXPECT_EQ(s->failure("init"), std::nullopt);
    EXPECT_EQ(s->delay_ms("load"), 250);
}

TEST(Registry, CallsAreRecordedAndLaterAnswersArriveAsBusEventsOnAFrame) {
    Harness h;
    engine::Engine& e = h.engine();
    Registry& reg = e.service<Registry>();
    reg.add(kLoader, plugins::make_stand_in<Loader>());
    auto* loader = reg.require<Loader>(kLoader);
    ASSERT_NE(loader, nullptr);
    loader->configure({{"delays", {{"load", 100}}}, {"fill", {{"load", false}}}});

    std::vector<nlohmann::json> heard;
    std::vector<uint64_t> frames;
    e.events().add("LoaderEvent", [&](const engine::Event& ev) {
        heard.push_back(ev.data);
        frames.push_back(e.frame());
        return false;
    });
    // The explicit bool is needed because a body that only throws would be deduced as returning
    // void.
    e.events().add("LoaderEvent", [](const engine::Event&) -> bool { throw std::runtime_error("listener bug"); });

    h.frames(1);
    int64_t asked_at = e.now();
    uint64_t asked_in = e.frame();
    EXPECT_TRUE(loader->load("interstitial"));
    EXPECT_TRUE(heard.empty());
    h.advance(50);
    EXPECT_TRUE(heard.empty());
    // 50 ms passed before without an event; these 100 bring the total to 150, past the configured
    // delay of 100.
    h.advance(100);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_GT(frames[0], asked_in);
    EXPECT_EQ(heard[0], (nlohmann::json{{"name", kLoader}, {"what", "interstitial"}, {"status", "no_fill"}}));
    // The throwing listener became an error report instead of ending the frame.
    EXPECT_EQ(e.errors_reported(), 1);

    ASSERT_EQ(loader->calls().size(), 1u);
    EXPECT_EQ(loader->calls()[0].method, "load");
    EXPECT_EQ(loader->calls()[0].args, (nlohmann::json{{"what", "interstitial"}}));
    // The recorded time is that of the request, not that of the event's delivery.
    EXPECT_EQ(loader->calls()[0].time, asked_at);
    loader->configure({{"failures", {{"load", true}}}});
    EXPECT_FALSE(loader->load("video"));
    EXPECT_EQ(loader->calls("load").size(), 2u);
    loader->clear_calls();
    EXPECT_TRUE(loader->calls().empty());
    h.advance(500);
    // 500 ms is well beyond the 100 ms delay, so a count still at one shows that the failed load
    // posted nothing.
    EXPECT_EQ(heard.size(), 1u);
}
