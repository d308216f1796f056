/*
 * Tests the moving props of the reception: two devices that ring together, a passing seagull and
 * the lift doors. The fixture builds a small scene with a back and a front layer and files the
 * devices in scene->items, since the functions under test are handed only the scene. Whether a
 * visit rings depends on last_call_before in the globals, which carries the number of silent
 * visits from one call to the next. Timed behaviour is observed by stepping frames and noting when
 * state changes.
 */
#include "game/hub/reception_props.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/fake_mixer_backend.hpp"
#include "engine/display/shapes.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/hub/lib_ambulance.hpp"
#include "tests/support/harness.hpp"

namespace {

using game::reception_props::Computer;

class ReceptionPropsTest : public ::testing::Test {
protected:
    ReceptionPropsTest() {
        auto& g = game::make_globals(h.engine());
        g.session = {.music = true, .sound = true};
        game::sounds::start();
        scene = game::lib_object::new_object();
        auto back = scene->add_layer("back");
        // Filler children give the back layer some depth, so that the seagull's place in it can be
        // checked; a later test expects index 6.
        for (int i = 0; i < 7; ++i) back->insert(engine::Rect::make(10, 10));
        auto front = scene->add_layer("front");
        laptop = game::reception_props::new_computer(scene);
        laptop->x = 245;
        laptop->y = 260;
        radio = game::reception_props::new_computer1(scene);
        radio->x = 75;
        radio->y = 290;
        front->insert(laptop);
        front->insert(radio);
        scene->items["computer"] = laptop;
        scene->items["cb"] = radio;
        h.engine().stage()->insert(scene);
    }
    ~ReceptionPropsTest() override { game::drop_globals(); }

    int64_t now() { return h.engine().now(); }
    int plays(const std::string& sound) {
        const auto& calls = static_cast<engine::FakeMixerBackend&>(h.engine().audio().backend()).calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const engine::MixerCall& c) {
            return c.op == "play" && c.path.find(sound) != std::string::npos;
        }));
    }

    testsupport::Harness h;
    game::lib_object::BaseObjectPtr scene;
    std::shared_ptr<Computer> laptop, radio;
};

TEST_F(ReceptionPropsTest, AVisitRingsOn29In100AndAlwaysAfterThreeSilentOnes) {
    auto& g = game::G();
    int free_visits = 0, free_rings = 0, silent_run = 0;
    for (int visit = 0; visit < 3000; ++visit) {
        // An unset counter is read as no silent visits so far.
        const int before = g.run.last_call_before.value_or(0);
        const bool rang = game::reception_props::decide_call(scene);
        // With 3 silent visits behind it a call must ring, which sets the counter back to 0. With
        // 0, 1 or 2 it is left to chance.
        if (before > 2) {
            EXPECT_TRUE(rang) << "after " << before << " silent visits";
        } else {
            ++free_visits;
            free_rings += rang;
        }
        silent_run = rang ? 0 : silent_run + 1;
        EXPECT_LE(silent_run, 3);
        EXPECT_EQ(*g.run.last_call_before, silent_run);
    }
    // Only the visits left to chance are counted, as the forced rings would push the rate above 29
    // in 100. With 2000 such visits, 481 to 679 rings pass.
    EXPECT_GT(free_rings, free_visits * 24 / 100);
    EXPECT_LT(free_rings, free_visits * 34 / 100);

    // Fast forward makes each visit ring and leaves the counter as it was, here at 1.
    g.kestro_settings.fast_forward = true;
    g.run.last_call_before = 1;
    for (int visit = 0; visit < 20; ++visit) EXPECT_TRUE(game::reception_props::decide_call(scene));
    EXPECT_EQ(*g.run.last_call_before, 1);
}

TEST_F(ReceptionPropsTest, LaptopAndRadioRingTogetherForSixToTenSeconds) {
    // Three silent visits force the ring, so the test does not depend on the random draw.
    game::G().run.last_call_before = 3;
    const int64_t built = now();
    ASSERT_TRUE(game::reception_props::decide_call(scene));
    std::optional<int64_t> on, off;
    // The latest expected end is 5000 + 10000 = 15000 ms after the start, so the 20000 ms limit is
    // reached only on failure.
    while (!off && now() - built < 20000) {
        h.frames(1);
        EXPECT_EQ(laptop->is_on, radio->is_on);
        if (!on && laptop->is_on) on = now();
        if (on && !laptop->is_on) off = now();
    }
    ASSERT_TRUE(on && off);
    EXPECT_GE(*on - built, 1000);
    EXPECT_LE(*on - built, 5000 + 2 * engine::Engine::kFrameMs);
    EXPECT_GE(*off - *on, 6000);
    EXPECT_LE(*off - *on, 10000 + 2 * engine::Engine::kFrameMs);
    // Two devices ring, but the voice is played once for both.
    EXPECT_EQ(plays("comp_voice_0"), 1);
    EXPECT_EQ(laptop->sprite()->sequence(), "off");
    EXPECT_EQ(radio->sprite()->sequence(), "off");
}

TEST_F(ReceptionPropsTest, OnlyARingingDeviceOpensTheBoatRescue) {
    struct Boat : engine::Scene {};
    h.engine().scenes().register_scene("game_boat_1", [] { return std::make_unique<Boat>(); });
    auto& g = game::G();
    // The weather is filled in so that its clearing can be seen: it must survive taps on silent
    // devices and be null once the rescue opens.
    g.run.current_weather = {{"night", true}, {"rain", false}, {"wind", false}};
    for (const auto& device : {laptop, radio}) {
        auto c = h.centre_of(*device);
        h.tap(c.x, c.y);
        EXPECT_FALSE(g.run.current_weather.is_null());
        EXPECT_NE(h.current_scene(), "game_boat_1");
    }
    // Only the radio is switched on, which shows that one ringing device is enough.
    radio->play_computer();
    auto c = h.centre_of(*radio);
    h.tap(c.x, c.y);
    h.advance(500);
    EXPECT_TRUE(g.run.current_weather.is_null());
    EXPECT_EQ(h.current_scene(), "game_boat_1");
}

TEST_F(ReceptionPropsTest, TheSeagullFirstFliesRightToLeftThenAlternates) {
    const int64_t start = now();
    game::reception_props::start_drive_by(scene, true);
    std::vector<int> dirs;
    std::vector<int64_t> starts;
    std::shared_ptr<game::lib_ambulance::Ambulance> bird;
    std::optional<int> last_dir;
    while (dirs.size() < 3 && now() - start < 60000) {
        h.frames(1);
        // The seagull is not in items until its first pass. Until then the lookup gives a null
        // pointer and the cast passes it on as null.
        if (!bird) bird = std::dynamic_pointer_cast<game::lib_ambulance::Ambulance>(scene->items["ambulance"]);
        // A new pass is recognised by a change of dir, which works because the directions
        // alternate. Here 1 is right to left and -1 is left to right.
        if (bird && bird->dir != last_dir) {
            last_dir = bird->dir;
            dirs.push_back(*bird->dir);
            starts.push_back(now());
            EXPECT_EQ(bird->xScale > 0, *bird->dir == 1);
        }
    }
    ASSERT_EQ(dirs, (std::vector<int>{1, -1, 1}));
    EXPECT_EQ(scene->layers["back"]->index_of(bird.get()), 6);
    EXPECT_GE(starts[0] - start, 8000);
    EXPECT_LE(starts[0] - start, 15000 + 2 * engine::Engine::kFrameMs);
    // A pass lasts 2000 to 3000 ms; after a right-to-left pass the next follows 5000 to 8000 ms later.
    EXPECT_GE(starts[1] - starts[0], 2000 + 5000);
    EXPECT_LE(starts[1] - starts[0], 3000 + 8000 + 3 * engine::Engine::kFrameMs);
    // After a left-to-right pass the wait is 8000 to 15000 ms, the same range as before the very
    // first pass.
    EXPECT_GE(starts[2] - starts[1], 2000 + 8000);
    EXPECT_LE(starts[2] - starts[1], 3000 + 15000 + 3 * engine::Engine::kFrameMs);

    // Stopping parks the bird at 660 and clears its direction.
    game::reception_props::start_drive_by(scene, false);
    EXPECT_DOUBLE_EQ(bird->x, 660);
    EXPECT_FALSE(bird->dir);
}

// The end of a pass comes a frame after the flight; a scene dropped in that frame hears nothing of it (the
// sanitizer build sees a use after free otherwise).
TEST_F(ReceptionPropsTest, APassEndingAfterItsSceneWentDoesNothing) {
    // Called directly, this starts a pass at once, without the wait that start_drive_by puts
    // before it.
    game::reception_props::drive_by(scene);
    auto bird = std::dynamic_pointer_cast<game::lib_ambulance::Ambulance>(scene->items["ambulance"]);
    ASSERT_NE(bird, nullptr);
    for (int i = 0; i < 1000 && game::lib_object::transition_of(*bird); ++i) h.frames(1);
    ASSERT_FALSE(game::lib_object::transition_of(*bird));
    std::weak_ptr<game::lib_object::BaseObject> seen = scene;
    // The stage holds a reference too, so the scene has to be removed from it as well as
    // destroyed.
    scene->destroy();
    scene->remove_self();
    // Laptop and radio were built with the scene, so the test's own handles on them go as well.
    // The expiry check then proves that nothing, the pending end of the pass included, keeps the
    // scene alive.
    laptop.reset();
    radio.reset();
    bird.reset();
    scene.reset();
    ASSERT_TRUE(seen.expired());
    h.frames(3);
}

TEST_F(ReceptionPropsTest, HeldDoorsStayOpenAndCloseAfterTheRelease) {
    auto doors = game::reception_props::new_doors(scene);
    doors->x = 160;
    doors->y = 93.9;
    scene->layers["back"]->insert(doors);
    auto& left = *doors->items.at("doors_left");
    auto& right = *doors->items.at("doors_right");
    EXPECT_DOUBLE_EQ(left.x, 154);  // each visit begins with the doors closing
    EXPECT_EQ(plays("lift_close"), 1);
    // The leaves mirror each other: 154 and -154 are open, 54 and -54 closed.
    h.advance(1100);
    EXPECT_DOUBLE_EQ(left.x, 54);
    EXPECT_DOUBLE_EQ(right.x, -54);

    auto press = [&](const std::string& phase) {
        const auto c = h.centre_of(left);
        h.touch(phase, c.x, c.y);
    };
    press("began");
    h.advance(5000);
    EXPECT_DOUBLE_EQ(left.x, 154);
    EXPECT_DOUBLE_EQ(right.x, -154);
    press("ended");
    // The close starts between 1400 and 1700 ms after a release: at 1400 the doors have not moved,
    // and 300 ms later they have.
    h.advance(1400);
    EXPECT_DOUBLE_EQ(left.x, 154);
    press("began");  // a second touch before the close cancels it
    press("ended");
    h.advance(1400);
    EXPECT_DOUBLE_EQ(left.x, 154);
    // The second touch plays the opening sound although the doors were still fully open; only a
    // touch during the slide is silent.
    EXPECT_EQ(plays("lift_open"), 2);
    h.advance(300);
    EXPECT_LT(left.x, 154);
    EXPECT_EQ(plays("lift_close"), 2);
    press("began");  // reopening while the close slides makes no click
    press("ended");
    EXPECT_EQ(plays("lift_open"), 2);
    h.advance(3000);
    EXPECT_DOUBLE_EQ(left.x, 54);
    // One close when the doors were made, one that was interrupted and one that ran to the end.
    EXPECT_EQ(plays("lift_close"), 3);
}

TEST_F(ReceptionPropsTest, TheSeagullsOwnCrossing) {
    auto bird = game::lib_ambulance::new_ambulance();
    h.engine().stage()->insert(bird);
    ASSERT_TRUE(bird->seagul());
    EXPECT_EQ(bird->seagul(), bird->items.at("seagul"));
    bool done = false;
    // Without a direction the bird flies left to right, from 160 to 240 in 1000 ms, with xScale
    // -1.
    bird->drive({.callback = [&] { done = true; }});
    EXPECT_DOUBLE_EQ(bird->x, 160);
    EXPECT_DOUBLE_EQ(bird->xScale, -1);
    h.advance(1000 + 2 * engine::Engine::kFrameMs);
    EXPECT_DOUBLE_EQ(bird->x, 240);
    EXPECT_TRUE(done);
    // The seagull plays the ambulance's sound key, once per drive.
    EXPECT_EQ(plays("ambulance_sirene"), 1);

    bird->set_pos(20);
    EXPECT_DOUBLE_EQ(bird->x, 20);
    bird->drive({.direction = "rtl"});
    EXPECT_DOUBLE_EQ(bird->xScale, 1);
    EXPECT_GT(bird->start_x, bird->end_x);
}

}  // namespace
