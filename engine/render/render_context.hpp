#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/display/geometry2d.hpp"
#include "engine/display/paint.hpp"
#include "engine/render/resources.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// A coordinate as the renderer takes it. Casting a double beyond float range is undefined, so values are
// cut to a range far beyond any screen or texture; NaN becomes 0.
inline float to_render_float(double v) {
    constexpr double kLimit = 1e7;
    return v != v ? 0.0f : static_cast<float>(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
}

class DisplayObject;
class FillEffects;
class MaskLayers;

struct Vertex {
    Vec2 pos;    // content units
    Color color;
    Vec2 uv;
};

// Draws display objects onto an SDL renderer (a window's or a software surface's).
// Consecutive triangles with the same texture, blend and clip are sent as one batch.
class RenderContext {
public:
    RenderContext(SDL_Renderer* renderer, Resources& res);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    Resources& resources() { return res_; }
    SDL_Renderer* sdl() { return renderer_; }

    // Content units to pixels.
    void set_view(const Affine& content_to_px, double px_per_unit) { view_ = content_to_px; ppu_ = px_per_unit; }
    const Affine& view() const { return view_; }
    double px_per_unit() const { return ppu_; }
    // The run's fill effects and its clock (ms) for time-driven ones; without them fills draw plain.
    void set_effects(FillEffects* effects, int64_t now_ms) { effects_ = effects; now_ms_ = now_ms; }
    FillEffects* effects() const { return effects_; }
    int64_t now_ms() const { return now_ms_; }

    void begin_frame(Color clear);
    void end_frame();  // flushes; the caller presents

    // Makes the textures of a display tree as drawing it under world would, without drawing anything, so a
    // scene's pictures and texts are uploaded before the frame it first shows on. Children fading in from
    // transparent are made too; hidden ones are not.
    void prepare(const DisplayObject& root, const Affine& world);
    bool preparing() const { return preparing_; }
    // Runs each kind of drawing that a driver may build on its first use (masking's layers and blending) once,
    // on the run's first frame, so no scene's frame pays for it later.
    void warm_up();

    SDL_Texture* texture(const SurfacePtr& s);
    void draw_triangles(const SurfacePtr& tex, const Vertex* v, size_t nv, const int* idx, size_t ni, BlendMode blend);
    // A textured quad over the local box b under world, with uv from u0,v0 to u1,v1.
    void draw_quad(const SurfacePtr& tex, const Affine& world, const Bounds& b, Color color, BlendMode blend,
                   double u0 = 0, double v0 = 0, double u1 = 1, double v1 = 1);
    // Clipping in content coordinates, intersected with the enclosing clip.
    void push_clip(const Bounds& content);
    void pop_clip();
    // Masks: returns true when the mask was applied, and then end_mask must follow.
    bool begin_mask(const DisplayObject& obj, const Affine& world);
    void end_mask(const DisplayObject& obj, const Affine& world);
    void flush();

    int batches() const { return batches_; }
    // Bytes of the textures held now, four a pixel.
    size_t texture_bytes() const {
        size_t n = 0;
        for (const auto& [id, c] : textures_)
            if (auto s = c.owner.lock()) n += static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4;
        return n;
    }

private:
    friend class MaskLayers;
    void apply_clip();
    SDL_Renderer* renderer_;
    bool software_ = false;
    Resources& res_;
    Affine view_;
    double ppu_ = 1;
    std::vector<Bounds> clips_;
    struct Cached { std::weak_ptr<Surface> owner; SDL_Texture* tex; };
    std::unordered_map<uint64_t, Cached> textures_;
    // the batch being built
    std::vector<float> xy_, uv_;
    std::vector<uint8_t> rgba_;
    std::vector<int> idx_;
    SurfacePtr batch_tex_;
    BlendMode batch_blend_ = BlendMode::Normal;
    int batches_ = 0;
    int frames_ = 0;
    FillEffects* effects_ = nullptr;
    int64_t now_ms_ = 0;
    std::unique_ptr<MaskLayers> masks_;
    bool preparing_ = false;
};

}  // namespace engine
