/*
 * Builds characters from their records and checks their parts, movements, sounds, particles and
 * clean-up. The fixture starts the sound system on a fake mixer, so a test proves that a sound was
 * played by searching the mixer's recorded calls. Timed behaviour is checked by advancing the
 * harness's clock to moments on either side of an expected change. Several tests destroy the
 * character midway and then look into the engine's timers or particles for anything still alive.
 */
#include "game/hub/lib_characters.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/fake_mixer_backend.hpp"
#include "engine/particles/particles.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "tests/support/harness.hpp"

namespace {

using game::lib_characters::new_character;

class CharactersTest : public ::testing::Test {
protected:
    CharactersTest() {
        auto& g = game::make_globals(h.engine());
        g.session = {.music = false, .sound = true};
        game::sounds::start();
        // Calls recorded while the sounds started must not count in a test's totals.
        mixer().clear_calls();
    }
    ~CharactersTest() override { game::drop_globals(); }

    engine::FakeMixerBackend& mixer() { return static_cast<engine::FakeMixerBackend&>(h.engine().audio().backend()); }
    // The folder before the name and the dot after it make the match exact: "no" does not count a
    // file whose name merely begins with those letters.
    int plays(const std::string& sound) {
        const auto& calls = mixer().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const engine::MixerCall& c) {
            return c.op == "play" && c.path.find("sounds/" + sound + ".") != std::string::npos;
        }));
    }
    // Hands back null for an id that has no character, so callers can test that case without
    // touching the stage.
    std::shared_ptr<game::lib_characters::Character> on_stage(int id, std::optional<int> body = std::nullopt) {
        auto c = new_character({.id = id, .body_id = body});
        if (c) h.engine().stage()->insert(c);
        return c;
    }

    testsupport::Harness h;
};

TEST_F(CharactersTest, BuildsEveryCharacterWithEveryBody) {
    for (int id = 1; id <= 10; ++id) {
        const auto* rec = game::lib_characters::get_patient_data(id);
        ASSERT_NE(rec, nullptr) << id;
        // Ids 1 to 8 carry the full set of parts; 9 and 10 are checked for the basic ones and for
        // having no second mouth.
        const bool patient = id <= 8;
        const int bodies = static_cast<int>(rec->body.image.size());
        ASSERT_GE(bodies, 1);
        for (int body = 1; body <= bodies; ++body) {
            SCOPED_TRACE("character " + std::to_string(id) + " body " + std::to_string(body));
            auto c = on_stage(id, body);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->body_id, body);
            EXPECT_EQ(c->data["body"]["width"], rec->body.width);
            std::vector<std::string> wanted = {"body", "head_1", "eyes_1", "arm_left"};
            if (patient) {
                // These calls add parts that the list below expects: the infusion mark, both
                // backpacks and the sad mouth. Leave one out and its name is missing from the
                // items.
                c->add_needle_mark();
                c->add_backpack();
                c->mouth_expression("sad");
                wanted.insert(wanted.end(), {"mouth_2", "mouth_smile", "arm_right", "infusion_mark", "backpack_o",
                                             "backpack_c", "mouth_1_sad", "eyeball_left", "eyeball_right"});
            }
            for (const auto& name : wanted) EXPECT_TRUE(c->items.count(name)) << name;
            EXPECT_EQ(c->items.count("mouth_2") != 0, patient);
            c->destroy();
        }
    }
}

// A missing or unknown id makes nothing, while a missing or unknown body still makes the
// character, with body 1.
TEST_F(CharactersTest, MissingIdOrBodyFallsBack) {
    EXPECT_EQ(new_character({}), nullptr);
    EXPECT_EQ(new_character({.id = 11}), nullptr);
    for (std::optional<int> body : {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{9}}) {
        auto c = on_stage(1, body);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->body_id, 1);
        c->destroy();
    }
}

TEST_F(CharactersTest, FeetStayPutWhileScaledAndTurned) {
    auto c = on_stage(3);
    c->x = 120;
    c->y = 400;
    const double bh = c->record().body.height;
    for (double rotation : {0.0, 70.0, -30.0}) {
        c->rotation = rotation;
        c->set_scale(0.38);
        // The body's local point (0, height) is the middle of its lower edge. It has to stay on
        // the character's own x and y at any turn or scale, which makes the feet the pivot.
        engine::Vec2 feet = c->items["body"]->local_to_content({0, bh});
        EXPECT_NEAR(feet.x, 120, 1e-9);
        EXPECT_NEAR(feet.y, 400, 1e-9);
    }
    c->destroy();
}

TEST_F(CharactersTest, DestroyCancelsBlinkingAndWaving) {
    auto c = on_stage(9);
    c->start_blinking(true);
    c->start_waving(true);
    h.advance(8100);  // past one blink and one wave
    EXPECT_GE(plays("blink_eye"), 1);
    // The timer handles are copied out before the character goes, so that the engine can still be
    // asked about them afterwards.
    const auto blink = c->timers.at("blink_timer");
    const auto wave = c->timers.at("wave_timer");
    ASSERT_TRUE(h.engine().timers().exists(blink));
    ASSERT_TRUE(h.engine().timers().exists(wave));

    c->destroy();
    EXPECT_FALSE(h.engine().timers().exists(blink));
    EXPECT_FALSE(h.engine().timers().exists(wave));
    // From here on the count covers only what sounds after the destroy. The 20 seconds that follow
    // are more than twice the time in which the first blink came.
    mixer().clear_calls();
    h.advance(20000);
    EXPECT_EQ(plays("blink_eye"), 0);
}

// A second call during a shake neither restarts it nor plays the sound again. The first callback
// is replaced and is not run.
TEST_F(CharactersTest, ShakeHeadCallsOnlyTheNewestCallbackOnce) {
    auto c = on_stage(1);
    int first = 0, second = 0;
    c->shake_head(2, [&] { ++first; });
    h.advance(300);
    c->shake_head(5, [&] { ++second; });  // during the shake: only the callback changes
    h.advance(1000);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(plays("no"), 1);
    auto head = c->groups.at("head_1_group");
    EXPECT_DOUBLE_EQ(head->rotation, 0);

    // The third argument mutes the sound. With no callback given, the one from the earlier shake
    // must not run a second time.
    c->shake_head({}, {}, true);  // silent
    h.advance(1500);
    EXPECT_EQ(plays("no"), 1);
    EXPECT_EQ(second, 1);
    c->destroy();
}

// Counted from the start of the touch, the checks fall at about 50 and 150 ms (shut), 250 ms (open
// again), 470 ms (shut by the extra blink) and 720 ms (open).
TEST_F(CharactersTest, ShortTapOnTheEyesKeepsThemShutThenBlinksOnce) {
    auto c = on_stage(1);
    c->x = 160;
    c->y = 470;
    h.frames(1);
    auto eyes = c->items.at("eyes_1");
    const engine::Vec2 at = h.centre_of(*eyes);
    h.touch("began", at.x, at.y);
    h.frames(2);
    h.touch("ended", at.x, at.y);  // about 50 ms after the touch began
    EXPECT_FALSE(eyes->isVisible);
    h.advance(100);
    EXPECT_FALSE(eyes->isVisible);  // shut for 200 ms from the touch
    h.advance(100);
    EXPECT_TRUE(eyes->isVisible);
    EXPECT_EQ(plays("blink_eye"), 1);
    h.advance(220);  // the extra blink, 200 ms after reopening
    EXPECT_FALSE(eyes->isVisible);
    EXPECT_EQ(plays("blink_eye"), 2);
    h.advance(250);
    EXPECT_TRUE(eyes->isVisible);
    c->destroy();
}

// Destroying a character empties the particle service as a whole, the scene's own emitter
// included. A scene that still wants its emitter must create it again. Automatic updating stays
// on, so new effects will run.
TEST_F(CharactersTest, DestroyEndsEveryParticleEffect) {
    auto& particles = h.engine().service<engine::Particles>();
    auto scene_emitter = particles.newEmitter("SCENE", 100, 100);
    particles.newParticleType("SCENE_P", {.lifeTime = 5000});
    particles.attachParticleType("SCENE", "SCENE_P", 30, 1000);
    particles.startEmitter("SCENE");
    auto c = on_stage(4);
    c->set_pos(160, 470);
    c->cry(true);
    // Both effects must be running before the destroy, or the zero count after it would prove
    // nothing.
    h.advance(300);
    EXPECT_GT(particles.particleCount("ML_E_TEAR_LEFT"), 0u);
    EXPECT_GT(particles.particleCount("SCENE"), 0u);

    c->destroy();
    EXPECT_EQ(particles.particleCount(), 0u);
    EXPECT_EQ(particles.getEmitter("SCENE"), nullptr);
    EXPECT_TRUE(particles.autoUpdating());
}

TEST_F(CharactersTest, SpareInterfaceBuilds) {
    auto c = new_character({.id = 2, .controls = true});
    h.engine().stage()->insert(c);
    c->set_pos(160, 470);
    c->add_head_bandage();
    c->add_needle_mark();
    c->add_hand_bandage("pink");
    for (const char* name : {"head_bandage", "infusion_mark", "plaster"}) EXPECT_TRUE(c->items.count(name)) << name;
    // The search from position 0 that must match at 0 is a test for the prefix, so names with
    // "debug_" further in are not counted.
    const auto buttons = std::count_if(c->items.begin(), c->items.end(),
                                       [](const auto& kv) { return kv.first.rfind("debug_", 0) == 0; });
    EXPECT_EQ(buttons, 17);
    ASSERT_TRUE(h.tap("debug_sh"));
    EXPECT_TRUE(game::lib_object::transition_of(*c->groups.at("head_1_group")));
    // The remaining calls have no checks of their own; they must simply run through. The particles
    // are destroyed before the character, so its own clean-up has to cope with finding them gone.
    c->tremble(true);
    c->look_at(c->items.at("body"));
    c->mute(false);
    c->init_particles();
    h.advance(100);
    c->tremble(false);
    c->look_at(nullptr);
    c->destroy_particles();
    c->destroy();
}

TEST_F(CharactersTest, OneToothChangesAloneAndAnUnknownKeyChangesNone) {
    auto m = game::lib_characters::new_mouth();
    // A snapshot of all types by key, so that one comparison shows whether any tooth changed.
    auto types = [&] {
        std::map<std::string, std::string> t;
        for (const auto& [key, tooth] : m->teeth) t[key] = tooth->type;
        return t;
    };
    m->set_tooth("tooth_3", "black");
    auto after = types();
    for (const auto& [key, type] : after) EXPECT_EQ(type, key == "tooth_3" ? "black" : "healthy") << key;
    for (const char* key : {"tooth_17", "tooth_0", ""}) {
        m->set_tooth(key, "black");
        EXPECT_EQ(types(), after) << key;
    }
    // Called without arguments, this turns the blackened tooth healthy again.
    m->set_teeth();
    EXPECT_EQ(m->teeth.at("tooth_3")->type, "healthy");
    m->destroy();
}

TEST_F(CharactersTest, BackpackPlacement) {
    struct Case {
        int id, body;
        double x, below_top;  // the closed backpack's centre from the body's top centre
    };
    // The place depends on both character and body: character 2 has (-8, 67) with body 1 but (-6,
    // 59) with body 3.
    for (const Case& k : std::vector<Case>{{1, 1, -8, 67},
                                           {7, 1, -6, 60},
                                           {2, 3, -6, 59},
                                           {2, 1, -8, 67},
                                           {6, 1, -8, 72},
                                           {6, 3, -8, 69},
                                           {8, 2, -8, 63}}) {
        SCOPED_TRACE("character " + std::to_string(k.id) + " body " + std::to_string(k.body));
        auto c = on_stage(k.id, k.body);
        c->add_backpack();
        // The character's origin is at its feet, so the body's top lies at minus its height. For a
        // body 200 high, 67 below the top would be y = -133.
        const double top = -c->record().body.height;
        for (const char* name : {"backpack_c", "backpack_o"}) {
            EXPECT_DOUBLE_EQ(c->items.at(name)->x, k.x);
            EXPECT_DOUBLE_EQ(c->items.at(name)->y, top + k.below_top);
        }
        // Children with a lower index are drawn first, so the open backpack lies behind the closed
        // one, at the same spot.
        auto front = c->layers.at("front");
        EXPECT_LT(front->index_of(c->items.at("backpack_o").get()), front->index_of(c->items.at("backpack_c").get()));
        c->destroy();
    }
}

TEST_F(CharactersTest, AllTenRenderHeadless) {
    constexpr double kColumns[] = {32, 96, 160, 224, 288};
    std::vector<std::shared_ptr<game::lib_characters::Character>> cast;
    for (int id = 1; id <= 10; ++id) {
        auto c = on_stage(id);
        c->set_scale(0.2);
        // Two rows of five: id 7 gives column index 1, so x is 96, and it stands in the lower row
        // at y 460.
        c->set_pos(kColumns[(id - 1) % 5], id <= 5 ? 220 : 460);
        cast.push_back(c);
    }
    // Five of the ten get a changed face, so these states are drawn as well. The picture is
    // checked for being written and not empty, not for its content.
    cast[0]->mouth_expression("smile");
    cast[1]->open_mouth(true);
    cast[2]->open_mouth(true, "smile");
    cast[3]->mouth_expression("sad");
    cast[4]->open_eyes(false);
    h.frames(2);
    const auto png = h.engine().dirs().documents / "characters.png";
    ASSERT_TRUE(h.screenshot(png));
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    for (auto& c : cast) c->destroy();
}

}  // namespace
