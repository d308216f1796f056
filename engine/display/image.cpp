/*
 * Builds picture objects whose size defaults to that of the file, then draws each as a quad from a
 * surface kept between draws.
 */
#include "engine/display/image.hpp"

#include "engine/effects/fill_painter.hpp"
#include "engine/render/render_context.hpp"

namespace engine {

std::shared_ptr<Image> Image::make(std::shared_ptr<Resources> res, std::string path, double w, double h, BaseDir dir) {
    auto img = std::shared_ptr<Image>(new Image());
    // Each side falls back on its own, so proportions are not kept: a 200 x 50 file asked for at w
    // = 100, h = 0 becomes 100 x 50.
    if (w <= 0 || h <= 0) {
        auto sz = res ? res->image_size(path, dir) : std::nullopt;
        if (w <= 0) w = sz ? sz->x : 64;
        if (h <= 0) h = sz ? sz->y : 64;
    }
    img->width_ = w;
    img->height_ = h;
    if (res) res->preload(path, dir);
    img->res_ = std::move(res);
    img->fill = Paint::with_image(path);
    img->path_ = std::move(path);
    img->dir_ = dir;
    return img;
}

bool Image::is_placeholder() const { return !res_ || !res_->exists(path_, dir_); }

void Image::draw(RenderContext& ctx, const Affine& world, double alpha) const {
    // A mask that has begun must be ended on both ways out of this method.
    bool masked = mask.has_value() && ctx.begin_mask(*mask, world);
    Resources& res = ctx.resources();
    if (!tex_ || tex_hd_ != res.hd() || tex_w_ != width_ || tex_h_ != height_) {
        tex_ = res.image(path_, width_, height_, dir_);
        tex_hd_ = res.hd();
        tex_w_ = width_;
        tex_h_ = height_;
    }
    const SurfacePtr& tex = tex_;
    Color c{tint.r, tint.g, tint.b, tint.a * alpha};
    Bounds box = local_bounds();
    // When paint_fill returns false, the plain quad below is drawn instead.
    if (!fill.effect.empty() || fill.kind == Paint::Kind::Composite || fill.wrap || path.any())
        if (paint_fill(ctx, fill, tex, world, {box, path, blendMode, dir_}, c)) {
            if (masked) ctx.end_mask();
            return;
        }
    ctx.draw_quad(tex, world, box, c, blendMode);
    if (masked) ctx.end_mask();
}

}  // namespace engine
