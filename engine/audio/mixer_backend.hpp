#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

inline constexpr int kChannelCount = 32;     // channels 1..kChannelCount
inline constexpr int kMissingSoundMs = 400;  // length of the tone that stands in for an unreadable sound

// A playback that left its channel, in the order the mixer noticed.
struct MixerEnd {
    int channel = 0;
    uint64_t playback = 0;
    bool completed = false;  // false once halted or faded out
};

// What Audio needs of a mixer. Channels are 1..kChannelCount; Audio checks the range,
// frees a channel before playing on it, and stops a sound's channels before releasing it.
class MixerBackend {
public:
    virtual ~MixerBackend() = default;

    // Never fails: a file that is absent or cannot be decoded plays as the missing-sound tone.
    virtual void load(uint64_t sound, const std::filesystem::path& path, bool stream) = 0;
    virtual void release(uint64_t sound) = 0;

    // loops: 0 once, -1 endless, n extra times.
    virtual bool play(int channel, uint64_t sound, int loops, int fade_in_ms, uint64_t playback) = 0;
    virtual void halt(int channel) = 0;
    virtual void fade_out(int channel, int ms) = 0;
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;

    // Holds a playback, paused or not, whose end has not been reported yet.
    virtual bool occupied(int channel) const = 0;
    virtual bool paused(int channel) const = 0;

    // 0..1; what is heard is channel volume × master volume.
    virtual void set_volume(int channel, double volume) = 0;
    virtual void set_master_volume(double volume) = 0;

    virtual void advance(int64_t now_ms) = 0;
    virtual std::vector<MixerEnd> take_ends() = 0;
};

}  // namespace engine
