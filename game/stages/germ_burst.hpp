#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/particles/particle_type.hpp"

// The fragments a popped germ flies apart into, in its colour: one emitter a colour ("<colour>Emitter")
// that fires each kind of fragment ("<colour>Particles<n>") once, in a ring, for 3 s. The stages that pop
// germs differ only in their kinds and the area they draw in.
namespace game::germ_burst {

struct Kind {
    std::string image;  // "{colour}" stands for the germ's colour
    double width = 0, height = 0;
    double speed = 100, speed_variation = 0;  // units a second
    double fade_out_speed = 8;                // alpha a second, taken off whatever its sign
    double fade_out_delay = 200;              // ms after birth
    double scale_max = 1;
    double rate = 2;  // particles a second while the burst lasts
};

struct Burst {
    std::vector<std::string> colours;  // every colour's emitter is made with the first burst
    std::vector<Kind> kinds;
    engine::ParticleArea area;  // in the front layer's units
};

// Fires the colour's emitter once at `at`, in the front layer's units, moving it into that layer.
void fire(const Burst& burst, const std::string& colour, engine::Vec2 at, const std::shared_ptr<engine::Group>& front);

}  // namespace game::germ_burst
