// The hub's scenes, left at any moment of their ambient life (a doctor's visit, a ringing laptop, the lift
// between floors), take everything they started with them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/framework/game_scene.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/main.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/live_work.hpp"

namespace {

class Empty : public game::GameScene {};

bool reach(testsupport::Harness& h, const std::string& scene) {
    for (int waited = 0; waited <= 5000; waited += 50) {
        if (h.current_scene() == scene && !h.engine().scenes().changing()) return true;
        h.advance(50);
    }
    return false;
}

TEST(HubLeftovers, LeavingAHubSceneAtAnyMomentLeavesNothingRunning) {
    struct Row {
        const char* scene;
        int stay_ms;
    };
    const Row rows[] = {
        {"menu", 0},       {"menu", 1700},       {"menu", 3500},        {"menu", 9000},
        {"scene_reception", 0}, {"scene_reception", 1000}, {"scene_reception", 4000}, {"scene_reception", 12000},
        {"scene_lift", 0}, {"scene_lift", 600},  {"scene_lift", 1500},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.scene) + " after " + std::to_string(r.stay_ms) + " ms");
        testsupport::Harness h({.seed = 5});
        game::main::start(h.engine(), {.seed = 5});
        auto& scenes = h.engine().scenes();
        scenes.register_scene("test_back", [] { return std::make_unique<Empty>(); });
        ASSERT_TRUE(reach(h, "menu"));
        scenes.go_to("test_back");
        ASSERT_TRUE(reach(h, "test_back"));
        h.advance(15000);  // what start-up and the menu set off has run its course
        const testsupport::Live before = testsupport::live(h.engine());
        scenes.go_to(r.scene);
        ASSERT_TRUE(reach(h, r.scene));
        h.advance(r.stay_ms);
        scenes.go_to("test_back");
        ASSERT_TRUE(reach(h, "test_back"));
        h.advance(100);
        testsupport::Live left = testsupport::live(h.engine());
        // A sound played once may ring out after the scene; a looping one may not.
        h.advance(1500);
        left.channels = testsupport::live(h.engine()).channels;
        EXPECT_EQ(left, before);
        game::drop_globals();
    }
}

}  // namespace
