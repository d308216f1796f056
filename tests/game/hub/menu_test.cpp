/*
 * Tests the menu's random events and its privacy button. The roll table is checked by direct
 * calls, while the other tests start the real game and look only at what is on screen or what the
 * engine recorded. For the ambient actors, one Watch per actor is fed after each frame and turns
 * positions into visits and crossings, which are judged once the run is over.
 */
#include "game/hub/menu.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/settings.hpp"
#include "game/main.hpp"
#include "tests/support/harness.hpp"

namespace {

TEST(MenuAmbient, RollPicksTheEvent) {
    struct Row {
        int roll;
        game::menu::Ambient event;
    };
    // Each range is tested at both ends: 1 to 60, 61 to 79 and 80 to 100. Over rolls of 1 to 100
    // that is 60, 19 and 21 chances in 100.
    for (const Row& r : {Row{1, game::menu::Ambient::Doctor}, Row{60, game::menu::Ambient::Doctor},
                         Row{61, game::menu::Ambient::Boat}, Row{79, game::menu::Ambient::Boat},
                         Row{80, game::menu::Ambient::Seagull}, Row{100, game::menu::Ambient::Seagull}}) {
        SCOPED_TRACE(r.roll);
        EXPECT_EQ(game::menu::ambient_event(r.roll), r.event);
    }
}

// Follows one ambient actor by name: when it shows up, when it goes, and where each crossing starts.
struct Watch {
    std::string name;
    std::optional<int64_t> since;
    std::vector<int64_t> spans;       // ms on screen, per visit
    std::vector<std::string> starts;  // direction of each crossing, as it moves off
    std::optional<double> last_x;
    bool moving = false;

    void look(testsupport::Harness& h) {
        // Looked up by name on each frame, so no pointer is held and an actor made anew for its
        // next visit is still followed.
        auto o = h.find(name);
        const int64_t now = h.engine().now();
        if (!o) {
            // A visit is recorded only when the actor disappears; one still on screen when the run
            // stops adds no span.
            if (since) spans.push_back(now - *since);
            since.reset();
            last_x.reset();
            moving = false;
            return;
        }
        if (!since) since = now;
        // On first sight there is no earlier x, so dx is 0. Positions 10, 10, 12, 14 give a single
        // "ltr", noted at 12; standing still arms the detector for the next crossing.
        const double dx = last_x ? o->x - *last_x : 0;
        if (std::abs(dx) > 0.01 && !moving) starts.push_back(dx > 0 ? "ltr" : "rtl");
        moving = std::abs(dx) > 0.01;
        last_x = o->x;
    }
};

TEST(MenuAmbient, DoctorsBoatsAndSeagullsTakeTurns) {
    testsupport::Harness h({.seed = 11});
    game::main::start(h.engine(), {.seed = 11});
    Watch doctor{"menu_doctor"}, boat{"menu_boat"}, seagull{"menu_seagull"};
    for (int frame = 0; frame < 60 * 150; ++frame) {
        h.frames(1);
        for (Watch* w : {&doctor, &boat, &seagull}) w->look(h);
    }
    ASSERT_FALSE(doctor.spans.empty());
    // Arrival and departure are both noticed on frame boundaries, hence the tolerance of two
    // frames.
    for (int64_t span : doctor.spans) EXPECT_NEAR(span, 6400, 2 * engine::Engine::kFrameMs + 1);
    for (Watch* w : {&boat, &seagull}) {
        SCOPED_TRACE(w->name);
        ASSERT_GE(w->starts.size(), 2u);
        // Boat and seagull each keep their own alternation, starting left to right. At least two
        // crossings are required above so that both directions are seen.
        for (size_t i = 0; i < w->starts.size(); ++i) EXPECT_EQ(w->starts[i], i % 2 ? "rtl" : "ltr") << i;
    }
    game::drop_globals();
}

// The privacy button asks an adult, then whether to open the page; it does nothing once the start button
// has been pressed.
TEST(MenuButtons, PrivacyOnlyWhileTheMenuIsReady) {
    struct Row {
        const char* what;
        bool press_start_first;
        int wait_ms;  // after the start press
        bool asks;
    };
    for (const Row& r : {Row{"menu ready", false, 0, true}, Row{"during the start press", true, 100, false},
                         Row{"while the reception fades in", true, 400, false}}) {
        SCOPED_TRACE(r.what);
        testsupport::Harness h;
        game::main::start(h.engine(), {.seed = 3});
        auto& e = h.engine();
        h.advance(300);
        if (r.press_start_first) {
            ASSERT_TRUE(h.tap("start_button"));
            h.advance(r.wait_ms);
        }
        // The button must still be there in each row, so the rows that expect no alert test a
        // refused tap and not a missing button.
        auto privacy = h.find("privacy_button");
        ASSERT_NE(privacy, nullptr);
        const auto c = h.centre_of(*privacy);
        h.tap(c.x, c.y);
        ASSERT_EQ(e.alerts().is_open(), r.asks);
        if (r.asks) {
            EXPECT_EQ(e.alerts().open().front().title, "Confirm");
            ASSERT_TRUE(h.answer_alert(2));
            h.frames(1);
            EXPECT_EQ(e.urls().opened(), std::vector<std::string>{game::settings::privacy_url(game::setting())});
        } else {
            EXPECT_TRUE(e.urls().opened().empty());
        }
        game::drop_globals();
    }
}

}  // namespace
