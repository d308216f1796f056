#pragma once
#include "engine/base/geometry2d.hpp"

struct SDL_Surface;

namespace engine {

// CPU image filters for fills that SDL's renderer cannot blend itself. Each returns a new RGBA32
// surface (straight alpha) that the caller frees, or nullptr when an input is unusable.

// The reflect blend of blend over base, per colour channel: b == 1 ? 1 : min(1, a² / (1 - b)), weighed
// by blend's alpha; base keeps its alpha. blend is stretched over base.
SDL_Surface* composite_reflect(SDL_Surface* base, SDL_Surface* blend);

// The image's luminance in one colour (tone.r, tone.g, tone.b), mixed over the original by tone.a.
SDL_Surface* monotone(SDL_Surface* src, Color tone);

// A Gaussian blur whose kernel spans size_x by size_y pixels (about six standard deviations); edges
// extend outwards. Colour is blurred weighed by alpha so transparent pixels do not darken the rim.
SDL_Surface* gaussian_blur(SDL_Surface* src, double size_x, double size_y);

}  // namespace engine
