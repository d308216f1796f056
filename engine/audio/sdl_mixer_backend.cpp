/*
 * Plays sounds through SDL_mixer and carries the end of each playback from the mixer's callback to
 * whoever polls for it. load() turns a file into a chunk, play() claims the channel's slot and
 * then starts the chunk, and finished() empties the slot and queues a MixerEnd for take_ends().
 * The slots and the queue are shared with the audio thread under mutex_. That lock must not be
 * held across a mixer call that starts or stops a channel, because finished() takes it too and may
 * run inside such a call.
 */
#include "engine/audio/sdl_mixer_backend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/audio/fake_mixer_backend.hpp"
#include "engine/audio/limiter.hpp"

namespace engine {

namespace {

constexpr int kRate = 44100;

// SDL_mixer's channel-finished hook carries no user data, so it finds its backend here.
std::atomic<SdlMixerBackend*> g_open{nullptr};

// Lowest byte first whatever the host's byte order: 0x1234 in 2 bytes gives 34 12. bytes must not
// exceed 4, the width of v.
void put_le(std::vector<Uint8>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<Uint8>(v >> (8 * i)));
}

// A 16-bit PCM WAV in memory around little-endian samples, for the mixer to convert to what the device took.
std::vector<Uint8> wav_of(int rate, int channels, const std::vector<Uint8>& pcm) {
    const uint32_t data_bytes = static_cast<uint32_t>(pcm.size());
    std::vector<Uint8> wav;
    wav.reserve(44 + data_bytes);
    for (char ch : std::string_view("RIFF")) wav.push_back(static_cast<Uint8>(ch));
    // The RIFF size leaves out its own 8-byte header: 44 header bytes in all, less 8, is 36 plus
    // the samples.
    put_le(wav, 36 + data_bytes, 4);
    for (char ch : std::string_view("WAVEfmt ")) wav.push_back(static_cast<Uint8>(ch));
    put_le(wav, 16, 4);
    put_le(wav, 1, 2);  // PCM
    put_le(wav, static_cast<uint32_t>(channels), 2);
    put_le(wav, static_cast<uint32_t>(rate), 4);
    put_le(wav, static_cast<uint32_t>(rate * channels * 2), 4);
    put_le(wav, static_cast<uint32_t>(channels * 2), 2);
    put_le(wav, 16, 2);
    for (char ch : std::string_view("data")) wav.push_back(static_cast<Uint8>(ch));
    put_le(wav, data_bytes, 4);
    wav.insert(wav.end(), pcm.begin(), pcm.end());
    return wav;
}

// A soft 440 Hz sine of kMissingSoundMs, mono 16-bit. 10 ms ramps keep it from clicking.
Mix_Chunk* make_tone() {
    // 44100 * 400 / 1000 is 17640 samples, and each ramp is 441 of them.
    const int samples = kRate * kMissingSoundMs / 1000;
    const int ramp = kRate / 100;
    std::vector<Uint8> pcm;
    pcm.reserve(static_cast<size_t>(samples) * 2);
    for (int i = 0; i < samples; ++i) {
        // The smallest of the three wins: 0 at the first sample, 1 from sample 441 on, and back to
        // 0 at sample 17639, so both ends meet silence.
        const double envelope = std::min({1.0, static_cast<double>(i) / ramp, static_cast<double>(samples - 1 - i) / ramp});
        const double v = 0.1 * envelope * std::sin(2.0 * std::numbers::pi * 440.0 * i / kRate);
        put_le(pcm, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))), 2);
    }
    std::vector<Uint8> wav = wav_of(kRate, 1, pcm);
    // The mixer decodes into a buffer of its own, so wav may go out of scope here; the 1 makes it
    // close the SDL_RWops as well.
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
}

// The iOS store's sound files are CAF, which SDL_mixer does not read: 16-bit linear PCM in CAF (what the art
// build writes) becomes a WAV in memory. Anything else gives nothing.
std::optional<std::vector<Uint8>> caf_as_wav(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<Uint8> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Reads n bytes as a big-endian number, as CAF headers store them. It does not check bounds,
    // so callers make sure the bytes exist first.
    auto be = [&](size_t at, int n) {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | b[at + static_cast<size_t>(i)];
        return v;
    };
    // A file that could not be opened leaves b empty and ends here too.
    if (b.size() < 8 || std::memcmp(b.data(), "caff", 4) != 0) return std::nullopt;
    double rate = 0;
    uint64_t flags = 0, channels = 0, bits = 0;
    bool lpcm = false;
    for (size_t at = 8; at + 12 <= b.size();) {
        const std::string_view type(reinterpret_cast<const char*>(b.data() + at), 4);
        const int64_t declared = static_cast<int64_t>(be(at + 4, 8));
        const size_t body = at + 12;
        // A negative size means the chunk runs to the end of the file, which CAF allows for the
        // data chunk.
        const size_t size = declared < 0 ? b.size() - body : static_cast<size_t>(declared);
        // Compared by subtraction because body + size could wrap around for a huge declared size;
        // body never exceeds b.size() thanks to the loop condition.
        if (size > b.size() - body) return std::nullopt;
        if (type == "desc" && size >= 32) {
            // The sample rate is a big-endian 64-bit float, so its bits are assembled as an
            // integer and then copied into the double.
            const uint64_t bits_of_rate = be(body, 8);
            std::memcpy(&rate, &bits_of_rate, sizeof rate);
            lpcm = std::memcmp(b.data() + body + 8, "lpcm", 4) == 0;
            flags = be(body + 12, 4);
            channels = be(body + 24, 4);
            bits = be(body + 28, 4);
        } else if (type == "data" && size >= 4) {
            const bool little = flags & 2;
            // The format must be known by now: with no desc chunk before the data, lpcm is still
            // false and the file is refused. Bit 0 of flags marks float samples. The negated rate
            // test also refuses NaN.
            if (!lpcm || (flags & 1) || bits != 16 || channels < 1 || channels > 2 || !(rate >= 1 && rate <= 192000))
                return std::nullopt;
            // The data chunk opens with a 4-byte edit count, which is not sound.
            std::vector<Uint8> pcm(b.begin() + static_cast<long>(body + 4), b.begin() + static_cast<long>(body + size));
            // Drops a lone last byte, so the swap below always finds a pair.
            pcm.resize(pcm.size() & ~size_t{1});
            if (!little)
                for (size_t i = 0; i < pcm.size(); i += 2) std::swap(pcm[i], pcm[i + 1]);
            return wav_of(static_cast<int>(std::lround(rate)), static_cast<int>(channels), pcm);
        }
        at = body + size;
    }
    return std::nullopt;
}

// Maps 0..1 to SDL_mixer's 0..128: 0.5 gives 64, and full master volume with the 0.25 headroom
// gives 32.
int to_mixer_volume(double v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

// On the audio thread, after every channel is mixed (with the headroom the master volume leaves).
void limit_mix(void*, Uint8* stream, int len) {
    // len counts bytes, while the span counts samples, with left and right interleaved.
    soft_limit({reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / sizeof(int16_t)});
}

std::unique_ptr<MixerBackend> fake_after(const char* what) {
    std::fprintf(stderr, "audio: %s (%s); sounds stay silent\n", what, SDL_GetError());
    return std::make_unique<FakeMixerBackend>();
}

}  // namespace

std::unique_ptr<MixerBackend> SdlMixerBackend::open_or_fake() {
    if (g_open.load() != nullptr) {
        // fake_after() prints SDL's last error, so this sets one that fits the case.
        SDL_SetError("one is open already");
        return fake_after("cannot open a second mixer");
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fake_after("cannot start SDL audio");
    Mix_Init(MIX_INIT_OGG);  // WAV still works without it
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fake_after("cannot open the audio device");
    }
    Mix_AllocateChannels(kChannelCount);
    // The mixer keeps the 16-bit format it was opened with, which limit_mix reads.
    Mix_MasterVolume(to_mixer_volume(kMixHeadroom));
    Mix_SetPostMix(&limit_mix, nullptr);
    Mix_Chunk* tone = make_tone();
    // Not fatal: real sounds still play, and play() returns false for those that would need the
    // tone.
    if (tone == nullptr) std::fprintf(stderr, "audio: cannot make the missing-sound tone (%s)\n", Mix_GetError());
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend(tone));
    // Set before the hook is registered, since on_channel_finished() drops a report when it finds
    // no backend here.
    g_open = backend.get();
    Mix_ChannelFinished(&SdlMixerBackend::on_channel_finished);
    return backend;
}

SdlMixerBackend::SdlMixerBackend(Mix_Chunk* tone) : tone_(tone) {}

SdlMixerBackend::~SdlMixerBackend() {
    // The hooks go first, so the halt below reports nothing into an object being destroyed.
    // Channels stop before their chunks are freed, and g_open is cleared last, so open_or_fake()
    // refuses a new mixer until this one has closed the device.
    Mix_ChannelFinished(nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks_) {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
    if (tone_ != nullptr) Mix_FreeChunk(tone_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = nullptr;
}

void SdlMixerBackend::on_channel_finished(int mixer_channel) {
    if (SdlMixerBackend* self = g_open.load()) self->finished(mixer_channel + 1);
}

// Runs on the audio thread when a sound runs out, or on the caller's thread from inside a halt.
void SdlMixerBackend::finished(int channel) {
    if (channel < 1 || channel > kChannelCount) return;
    std::lock_guard lock(mutex_);
    Slot& slot = slots_[channel];
    // Playback 0 marks a free slot, so ids passed to play() must not be 0. Emptying the slot below
    // keeps an end from being queued twice.
    if (slot.playback == 0) return;
    ends_.push_back({channel, slot.playback, !slot.stopping});
    slot = {};
}

void SdlMixerBackend::load(uint64_t sound, const std::filesystem::path& path, bool) {
    std::error_code ec;
    Mix_Chunk* chunk = nullptr;
    if (std::filesystem::is_regular_file(path, ec)) {
        if (path.extension() == ".caf") {
            if (auto wav = caf_as_wav(path))
                chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav->data(), static_cast<int>(wav->size())), 1);
            else
                SDL_SetError("not 16-bit linear PCM");
        } else {
            chunk = Mix_LoadWAV(path.string().c_str());
        }
        // Mix_GetError() reads the same text SDL_SetError() writes, so a refused CAF prints the
        // reason set above. An absent file never gets here and becomes the tone without a message.
        if (chunk == nullptr) {
            std::fprintf(stderr, "audio: cannot decode %s (%s); a tone plays instead\n", path.string().c_str(),
                         Mix_GetError());
        }
    }
    chunks_[sound] = chunk;
}

void SdlMixerBackend::release(uint64_t sound) {
    auto it = chunks_.find(sound);
    if (it == chunks_.end()) return;
    // A null entry played the shared tone_, which belongs to the backend and is freed in the
    // destructor.
    if (it->second != nullptr) Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

bool SdlMixerBackend::play(int channel, uint64_t sound, int loops, int fade_in_ms, uint64_t playback) {
    auto it = chunks_.find(sound);
    if (it == chunks_.end()) return false;
    Mix_Chunk* chunk = it->second != nullptr ? it->second : tone_;
    if (chunk == nullptr || channel < 1 || channel > kChannelCount) return false;
    {
        // The slot is claimed before the sound starts. A very short sound could otherwise end
        // before its slot was filled, finished() would ignore the report, and the channel would
        // stay occupied.
        std::lock_guard lock(mutex_);
        if (slots_[channel].playback != 0) return false;
        slots_[channel] = {playback, false};
    }
    // Not under mutex_: the mixer may call finished() from inside these calls.
    const int started = fade_in_ms > 0 ? Mix_FadeInChannel(channel - 1, chunk, loops, fade_in_ms)
                                       : Mix_PlayChannel(channel - 1, chunk, loops);
    if (started < 0) {
        std::fprintf(stderr, "audio: cannot play on channel %d (%s)\n", channel, Mix_GetError());
        std::lock_guard lock(mutex_);
        // Gives the slot back only if it still holds this playback, so the failed start leaves the
        // channel free and queues no end.
        if (slots_[channel].playback == playback) slots_[channel] = {};
        return false;
    }
    return true;
}

void SdlMixerBackend::halt(int channel) {
    // Channel 0 would reach SDL_mixer as -1, which it takes to mean every channel.
    if (channel < 1 || channel > kChannelCount) return;
    uint64_t playback = 0;
    {
        std::lock_guard lock(mutex_);
        playback = slots_[channel].playback;
        if (playback == 0) return;
        // Set before the halt, because finished() reads it to report the playback as not
        // completed. The lock ends with this block, as finished() locks the same non-recursive
        // mutex.
        slots_[channel].stopping = true;
    }
    Mix_HaltChannel(channel - 1);
    // The mixer reports the end from inside the halt; if it thought the channel idle, report it here.
    std::lock_guard lock(mutex_);
    // If finished() already ran, the slot is empty and no second end is queued.
    if (slots_[channel].playback == playback) {
        ends_.push_back({channel, playback, false});
        slots_[channel] = {};
    }
}

void SdlMixerBackend::fade_out(int channel, int ms) {
    if (!occupied(channel)) return;
    // A second call during a fade changes nothing; the first fade keeps its length.
    if (Mix_FadingChannel(channel - 1) == MIX_FADING_OUT) return;
    {
        std::lock_guard lock(mutex_);
        // Should the playback end just before this, the flag lands on an empty slot and the next
        // play() overwrites it.
        slots_[channel].stopping = true;
    }
    // The mixer refuses to fade a silent channel, which would then never end.
    if (Mix_FadeOutChannel(channel - 1, ms) == 0) halt(channel);
}

void SdlMixerBackend::pause(int channel) {
    // occupied() also checks the range, which keeps channel 0 from pausing every channel as -1.
    if (occupied(channel)) Mix_Pause(channel - 1);
}

void SdlMixerBackend::resume(int channel) {
    if (occupied(channel)) Mix_Resume(channel - 1);
}

bool SdlMixerBackend::occupied(int channel) const {
    if (channel < 1 || channel > kChannelCount) return false;
    std::lock_guard lock(mutex_);
    return slots_[channel].playback != 0;
}

bool SdlMixerBackend::paused(int channel) const { return occupied(channel) && Mix_Paused(channel - 1) != 0; }

void SdlMixerBackend::set_volume(int channel, double volume) {
    if (channel >= 1 && channel <= kChannelCount) Mix_Volume(channel - 1, to_mixer_volume(volume));
}

// The headroom has to be applied on every change, because limit_mix() always multiplies it back
// out.
void SdlMixerBackend::set_master_volume(double volume) { Mix_MasterVolume(to_mixer_volume(volume * kMixHeadroom)); }

std::vector<MixerEnd> SdlMixerBackend::take_ends() {
    std::lock_guard lock(mutex_);
    // Empties the queue in the same locked step, so each end is handed out once and one that
    // arrives later waits for the next call.
    return std::exchange(ends_, {});
}

}  // namespace engine
