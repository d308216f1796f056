#include "engine/audio/sdl_mixer_backend.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/audio.hpp"

namespace engine {
namespace {

TEST(SdlMixerBackend, MissingFileToneCompletesOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<MixerBackend> backend = SdlMixerBackend::open_or_fake();
    ASSERT_NE(dynamic_cast<SdlMixerBackend*>(backend.get()), nullptr);
    Audio audio(std::move(backend));
    const SoundHandle tone = audio.load_sound("/nonexistent/tone.ogg");

    std::vector<AudioCompletion> completions;
    auto record = [&](const AudioCompletion& c) { completions.push_back(c); };
    const PlayResult stopped = audio.play(tone, {.channel = 3, .loops = -1, .on_complete = record});
    audio.stop(3);
    const PlayResult played = audio.play(tone, {.channel = 3, .on_complete = record});
    ASSERT_TRUE(stopped && played);

    for (int i = 0; i < 1000 && completions.size() < 2; ++i) {
        SDL_Delay(10);
        audio.update(SDL_GetTicks64());
    }
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_EQ(completions[0].playback, stopped.playback);
    EXPECT_FALSE(completions[0].completed);
    EXPECT_EQ(completions[1].playback, played.playback);
    EXPECT_TRUE(completions[1].completed);
}

}  // namespace
}  // namespace engine
