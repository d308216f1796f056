#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/audio/fake_mixer_backend.hpp"
#include "engine/core/engine.hpp"
#include "game/framework/game_scene.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/visit.hpp"

namespace stagetest {

// An empty scene to leave a stage for.
class Empty : public game::GameScene {};

// A headless run with the sound service, and empty scenes "test_next" and "test_back".
class StageRun {
public:
    explicit StageRun(testsupport::HarnessOptions o = {}) : h(o) {
        auto& g = game::make_globals(h.engine());
        g.session = {.music = true, .sound = true};
        game::sounds::start();
        for (const char* name : {"test_next", "test_back", "scene_lift", "scene_reception"})
            h.engine().scenes().register_scene(name, [] { return std::make_unique<Empty>(); });
    }
    ~StageRun() { game::drop_globals(); }

    // Lets virtual time pass until the scene is on screen with no change running; false after `limit` ms.
    bool reach(const std::string& scene, int limit = 5000) {
        for (int waited = 0; waited <= limit; waited += 50) {
            if (h.current_scene() == scene && !h.engine().scenes().changing()) return true;
            h.advance(50);
        }
        return false;
    }
    // Goes to the scene as the one before it would, handing it the visit.
    bool enter(const std::string& scene, game::Visit visit = {}) {
        auto& g = game::G();
        game::go_to(scene, std::move(visit), g.effect_next, g.effect_time);
        return reach(scene);
    }
    // Plays of a catalogue sound so far.
    int plays(const std::string& sound) {
        const auto& calls = static_cast<engine::FakeMixerBackend&>(h.engine().audio().backend()).calls();
        const std::string file = "sounds/" + sound + ".";
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const engine::MixerCall& c) {
            return c.op == "play" && c.path.find(file) != std::string::npos;
        }));
    }
    // Channels that hold a playback, playing or paused.
    int channels_in_use() {
        int n = 0;
        for (int c = 1; c <= 32; ++c) n += h.engine().audio().playback_on(c) != 0;
        return n;
    }
    template <class T>
    T* scene(const std::string& name) {
        return dynamic_cast<T*>(h.engine().scenes().get(name));
    }

    testsupport::Harness h;
};

}  // namespace stagetest
