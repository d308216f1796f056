#pragma once
#include <cstddef>
#include <ostream>

#include "engine/core/engine.hpp"
#include "engine/particles/particles.hpp"
#include "engine/physics/physics.hpp"

namespace testsupport {

// What is alive in the run besides the display: a scene that is left must take its share of it along.
struct Live {
    size_t timers = 0, transitions = 0, emitters = 0, bodies = 0;
    int channels = 0;
    bool operator==(const Live&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Live& l) {
    return os << "timers " << l.timers << ", transitions " << l.transitions << ", emitters " << l.emitters
              << ", bodies " << l.bodies << ", channels " << l.channels;
}

inline Live live(engine::Engine& e) {
    return {e.timers().size(), e.transitions().size(), e.service<engine::Particles>().emitterCount(),
            e.service<engine::Physics>().body_count(), e.audio().busy_channels()};
}

}  // namespace testsupport
