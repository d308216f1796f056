#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/mixer_backend.hpp"

struct Mix_Chunk;

namespace engine {

// SDL_mixer at 44100 Hz stereo; platform channel i is mixer channel i - 1. Every sound,
// music included, is a decoded chunk, so music plays, fades and pauses on a channel
// like any effect and two pieces can cross-fade.
class SdlMixerBackend final : public MixerBackend {
public:
    // Only one can be open at a time. When the audio device cannot be opened this
    // prints one line and returns a FakeMixerBackend instead, so the game runs silent.
    static std::unique_ptr<MixerBackend> open_or_fake();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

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
    void advance(int64_t) override {}
    std::vector<MixerEnd> take_ends() override;
    // Loaded from its file, not standing in as the tone.
    bool decoded(uint64_t sound) const {
        auto it = chunks_.find(sound);
        return it != chunks_.end() && it->second != nullptr;
    }

private:
    explicit SdlMixerBackend(Mix_Chunk* tone);
    static void on_channel_finished(int mixer_channel);  // on the audio thread
    void finished(int channel);

    // A slot belongs to its playback until the mixer reports the end, even if the
    // mixer already calls the channel idle, so a late report can't be pinned on a newer playback.
    struct Slot {
        uint64_t playback = 0;
        bool stopping = false;
    };
    mutable std::mutex mutex_;  // guards slots_ and ends_, shared with the audio thread
    std::array<Slot, kChannelCount + 1> slots_{};
    std::vector<MixerEnd> ends_;

    std::unordered_map<uint64_t, Mix_Chunk*> chunks_;  // null: the tone
    Mix_Chunk* tone_ = nullptr;
};

}  // namespace engine
