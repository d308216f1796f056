/*
 * Drives `Audio` against a fake mixer, so playback runs without a sound device and time is
 * whatever the test hands to `update`, in absolute milliseconds. The fixture keeps a raw view of
 * the mixer to set lengths, read the clock and inspect what is playing, while sounds are started
 * and stopped through `Audio`. Endings are collected in one list, which fills during `update` and
 * not at the moment a playback is stopped or replaced. The tests therefore act, check that the
 * list is still as it was, then update and check who ended and how.
 */
#include "engine/audio/audio.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/fake_mixer_backend.hpp"

namespace engine {
namespace {

class AudioTest : public testing::Test {
protected:
    AudioTest() {
        auto fake = std::make_unique<FakeMixerBackend>();
        // The raw pointer has to be taken before the move; it stays usable as long as `audio`,
        // which then owns the mixer.
        mixer = fake.get();
        audio = std::make_unique<Audio>(std::move(fake));
    }

    // Absent, so its length comes from set_duration.
    SoundHandle sound(const std::string& name, int64_t ms = 1000) {
        const std::filesystem::path path = "/nonexistent/sounds/" + name + ".ogg";
        mixer->set_duration(path, ms);
        return audio->load_sound(path);
    }

    // Keeps the given options but replaces their `on_complete`, so a test that needs its own
    // callback can't go through here.
    PlayOptions recording(PlayOptions options = {}) {
        options.on_complete = [this](const AudioCompletion& c) { completions.push_back(c); };
        return options;
    }

    // Gives a copy of the channel's state at this moment, so ask again after each `update`.
    // Callers dereference the result unchecked and must be sure that the channel is still playing.
    std::optional<FakePlayback> on(int channel) const {
        for (const FakePlayback& p : mixer->playing()) {
            if (p.channel == channel) return p;
        }
        return std::nullopt;
    }

    FakeMixerBackend* mixer = nullptr;
    std::unique_ptr<Audio> audio;
    std::vector<AudioCompletion> completions;
};

TEST_F(AudioTest, AutomaticChoiceTakesLowestFreeUnreservedChannelUntilFull) {
    const SoundHandle s = sound("loop");
    PlayOptions endless{.loops = -1};
    EXPECT_EQ(audio->play(s, endless).channel, 3);
    EXPECT_EQ(audio->play(s, endless).channel, 4);
    audio->stop(3);
    EXPECT_EQ(audio->free_channel(), 3);
    // Channel 4 is still busy and 3 has just been freed. Each automatic play takes the lowest free
    // channel, which is `c` itself, so the loop fills every gap up to 32.
    for (int c = 3; c <= kChannelCount; ++c) {
        if (!audio->is_playing(c)) {
            ASSERT_TRUE(audio->play(s, endless));
        }
    }
    EXPECT_EQ(audio->free_channel(), 0);
    // Counted before the refused play, to show that the refusal leaves the mixer's playbacks as
    // they were.
    const size_t plays = mixer->playing().size();
    EXPECT_FALSE(audio->play(s, endless));
    EXPECT_EQ(mixer->playing().size(), plays);
    // Channels 3 to 32 make 30; 1 and 2 are reserved by default.
    EXPECT_EQ(plays, 30u);

    // Reserved channels still take a sound that names them.
    EXPECT_EQ(audio->play(s, {.channel = 2}).channel, 2);
    audio->reserve_channels(0);
    EXPECT_EQ(audio->play(s).channel, 1);
}

TEST_F(AudioTest, NamedChannelReplacementEndsOldPlaybackAsStopped) {
    const SoundHandle s = sound("a");
    const PlayResult a = audio->play(s, recording({.channel = 5, .loops = -1}));
    const PlayResult b = audio->play(s, recording({.channel = 5}));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.playback, b.playback);
    // One millisecond is far less than the second sound's 1000, so the one ending reported can
    // only be that of the replaced playback.
    audio->update(1);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].playback, a.playback);
    EXPECT_EQ(completions[0].channel, 5);
    EXPECT_FALSE(completions[0].completed);
    EXPECT_EQ(audio->playback_on(5), b.playback);
}

// `loops` counts the repeats after the first run: 0 lasts 1000 ms, while 2 lasts three runs, 3000
// ms. One millisecond earlier the sound must still be playing.
TEST_F(AudioTest, FinishedPlaybackCompletesAfterItsLoops) {
    struct Case {
        int loops;
        int64_t still_playing_at;
        int64_t done_at;
    };
    for (const Case& c : {Case{0, 999, 1000}, Case{2, 2999, 3000}}) {
        SCOPED_TRACE(c.loops);
        completions.clear();
        // The mixer's clock runs on from one case to the next, so both times are taken from this
        // start.
        const int64_t start = mixer->now();
        const PlayResult r = audio->play(sound("beep", 1000), recording({.loops = c.loops}));
        audio->update(start + c.still_playing_at);
        EXPECT_TRUE(completions.empty());
        EXPECT_TRUE(audio->is_playing(r.channel));
        audio->update(start + c.done_at);
        ASSERT_EQ(completions.size(), 1u);
        EXPECT_EQ(completions[0].playback, r.playback);
        EXPECT_TRUE(completions[0].completed);
        EXPECT_FALSE(audio->is_playing(r.channel));
    }

    const PlayResult endless = audio->play(sound("beep"), recording({.loops = -1}));
    // A thousand times the sound's length, and an endless loop still has not ended.
    audio->update(mixer->now() + 1000000);
    EXPECT_TRUE(audio->is_playing(endless.channel));
}

TEST_F(AudioTest, StopCompletesAsStoppedOnTheNextUpdate) {
    const PlayResult r = audio->play(sound("a"), recording());
    EXPECT_TRUE(audio->stop(r.channel));
    EXPECT_TRUE(completions.empty());
    // The channel was freed by the first stop, although its ending has not been reported yet, so a
    // second stop finds nothing.
    EXPECT_FALSE(audio->stop(r.channel));
    audio->update(1);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].playback, r.playback);
    EXPECT_FALSE(completions[0].completed);
}

// The ending of the first playback is still waiting when the second takes channel 3. Only the
// playback number tells them apart; matching by channel would end the wrong one.
TEST_F(AudioTest, StaleCompletionNeverTouchesNewerPlaybackOnSameChannel) {
    const SoundHandle s = sound("a");
    const PlayResult a = audio->play(s, recording({.channel = 3}));
    audio->stop(3);
    const PlayResult b = audio->play(s, recording({.channel = 3, .loops = -1}));
    audio->update(1);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].playback, a.playback);
    EXPECT_EQ(completions[0].channel, 3);
    EXPECT_TRUE(audio->is_playing(3));
    EXPECT_EQ(audio->playback_on(3), b.playback);
}

TEST_F(AudioTest, ChannelsOutsideOneToThirtyTwoDoNothing) {
    const SoundHandle s = sound("a");
    // This endless sound on channel 3 is the witness: no call with a bad channel may disturb it.
    // SDL_mixer reads channel -1 as all channels, so a -1 passed on would reach it.
    audio->play(s, {.loops = -1});
    // Forgets the calls made by the play above, so that the list must stay empty through the loop.
    mixer->clear_calls();
    for (int c : {0, -1, 33}) {
        SCOPED_TRACE(c);
        if (c != 0) {  // 0 in PlayOptions asks for automatic choice
            EXPECT_FALSE(audio->play(s, {.channel = c}));
        }
        EXPECT_FALSE(audio->stop(c));
        EXPECT_FALSE(audio->pause(c));
        EXPECT_FALSE(audio->resume(c));
        EXPECT_FALSE(audio->fade_out(c, 100));
        EXPECT_FALSE(audio->set_volume(c, 0.5));
        EXPECT_FALSE(audio->is_playing(c));
        EXPECT_FALSE(audio->is_paused(c));
        EXPECT_EQ(audio->volume(c), 0.0);
        EXPECT_EQ(audio->playback_on(c), 0u);
    }
    EXPECT_TRUE(mixer->calls().empty());
    EXPECT_TRUE(audio->is_playing(3));
}

// The first page of an Ogg Vorbis stream (identification header at 44100 Hz) and a last page at `samples`.
std::filesystem::path write_ogg_vorbis(uint64_t samples) {
    // The literals hold zero bytes, hence the explicit lengths; without them each string would end
    // at its first zero. Flag 2 marks the first page, and the rate is little-endian: 44 ac 00 00
    // is 44100.
    std::string bytes = std::string("OggS\0\2", 6) + std::string(20, '\0') + "\x01\x1e" + "\x01vorbis" +
                        std::string(4, '\0') + "\x01" + std::string("\x44\xac\0\0", 4) + std::string(16, '\0');
    bytes += std::string("OggS\0\4", 6);
    // The last page's position is the stream's sample count, eight bytes with the lowest first:
    // 22050 is 0x5622, written as 22 56 and six zeros.
    for (int i = 0; i < 8; ++i) bytes += static_cast<char>((samples >> (8 * i)) & 0xff);
    bytes += std::string(20, '\0');
    auto path = std::filesystem::temp_directory_path() / ("audio_test_" + std::to_string(samples) + ".ogg");
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST_F(AudioTest, FileLengthsComeFromPresenceUnlessSet) {
    // Any readable file, the fake never decodes; not __FILE__, which ccache may make relative to the build.
    const std::filesystem::path present = "/proc/self/exe";
    const std::filesystem::path ogg = write_ogg_vorbis(22050);
    struct Case {
        std::filesystem::path path;
        bool tone;
        int64_t length;
    };
    // A missing file still loads and plays as a tone of fixed length. A readable file of no known
    // length counts as 1000 ms, and the Ogg file lasts 22050 / 44100 s, which is 500 ms.
    for (const Case& c : {Case{"/nonexistent/missing.ogg", true, kMissingSoundMs}, Case{present, false, 1000},
                          Case{ogg, false, 500}}) {
        SCOPED_TRACE(c.path);
        completions.clear();
        const int64_t start = mixer->now();
        const SoundHandle s = audio->load_sound(c.path);
        ASSERT_TRUE(s);
        const PlayResult r = audio->play(s, recording());
        ASSERT_TRUE(r);
        EXPECT_EQ(on(r.channel)->tone, c.tone);
        audio->update(start + c.length - 1);
        EXPECT_TRUE(completions.empty());
        audio->update(start + c.length);
        ASSERT_EQ(completions.size(), 1u);
        EXPECT_TRUE(completions[0].completed);
    }
    std::filesystem::remove(ogg);
}

// The fade starts from the channel's own volume: halfway through, 0.8 has come down to 0.4.
// Reaching silence counts as a stop, not as a natural end.
TEST_F(AudioTest, FadeOutRampsDownThenEndsAsStopped) {
    const PlayResult r = audio->play(sound("music"), recording({.loops = -1}));
    audio->set_volume(r.channel, 0.8);
    EXPECT_TRUE(audio->fade_out(r.channel, 1000));
    audio->update(500);
    EXPECT_NEAR(on(r.channel)->volume, 0.4, 1e-9);
    EXPECT_TRUE(completions.empty());
    audio->update(1000);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_FALSE(completions[0].completed);
    EXPECT_FALSE(audio->is_playing(r.channel));
}

TEST_F(AudioTest, FadeInRampsUpFromSilenceToChannelTimesMaster) {
    audio->set_master_volume(0.5);
    const PlayResult r = audio->play(sound("music"), {.loops = -1, .fade_in_ms = 3000});
    EXPECT_EQ(on(r.channel)->volume, 0.0);
    // Half of the 3000 ms fade, times channel volume 1, times master 0.5, gives 0.25.
    audio->update(1500);
    EXPECT_NEAR(on(r.channel)->volume, 0.25, 1e-9);
    audio->update(3000);
    EXPECT_NEAR(on(r.channel)->volume, 0.5, 1e-9);
    // Volumes are held within 0 to 1: 2.0 reads back as 1.0, and -1.0 becomes silence.
    audio->set_volume(r.channel, 2.0);
    EXPECT_EQ(audio->volume(r.channel), 1.0);
    audio->set_volume(r.channel, -1.0);
    EXPECT_EQ(on(r.channel)->volume, 0.0);
}

TEST_F(AudioTest, PauseFreezesRemainingTime) {
    const PlayResult r = audio->play(sound("a", 1000), recording());
    audio->update(400);
    EXPECT_TRUE(audio->pause(r.channel));
    EXPECT_TRUE(audio->is_paused(r.channel));
    EXPECT_FALSE(audio->is_playing(r.channel));
    // The paused channel is not playing, yet the automatic choice must pass over it, or the paused
    // sound would be lost.
    EXPECT_EQ(audio->free_channel(), r.channel + 1);
    EXPECT_EQ(audio->busy_channels(), 1);  // a paused channel is still taken
    audio->update(5000);
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(audio->resume(r.channel));
    // 400 ms were played before the pause, so 600 remain, and a resume at 5000 puts the end at
    // 5600.
    audio->update(5599);
    EXPECT_TRUE(completions.empty());
    audio->update(5600);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_TRUE(completions[0].completed);
    EXPECT_EQ(audio->busy_channels(), 0);
}

TEST_F(AudioTest, CompletionRunsThroughDispatchAndMayPlayAgain) {
    const SoundHandle s = sound("a", 100);
    int dispatched = 0;
    audio->set_dispatch([&](const std::function<void()>& fn) {
        ++dispatched;
        fn();
    });
    PlayResult again;
    // The callback starts a sound on the very channel that has just ended. `update` must not clear
    // that channel afterwards, or the new playback would be lost.
    audio->play(s, {.on_complete = [&](const AudioCompletion& c) { again = audio->play(s, {.channel = c.channel}); }});
    audio->update(100);
    EXPECT_EQ(dispatched, 1);
    ASSERT_TRUE(again);
    EXPECT_EQ(audio->playback_on(again.channel), again.playback);
}

TEST_F(AudioTest, LoadIsCachedPerPathAndReleaseStopsItsPlaybacks) {
    const SoundHandle s = sound("a");
    // The path is normalised before the lookup, so the extra `./` finds the same entry, and
    // streams share the cache with sounds.
    EXPECT_EQ(audio->load_stream("/nonexistent/sounds/./a.ogg"), s);
    const PlayResult r = audio->play(s, recording({.loops = -1}));
    audio->release(s);
    audio->update(1);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_FALSE(completions[0].completed);
    EXPECT_FALSE(audio->is_playing(r.channel));
    // A released handle is dead for good; loading the path again gives a new one.
    EXPECT_FALSE(audio->play(s));
    EXPECT_NE(audio->load_sound("/nonexistent/sounds/a.ogg"), s);
}

}  // namespace
}  // namespace engine
