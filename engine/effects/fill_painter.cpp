#include "engine/effects/fill_painter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/effects/fill_effects.hpp"
#include "engine/effects/image_filters.hpp"
#include "engine/render/render_context.hpp"

namespace engine {

namespace {
constexpr int kMaxTiles = 256;          // per axis; a smaller fill scale draws bigger tiles rather than millions
constexpr int kDistortCells = 8;        // per axis: enough for a bilinear four-corner warp to look smooth
// Warped meshes keep cells as small on screen as their effect asks...
constexpr int kEffectMinCells = 8, kEffectMaxCells = 96;  // ...within these counts per axis,
constexpr double kMeshTolerancePx = 0.2;   // ...then merged where the warp stays this close to them
constexpr int kMeshSteps[] = {1, 2, 3, 4, 6, 8};  // cells merged per axis, tried from the widest

Vec2 lerp(Vec2 a, Vec2 b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
double dist(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }
double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// The object's box with its corners moved, as a bilinear patch over fractions (s, t) of the box.
struct Corners {
    Vec2 tl, tr, bl, br;
    Vec2 at(double s, double t) const { return lerp(lerp(tl, tr, s), lerp(bl, br, s), t); }
};

Corners corners_of(const CornerOffsets& p, const Bounds& b) {
    return {{b.xMin + p.x1, b.yMin + p.y1}, {b.xMax + p.x4, b.yMin + p.y4},
            {b.xMin + p.x2, b.yMax + p.y2}, {b.xMax + p.x3, b.yMax + p.y3}};
}

// Along one axis: a stretch of the object (fractions f0..f1) showing texture u0..u1 of one tile.
struct Span {
    double f0, f1, u0, u1;
};

// Texture coordinate u = (f - offset) / scale; wrapping repeats it, otherwise only tile 0 shows.
std::vector<Span> spans(double scale, double offset, bool wrap) {
    scale = finite_or(scale, 1);
    offset = finite_or(offset, 0);
    bool flip = scale < 0;
    double sc = std::abs(scale) < 1e-9 ? 1 : std::max(std::abs(scale), 1.0 / kMaxTiles);
    if (wrap) offset -= std::floor(offset / sc) * sc;
    int k0 = wrap ? static_cast<int>(std::floor(-offset / sc)) : 0;
    int k1 = wrap ? static_cast<int>(std::ceil((1 - offset) / sc)) - 1 : 0;
    std::vector<Span> out;
    for (int k = k0; k <= k1; ++k) {
        double f0 = std::max(0.0, offset + k * sc), f1 = std::min(1.0, offset + (k + 1) * sc);
        if (f1 - f0 <= 1e-9) continue;
        double u0 = (f0 - offset) / sc - k, u1 = (f1 - offset) / sc - k;
        if (flip) u0 = 1 - u0, u1 = 1 - u1;
        out.push_back({f0, f1, u0, u1});
    }
    return out;
}

SurfacePtr wrap_surface(Resources& res, SDL_Surface* made, const Surface& like) {
    if (!made) return nullptr;
    auto s = std::make_shared<Surface>();
    s->sdl = made;
    s->id = res.next_id();
    s->w = made->w;
    s->h = made->h;
    s->units_per_pixel = like.units_per_pixel * like.w / std::max(1, made->w);
    s->placeholder = like.placeholder;
    return s;
}

void debug_once(FillEffects& fx, const std::string& message) {
    if (fx.first_time(message)) std::fprintf(stderr, "ENGINE: %s\n", message.c_str());
}

// Both images of a composite fill blended into one, made once and kept while it is drawn.
SurfacePtr composite_of(RenderContext& ctx, FillEffects& fx, const Paint& fill, const SurfacePtr& base,
                        const Bounds& box, BaseDir dir) {
    if (fill.composite_blend != "reflect") {
        debug_once(fx, "composite blend '" + fill.composite_blend + "' is not drawn; showing the first image");
        return base;
    }
    if (fill.image2.empty()) return base;
    SurfacePtr top = ctx.resources().image(fill.image2, box.width(), box.height(), dir);
    if (!base || !top || !base->sdl || !top->sdl) return base;
    std::string key = "reflect:" + std::to_string(base->id) + ":" + std::to_string(top->id);
    if (auto hit = fx.cached(key, ctx.now_ms())) return hit;
    SurfacePtr made = wrap_surface(ctx.resources(), composite_reflect(base->sdl, top->sdl), *base);
    if (!made) return base;
    fx.store(key, made, {base, top}, ctx.now_ms());
    return made;
}

SurfacePtr filtered(RenderContext& ctx, FillEffects& fx, const Paint& fill, const SurfacePtr& src) {
    if (!src || !src->sdl) return src;
    EffectParams p = FillEffects::merged(fx.defaults_of(fill.effect), fill.params);
    auto rec = [&](const char* r, const char* k) {
        auto it = p.records.find(r);
        if (it == p.records.end()) return 0.0;
        auto v = it->second.find(k);
        return v == it->second.end() ? 0.0 : finite_or(v->second, 0);
    };
    auto num = [&](const char* k) { return finite_or(p.numbers[k], 0); };
    std::string key;
    SDL_Surface* made = nullptr;
    if (fill.effect == FillEffects::kBlur) {
        double h = std::max(0.0, rec("horizontal", "blurSize")), v = std::max(0.0, rec("vertical", "blurSize"));
        key = "blur:" + std::to_string(src->id) + ":" + std::to_string(h) + ":" + std::to_string(v);
        if (auto hit = fx.cached(key, ctx.now_ms())) return hit;
        made = gaussian_blur(src->sdl, h, v);
    } else {
        Color tone{num("r"), num("g"), num("b"), num("a")};
        key = "mono:" + std::to_string(src->id) + ":" + std::to_string(tone.r) + ":" + std::to_string(tone.g) + ":" +
              std::to_string(tone.b) + ":" + std::to_string(tone.a);
        if (auto hit = fx.cached(key, ctx.now_ms())) return hit;
        made = monotone(src->sdl, tone);
    }
    SurfacePtr out = wrap_surface(ctx.resources(), made, *src);
    if (!out) return src;
    fx.store(key, out, {src}, ctx.now_ms());
    return out;
}

// The object's size on screen in pixels, and cells per axis for a warped mesh: small on screen, whatever
// the object's size.
struct EffectGrid {
    double w_px = 0, h_px = 0;
    int nx = 1, ny = 1;
};
EffectGrid effect_grid(const Corners& c, const Affine& world, double ppu, double cell_px) {
    Vec2 tl = world.apply(c.tl), tr = world.apply(c.tr), bl = world.apply(c.bl), br = world.apply(c.br);
    EffectGrid g;
    g.w_px = finite_or(std::max(dist(tl, tr), dist(bl, br)) * ppu, 0);
    g.h_px = finite_or(std::max(dist(tl, bl), dist(tr, br)) * ppu, 0);
    auto cells = [cell_px](double px) {
        double n = std::ceil(px / cell_px);
        return static_cast<int>(std::clamp(n, static_cast<double>(kEffectMinCells), static_cast<double>(kEffectMaxCells)));
    };
    g.nx = cells(g.w_px);
    g.ny = cells(g.h_px);
    return g;
}

// One tile's lattice of (cols + 1) x (rows + 1) vertices, row by row from v[base].
struct Lattice {
    int cols, rows;
    size_t base;
    double px_per_u, px_per_v;  // screen pixels per unit of texture coordinate
};

// The lines of a lattice kept in the mesh: every step-th one and the last.
std::vector<int> kept_lines(int n, int step) {
    std::vector<int> out;
    for (int i = 0; i < n; i += step) out.push_back(i);
    out.push_back(n);
    return out;
}

// Whether a mesh of every sx-th column and sy-th row of the lattices stays within kMeshTolerancePx of the
// full lattices at all their vertices, in screen pixels, interpolated across the two triangles of each
// cell as the renderer does.
bool close_enough(const std::vector<Vertex>& v, const std::vector<Lattice>& lattices, double ppu, int sx, int sy) {
    for (const Lattice& l : lattices) {
        const auto cols = kept_lines(l.cols, sx), rows = kept_lines(l.rows, sy);
        auto at = [&](int i, int j) -> const Vertex& { return v[l.base + static_cast<size_t>(j * (l.cols + 1) + i)]; };
        for (size_t cj = 0; cj + 1 < rows.size(); ++cj)
            for (size_t ci = 0; ci + 1 < cols.size(); ++ci) {
                const int i0 = cols[ci], i1 = cols[ci + 1], j0 = rows[cj], j1 = rows[cj + 1];
                const Vertex &a = at(i0, j0), &b = at(i1, j0), &c = at(i0, j1), &d = at(i1, j1);
                for (int j = j0; j <= j1; ++j)
                    for (int i = i0; i <= i1; ++i) {
                        const double fs = static_cast<double>(i - i0) / (i1 - i0), ft = static_cast<double>(j - j0) / (j1 - j0);
                        // Upper triangle a-b-d where fs >= ft, lower a-d-c otherwise.
                        auto off = [&](auto get, const Vertex& f) {
                            double m = fs >= ft ? get(a) + fs * (get(b) - get(a)) + ft * (get(d) - get(b))
                                                : get(a) + ft * (get(c) - get(a)) + fs * (get(d) - get(c));
                            return std::abs(m - get(f));
                        };
                        const Vertex& f = at(i, j);
                        if (off([](const Vertex& x) { return x.uv.x; }, f) * l.px_per_u > kMeshTolerancePx ||
                            off([](const Vertex& x) { return x.uv.y; }, f) * l.px_per_v > kMeshTolerancePx ||
                            off([](const Vertex& x) { return x.pos.x; }, f) * ppu > kMeshTolerancePx ||
                            off([](const Vertex& x) { return x.pos.y; }, f) * ppu > kMeshTolerancePx)
                            return false;
                    }
            }
    }
    return true;
}

// The widest steps between kept lattice lines that still draw the warp as the full lattices would: a gentle
// wave needs far fewer triangles than the lattice has.
void coarsest_steps(const std::vector<Vertex>& v, const std::vector<Lattice>& lattices, double ppu, int& sx, int& sy) {
    auto widest = [&](bool across) {
        for (auto it = std::rbegin(kMeshSteps); it != std::rend(kMeshSteps); ++it)
            if (*it == 1 || close_enough(v, lattices, ppu, across ? *it : 1, across ? 1 : *it)) return *it;
        return 1;
    };
    sx = widest(true);
    sy = widest(false);
    // Each axis alone stayed close; both together may not.
    auto narrower = [](int s) {
        const int* at = std::find(std::begin(kMeshSteps), std::end(kMeshSteps), s);
        return at == std::begin(kMeshSteps) ? 1 : *(at - 1);
    };
    while ((sx > 1 || sy > 1) && !close_enough(v, lattices, ppu, sx, sy)) {
        if (sx >= sy) sx = narrower(sx);
        else sy = narrower(sy);
    }
}
}  // namespace

bool paint_fill(RenderContext& ctx, const Paint& fill, const SurfacePtr& tex, const Affine& world, const FillArea& area,
                Color color) {
    const Bounds& box = area.box;
    const BaseDir dir = area.dir;
    if (box.empty || !(box.width() > 0) || !(box.height() > 0)) return false;
    FillEffects* fx = ctx.effects();

    SurfacePtr src = tex;
    if (fill.kind == Paint::Kind::Composite) {
        // A composite fill replaces whatever the object showed before.
        if (!fill.image.empty()) src = ctx.resources().image(fill.image, box.width(), box.height(), dir);
        if (fx) src = composite_of(ctx, *fx, fill, src, box, dir);
    }

    const FillEffect* custom = nullptr;
    EffectParams params;
    if (!fill.effect.empty() && fx && src) {
        if (FillEffects::is_builtin(fill.effect)) {
            src = filtered(ctx, *fx, fill, src);
        } else if ((custom = fx->find(fill.effect))) {
            params = FillEffects::merged(custom->defaults, fill.params);
        } else {
            debug_once(*fx, "unknown fill effect '" + fill.effect + "'; drawing the plain image");
        }
    }

    if (ctx.preparing()) {
        ctx.texture(src);
        return true;
    }
    bool warp = area.corners.any();
    bool textured = src != nullptr;
    bool tiled = textured && (fill.wrap || fill.scaleX != 1 || fill.scaleY != 1 || fill.x != 0 || fill.y != 0);
    if (!custom && !warp && !tiled && src == tex) return false;

    Corners c = corners_of(area.corners, box);
    EffectGrid grid;
    if (custom) grid = effect_grid(c, world, ctx.px_per_unit(), custom->cell_px);
    else if (warp) grid.nx = grid.ny = kDistortCells;
    std::vector<Span> sx = tiled ? spans(fill.scaleX, fill.x, fill.wrap) : std::vector<Span>{{0, 1, 0, 1}};
    std::vector<Span> sy = tiled ? spans(fill.scaleY, fill.y, fill.wrap) : std::vector<Span>{{0, 1, 0, 1}};
    double time_s = static_cast<double>(ctx.now_ms()) / 1000.0;

    std::vector<Vertex> v;
    std::vector<Lattice> lattices;
    struct Warp {
        Vec2 st, stretch;  // where the vertex is in the object, and how the tile stretches the texture
    };
    std::vector<Warp> warps;
    for (const Span& a : sx)
        for (const Span& b : sy) {
            int cols = std::max(1, static_cast<int>(std::ceil(grid.nx * (a.f1 - a.f0) - 1e-9)));
            int rows = std::max(1, static_cast<int>(std::ceil(grid.ny * (b.f1 - b.f0) - 1e-9)));
            Vec2 stretch{(a.u1 - a.u0) / (a.f1 - a.f0), (b.u1 - b.u0) / (b.f1 - b.f0)};
            lattices.push_back({cols, rows, v.size(), grid.w_px / std::max(1e-9, std::abs(stretch.x)),
                                grid.h_px / std::max(1e-9, std::abs(stretch.y))});
            for (int j = 0; j <= rows; ++j)
                for (int i = 0; i <= cols; ++i) {
                    double fs = static_cast<double>(i) / cols, ft = static_cast<double>(j) / rows;
                    double s = a.f0 + (a.f1 - a.f0) * fs, t = b.f0 + (b.f1 - b.f0) * ft;
                    Vec2 uv{a.u0 + (a.u1 - a.u0) * fs, b.u0 + (b.u1 - b.u0) * ft};
                    v.push_back({world.apply(c.at(s, t)), color, uv});
                    if (custom) warps.push_back({{s, t}, stretch});
                }
        }
    int step_x = 1, step_y = 1;
    if (custom) {
        // The offset is in the object's uv; a tile shows its texture stretched by 1 / scale.
        std::vector<Vec2> moved(v.size());
        bool ok = fx->run(fill.effect, [&] {
            const MeshKernel kernel = custom->displace(params);
            if (!kernel) throw std::runtime_error("the effect made no kernel");
            for (size_t i = 0; i < v.size(); ++i) {
                Vec2 d = kernel(warps[i].st, time_s);
                moved[i] = {v[i].uv.x + finite_or(d.x, 0) * warps[i].stretch.x,
                            v[i].uv.y + finite_or(d.y, 0) * warps[i].stretch.y};
            }
        });
        if (!ok && !warp && !tiled && src == tex) return false;
        if (ok) {
            for (size_t i = 0; i < v.size(); ++i) v[i].uv = moved[i];
            // Judged on the warp itself: reads beyond the picture's edge stop at it, vertex by vertex.
            coarsest_steps(v, lattices, ctx.px_per_unit(), step_x, step_y);
            for (auto& vertex : v) vertex.uv = {std::clamp(vertex.uv.x, 0.0, 1.0), std::clamp(vertex.uv.y, 0.0, 1.0)};
        }
    }
    std::vector<Vertex> mesh;
    std::vector<int> upper, lower;
    for (const Lattice& l : lattices) {
        const auto cols = kept_lines(l.cols, step_x), rows = kept_lines(l.rows, step_y);
        const int base = static_cast<int>(mesh.size()), w = static_cast<int>(cols.size());
        for (int j : rows)
            for (int i : cols) mesh.push_back(v[l.base + static_cast<size_t>(j * (l.cols + 1) + i)]);
        for (int j = 0; j + 1 < static_cast<int>(rows.size()); ++j)
            for (int i = 0; i + 1 < w; ++i) {
                int p = base + j * w + i, q = p + w;
                upper.insert(upper.end(), {p, p + 1, q + 1});
                lower.insert(lower.end(), {p, q + 1, q});
            }
    }
    // The software renderer turns two triangles in a row that make an upright rectangle into a copy of
    // whole pixels, which leaves seams between small cells; sending all upper halves first avoids that.
    upper.insert(upper.end(), lower.begin(), lower.end());
    ctx.draw_triangles(src, mesh.data(), mesh.size(), upper.data(), upper.size(), area.blend);
    return true;
}

}  // namespace engine
