/*
 * Draws masked content into an offscreen layer, multiplies the layer by the mask and copies the
 * result onto the target below. begin finds the pixels the mask can touch, redirects the canvas to
 * a pooled texture and pushes a Layer; end pops it, composes on the GPU or else on the CPU, and
 * restores the target and view. Masks nest, and the depth in stack_ picks the pool entry on both
 * sides. A true result from begin needs a matching end; false means nothing was pushed and the
 * content draws unmasked.
 */
#include "engine/render/mask_layers.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/canvas.hpp"

namespace engine {

namespace {
// Layer colour times the mask layer's alpha, alpha times alpha.
SDL_BlendMode multiply_by_alpha() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}
// A layer drawn with ordinary blending holds premultiplied colour.
SDL_BlendMode premultiplied_over() {
    // Blending by alpha again would darken it: white at half alpha is stored as 128, and a second
    // multiplication would bring it to 64.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

void destroy(SDL_Texture*& t) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
}

// Bilinear alpha at texel coordinates (centres at +0.5); beyond the image it is 0.
double alpha_at(const SDL_Surface* s, double x, double y) {
    x -= 0.5;
    y -= 0.5;
    double fx0 = std::floor(x), fy0 = std::floor(y);
    // The test precedes the casts, as a double beyond int range cannot be cast. Index -1 is let
    // through so the edge fades: x = 0 becomes -0.5 and mixes half of texel 0 with nothing.
    if (fx0 < -1 || fy0 < -1 || fx0 >= s->w || fy0 >= s->h) return 0;
    int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
    double fx = x - fx0, fy = y - fy0;
    auto at = [s](int i, int j) -> double {
        if (i < 0 || j < 0 || i >= s->w || j >= s->h) return 0;
        return static_cast<const uint8_t*>(s->pixels)[j * s->pitch + i * 4 + 3];
    };
    double top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    double bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return (top * (1 - fy) + bottom * fy) / 255.0;
}
}  // namespace

MaskLayers::~MaskLayers() {
    for (auto& t : pool_) {
        destroy(t.content);
        destroy(t.scratch);
        destroy(t.upload);
    }
}

void MaskLayers::debug_once(const std::string& message) {
    // insert reports whether the text is new, so a mask that fails frame after frame is reported
    // once.
    if (warned_.insert(message).second) std::fprintf(stderr, "ENGINE: %s\n", message.c_str());
}

SurfacePtr MaskLayers::alpha_of(const SurfacePtr& mask) {
    auto it = alphas_.find(mask->id);
    if (it != alphas_.end() && !it->second.owner.expired()) return it->second.alpha;
    // A miss also drops the entries whose mask is gone, so the cache does not keep growing.
    for (auto i = alphas_.begin(); i != alphas_.end();) i = i->second.owner.expired() ? alphas_.erase(i) : std::next(i);
    SDL_Surface* src = SDL_ConvertSurfaceFormat(mask->sdl, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, mask->w, mask->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!src || !out || src->w != out->w || src->h != out->h) {
        SDL_FreeSurface(src);
        SDL_FreeSurface(out);
        return nullptr;
    }
    // White where the mask is white: a mask is read by its brightness (and its own transparency hides too).
    for (int y = 0; y < src->h; ++y) {
        const uint8_t* s = static_cast<const uint8_t*>(src->pixels) + y * src->pitch;
        uint8_t* d = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < src->w; ++x, s += 4, d += 4) {
            // An opaque mid grey of 128 gives alpha 128, and so does white at alpha 128; black
            // gives 0.
            double lum = (0.299 * s[0] + 0.587 * s[1] + 0.114 * s[2]) / 255.0;
            d[0] = d[1] = d[2] = 255;
            d[3] = static_cast<uint8_t>(std::lround(lum * s[3]));
        }
    }
    SDL_FreeSurface(src);
    auto a = std::make_shared<Surface>();
    a->sdl = out;
    // The canvas caches textures by id, so the alpha picture needs its own or it would get the
    // mask picture's texture.
    a->id = canvas_.resources().next_id();
    a->w = out->w;
    a->h = out->h;
    a->units_per_pixel = mask->units_per_pixel;
    alphas_[mask->id] = {mask, a};
    return a;
}

MaskLayers::Targets* MaskLayers::targets(size_t depth, int w, int h) {
    if (pool_.size() <= depth) pool_.resize(depth + 1);
    Targets& t = pool_[depth];
    if (t.content && t.w >= w && t.h >= h) return &t;
    destroy(t.content);
    destroy(t.scratch);
    destroy(t.upload);
    // Sizes only grow: 100 by 50 followed by 60 by 80 makes 100 by 80. The scratch and upload
    // textures share this size and are made again when a compose step needs them.
    t.w = std::max(t.w, w);
    t.h = std::max(t.h, h);
    t.content = SDL_CreateTexture(canvas_.sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, t.w, t.h);
    if (!t.content) {
        t.w = t.h = 0;
        return nullptr;
    }
    return &t;
}

bool MaskLayers::begin(const Mask& m, const Affine& world) {
    SDL_Renderer* r = canvas_.sdl();
    if (m.image.empty()) return false;
    SurfacePtr src = canvas_.resources().image(m.image, 0, 0, m.dir);
    if (!src || !src->sdl || src->placeholder) {
        debug_once("mask image '" + m.image + "' is missing; drawing unmasked");
        return false;
    }
    if (!SDL_RenderTargetSupported(r)) {
        debug_once("the renderer has no render targets; masks are drawn unmasked");
        return false;
    }
    SurfacePtr alpha = alpha_of(src);
    if (!alpha) {
        debug_once(std::string("mask image '") + m.image + "' is unreadable; drawing unmasked");
        return false;
    }
    double upp = src->units_per_pixel;
    // Read from right to left: centre the picture on the origin, scale its pixels to content
    // units, move it to the mask's place, then apply the object's transform and the view. A 200 by
    // 100 picture at 0.5 units per pixel and scale 1 covers 100 by 50 units around m.x, m.y.
    Affine to_px = canvas_.view() * world * Affine::translate(m.x, m.y) * Affine::scale(m.xScale * upp, m.yScale * upp) *
                   Affine::translate(-src->w / 2.0, -src->h / 2.0);
    Bounds b;
    for (Vec2 p : {Vec2{0, 0}, Vec2{static_cast<double>(src->w), 0}, Vec2{0, static_cast<double>(src->h)},
                   Vec2{static_cast<double>(src->w), static_cast<double>(src->h)}})
        b.add(to_px.apply(p));
    // The layer covers the mask's pixels that can show: inside the target below and inside the clip.
    double x0 = b.xMin, y0 = b.yMin, x1 = b.xMax, y1 = b.yMax;
    int below_w = 0, below_h = 0;
    if (!stack_.empty() && !stack_.back().hidden) {
        below_w = stack_.back().w;
        below_h = stack_.back().h;
    } else {
        SDL_GetRendererOutputSize(r, &below_w, &below_h);
    }
    x0 = std::max(x0, 0.0);
    y0 = std::max(y0, 0.0);
    x1 = std::min(x1, static_cast<double>(below_w));
    y1 = std::min(y1, static_cast<double>(below_h));
    if (const Bounds* clip = canvas_.clip()) {
        const Bounds& c = *clip;
        Vec2 a = canvas_.view().apply({c.xMin, c.yMin}), z = canvas_.view().apply({c.xMax, c.yMax});
        x0 = std::max(x0, std::floor(std::min(a.x, z.x)));
        y0 = std::max(y0, std::floor(std::min(a.y, z.y)));
        x1 = std::min(x1, std::ceil(std::max(a.x, z.x)));
        y1 = std::min(y1, std::ceil(std::max(a.y, z.y)));
    }
    Layer l;
    // Infinite or NaN bounds cannot be cast to int, and compose_cpu needs the inverse of to_px.
    bool usable = to_px.invertible() && std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) &&
                  std::isfinite(y1) && x1 - x0 >= 0.5 && y1 - y0 >= 0.5;
    if (!usable) {
        l.hidden = true;
        // The caller still draws the content, but under a clip of no size; end takes this clip off
        // again.
        canvas_.push_clip({-1e9, -1e9, -1e9, -1e9, false});
        stack_.push_back(l);
        return true;
    }
    l.x = static_cast<int>(std::floor(x0));
    l.y = static_cast<int>(std::floor(y0));
    l.w = static_cast<int>(std::ceil(x1)) - l.x;
    l.h = static_cast<int>(std::ceil(y1)) - l.y;
    // The stack size is taken before the push here and after the pop in end, so both name the same
    // entry.
    Targets* t = targets(stack_.size(), l.w, l.h);
    if (!t) {
        debug_once(std::string("no mask layer: ") + SDL_GetError() + "; drawing unmasked");
        return false;
    }
    canvas_.flush();
    l.below = SDL_GetRenderTarget(r);
    l.below_view = canvas_.view();
    l.mask_to_px = to_px;
    l.alpha = std::move(alpha);
    if (SDL_SetRenderTarget(r, t->content) != 0) {
        debug_once(std::string("no mask layer: ") + SDL_GetError() + "; drawing unmasked");
        SDL_SetRenderTarget(r, l.below);
        canvas_.set_target_view(canvas_.view());
        return false;
    }
    // A pooled texture still holds its last use and must start transparent.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    // Moves the layer's corner to 0, 0: with l.x = 100, pixel 130 of the target below lands at 30.
    canvas_.set_target_view(Affine::translate(-l.x, -l.y) * canvas_.view());
    stack_.push_back(std::move(l));
    return true;
}

bool MaskLayers::compose_gpu(const Layer& l, Targets& t) {
    SDL_Renderer* r = canvas_.sdl();
    if (!t.scratch) t.scratch = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, t.w, t.h);
    SDL_Texture* mask = canvas_.texture(l.alpha);
    if (!t.scratch || !mask) return false;
    // Negative means not yet asked. The answer is whether the renderer accepts both custom blend
    // modes, and it is kept for later masks.
    if (gpu_ < 0)
        gpu_ = SDL_SetTextureBlendMode(t.scratch, multiply_by_alpha()) == 0 &&
               SDL_SetTextureBlendMode(t.content, premultiplied_over()) == 0;
    if (!gpu_) return false;
    // The mask alone, transparent around it, on the scratch layer; then the content times its alpha.
    if (SDL_SetRenderTarget(r, t.scratch) != 0) return false;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_SetTextureBlendMode(mask, SDL_BLENDMODE_NONE);
    const double w = l.alpha->w, h = l.alpha->h;
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = l.mask_to_px.apply(corners[i]);
        v[i] = {{to_render_float(p.x - l.x), to_render_float(p.y - l.y)}, {255, 255, 255, 255}, {uv[i][0], uv[i][1]}};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    bool ok = SDL_RenderGeometry(r, mask, v, 4, idx, 6) == 0;
    // The content becomes the target again even if the mask failed to draw, because compose_cpu
    // reads the current target.
    SDL_SetRenderTarget(r, t.content);
    SDL_Rect rect{0, 0, l.w, l.h};
    ok = ok && SDL_SetTextureBlendMode(t.scratch, multiply_by_alpha()) == 0 &&
         SDL_RenderCopy(r, t.scratch, &rect, &rect) == 0;
    return ok && SDL_SetTextureBlendMode(t.content, premultiplied_over()) == 0;
}

bool MaskLayers::compose_cpu(const Layer& l, Targets& t) {
    SDL_Renderer* r = canvas_.sdl();
    SDL_Rect rect{0, 0, l.w, l.h};
    pixels_.resize(static_cast<size_t>(l.w) * l.h * 4);
    if (SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_RGBA32, pixels_.data(), l.w * 4) != 0) return false;
    const SDL_Surface* a = l.alpha->sdl;
    Affine inv = l.mask_to_px.inverse();
    for (int y = 0; y < l.h; ++y) {
        uint8_t* p = &pixels_[static_cast<size_t>(y) * l.w * 4];
        // Start at the centre of the row's first pixel, in pixels of the target below; each step
        // right then adds the inverse's first column. A mask drawn at twice its size has inv.a =
        // 0.5, so ten pixels cross five texels.
        Vec2 q = inv.apply({l.x + 0.5, l.y + y + 0.5});
        for (int x = 0; x < l.w; ++x, p += 4, q.x += inv.a, q.y += inv.b) {
            // Zero alpha counts as zero cover, which also keeps the division below from dividing
            // by zero.
            double cover = p[3] ? alpha_at(a, q.x, q.y) : 0;
            if (cover <= 0) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            // The layer holds premultiplied colour; what goes up blends by straight alpha.
            for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::min(255, p[k] * 255 / p[3]));
            // Alpha changes last because the division above needs the old value: colour 64 at
            // alpha 128 becomes 127, then half cover brings alpha to 64.
            p[3] = static_cast<uint8_t>(std::lround(p[3] * cover));
        }
    }
    if (!t.upload) {
        t.upload = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, t.w, t.h);
        if (!t.upload) return false;
        SDL_SetTextureBlendMode(t.upload, SDL_BLENDMODE_BLEND);
    }
    return SDL_UpdateTexture(t.upload, &rect, pixels_.data(), l.w * 4) == 0;
}

void MaskLayers::end() {
    if (stack_.empty()) return;
    Layer l = std::move(stack_.back());
    stack_.pop_back();
    if (l.hidden) {
        canvas_.pop_clip();
        return;
    }
    // The last content triangles must reach the layer before it is composed.
    canvas_.flush();
    SDL_Renderer* r = canvas_.sdl();
    Targets& t = pool_[stack_.size()];
    bool gpu = gpu_ != 0 && compose_gpu(l, t);
    bool cpu = !gpu && compose_cpu(l, t);
    SDL_SetRenderTarget(r, l.below);
    // This also brings back the clip of the target below, which cuts the copies that follow.
    canvas_.set_target_view(l.below_view);
    SDL_Rect src{0, 0, l.w, l.h}, dst{l.x, l.y, l.w, l.h};
    if (gpu) {
        SDL_RenderCopy(r, t.content, &src, &dst);
    } else if (cpu) {
        SDL_RenderCopy(r, t.upload, &src, &dst);
    } else {
        debug_once(std::string("a mask could not be applied (") + SDL_GetError() + "); drawing unmasked");
        SDL_SetTextureBlendMode(t.content, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(r, t.content, &src, &dst);
    }
}

// Runs the steps of begin and end once on a small white picture, without touching stack_. It uses
// pool entry 0 and can leave a white patch of 3 by 3 pixels on the current target, so it belongs
// outside any open mask and before the frame is cleared.
void MaskLayers::warm_up() {
    // Not a power of two: a driver may build its sampling apart for those, and masks seldom are one.
    constexpr int kSide = 3;
    SDL_Renderer* r = canvas_.sdl();
    if (!SDL_RenderTargetSupported(r)) return;
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!white) return;
    SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    auto alpha = std::make_shared<Surface>();
    alpha->sdl = white;
    alpha->id = canvas_.resources().next_id();
    alpha->w = alpha->h = kSide;
    Targets* t = targets(0, kSide, kSide);
    if (!t) return;
    canvas_.flush();
    Layer l;
    l.below = SDL_GetRenderTarget(r);
    l.w = l.h = kSide;
    l.alpha = alpha;
    if (SDL_SetRenderTarget(r, t->content) != 0) return;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    // A picture drawn into the layer, as a masked subtree's are.
    const SDL_Rect all{0, 0, kSide, kSide};
    SDL_Texture* pixel = canvas_.texture(alpha);
    if (pixel) SDL_RenderCopy(r, pixel, &all, &all);
    bool gpu = gpu_ != 0 && compose_gpu(l, *t);
    bool cpu = !gpu && compose_cpu(l, *t);
    SDL_SetRenderTarget(r, l.below);
    if (gpu) SDL_RenderCopy(r, t->content, &all, &all);
    else if (cpu) SDL_RenderCopy(r, t->upload, &all, &all);
}

void MaskLayers::reset() {
    // The lowest layer that is not hidden remembers the target in use before any mask. The view
    // and clips are not restored here.
    for (const Layer& l : stack_)
        if (!l.hidden) {
            SDL_SetRenderTarget(canvas_.sdl(), l.below);
            break;
        }
    stack_.clear();
}

}  // namespace engine
