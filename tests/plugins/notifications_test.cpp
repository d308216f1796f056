/*
 * Checks the simulated notification and game service plugins, whose results arrive as events on
 * the engine's bus while virtual time or frames pass. The notification test schedules through two
 * plugins that share one event name, cancels some and looks at what still arrives. The game
 * service test sends one request after another and matches each answer to its request by number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "plugins/game_services.hpp"
#include "plugins/notifications.hpp"
#include "plugins/registry.hpp"
#include "tests/support/harness.hpp"

using nlohmann::json;
using testsupport::Harness;

namespace {

// Keeps the data of each event in order of arrival. The listener points to this object, so it must
// not move or go away while time still advances.
struct Heard {
    std::vector<json> events;
    void on(engine::Engine& e, std::string_view name) {
        e.events().add(std::string(name), [this](const engine::Event& ev) {
            events.push_back(ev.data);
            return false;
        });
    }
};

}  // namespace

TEST(NotificationStandIns, DueOnesArriveAndCancelledOnesNever) {
    Harness h;
    auto& reg = h.engine().service<plugins::Registry>();
    auto* kestro = reg.require<plugins::KestroNotifications>(plugins::KestroNotifications::kName);
    auto* platform = reg.require<plugins::PlatformNotifications>(plugins::PlatformNotifications::kName);
    ASSERT_NE(kestro, nullptr);
    ASSERT_NE(platform, nullptr);
    Heard heard;
    heard.on(h.engine(), plugins::LocalNotifier::kEvent);

    // The first argument is the delay in seconds, given as text.
    EXPECT_EQ(kestro->schedule("1", "first", "1", "1"), "1");
    EXPECT_EQ(kestro->schedule("2", "second", "2", "2"), "2");
    EXPECT_EQ(kestro->schedule("5", "kept", "11", "3"), "3");  // beyond the count cancel_all is given
    // A delay that is not a number is refused with an empty result. Nothing is queued, which is
    // why 3 and not 4 are pending below, but the call is still recorded.
    EXPECT_EQ(kestro->schedule("soon", "bad delay", "3", "1"), "");
    const json options = {{"alert", "hello"}, {"badge", 1}, {"custom", {{"msg", "bar"}}}, {"category", 2}};
    // This plugin takes its delay as a number and numbers its notifications from 1, apart from the
    // other plugin.
    EXPECT_EQ(platform->schedule(1.5, options), "1");
    EXPECT_EQ(platform->schedule(3, options), "2");
    EXPECT_EQ(kestro->pending().size(), 3u);

    // At 1.1 s only the first, due at 1 s, has come; the next are due at 1.5 s and 2 s.
    h.advance(1100);
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_EQ(heard.events[0].value("alert", ""), "first");
    // Both plugins use the same event name, so the source is what tells them apart.
    EXPECT_EQ(heard.events[0].value("source", ""), plugins::KestroNotifications::kName);

    // Cancels the numbers up to 10, so the one scheduled as 11 stays.
    kestro->cancel_all("10");
    platform->cancel_all();
    EXPECT_EQ(kestro->pending().size(), 1u);
    EXPECT_TRUE(platform->pending().empty());
    h.advance(400);  // the platform's first one was due at 1.5 s, but it was cancelled
    // Now at 6.5 s, past every delay used here, so a cancelled one that still came would raise the
    // count above 2.
    h.advance(5000);
    ASSERT_EQ(heard.events.size(), 2u);
    EXPECT_EQ(heard.events[1].value("alert", ""), "kept");

    EXPECT_EQ(kestro->calls("schedule").size(), 4u);
    EXPECT_EQ(kestro->calls("cancel_all").at(0).args, json({{"count", "10"}}));
    EXPECT_EQ(platform->calls("schedule").at(0).args, json({{"seconds", 1.5}, {"options", options}}));

    // A forced failure looks to the caller like a refused delay: an empty result and nothing
    // queued.
    kestro->configure({{"failures", {{"schedule", true}}}});
    EXPECT_EQ(kestro->schedule("1", "x", "1", "1"), "");
    EXPECT_EQ(kestro->pending().size(), 0u);
}

TEST(GameServicesStandIn, AnswersEachRequestLaterAsABusEvent) {
    Harness h;
    auto* gs = h.engine().service<plugins::Registry>().require<plugins::GameServices>(plugins::GameServices::kName);
    ASSERT_NE(gs, nullptr);
    Heard heard;
    heard.on(h.engine(), plugins::GameServices::kEvent);

    struct Step {
        const char* what;
        std::function<uint64_t()> ask;
        json expect;  // fields the answer must carry
        const char* absent = "";
    };
    // The order matters, since later steps use what earlier ones left behind: login fails until
    // init has run, open reads what save stored, and the 2 steps of the increment come back in the
    // list of achievements. A snapshot that does not exist is no error; its answer just lacks the
    // "snapshot" field.
    const std::vector<Step> steps = {
        {"login before start", [&] { return gs->login(false); }, {{"isError", true}}},
        {"init", [&] { return gs->init(); }, {{"method", "init"}, {"isError", false}}},
        {"login", [&] { return gs->login(true); }, {{"phase", "logged in"}, {"isError", false}}},
        {"save", [&] { return gs->save_snapshot("slot", "data", "desc"); }, {{"isError", false}}},
        {"open", [&] { return gs->open_snapshot("slot", false); },
         {{"snapshot", {{"filename", "slot"}, {"contents", "data"}, {"description", "desc"}}}}},
        {"open missing", [&] { return gs->open_snapshot("none", false); }, {{"isError", false}}, "snapshot"},
        {"increment", [&] { return gs->increment_achievement("a1", 2); }, {{"achievementId", "a1"}}},
        {"achievements", [&] { return gs->load_achievements(true); },
         {{"achievements", json::array({{{"id", "a1"}, {"currentSteps", 2.0}, {"state", "revealed"}}})}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Emptied before each request, so the single event found afterwards is that request's
        // answer.
        heard.events.clear();
        const uint64_t id = s.ask();
        EXPECT_TRUE(heard.events.empty());  // never at once
        h.frames(1);
        ASSERT_EQ(heard.events.size(), 1u);
        // Each request returns a number that its answer carries, which is how a caller pairs the
        // two.
        EXPECT_EQ(heard.events[0].value("request", uint64_t{0}), id);
        // Compares only the fields listed, so an answer may hold more. A listed field that is
        // missing reads as null and fails the comparison.
        for (const auto& [k, v] : s.expect.items()) EXPECT_EQ(heard.events[0][k], v) << k;
        if (*s.absent) {
            EXPECT_FALSE(heard.events[0].contains(s.absent));
        }
    }
    EXPECT_TRUE(gs->signed_in());

    gs->configure({{"answers", {{"login", "cancelled"}}}, {"failures", {{"submit_score", "offline"}}}});
    gs->logout();
    EXPECT_FALSE(gs->is_connected());
    heard.events.clear();
    // Both requests go out before the frame runs, and both answers come in that frame, in the
    // order of asking.
    gs->login(false);
    gs->submit_score("board", 10);
    h.frames(1);
    ASSERT_EQ(heard.events.size(), 2u);
    EXPECT_EQ(heard.events[0].value("phase", ""), "cancelled");
    // A cancelled login is answered but leaves the player signed out.
    EXPECT_FALSE(gs->signed_in());
    EXPECT_EQ(heard.events[1].value("errorMessage", ""), "offline");
}
