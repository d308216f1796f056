#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/owner.hpp"

namespace engine {
class Engine;
}

namespace game::sounds {

struct SoundDef {
    std::string filename;  // under resources, e.g. "sounds/popup.ogg"
    double volume = 1;
};

// Playback options laid over the service's own.
struct ExtraOptions {
    std::function<void(const engine::AudioCompletion&)> onComplete;
};

// The game's one sound service: the catalogue, the loaded sounds, the channel plan (1 and 2 reserved for
// callers that name them) and the two player switches kept in step with the session.
class Sounds {
public:
    explicit Sounds(engine::Engine& e);  // reads the session's switches, loads the click and the music
    ~Sounds();
    Sounds(const Sounds&) = delete;
    Sounds& operator=(const Sounds&) = delete;

    std::map<std::string, SoundDef> sounds_def;
    std::map<std::string, engine::SoundHandle> sounds;
    // The catalogue's files that were asked for and that no resource folder holds, so they stay silent.
    std::set<std::string> unfound;
    struct Channels {
        std::optional<int> bgMusic;
    } channels;

    // The channel used, or `channel` unchanged when the effects are off or nothing could play.
    std::optional<int> play_sound(const std::string& name, std::optional<double> volume = std::nullopt, int loops = 0,
                                  std::optional<int> channel = std::nullopt, const ExtraOptions& extra_options = {});
    std::optional<int> buttonSound(double volume = 1);
    // A name that is not loaded leaves the music as it is and returns nothing.
    std::optional<int> bgMusic(const std::string& name = "bg_music_menu", double volume = 1);
    void play_success();
    bool toggleSound(bool state);
    bool toggleMusic(bool state);
    void load_sound(const std::string& name);
    void destroy();

    bool sound_on() const { return sound_; }
private:
    engine::Engine& engine_;
    bool sound_ = true;
    bool music_ = true;
    engine::Owner owner_;  // the delayed plays end with the service
};

// The catalogue with the build's file suffix (".caf" or ".ogg").
std::map<std::string, SoundDef> catalogue(const std::string& suffix);
// Makes the service, publishes it as the process-wide `sounds` and returns it.
Sounds& start();

// Plays a catalogue sound through the run's service; nothing before the service exists.
void sfx(const std::string& name);

}  // namespace game::sounds
