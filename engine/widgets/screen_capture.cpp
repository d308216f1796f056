/*
 * Draws a frame, works out which pixels to take, reads them into one surface, and from that
 * surface writes the file, builds the image, or both. The file name is checked before anything is
 * drawn. Each failure goes through fail(), which logs the reason and returns a result with ok
 * false and no file or image.
 */
#include "engine/widgets/screen_capture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>

#include "engine/core/engine.hpp"
#include "engine/render/render_context.hpp"
#include "engine/util/files.hpp"
#include "engine/util/printable.hpp"

namespace engine {

namespace {

// An image whose pixels are held in memory rather than found by path.
class CapturedImage : public Image {
public:
    // The path and directory only fill the base class's fields; draw() uses the held pixels. Width
    // and height are content units, not pixels.
    static std::shared_ptr<CapturedImage> make(SurfacePtr pixels, double w, double h, std::string path, BaseDir dir) {
        auto img = std::shared_ptr<CapturedImage>(new CapturedImage());
        img->pixels_ = std::move(pixels);
        img->width_ = w;
        img->height_ = h;
        img->path_ = std::move(path);
        img->dir_ = dir;
        return img;
    }
    void draw(RenderContext& ctx, const Affine& world, double alpha) const override {
        ctx.draw_quad(pixels_, world, local_bounds(), {tint.r, tint.g, tint.b, tint.a * alpha}, blendMode);
    }

private:
    CapturedImage() = default;
    SurfacePtr pixels_;
};

// Only s is folded to lower case, so tail must be given in lower case: "Shot.JPG" matches ".jpg".
bool ends_with_ci(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    return std::equal(tail.begin(), tail.end(), s.end() - static_cast<long>(tail.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::optional<std::filesystem::path> folder(const Engine& e, BaseDir dir) {
    switch (dir) {
        case BaseDir::Documents: return e.dirs().documents;
        case BaseDir::Temporary: return e.dirs().temporary;
        case BaseDir::Caches: return e.dirs().caches;
        case BaseDir::Resource: break;
    }
    return std::nullopt;
}

CaptureResult fail(const std::string& why) {
    std::fprintf(stderr, "CAPTURE: %s\n", printable(why).c_str());
    return {};
}

bool save(SDL_Surface* s, const std::filesystem::path& file) {
    // Written beside the target and renamed, so a reader never sees half a picture.
    auto tmp = file;
    // The suffix follows the whole name, "a.png.tmp", so the format has to be chosen from the
    // target's name. Staying in the same folder keeps the rename within one directory.
    tmp += ".tmp";
    std::string name = file.filename().string();
    bool jpeg = ends_with_ci(name, ".jpg") || ends_with_ci(name, ".jpeg");
    bool ok = (jpeg ? IMG_SaveJPG(s, tmp.c_str(), 90) : IMG_SavePNG(s, tmp.c_str())) == 0;
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, file, ec);
    // ec is still clear when the save itself failed, so both are tested. The temporary file is
    // removed in either case.
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace

CaptureResult capture(Engine& e, const CaptureOptions& opts) {
    std::optional<std::filesystem::path> file;
    if (!opts.filename.empty()) {
        auto dir = folder(e, opts.baseDir);
        if (!dir) return fail("the resource directory is read-only");
        file = join_plain(*dir, opts.filename);
        if (!file) return fail("not a plain file name: " + opts.filename);
    }
    e.render();
    RenderContext* ctx = e.render_context();
    if (!ctx) return fail("no renderer");
    SDL_Renderer* r = ctx->sdl();
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(r, &out_w, &out_h);

    const ScreenFit& fit = e.screen();
    Bounds visible{fit.screenOriginX, fit.screenOriginY, fit.screenOriginX + fit.actualContentWidth,
                   fit.screenOriginY + fit.actualContentHeight, false};
    Bounds want = opts.object ? opts.object->content_bounds() : visible;
    Affine to_px = fit.content_to_px();
    // The wanted bounds are cut to the visible ones. An object at x 400 to 450 on a screen of 0 to
    // 320 gives left 400 and right 320, an inverted range that the size check below turns down.
    Vec2 a = to_px.apply({std::max(want.xMin, visible.xMin), std::max(want.yMin, visible.yMin)});
    Vec2 b = to_px.apply({std::min(want.xMax, visible.xMax), std::min(want.yMax, visible.yMax)});
    // Rounding goes outward so that partly covered pixels are included: 10.3 to 20.2 becomes 10 to
    // 21, 11 pixels wide. The clamp keeps the rectangle inside the renderer's output.
    int x0 = std::clamp(static_cast<int>(std::floor(a.x)), 0, out_w), y0 = std::clamp(static_cast<int>(std::floor(a.y)), 0, out_h);
    int x1 = std::clamp(static_cast<int>(std::ceil(b.x)), 0, out_w), y1 = std::clamp(static_cast<int>(std::ceil(b.y)), 0, out_h);
    if (want.empty || x1 <= x0 || y1 <= y0) return fail("nothing of it is on the screen");

    SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    auto pixels = std::make_shared<Surface>();
    // The surface and the read-back must name the same format, since the pixels are copied
    // straight into the surface's memory with its pitch.
    pixels->sdl = SDL_CreateRGBSurfaceWithFormat(0, rect.w, rect.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!pixels->sdl || SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_RGBA32, pixels->sdl->pixels, pixels->sdl->pitch) != 0)
        return fail(std::string("read-back failed: ") + SDL_GetError());
    pixels->id = e.resources()->next_id();
    pixels->w = rect.w;
    pixels->h = rect.h;

    CaptureResult out;
    if (file) {
        // A failed write ends the capture here, so the caller gets no image either.
        if (!save(pixels->sdl, *file)) return fail("cannot write " + file->string());
        out.file = *file;
    }
    if (opts.returnImage) {
        // Pixels back to content units: 600 pixels at scale 2 make an image 300 units wide. The
        // fallback avoids dividing by zero.
        double s = fit.scale > 0 ? fit.scale : 1;
        auto img = CapturedImage::make(pixels, rect.w / s, rect.h / s, opts.filename, opts.baseDir);
        // The centre of the rounded pixel rectangle, not of the wanted bounds, so the image covers
        // just the pixels it was taken from.
        Vec2 centre = fit.px_to_content({(x0 + x1) / 2.0, (y0 + y1) / 2.0});
        img->x = centre.x;
        img->y = centre.y;
        out.image = img;
    }
    out.ok = true;
    return out;
}

}  // namespace engine
