#pragma once
#include "engine/base/geometry2d.hpp"

namespace engine {

// Content is 320 x 480 units, letterboxed into the window, inside a 360 x 570 design area centred on it.
inline constexpr double kContentWidth = 320, kContentHeight = 480;
inline constexpr double kDesignWidth = 360, kDesignHeight = 570;
inline constexpr double kHdThreshold = 1.75;  // pixels per unit from which "-hd" images are used

struct ScreenFit {
    int px_w = 320, px_h = 480;
    double scale = 1;              // pixels per content unit
    double offset_x = 0, offset_y = 0;  // pixel position of the content origin
    // The visible area: the window inside the design area, in content units.
    double screenOriginX = 0, screenOriginY = 0, actualContentWidth = 320, actualContentHeight = 480;
    bool hd = false;

    Affine content_to_px() const { return Affine::translate(offset_x, offset_y) * Affine::scale(scale, scale); }
    Vec2 px_to_content(Vec2 p) const { return {(p.x - offset_x) / scale, (p.y - offset_y) / scale}; }
};

ScreenFit fit_screen(int px_w, int px_h);

}  // namespace engine
