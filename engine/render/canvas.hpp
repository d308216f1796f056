#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/geometry2d.hpp"
#include "engine/base/paint.hpp"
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

struct Vertex {
    Vec2 pos;    // content units
    Color color;
    Vec2 uv;
};

// Triangles onto an SDL renderer (a window's or a software surface's) under a view and a stack of clips.
// Consecutive triangles with the same texture, blend and clip are sent as one batch. While preparing, a
// draw only makes its texture, so pictures can be uploaded before the frame they first show on.
class Canvas {
public:
    Canvas(SDL_Renderer* renderer, Resources& res);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Resources& resources() { return res_; }
    SDL_Renderer* sdl() { return renderer_; }

    // Content units to pixels.
    void set_view(const Affine& content_to_px, double px_per_unit) { view_ = content_to_px; ppu_ = px_per_unit; }
    const Affine& view() const { return view_; }
    double px_per_unit() const { return ppu_; }
    // The view of another render target (a mask's layer, then the one below again): the clip follows it.
    void set_target_view(const Affine& content_to_px);
    // The innermost clip in content coordinates; null when nothing clips.
    const Bounds* clip() const { return clips_.empty() ? nullptr : &clips_.back(); }

    void begin_frame(Color clear);
    void end_frame();  // flushes; the caller presents
    bool preparing() const { return preparing_; }

    SDL_Texture* texture(const SurfacePtr& s);
    void draw_triangles(const SurfacePtr& tex, const Vertex* v, size_t nv, const int* idx, size_t ni, BlendMode blend);
    // A textured quad over the local box b under world, with uv from u0,v0 to u1,v1.
    void draw_quad(const SurfacePtr& tex, const Affine& world, const Bounds& b, Color color, BlendMode blend,
                   double u0 = 0, double v0 = 0, double u1 = 1, double v1 = 1);
    // Clipping in content coordinates, intersected with the enclosing clip.
    void push_clip(const Bounds& content);
    void pop_clip();
    void flush();

    int batches() const { return batches_; }
    // Bytes of the textures held now, four a pixel.
    size_t texture_bytes() const {
        size_t n = 0;
        for (const auto& [id, c] : textures_)
            if (auto s = c.owner.lock()) n += static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4;
        return n;
    }

protected:
    void set_preparing(bool on) { preparing_ = on; }

private:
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
    bool preparing_ = false;
};

}  // namespace engine
