#include "engine/audio/sdl_mixer_backend.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/limiter.hpp"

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

// A CAF file: the header, a desc chunk of 16-bit (or 32-bit float) mono at 44100 Hz, a data chunk of silence.
std::filesystem::path write_caf(const std::string& name, bool float_samples) {
    std::string b("caff\0\1\0\0", 8);
    auto be = [&](uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i) b += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    b += "desc";
    be(32, 8);
    double rate = 44100;
    uint64_t rate_bits = 0;
    std::memcpy(&rate_bits, &rate, sizeof rate);
    be(rate_bits, 8);
    b += "lpcm";
    be(float_samples ? 1 : 0, 4);  // big-endian integers, or floats
    be(float_samples ? 4 : 2, 4);
    be(1, 4);
    be(1, 4);
    be(float_samples ? 32 : 16, 4);
    b += "data";
    be(4 + 882, 8);
    be(0, 4);
    b += std::string(882, '\0');
    auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << b;
    return path;
}

// The iOS build's CAF files play in the window when they hold 16-bit linear PCM; other CAF is the tone.
TEST(SdlMixerBackend, LinearPcmCafDecodesAndOtherCafIsTheTone) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<MixerBackend> backend = SdlMixerBackend::open_or_fake();
    auto* sdl = dynamic_cast<SdlMixerBackend*>(backend.get());
    ASSERT_NE(sdl, nullptr);
    Audio audio(std::move(backend));
    for (bool float_samples : {false, true}) {
        const auto file = write_caf(float_samples ? "float.caf" : "pcm16.caf", float_samples);
        EXPECT_EQ(sdl->decoded(audio.load_sound(file).id), !float_samples) << file;
        std::filesystem::remove(file);
    }
}

// What the window hears of pops started a few milliseconds apart: each a 0.75 s decaying tone peaking where the
// art build puts every effect, mixed into 16 bits under the headroom as SDL_mixer sums channels, then limited.
// One pop keeps its level; twenty on top of each other stay under full scale and still sound loud.
TEST(SoftLimit, StackedPopsNeverReachFullScaleAndOnePopKeepsItsPeak) {
    struct Case {
        int pops;
        double min_peak, max_peak;  // of the output, in full scale
    };
    const double pop_peak = std::pow(10.0, -6.5 / 20);
    for (const Case& c : {Case{1, pop_peak - 0.002, pop_peak + 0.002}, Case{20, 0.9, 32766.0 / 32767}}) {
        const int rate = 44100, length = rate * 3 / 4, gap = rate * 7 / 1000;
        std::vector<int> sum(static_cast<size_t>(length + gap * c.pops), 0);
        for (int p = 0; p < c.pops; ++p) {
            const double f = 600.0 + 40 * p;
            for (int i = 0; i < length; ++i) {
                const double v = pop_peak * std::exp(-4.0 * i / length) * std::sin(2 * 3.14159265358979 * f * i / rate);
                sum[static_cast<size_t>(p * gap + i)] += static_cast<int>(std::lround(v * 32767 * kMixHeadroom));
            }
        }
        std::vector<int16_t> mix;
        for (int v : sum) mix.push_back(static_cast<int16_t>(std::clamp(v, -32768, 32767)));
        soft_limit(mix);
        int peak = 0;
        for (int16_t v : mix) peak = std::max(peak, std::abs(static_cast<int>(v)));
        SCOPED_TRACE(std::to_string(c.pops) + " pops");
        EXPECT_GE(peak / 32767.0, c.min_peak);
        EXPECT_LE(peak / 32767.0, c.max_peak);
    }
}

}  // namespace
}  // namespace engine
