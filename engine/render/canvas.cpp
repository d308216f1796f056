/*
 * Gathers triangles, already moved into pixels by the view, in one batch that goes to SDL when the
 * texture, blend mode or clip changes or the frame ends. Surfaces become SDL textures on first use
 * and stay cached by surface id, while a weak reference tells when the surface is gone. Clips are
 * stacked in content coordinates and turned into an SDL pixel rectangle through the current view.
 * Code that switches the render target must call flush first, or the waiting triangles land on the
 * new target.
 */
#include "engine/render/canvas.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
SDL_BlendMode sdl_blend(BlendMode m) {
    switch (m) {
        case BlendMode::Add: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
        case BlendMode::Screen:
            // Screen adds the source to what the inverse source leaves of the target: 0.5 over 0.5
            // gives 0.5 + 0.5 * 0.5 = 0.75.
            return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        case BlendMode::Normal: break;
    }
    return SDL_BLENDMODE_BLEND;
}
// Clamping before the cast keeps values outside 0 to 1 from wrapping round in a byte; 0.5 becomes
// 127.5 and rounds to 128.
Uint8 to8(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }
}  // namespace

Canvas::Canvas(SDL_Renderer* renderer, Resources& res) : renderer_(renderer), res_(res) {
    SDL_RendererInfo info{};
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Canvas::~Canvas() {
    // SDL frees a renderer's textures with it, so the canvas has to go before its renderer does.
    for (auto& [id, c] : textures_) SDL_DestroyTexture(c.tex);
}

void Canvas::begin_frame(Color clear) {
    batches_ = 0;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, to8(clear.r), to8(clear.g), to8(clear.b), to8(clear.a));
    SDL_RenderClear(renderer_);
    // Drop textures whose surfaces are gone, now and then rather than every frame.
    if (++frames_ % 120 == 0) {
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (it->second.owner.expired()) {
                SDL_DestroyTexture(it->second.tex);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void Canvas::end_frame() { flush(); }

SDL_Texture* Canvas::texture(const SurfacePtr& s) {
    if (!s || !s->sdl) return nullptr;
    auto it = textures_.find(s->id);
    if (it != textures_.end()) return it->second.tex;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s->sdl);
    // A failure is not cached, so the next call tries again; flush draws the batch in plain vertex
    // colours meanwhile.
    if (!t) return nullptr;
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures_[s->id] = {s, t};
    return t;
}

void Canvas::flush() {
    if (idx_.empty()) return;
    SDL_Texture* t = batch_tex_ ? texture(batch_tex_) : nullptr;
    // SDL takes the blend mode from the texture when there is one and from the renderer otherwise.
    // It is set at each flush because one texture may serve batches of different modes.
    if (t) SDL_SetTextureBlendMode(t, sdl_blend(batch_blend_));
    else SDL_SetRenderDrawBlendMode(renderer_, sdl_blend(batch_blend_));
    SDL_RenderGeometryRaw(renderer_, t, xy_.data(), 2 * sizeof(float), reinterpret_cast<const SDL_Color*>(rgba_.data()),
                          4, uv_.data(), 2 * sizeof(float), static_cast<int>(xy_.size() / 2), idx_.data(),
                          static_cast<int>(idx_.size()), sizeof(int));
    ++batches_;
    xy_.clear();
    uv_.clear();
    rgba_.clear();
    idx_.clear();
}

void Canvas::draw_triangles(const SurfacePtr& tex, const Vertex* v, size_t nv, const int* idx, size_t ni,
                                   BlendMode blend) {
    if (preparing_) {
        texture(tex);
        return;
    }
    if (nv == 0 || ni == 0) return;
    bool same_tex = (tex ? tex->id : 0) == (batch_tex_ ? batch_tex_->id : 0);
    // This must come before the two assignments below, as flush still reads the old texture and
    // blend mode.
    if (!idx_.empty() && (!same_tex || blend != batch_blend_)) flush();
    batch_tex_ = tex;
    batch_blend_ = blend;
    // The caller's indices start at 0, so a second quad in the batch gets base 4 and its 0, 1, 2
    // become 4, 5, 6.
    int base = static_cast<int>(xy_.size() / 2);
    // The software rasteriser samples a mesh's texture at u * width without clamping, so a coordinate of 1 reads
    // one texel past the picture (and past its memory at a page's end): meshes keep half a texel inside.
    double u_lo = 0, u_hi = 1, v_lo = 0, v_hi = 1;
    if (software_ && nv > 4 && tex && tex->sdl && tex->sdl->w > 0 && tex->sdl->h > 0) {
        u_lo = 0.5 / tex->sdl->w, u_hi = 1 - u_lo;
        v_lo = 0.5 / tex->sdl->h, v_hi = 1 - v_lo;
    }
    for (size_t i = 0; i < nv; ++i) {
        Vec2 p = view_.apply(v[i].pos);
        xy_.push_back(to_render_float(p.x));
        xy_.push_back(to_render_float(p.y));
        uv_.push_back(to_render_float(std::clamp(v[i].uv.x, u_lo, u_hi)));
        uv_.push_back(to_render_float(std::clamp(v[i].uv.y, v_lo, v_hi)));
        rgba_.push_back(to8(v[i].color.r));
        rgba_.push_back(to8(v[i].color.g));
        rgba_.push_back(to8(v[i].color.b));
        rgba_.push_back(to8(v[i].color.a));
    }
    for (size_t i = 0; i < ni; ++i) idx_.push_back(base + idx[i]);
}

void Canvas::draw_quad(const SurfacePtr& tex, const Affine& world, const Bounds& b, Color c, BlendMode blend,
                              double u0, double v0, double u1, double v1) {
    Vertex q[4] = {
        {world.apply({b.xMin, b.yMin}), c, {u0, v0}},
        {world.apply({b.xMax, b.yMin}), c, {u1, v0}},
        {world.apply({b.xMax, b.yMax}), c, {u1, v1}},
        {world.apply({b.xMin, b.yMax}), c, {u0, v1}},
    };
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    draw_triangles(tex, q, 4, idx, 6, blend);
}

void Canvas::set_target_view(const Affine& content_to_px) {
    view_ = content_to_px;
    apply_clip();
}

void Canvas::apply_clip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Bounds& c = clips_.back();
    Vec2 a = view_.apply({c.xMin, c.yMin}), b = view_.apply({c.xMax, c.yMax});
    // Min and max allow for a view that flips an axis; rounding outwards keeps partly covered
    // pixels, so 10.2 to 20.1 gives x 10 and width 11.
    SDL_Rect r{static_cast<int>(std::floor(std::min(a.x, b.x))), static_cast<int>(std::floor(std::min(a.y, b.y))), 0, 0};
    r.w = std::max(0, static_cast<int>(std::ceil(std::max(a.x, b.x))) - r.x);
    r.h = std::max(0, static_cast<int>(std::ceil(std::max(a.y, b.y))) - r.y);
    if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};  // nothing visible, but SDL treats 0x0 as no clip
    SDL_RenderSetClipRect(renderer_, &r);
}

void Canvas::push_clip(const Bounds& content) {
    if (preparing_) return;
    // SDL clips at the time of the draw call, so triangles waiting under the old clip are sent
    // first.
    flush();
    Bounds c = content;
    if (!clips_.empty()) {
        const Bounds& o = clips_.back();
        c.xMin = std::max(c.xMin, o.xMin);
        c.yMin = std::max(c.yMin, o.yMin);
        // The maximum is kept from falling below the minimum: an outer clip of 0 to 10 and an
        // inner one of 20 to 30 give 20 to 20, which apply_clip turns into nothing visible.
        c.xMax = std::max(c.xMin, std::min(c.xMax, o.xMax));
        c.yMax = std::max(c.yMin, std::min(c.yMax, o.yMax));
    }
    clips_.push_back(c);
    apply_clip();
}

void Canvas::pop_clip() {
    if (preparing_) return;
    flush();
    if (!clips_.empty()) clips_.pop_back();
    apply_clip();
}

}  // namespace engine
