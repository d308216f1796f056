/*
 * Draws numbered frames out of one sheet image, or a placeholder per frame when the image is
 * absent. make limits the frame data and settles the content size once; draw_frame then fetches
 * the image lazily, and frame_region turns a frame into the visible box and its uv. Images and
 * placeholders are cached in mutable members, so the const draw call changes state.
 */
#include "engine/media/image_sheet.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/render_context.hpp"

namespace engine {

// A sheet 100 wide with a frame at x 90, width 20 gives a box from 0 to 10 and u from 0.9 to 1.
// The box stays empty when nothing of the frame lies on the sheet.
FrameRegion frame_region(const SheetFrame& f, double cw, double ch) {
    FrameRegion r;
    if (!(cw > 0) || !(ch > 0) || !(f.width > 0) || !(f.height > 0)) return r;
    // Sheet data often lets a frame run a unit past the sheet; the part outside is left undrawn.
    double x0 = std::max(f.x, 0.0), y0 = std::max(f.y, 0.0);
    double x1 = std::min(f.x + f.width, cw), y1 = std::min(f.y + f.height, ch);
    if (x1 <= x0 || y1 <= y0) return r;
    r.box.add(Vec2{x0 - f.x, y0 - f.y});
    r.box.add(Vec2{x1 - f.x, y1 - f.y});
    r.u0 = x0 / cw;
    r.v0 = y0 / ch;
    r.u1 = x1 / cw;
    r.v1 = y1 / ch;
    return r;
}

std::shared_ptr<ImageSheet> ImageSheet::make(std::shared_ptr<Resources> res, std::string path, SheetData data,
                                             BaseDir dir) {
    auto s = std::shared_ptr<ImageSheet>(new ImageSheet());
    // Frames come from data files and downloaded templates: a few screens at most, never negative or NaN.
    auto sane = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, kMaxSheetUnits) : 0.0; };
    for (auto& f : data.frames) {
        f.x = sane(f.x);
        f.y = sane(f.y);
        f.width = sane(f.width);
        f.height = sane(f.height);
    }
    data.sheetContentWidth = sane(data.sheetContentWidth);
    data.sheetContentHeight = sane(data.sheetContentHeight);
    std::optional<Vec2> natural = res ? res->image_size(path, dir) : std::nullopt;
    s->placeholder_ = !natural;
    if (natural) res->preload(path, dir);
    if (data.sheetContentWidth > 0 && data.sheetContentHeight > 0) {
        s->content_ = {data.sheetContentWidth, data.sheetContentHeight};
    } else if (natural) {
        s->content_ = *natural;
    } else {
        // With neither a declared size nor an image, the far edges of the frames stand for the
        // sheet size.
        for (const auto& f : data.frames) {
            s->content_.x = std::max(s->content_.x, f.x + f.width);
            s->content_.y = std::max(s->content_.y, f.y + f.height);
        }
    }
    s->frame_placeholders_.resize(data.frames.size());
    s->path_ = std::move(path);
    s->dir_ = dir;
    s->data_ = std::move(data);
    return s;
}

Vec2 ImageSheet::frame_size(int n) const {
    if (n < 1 || n > frame_count()) return {};
    const auto& f = data_.frames[static_cast<size_t>(n - 1)];
    return {f.width, f.height};
}

void ImageSheet::draw_frame(RenderContext& ctx, int n, const Affine& world, const Bounds& box, Color color,
                            BlendMode blend) const {
    if (n < 1 || n > frame_count() || box.empty) return;
    const SheetFrame& f = data_.frames[static_cast<size_t>(n - 1)];
    Resources& res = ctx.resources();
    // The initial -1 matches neither mode, so the first draw fetches the image, and a change of hd
    // mode fetches it again.
    if (!placeholder_ && image_hd_ != static_cast<int>(res.hd())) {
        image_ = res.image(path_, content_.x, content_.y, dir_);
        image_hd_ = static_cast<int>(res.hd());
    }
    if (placeholder_ || !image_ || image_->placeholder) {
        auto& ph = frame_placeholders_[static_cast<size_t>(n - 1)];
        // Made on a frame's first use and kept, so the fallback is recorded once per frame rather
        // than once per draw.
        if (!ph) {
            res.record_fallback(path_, dir_);
            ph = res.placeholder(path_ + " #" + std::to_string(n), f.width, f.height);
        }
        ctx.draw_quad(ph, world, box, color, blend);
        return;
    }
    FrameRegion r = frame_region(f, content_.x, content_.y);
    if (r.box.empty) return;
    // The region is in frame units; the box may be scaled from them when the caller draws at another size.
    double sx = f.width > 0 ? box.width() / f.width : 0, sy = f.height > 0 ? box.height() / f.height : 0;
    Bounds b{box.xMin + r.box.xMin * sx, box.yMin + r.box.yMin * sy, box.xMin + r.box.xMax * sx,
             box.yMin + r.box.yMax * sy, false};
    ctx.draw_quad(image_, world, b, color, blend, r.u0, r.v0, r.u1, r.v1);
}

}  // namespace engine
