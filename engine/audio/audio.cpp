/*
 * Keeps the bookkeeping of sounds, playbacks and callbacks over a backend that does the playing.
 * Each playback gets its own number, which the backend reports back when the playback ends and
 * which update() uses to find the callback. Whether a channel is in use is asked of the backend,
 * since the record in channels_ is cleared only once the end is delivered. Stopping a sound
 * therefore runs no callback at once; its end waits for a later update().
 */
#include "engine/audio/audio.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/audio/fake_mixer_backend.hpp"

namespace engine {

namespace {

double clamp_unit(double v) {
    if (!(v >= 0.0)) return 0.0;  // also NaN
    return std::min(v, 1.0);
}

}  // namespace

Audio::Audio(std::unique_ptr<MixerBackend> backend) : backend_(std::move(backend)) {
    // The other methods use backend_ without a null check, so the constructor must leave one in
    // place.
    if (!backend_) backend_ = std::make_unique<FakeMixerBackend>();
}

Audio::~Audio() = default;

SoundHandle Audio::load_sound(const std::filesystem::path& path) { return load(path, false); }

SoundHandle Audio::load_stream(const std::filesystem::path& path) { return load(path, true); }

SoundHandle Audio::load(const std::filesystem::path& path, bool stream) {
    const std::filesystem::path key = path.lexically_normal();
    // The path is normalised first, so "a/../b.ogg" and "b.ogg" share one id. The first load also
    // decides the mode: a later call with the other value of stream gets the same handle and does
    // not reload.
    if (auto it = by_path_.find(key); it != by_path_.end()) return SoundHandle{it->second};
    const uint64_t id = next_sound_++;
    std::error_code ec;
    // An absent file is only noted here; it still gets an id and is passed to the backend. The
    // error_code overload keeps a failing file query from throwing.
    if (!std::filesystem::is_regular_file(key, ec)) missing_.insert(key);
    backend_->load(id, key, stream);
    by_path_.emplace(key, id);
    sounds_.emplace(id, key);
    return SoundHandle{id};
}

void Audio::release(SoundHandle sound) {
    auto it = sounds_.find(sound.id);
    if (it == sounds_.end()) return;
    // Channels are stopped while the backend still knows the sound. A record may still name a
    // sound that has already ended; stop() then finds the channel free and does nothing.
    for (int c = 1; c <= kChannelCount; ++c) {
        if (channels_[c].sound == sound.id) stop(c);
    }
    backend_->release(sound.id);
    // it->second is the key into by_path_, so this erase must come before the one that invalidates
    // the iterator.
    by_path_.erase(it->second);
    sounds_.erase(it);
}

PlayResult Audio::play(SoundHandle sound, PlayOptions options) {
    // The sound and the channel number are checked before anything is stopped, so a request with
    // either one invalid leaves the current playback alone.
    if (sounds_.count(sound.id) == 0) return {};
    int channel = options.channel;
    if (channel != 0) {
        if (!valid(channel)) return {};
        stop(channel);
    } else {
        channel = free_channel();
        if (channel == 0) return {};
    }
    const int loops = options.loops < 0 ? -1 : options.loops;
    const int fade_in = std::max(options.fade_in_ms, 0);
    const uint64_t playback = next_playback_++;
    // The callback is stored only after the backend accepts. When it refuses, on_complete is
    // dropped without being called and the playback number stays used.
    if (!backend_->play(channel, sound.id, loops, fade_in, playback)) return {};
    channels_[channel].playback = playback;
    channels_[channel].sound = sound.id;
    if (options.on_complete) callbacks_.emplace(playback, std::move(options.on_complete));
    return {channel, playback};
}

bool Audio::stop(int channel) {
    if (!valid(channel) || !backend_->occupied(channel)) return false;
    backend_->halt(channel);
    return true;
}

bool Audio::pause(int channel) {
    if (!valid(channel) || !backend_->occupied(channel)) return false;
    if (!backend_->paused(channel)) backend_->pause(channel);
    return true;
}

bool Audio::resume(int channel) {
    if (!valid(channel) || !backend_->occupied(channel)) return false;
    if (backend_->paused(channel)) backend_->resume(channel);
    return true;
}

bool Audio::fade_out(int channel, int ms) {
    if (!valid(channel) || !backend_->occupied(channel)) return false;
    if (ms <= 0) {
        backend_->halt(channel);
    } else {
        backend_->fade_out(channel, ms);
    }
    return true;
}

bool Audio::is_playing(int channel) const {
    return valid(channel) && backend_->occupied(channel) && !backend_->paused(channel);
}

bool Audio::is_paused(int channel) const {
    return valid(channel) && backend_->occupied(channel) && backend_->paused(channel);
}

int Audio::busy_channels() const {
    int n = 0;
    for (int c = 1; c <= kChannelCount; ++c) n += backend_->occupied(c) ? 1 : 0;
    return n;
}

uint64_t Audio::playback_on(int channel) const {
    // The record keeps its old playback number between the end and its delivery, so the backend
    // has to be asked first.
    if (!valid(channel) || !backend_->occupied(channel)) return 0;
    return channels_[channel].playback;
}

bool Audio::set_volume(int channel, double volume) {
    if (!valid(channel)) return false;
    channels_[channel].volume = clamp_unit(volume);
    backend_->set_volume(channel, channels_[channel].volume);
    return true;
}

double Audio::volume(int channel) const { return valid(channel) ? channels_[channel].volume : 0.0; }

void Audio::set_master_volume(double volume) {
    master_ = clamp_unit(volume);
    backend_->set_master_volume(master_);
}

void Audio::reserve_channels(int count) { reserved_ = std::clamp(count, 0, kChannelCount); }

int Audio::free_channel() const {
    // With the default of 2 reserved channels the search starts at 3. If every channel is reserved
    // the loop does not run and the result is 0.
    for (int c = reserved_ + 1; c <= kChannelCount; ++c) {
        if (!backend_->occupied(c)) return c;
    }
    return 0;
}

void Audio::update(int64_t now_ms) {
    // Time moves before the ends are collected, so a playback that finishes in this step is
    // reported in this same update.
    backend_->advance(now_ms);
    for (const MixerEnd& end : backend_->take_ends()) undelivered_.push_back(end);
    // One at a time from the member queue, so a callback that throws past a direct
    // dispatch leaves the rest for the next frame instead of losing them.
    while (!undelivered_.empty()) {
        const MixerEnd end = undelivered_.front();
        undelivered_.pop_front();
        // A channel may have been reused before the old end is delivered. If playback 7 was
        // replaced by 8, the end of 7 must not wipe the record of 8.
        if (valid(end.channel) && channels_[end.channel].playback == end.playback) {
            channels_[end.channel].playback = 0;
            channels_[end.channel].sound = 0;
        }
        auto it = callbacks_.find(end.playback);
        if (it == callbacks_.end()) continue;
        // The function is taken out of the map before it runs, so it is called at most once and
        // may itself call play(), which adds to the same map.
        auto fn = std::move(it->second);
        callbacks_.erase(it);
        const AudioCompletion completion{end.channel, end.playback, end.completed};
        if (guard_) {
            // The lambda refers to locals of this loop pass, so the guard has to run it before
            // returning and must not store it.
            guard_([&] { fn(completion); });
        } else {
            fn(completion);
        }
    }
}

void Audio::set_dispatch(std::function<void(const std::function<void()>&)> guard) { guard_ = std::move(guard); }

}  // namespace engine
