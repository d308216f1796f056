/*
 * Covers the part of the screen outside the design area with black rectangles. bars() works out
 * their bounds from the screen fit, and load() turns each into a rectangle, so the globals must be
 * up first.
 */
#include "game/framework/lib_overlay.hpp"

#include "engine/display/shapes.hpp"
#include "game/framework/globals.hpp"

namespace game::lib_overlay {

std::vector<engine::Bounds> bars(const engine::ScreenFit& fit, double dw, double dh) {
    // The whole screen in content units, before the engine limits it to the design area.
    const double vis_w = fit.px_w / fit.scale, vis_h = fit.px_h / fit.scale;
    const double cx = engine::kContentWidth / 2, cy = engine::kContentHeight / 2;
    const double left = -(dw - engine::kContentWidth) / 2, top = -(dh - engine::kContentHeight) / 2;
    const double right = left + dw, bottom = top + dh;
    // Screens that match the design area to rounding get no hair-thin bars.
    constexpr double kEps = 1e-9;
    std::vector<engine::Bounds> out;
    const double side = (vis_w - dw) / 2;
    if (side > kEps) {
        // With a content width of 640, a design width of 720 and 800 visible, left is -40, right
        // is 680 and side is 40: the bars run from -80 to -40 and from 680 to 720.
        out.push_back({left - side, cy - vis_h / 2, left, cy + vis_h / 2, false});
        out.push_back({right, cy - vis_h / 2, right + side, cy + vis_h / 2, false});
    }
    const double cap = (vis_h - dh) / 2;
    // Negative when the design area is taller than the screen, and then no bar is made.
    if (cap > kEps) {
        out.push_back({cx - vis_w / 2, bottom, cx + vis_w / 2, bottom + cap, false});
        out.push_back({cx - vis_w / 2, top - cap, cx + vis_w / 2, top, false});
    }
    return out;
}

void load() {
    auto& e = game::G().engine;
    const double dw = game::setting().design_game_width.value_or(engine::kDesignWidth);
    const double dh = game::setting().design_game_height.value_or(engine::kDesignHeight);
    for (const engine::Bounds& b : bars(e.screen(), dw, dh)) {
        auto r = engine::Rect::make(b.xMax - b.xMin, b.yMax - b.yMin);
        r->x = (b.xMin + b.xMax) / 2;
        r->y = (b.yMin + b.yMax) / 2;
        r->setFillColor(0, 0, 0);
        r->name = "lib_overlay_bar";
        e.overlay()->insert(r);
    }
}

}  // namespace game::lib_overlay
