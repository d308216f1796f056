#pragma once
#include <vector>

#include "engine/base/geometry2d.hpp"
#include "engine/input/screen.hpp"

namespace game::lib_overlay {

// The black bars over the screen beyond the design area, in content units.
std::vector<engine::Bounds> bars(const engine::ScreenFit& fit, double design_width, double design_height);

// Fits the screen once at start: the bars go into the overlay layer, above every scene, for the run.
void load();

}  // namespace game::lib_overlay
