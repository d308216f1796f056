#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/mixer_backend.hpp"

namespace engine {

// Ids are never reused, so a released handle never plays a sound loaded later.
struct SoundHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SoundHandle&) const = default;
};

struct AudioCompletion {
    int channel = 0;
    uint64_t playback = 0;
    bool completed = false;  // true when it finished by itself, false when stopped, replaced or faded out
};

struct PlayOptions {
    int channel = 0;      // 0: the lowest free unreserved channel
    int loops = 0;        // 0 once, -1 endless, n extra times
    int fade_in_ms = 0;
    std::function<void(const AudioCompletion&)> on_complete{};
};

struct PlayResult {
    int channel = 0;
    uint64_t playback = 0;  // never reused: names this playback in its completion
    explicit operator bool() const { return playback != 0; }
};

// The sound service over one mixer backend. Channel 0 or one outside 1..kChannelCount
// never means "all": calls on it do nothing and return false or 0.
// Completions are delivered only from update(), one at a time, on the calling thread.
class Audio {
public:
    explicit Audio(std::unique_ptr<MixerBackend> backend);  // null: a FakeMixerBackend
    ~Audio();                                               // drops undelivered completions
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Loaded at the first call and cached per path until released.
    SoundHandle load_sound(const std::filesystem::path& path);
    SoundHandle load_stream(const std::filesystem::path& path);  // music; shares the cache with load_sound
    void release(SoundHandle sound);  // stops the channels playing it first

    // A named channel is freed first, which ends its old playback as stopped.
    // No free channel or an unknown sound: an empty result, nothing plays.
    PlayResult play(SoundHandle sound, PlayOptions options = {});

    bool stop(int channel);
    bool pause(int channel);   // true when the channel holds a playback
    bool resume(int channel);  // true when the channel holds a playback
    bool fade_out(int channel, int ms);  // ends the playback as stopped; 0 ms or less stops at once
    bool is_playing(int channel) const;  // holds a playback that is not paused
    bool is_paused(int channel) const;
    uint64_t playback_on(int channel) const;  // 0 when free
    int busy_channels() const;                // channels holding a playback, playing or paused

    bool set_volume(int channel, double volume);  // clamped to 0..1; kept for later playbacks
    double volume(int channel) const;
    void set_master_volume(double volume);  // clamped to 0..1
    double master_volume() const { return master_; }

    void reserve_channels(int count);  // channels 1..count are left out of automatic choice
    int reserved_channels() const { return reserved_; }
    int free_channel() const;          // lowest free unreserved channel, 0 if none

    // Once per frame on the main thread. Callbacks may play and stop; the
    // completions that causes arrive in a later update.
    void update(int64_t now_ms);
    void set_dispatch(std::function<void(const std::function<void()>&)> guard);

    MixerBackend& backend() { return *backend_; }
    // The files asked for that were absent, so their sounds play as the missing-sound tone, since the start.
    const std::set<std::filesystem::path>& missing() const { return missing_; }

private:
    struct Channel {
        uint64_t playback = 0;
        uint64_t sound = 0;
        double volume = 1.0;
    };
    static bool valid(int channel) { return channel >= 1 && channel <= kChannelCount; }
    SoundHandle load(const std::filesystem::path& path, bool stream);

    std::unique_ptr<MixerBackend> backend_;
    std::map<std::filesystem::path, uint64_t> by_path_;
    std::map<uint64_t, std::filesystem::path> sounds_;
    std::set<std::filesystem::path> missing_;
    std::array<Channel, kChannelCount + 1> channels_{};  // index is the channel number
    std::map<uint64_t, std::function<void(const AudioCompletion&)>> callbacks_;  // by playback
    std::deque<MixerEnd> undelivered_;
    uint64_t next_sound_ = 1;
    uint64_t next_playback_ = 1;
    double master_ = 1.0;
    int reserved_ = 2;
    std::function<void(const std::function<void()>&)> guard_;
};

}  // namespace engine
