#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/particles/particle_type.hpp"
#include "engine/particles/particles.hpp"

// Three ready-made star effects on the particle package, each one particle type and one emitter by fixed
// names, made on first use.
namespace game::lib_particles {

struct Options {
    bool destroy = false;  // deletes the effect; nothing else happens
    bool stop = false;
    std::optional<double> x, y;
    std::optional<double> r;               // the emitter's rotation; stars only
    std::shared_ptr<engine::Group> group;  // receives the emitter
    // Particle-type settings applied one by one; stars and progress_stars only.
    std::vector<std::pair<std::string, engine::ParticleValue>> properties;
    engine::DisplayPtr target;  // followed; stars and progress_stars only
    double target_offset_x = 0, target_offset_y = 0;
    bool play = false;                    // starts the emitter unless it runs
    bool one_shot = false;                // all at once
    std::optional<double> emission_rate;  // a second; stars only, default 30
    bool loop = false;                    // stars only, read when the effect is made
};

// A small burst or stream of stars ("P_STARS" on "E_STARS"). Null after destroy.
std::shared_ptr<engine::ParticleEmitter> stars(const Options& options = {});
// A stream for progress feedback ("P_STARS_PROGRESS" on "E_STARS_PROGRESS").
std::shared_ptr<engine::ParticleEmitter> progress_stars(const Options& options = {});
// Slow, large stars drifting over the whole screen ("P_STARS_WINNING" on "E_STARS_WINNING").
std::shared_ptr<engine::ParticleEmitter> winning_stars(const Options& options = {});

}  // namespace game::lib_particles
