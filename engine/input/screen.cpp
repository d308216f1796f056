/*
 * Fits the content rectangle into a window by the smaller axis scale, centres it, and reports in
 * content units the part of the window that lies inside the design area.
 */
#include "engine/input/screen.hpp"

#include <algorithm>

namespace engine {

ScreenFit fit_screen(int px_w, int px_h) {
    ScreenFit f;
    f.px_w = std::max(1, px_w);
    f.px_h = std::max(1, px_h);
    f.scale = std::min(f.px_w / kContentWidth, f.px_h / kContentHeight);
    f.offset_x = (f.px_w - kContentWidth * f.scale) / 2;
    f.offset_y = (f.px_h - kContentHeight * f.scale) / 2;
    double win_l = -f.offset_x / f.scale, win_t = -f.offset_y / f.scale;
    double win_r = win_l + f.px_w / f.scale, win_b = win_t + f.px_h / f.scale;
    double des_l = (kContentWidth - kDesignWidth) / 2, des_t = (kContentHeight - kDesignHeight) / 2;
    // An 800 x 960 window gives scale 2, offset_x 80 and a window from -40 to 360, which the
    // design area cuts to -20..340.
    double l = std::max(win_l, des_l), t = std::max(win_t, des_t);
    double r = std::min(win_r, des_l + kDesignWidth), b = std::min(win_b, des_t + kDesignHeight);
    f.screenOriginX = l;
    f.screenOriginY = t;
    f.actualContentWidth = r - l;
    f.actualContentHeight = b - t;
    f.hd = f.scale >= kHdThreshold;
    return f;
}

}  // namespace engine
