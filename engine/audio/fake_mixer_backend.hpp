#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/mixer_backend.hpp"

namespace engine {

// One call the fake mixer was asked to make. op is one of load, load_stream, release,
// play, halt, fade_out, pause, resume, volume, master.
struct MixerCall {
    std::string op{};
    int channel = 0;
    std::string path{};  // load, load_stream, release, play
    int loops = 0;      // play
    double volume = 0;  // volume and master: the value set; play: channel × master at the start
    int ms = 0;         // play: fade-in; fade_out: its length
};

struct FakePlayback {
    int channel = 0;
    uint64_t playback = 0;
    std::string path{};
    bool tone = false;  // the file was absent, so the missing-sound tone plays
    int loops = 0;
    bool paused = false;
    double volume = 0;  // heard now: channel × master × fade
};

// A silent mixer on the clock passed to advance(): each sound lasts its own length when it is Ogg Vorbis, else
// a fixed time; a paused playback does not age, fades ramp the volume linearly.
class FakeMixerBackend final : public MixerBackend {
public:
    static constexpr int64_t kDefaultDurationMs = 1000;  // a present file whose length cannot be read

    FakeMixerBackend();

    // Read when a playback starts; overrides the default for present and absent files alike.
    void set_duration(const std::filesystem::path& path, int64_t ms);

    const std::vector<MixerCall>& calls() const { return calls_; }
    void clear_calls() { calls_.clear(); }
    std::vector<FakePlayback> playing() const;  // by channel
    int64_t now() const { return now_; }

    void load(uint64_t sound, const std::filesystem::path& path, bool stream) override;
    void release(uint64_t sound) override;
    bool play(int channel, uint64_t sound, int loops, int fade_in_ms, uint64_t playback) override;
    void halt(int channel) override;
    void fade_out(int channel, int ms) override;
    void pause(int channel) override;
    void resume(int channel) override;
    bool occupied(int channel) const override;
    bool paused(int channel) const override;
    void set_volume(int channel, double volume) override;
    void set_master_volume(double volume) override;
    void advance(int64_t now_ms) override;
    std::vector<MixerEnd> take_ends() override;

private:
    struct Sound {
        std::string path;
        bool tone = false;
        int64_t length_ms = -1;  // read from an Ogg Vorbis file's last page; -1 when unknown
    };
    struct Active {
        uint64_t playback = 0;
        uint64_t sound = 0;
        int loops = 0;
        int64_t total_ms = -1;  // -1 endless
        int64_t elapsed_ms = 0;
        bool paused = false;
        bool stopping = false;  // fading out: the end counts as stopped
        double fade_from = 1.0;
        double fade_to = 1.0;
        int64_t fade_ms = 0;
        int64_t fade_elapsed_ms = 0;
        double fade() const;
    };
    static bool valid(int channel) { return channel >= 1 && channel <= kChannelCount; }

    std::map<std::string, int64_t> durations_;
    std::map<uint64_t, Sound> sounds_;
    std::array<std::optional<Active>, kChannelCount + 1> channels_{};
    std::array<double, kChannelCount + 1> volumes_{};
    double master_ = 1.0;
    int64_t now_ = 0;
    std::vector<MixerEnd> ends_;
    std::vector<MixerCall> calls_;
};

}  // namespace engine
