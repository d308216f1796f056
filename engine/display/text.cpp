/*
 * Measures text on demand and draws it from a rendered surface that is reused until the text,
 * colour or on-screen scale changes.
 */
#include "engine/display/text.hpp"

#include <cmath>

#include "engine/render/render_context.hpp"

namespace engine {

std::shared_ptr<Text> Text::make(std::shared_ptr<Resources> res, std::string text, TextStyle style) {
    auto t = std::shared_ptr<Text>(new Text());
    t->res_ = std::move(res);
    t->text_ = std::move(text);
    t->style_ = std::move(style);
    return t;
}

void Text::set_text(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    // Size and surface both depend on the text, so both are dropped; the next size query or draw
    // rebuilds them.
    measured_ = false;
    cache_.reset();
}

void Text::measure() const {
    if (measured_) return;
    // Without resources the width is estimated per byte, not per character: 5 bytes at size 20
    // give 60 x 20.
    size_ = res_ ? res_->measure_text(text_, style_) : Vec2{style_.size * 0.6 * static_cast<double>(text_.size()), style_.size};
    measured_ = true;
}

double Text::get_width() const {
    measure();
    return size_.x;
}

double Text::get_height() const {
    measure();
    return size_.y;
}

void Text::draw(RenderContext& ctx, const Affine& world, double alpha) const {
    if (text_.empty()) return;
    // Render at the pixel density of the object on screen, so scaled-up text stays sharp.
    double scale = std::sqrt(std::abs(world.det())) * ctx.px_per_unit();
    // Quarter steps let small scale changes reuse the surface: 1.1 becomes 1.0 and 1.2 becomes
    // 1.25, while 0.05 is held at 0.25.
    scale = std::max(0.25, std::round(scale * 4) / 4);
    if (!cache_ || cache_ppu_ != scale || !(cache_color_ == color)) {
        cache_ = ctx.resources().render_text(text_, style_, color, scale);
        cache_ppu_ = scale;
        cache_color_ = color;
    }
    if (!cache_) return;
    Bounds box = local_bounds();
    // The surface has a pixel of margin on two sides; map it to units.
    Bounds b{box.xMin, box.yMin, box.xMin + cache_->w * cache_->units_per_pixel,
             box.yMin + cache_->h * cache_->units_per_pixel, false};
    ctx.draw_quad(cache_, world, b, {tint.r, tint.g, tint.b, tint.a * alpha * color.a}, blendMode);
}

}  // namespace engine
