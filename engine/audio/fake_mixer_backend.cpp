/*
 * Simulates a mixer without producing sound, on a clock that moves only through advance(). Each
 * channel holds at most one playback, with its elapsed time and fade; halt() and advance() empty
 * the channel and queue an end, which stays in ends_ until take_ends() collects it. Commands are
 * also logged in calls_. A sound's length is chosen when play() is called, so load() has to come
 * first.
 */
#include "engine/audio/fake_mixer_backend.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {

namespace {

// The length of an Ogg Vorbis file from its header's sample rate and its last page's sample position, so a
// rendered sound lasts as long headless as in the window; -1 when the file is anything else.
int64_t ogg_vorbis_length_ms(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return -1;
    // Reads n bytes with the lowest first, whatever the machine's byte order: 44 AC 00 00 gives
    // 44100.
    auto le = [](const unsigned char* p, int n) {
        uint64_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
        return v;
    };
    unsigned char head[64] = {};
    f.read(reinterpret_cast<char*>(head), sizeof head);
    // Page header of 27 bytes plus one lacing byte, then the identification packet "\x01vorbis".
    if (f.gcount() < 44 || std::memcmp(head, "OggS", 4) != 0 || head[26] != 1 || head[28] != 1 ||
        std::memcmp(head + 29, "vorbis", 6) != 0)
        return -1;
    // The packet starts at byte 28: one type byte, six of "vorbis", four of version and one of
    // channel count put the rate at bytes 40 to 43. That is why at least 44 bytes are required
    // above.
    const uint64_t rate = le(head + 40, 4);
    // A file shorter than 64 bytes leaves the stream in a failed state, and the seeks would not
    // work without this.
    f.clear();
    f.seekg(0, std::ios::end);
    const std::streamoff size = f.tellg();
    // An Ogg page is at most 65,307 bytes long, so this much of the end is enough to hold the
    // start of the last page.
    const std::streamoff tail = std::min<std::streamoff>(size, 65536);
    std::vector<unsigned char> buf(static_cast<size_t>(tail));
    f.seekg(size - tail);
    f.read(reinterpret_cast<char*>(buf.data()), tail);
    if (rate == 0 || f.gcount() != tail) return -1;
    // Searches backwards so the first match is the last page. Stopping short of the end leaves
    // room to read the eight-byte sample position at offset 6 of the page.
    for (size_t i = buf.size() >= 14 ? buf.size() - 14 : 0; i-- > 0;) {
        if (std::memcmp(buf.data() + i, "OggS", 4) == 0) {
            const uint64_t samples = le(buf.data() + i + 6, 8);
            // 66,150 samples at 44,100 Hz give 1500 ms.
            return static_cast<int64_t>(samples * 1000 / rate);
        }
    }
    return -1;
}

}  // namespace

FakeMixerBackend::FakeMixerBackend() { volumes_.fill(1.0); }

double FakeMixerBackend::Active::fade() const {
    if (fade_ms <= 0) return fade_to;
    // Linear, and held at fade_to once the time is up: from 0 to 1 over 400 ms, 100 ms in gives
    // 0.25.
    const double t = std::min(1.0, static_cast<double>(fade_elapsed_ms) / static_cast<double>(fade_ms));
    return fade_from + (fade_to - fade_from) * t;
}

void FakeMixerBackend::set_duration(const std::filesystem::path& path, int64_t ms) {
    // Uses the same normalised form as load(), or play() would not find it. A playback already
    // running keeps the length it started with.
    durations_[path.lexically_normal().string()] = std::max<int64_t>(ms, 0);
}

std::vector<FakePlayback> FakeMixerBackend::playing() const {
    std::vector<FakePlayback> out;
    for (int c = 1; c <= kChannelCount; ++c) {
        if (!channels_[c]) continue;
        const Active& a = *channels_[c];
        const auto sound = sounds_.find(a.sound);
        FakePlayback p;
        p.channel = c;
        p.playback = a.playback;
        // A sound can be released while a channel still plays it; the path and tone then keep
        // their default values.
        if (sound != sounds_.end()) {
            p.path = sound->second.path;
            p.tone = sound->second.tone;
        }
        p.loops = a.loops;
        p.paused = a.paused;
        p.volume = volumes_[c] * master_ * a.fade();
        out.push_back(p);
    }
    return out;
}

void FakeMixerBackend::load(uint64_t sound, const std::filesystem::path& path, bool stream) {
    std::error_code ec;
    const bool present = std::filesystem::is_regular_file(path, ec);
    // The length is read once, here. -1 stands for a file that is absent or not understood.
    sounds_[sound] = Sound{path.lexically_normal().string(), !present, present ? ogg_vorbis_length_ms(path) : -1};
    calls_.push_back({.op = stream ? "load_stream" : "load", .path = sounds_[sound].path});
}

void FakeMixerBackend::release(uint64_t sound) {
    auto it = sounds_.find(sound);
    if (it == sounds_.end()) return;
    calls_.push_back({.op = "release", .path = it->second.path});
    sounds_.erase(it);
}

bool FakeMixerBackend::play(int channel, uint64_t sound, int loops, int fade_in_ms, uint64_t playback) {
    auto it = sounds_.find(sound);
    if (!valid(channel) || it == sounds_.end()) return false;
    if (channels_[channel]) halt(channel);
    const Sound& s = it->second;
    // A missing file gets the tone's length, a measured file its own, and others the default. A
    // length given through set_duration() overrides all three.
    int64_t duration = s.tone ? kMissingSoundMs : s.length_ms >= 0 ? s.length_ms : kDefaultDurationMs;
    if (auto d = durations_.find(s.path); d != durations_.end()) duration = d->second;

    Active a;
    a.playback = playback;
    a.sound = sound;
    a.loops = loops;
    // loops counts the repeats after the first pass, so 500 ms with loops = 2 lasts 1500 ms. -1
    // marks a playback that has no end of its own.
    a.total_ms = loops < 0 ? -1 : duration * (loops + 1);
    if (fade_in_ms > 0) {
        a.fade_from = 0.0;
        a.fade_ms = fade_in_ms;
    }
    channels_[channel] = a;
    calls_.push_back({.op = "play",
                      .channel = channel,
                      .path = s.path,
                      .loops = loops,
                      .volume = volumes_[channel] * master_,
                      .ms = std::max(fade_in_ms, 0)});
    return true;
}

void FakeMixerBackend::halt(int channel) {
    if (!valid(channel)) return;
    // Logged even when the channel is free; only an occupied channel queues an end.
    calls_.push_back({.op = "halt", .channel = channel});
    if (!channels_[channel]) return;
    ends_.push_back({channel, channels_[channel]->playback, false});
    channels_[channel].reset();
}

void FakeMixerBackend::fade_out(int channel, int ms) {
    if (!valid(channel)) return;
    calls_.push_back({.op = "fade_out", .channel = channel, .ms = ms});
    // A second fade-out is ignored, so it can neither postpone nor hasten the end already set.
    if (!channels_[channel] || channels_[channel]->stopping) return;
    Active& a = *channels_[channel];
    // The current level is read before the fade fields are overwritten. A fade-out begun when a
    // fade-in has reached 0.25 goes down from 0.25 instead of jumping to full volume.
    a.fade_from = a.fade();
    a.fade_to = 0.0;
    a.fade_ms = std::max(ms, 0);
    a.fade_elapsed_ms = 0;
    a.stopping = true;
}

void FakeMixerBackend::pause(int channel) {
    if (!valid(channel)) return;
    calls_.push_back({.op = "pause", .channel = channel});
    if (channels_[channel]) channels_[channel]->paused = true;
}

void FakeMixerBackend::resume(int channel) {
    if (!valid(channel)) return;
    calls_.push_back({.op = "resume", .channel = channel});
    if (channels_[channel]) channels_[channel]->paused = false;
}

bool FakeMixerBackend::occupied(int channel) const { return valid(channel) && channels_[channel].has_value(); }

bool FakeMixerBackend::paused(int channel) const { return occupied(channel) && channels_[channel]->paused; }

void FakeMixerBackend::set_volume(int channel, double volume) {
    if (!valid(channel)) return;
    volumes_[channel] = volume;
    calls_.push_back({.op = "volume", .channel = channel, .volume = volume});
}

void FakeMixerBackend::set_master_volume(double volume) {
    master_ = volume;
    calls_.push_back({.op = "master", .volume = volume});
}

void FakeMixerBackend::advance(int64_t now_ms) {
    // A clock that stands still or goes back counts as no time passed, and now_ never decreases.
    const int64_t delta = std::max<int64_t>(now_ms - now_, 0);
    now_ = std::max(now_, now_ms);
    if (delta == 0) return;

    struct Ended {
        int64_t at;
        int channel;
        MixerEnd end;
    };
    std::vector<Ended> ended;
    for (int c = 1; c <= kChannelCount; ++c) {
        // Paused channels gain neither play time nor fade time, so a fade-out resumes where it
        // was.
        if (!channels_[c] || channels_[c]->paused) continue;
        Active& a = *channels_[c];
        a.elapsed_ms += delta;
        a.fade_elapsed_ms += delta;
        // How far past its end the playback ran within this step; the earlier end wins.
        int64_t overshoot = -1;
        if (a.total_ms >= 0 && a.elapsed_ms >= a.total_ms) overshoot = a.elapsed_ms - a.total_ms;
        // The larger overshoot is the earlier end. With now_ at 1000, a playback 30 ms past its
        // length and 50 ms past its fade ended at 950.
        if (a.stopping && a.fade_elapsed_ms >= a.fade_ms) overshoot = std::max(overshoot, a.fade_elapsed_ms - a.fade_ms);
        if (overshoot < 0) continue;
        // A playback that is fading out is reported as not completed, even if it reached its
        // natural end first. The values are copied before the reset below destroys what a refers
        // to.
        ended.push_back({now_ - overshoot, c, MixerEnd{c, a.playback, !a.stopping}});
        channels_[c].reset();
    }
    // The loop gathers ends by channel, but a single long step can cover several. Sorting by time,
    // then channel, reports them in the order they happened, with a fixed order for ties.
    std::sort(ended.begin(), ended.end(),
              [](const Ended& x, const Ended& y) { return std::tie(x.at, x.channel) < std::tie(y.at, y.channel); });
    for (const Ended& e : ended) ends_.push_back(e.end);
}

// Hands over the queued ends and leaves the queue empty, so each end is given out once.
std::vector<MixerEnd> FakeMixerBackend::take_ends() { return std::exchange(ends_, {}); }

}  // namespace engine
