/*
 * Exercises the sound service on a fake mixer that records its calls, so the tests can check
 * channels, volumes, fades and their order without hearing anything. The fixture creates the
 * globals, start() sets the session switches and starts the service, and the service then picks
 * channels from 3 up unless a channel is given. Simulated time drives completions and delays, and
 * saved settings are read back from the documents directory.
 */
#include "game/framework/sounds.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/fake_mixer_backend.hpp"
#include "engine/util/file_writer.hpp"
#include "engine/util/files.hpp"
#include "engine/util/json.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/osd.hpp"
#include "tests/support/harness.hpp"

namespace {

class SoundsTest : public ::testing::Test {
protected:
    SoundsTest() {
        auto& g = game::make_globals(h.engine());
        g.session = {.music = true, .sound = true};
    }
    // The body runs before the member h is destroyed, so the globals go while the engine they were
    // made from still exists.
    ~SoundsTest() override { game::drop_globals(); }

    // The switches go in before the service starts, so that it comes up with them. The reference
    // belongs to the latest start(); a further start() replaces that service.
    game::sounds::Sounds& start(game::session::Session session = {.music = true, .sound = true}) {
        game::G().session = std::move(session);
        return game::sounds::start();
    }
    engine::Audio& audio() { return h.engine().audio(); }
    engine::FakeMixerBackend& mixer() { return static_cast<engine::FakeMixerBackend&>(audio().backend()); }
    int count(const std::string& op) {
        const auto& calls = mixer().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](auto& c) { return c.op == op; }));
    }
    // Takes channels 3 up to the last one with endless loops, so none comes free as time passes; 1
    // and 2 are left alone.
    void fill_unreserved() {
        auto filler = audio().load_sound("filler.ogg");
        for (int c = 3; c <= engine::kChannelCount; ++c) audio().play(filler, {.channel = c, .loops = -1});
    }

    testsupport::Harness h;
};

TEST_F(SoundsTest, CatalogueFilesAndVolumes) {
    struct Case {
        std::string name, file;
        double volume;
    };
    const auto def = game::sounds::catalogue(".ogg");
    EXPECT_EQ(def.size(), 155u);
    // The number in the name and the number in the file need not agree: comp_voice_03 plays
    // comp_voice_02.ogg and bubble_bath_08 plays bathroom_bubble_02.ogg.
    for (const Case& c : std::vector<Case>{{"popup", "sounds/popup.ogg", 1},
                                          {"well_done", "sounds/all_well_done.ogg", 1},
                                          {"monster_smash_03", "sounds/plop_03.ogg", 1},
                                          {"comp_voice_03", "sounds/comp_voice_02.ogg", 1},
                                          {"boat_crash_04", "sounds/boat_crash_01.ogg", 1},
                                          {"heartbeat_small", "sounds/heartbeat_smal.ogg", 1},
                                          {"inject_shoot_03", "sounds/inject_shoot_03.ogg", 0.5},
                                          {"bubble_bath_05", "sounds/bathroom_bubble_05.ogg", 0.7},
                                          {"bubble_bath_07", "sounds/bathroom_bubble_04.ogg", 0.7},
                                          {"bubble_bath_08", "sounds/bathroom_bubble_02.ogg", 0.7},
                                          {"bub_color_change", "sounds/bub_color_change.ogg", 1}}) {
        ASSERT_EQ(def.count(c.name), 1u) << c.name;
        EXPECT_EQ(def.at(c.name).filename, c.file);
        EXPECT_DOUBLE_EQ(def.at(c.name).volume, c.volume) << c.name;
    }
    // The platform has to be set before start(), which picks the file extension for the service's
    // catalogue; "itunes" gives .caf.
    game::G().kestro_settings.targetPlatform = "itunes";
    EXPECT_EQ(start().sounds_def.at("popup").filename, "sounds/popup.caf");
}

TEST_F(SoundsTest, PlaysAboveTheReservedChannelsAtTheRightVolume) {
    auto& s = start();
    struct Case {
        std::string name;
        std::optional<double> volume;
        std::optional<int> channel;
        int expected_channel;
        double heard;
    };
    // The rows depend on their order: each sound is still playing when the next starts, so the
    // free channels run 3, 4, 5. Without a volume the catalogue's 0.5 is heard, a given 1.0
    // overrides it, and channel 2 is used only because it is asked for.
    for (const Case& c : std::vector<Case>{{"inject_shoot_03", std::nullopt, std::nullopt, 3, 0.5},
                                          {"inject_shoot_03", 1.0, std::nullopt, 4, 1},
                                          {"button_sound", std::nullopt, std::nullopt, 5, 1},
                                          {"heartbeat_norm", std::nullopt, 2, 2, 1}}) {
        EXPECT_EQ(s.play_sound(c.name, c.volume, 0, c.channel), c.expected_channel) << c.name;
        EXPECT_DOUBLE_EQ(audio().volume(c.expected_channel), c.heard) << c.name;
    }
    // An unknown name hands back the channel the caller passed, or nothing if none was passed;
    // channel 7 stays silent either way.
    EXPECT_EQ(s.play_sound("not_in_the_catalogue", std::nullopt, 0, 7), 7);
    EXPECT_FALSE(s.play_sound("not_in_the_catalogue"));
    EXPECT_FALSE(audio().is_playing(7));
}

TEST_F(SoundsTest, ExtraOptionsReachThePlayback) {
    auto& s = start();
    int ended = 0;
    s.play_sound("troat_wipe_01", std::nullopt, 0, std::nullopt, {.onComplete = [&](auto&) { ++ended; }});
    h.advance(1000);
    EXPECT_EQ(ended, 1);
}

TEST_F(SoundsTest, EffectsOffPlaysNothing) {
    auto& s = start({.music = true, .sound = false});
    mixer().clear_calls();
    EXPECT_FALSE(s.buttonSound());
    EXPECT_EQ(s.play_sound("popup", std::nullopt, 0, 2), 2);
    EXPECT_FALSE(s.play_sound("popup"));
    EXPECT_EQ(count("play"), 0);
}

TEST_F(SoundsTest, NoFreeChannelNothingPlaysNoVolumeSet) {
    auto& s = start();
    s.bgMusic("bg_music", 0.4);
    fill_unreserved();
    mixer().clear_calls();
    EXPECT_FALSE(s.play_sound("popup"));
    EXPECT_FALSE(s.buttonSound(0.3));
    EXPECT_FALSE(s.bgMusic("bg_music", 0.2));
    EXPECT_EQ(count("play"), 0);
    EXPECT_EQ(count("volume"), 0);
    EXPECT_EQ(s.channels.bgMusic, 3);
}

TEST_F(SoundsTest, MusicReplacementFadesTheOldOne) {
    auto& s = start();
    const auto first = s.bgMusic("bg_music", 0.4);
    ASSERT_EQ(first, 3);
    EXPECT_DOUBLE_EQ(audio().volume(3), 0.4);
    mixer().clear_calls();
    // Channel 3 is still fading when the new music starts, so that one gets 4. The old music is
    // given 1000 ms to fade out, while the new starts with 3000 ms and loops without end.
    const auto second = s.bgMusic("bg_music");
    ASSERT_EQ(second, 4);
    EXPECT_EQ(s.channels.bgMusic, 4);
    const auto& calls = mixer().calls();
    auto fade = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.op == "fade_out"; });
    auto play = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.op == "play"; });
    ASSERT_NE(fade, calls.end());
    ASSERT_NE(play, calls.end());
    EXPECT_EQ(fade->channel, 3);
    EXPECT_EQ(fade->ms, 1000);
    EXPECT_EQ(play->channel, 4);
    EXPECT_EQ(play->ms, 3000);
    EXPECT_EQ(play->loops, -1);
}

TEST_F(SoundsTest, UnknownMusicKeepsTheCurrentOne) {
    auto& s = start();
    s.bgMusic("bg_music", 0.4);
    mixer().clear_calls();
    EXPECT_FALSE(s.bgMusic());  // "bg_music_menu" is not loaded
    EXPECT_TRUE(mixer().calls().empty());
    EXPECT_EQ(s.channels.bgMusic, 3);
    EXPECT_TRUE(audio().is_playing(3));
}

TEST_F(SoundsTest, MusicOffStartsPausedAndToggleResumesAndSaves) {
    game::G().kestro_settings.session_data_file = "session.dat";
    auto& s = start({.music = false, .sound = true});
    // With music off it still claims a channel but is paused there, which lets toggleMusic(true)
    // resume it rather than start anew.
    const auto ch = s.bgMusic("bg_music", 0.4);
    ASSERT_TRUE(ch);
    EXPECT_TRUE(audio().is_paused(*ch));

    const auto file = h.engine().dirs().documents / "session.dat";
    struct Case {
        const char* key;
        bool state;
    };
    for (const Case& c : {Case{"music", true}, Case{"music", true}, Case{"music", false}, Case{"sound", false}}) {
        SCOPED_TRACE(std::string(c.key) + (c.state ? " on" : " off"));
        // Each pass must write the file again; without the removal the second "music" true would
        // pass on the file left by the first.
        std::filesystem::remove(file);
        const bool music = std::string(c.key) == "music";
        EXPECT_EQ(music ? s.toggleMusic(c.state) : s.toggleSound(c.state), c.state);
        if (music) {
            EXPECT_EQ(audio().is_playing(*ch), c.state);
        }
        EXPECT_EQ(music ? game::G().session.music : game::G().session.sound, c.state);
        engine::file_writer().flush();
        const auto saved = engine::parse_json(engine::read_file(file).value_or(""));  // also when nothing changed
        ASSERT_TRUE(saved && saved->is_object());
        // The fallback is the opposite state, so a missing key fails instead of passing by chance.
        EXPECT_EQ(saved->value(c.key, !c.state), c.state);
    }
    EXPECT_FALSE(s.sound_on());
}

TEST_F(SoundsTest, MissingSoundNoticeInDebugOsd) {
    game::G().kestro_settings.debug = true;
    game::G().kestro_settings.debug_osd = true;
    auto& s = start();
    s.play_sound("not_in_the_catalogue");
    EXPECT_EQ(game::osd::pending_count(), 1u);
    h.frames(2);
    EXPECT_EQ(game::osd::live_count(), 1u);
}

TEST_F(SoundsTest, SuccessPlaysWellDoneLater) {
    auto& s = start();
    s.play_success();
    // Nothing at 150 ms and one play by 250 ms, so the delay lies between the two.
    h.advance(150);
    EXPECT_EQ(count("play"), 0);
    h.advance(100);
    ASSERT_EQ(count("play"), 1);
    EXPECT_NE(mixer().calls().back().path.find("all_well_done.ogg"), std::string::npos);

    // A service replaced before the delay takes its pending success with it.
    const size_t timers = h.engine().timers().size();
    // This service has a success pending when the next start() replaces it; the timer count must
    // fall back at once, and no further play may follow in 300 ms.
    start().play_success();
    start();
    EXPECT_EQ(h.engine().timers().size(), timers);
    h.advance(300);
    EXPECT_EQ(count("play"), 1);
}

TEST_F(SoundsTest, DestroyStopsAndReleasesEverything) {
    auto& s = start();
    s.bgMusic("bg_music");
    s.play_sound("popup");
    s.destroy();
    EXPECT_FALSE(s.channels.bgMusic);
    EXPECT_TRUE(s.sounds.empty());
    // The music was the first to start, so it had channel 3; 0 means that nothing plays there any
    // more.
    EXPECT_EQ(audio().playback_on(3), 0u);
    EXPECT_FALSE(s.buttonSound());
}

}  // namespace
