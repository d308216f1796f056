/*
 * Turns shapes into triangles and tests touches against them. A filled shape gives a closed
 * outline in local units; draw_filled cuts it up through triangulate, draw_stroke widens it
 * through stroke_path, and both map the points by the world transform before handing them to the
 * render context. Rect leaves this path for fills other than a plain colour and for moved corners,
 * while Line has no fill and strokes its own points. Circle and Polygon test touches in local
 * units, so rotation and scale need no special handling.
 */
#include "engine/display/shapes.hpp"

#include <algorithm>
#include <cmath>

#include "engine/effects/fill_painter.hpp"
#include "engine/render/render_context.hpp"

namespace engine {

namespace {
Color mul(Color a, Color b, double alpha) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha}; }

double cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The point is outside only when the three signs disagree, so either winding works and a point on
// an edge counts as inside.
bool inside_tri(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

void draw_filled(RenderContext& ctx, const std::vector<Vec2>& pts, const Affine& world, Color c, BlendMode blend) {
    if (pts.size() < 3 || c.a <= 0) return;
    std::vector<int> idx = triangulate(pts);
    std::vector<Vertex> v;
    v.reserve(pts.size());
    // One vertex per outline point, in the same order, so the indices from triangulate can be used
    // unchanged.
    for (const auto& p : pts) v.push_back({world.apply(p), c, {0, 0}});
    ctx.draw_triangles(nullptr, v.data(), v.size(), idx.data(), idx.size(), blend);
}

void draw_stroke(RenderContext& ctx, const std::vector<Vec2>& pts, bool closed, double w, const Affine& world, Color c,
                 BlendMode blend) {
    if (pts.size() < 2 || w <= 0 || c.a <= 0) return;
    std::vector<Vec2> tris;
    stroke_path(pts, closed, w, tris);
    std::vector<Vertex> v;
    std::vector<int> idx;
    for (size_t i = 0; i < tris.size(); ++i) {
        v.push_back({world.apply(tris[i]), c, {0, 0}});
        idx.push_back(static_cast<int>(i));
    }
    ctx.draw_triangles(nullptr, v.data(), v.size(), idx.data(), idx.size(), blend);
}
}  // namespace

// Cuts off one convex corner at a time until three are left. Any n points from 3 up give n - 2
// triangles: a square with corners 0 to 3 yields {3, 0, 1} as the first ear, then {1, 2, 3} from
// the final fan.
std::vector<int> triangulate(const std::vector<Vec2>& pts) {
    std::vector<int> out;
    size_t n = pts.size();
    if (n < 3) return out;
    std::vector<int> ring(n);
    double area = 0;
    for (size_t i = 0; i < n; ++i) {
        ring[i] = static_cast<int>(i);
        const Vec2 &a = pts[i], &b = pts[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    // The corner test below takes a positive cross product as convex, which holds for one winding
    // only. Reversing the ring rather than the points keeps the indices valid for the caller's
    // order.
    if (area < 0) std::reverse(ring.begin(), ring.end());
    size_t guard = 0;
    while (ring.size() > 3 && guard++ < n * n) {
        bool cut = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            int ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i], ic = ring[(i + 1) % ring.size()];
            if (cross(pts[ia], pts[ib], pts[ic]) <= 0) continue;  // reflex corner
            bool ear = true;
            for (int j : ring)
                if (j != ia && j != ib && j != ic && inside_tri(pts[j], pts[ia], pts[ib], pts[ic])) {
                    ear = false;
                    break;
                }
            if (!ear) continue;
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<long>(i));
            cut = true;
            break;
        }
        if (!cut) break;  // degenerate outline: fan out what is left rather than fail
    }
    // Normally this emits the last triangle; after an early break it fans out the larger remaining
    // ring from its first corner.
    for (size_t i = 1; i + 1 < ring.size(); ++i) out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
    return out;
}

// Adds two triangles, six points, per segment, without clearing what out already holds. With w =
// 4, a segment from (0, 0) to (10, 0) becomes a box from (-2, -2) to (12, 2), so open ends stick
// out by half the width too. An open path needs at least one point, since n - 1 is unsigned.
void stroke_path(const std::vector<Vec2>& pts, bool closed, double w, std::vector<Vec2>& out) {
    size_t n = pts.size();
    size_t segs = closed ? n : n - 1;
    double h = w / 2;
    for (size_t i = 0; i < segs; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % n];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        // Repeated points have no direction, and dividing by their zero length would spoil the
        // triangles.
        if (len <= 0) continue;
        double nx = -dy / len * h, ny = dx / len * h;
        // Extend each segment by half the width so corners close without gaps.
        double ex = dx / len * h, ey = dy / len * h;
        Vec2 p0{a.x - ex + nx, a.y - ey + ny}, p1{b.x + ex + nx, b.y + ey + ny};
        Vec2 p2{b.x + ex - nx, b.y + ey - ny}, p3{a.x - ex - nx, a.y - ey - ny};
        out.insert(out.end(), {p0, p1, p2, p0, p2, p3});
    }
}

void Shape::draw(RenderContext& ctx, const Affine& world, double alpha) const {
    auto pts = outline();
    // The fill goes first so that the stroke lies on top. Tint colours the fill alone; the stroke
    // is multiplied by white and takes just the alpha.
    if (fill.kind == Paint::Kind::Color) draw_filled(ctx, pts, world, mul(fill.color, tint, alpha), blendMode);
    draw_stroke(ctx, pts, true, strokeWidth, world, mul(stroke, {1, 1, 1, 1}, alpha), blendMode);
}

// ---- Rect

std::shared_ptr<Rect> Rect::make(double w, double h) {
    auto r = std::shared_ptr<Rect>(new Rect());
    r->width_ = w;
    r->height_ = h;
    return r;
}

std::vector<Vec2> Rect::outline() const {
    Bounds b = local_bounds();
    return {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
}

void Rect::draw(RenderContext& ctx, const Affine& world, double alpha) const {
    const auto& p = path;
    bool warped = p.x1 != 0 || p.y1 != 0 || p.x2 != 0 || p.y2 != 0 || p.x3 != 0 || p.y3 != 0 || p.x4 != 0 || p.y4 != 0;
    if (fill.kind != Paint::Kind::Color || warped) {
        bool solid = fill.kind == Paint::Kind::Color;
        auto tex = solid ? nullptr : ctx.resources().image(fill.image, get_width(), get_height());
        // A fill that is not a plain colour starts from white, so the picture keeps its own
        // colours apart from tint and alpha.
        Color c = mul(solid ? fill.color : Color{1, 1, 1, 1}, tint, alpha);
        if (!paint_fill(ctx, fill, tex, world, {local_bounds(), path, blendMode}, c))
            ctx.draw_quad(tex, world, local_bounds(), c, blendMode);
        draw_stroke(ctx, outline(), true, strokeWidth, world, mul(stroke, {1, 1, 1, 1}, alpha), blendMode);
        return;
    }
    Shape::draw(ctx, world, alpha);
}

// ---- RoundedRect

std::shared_ptr<RoundedRect> RoundedRect::make(double w, double h, double radius) {
    auto r = std::shared_ptr<RoundedRect>(new RoundedRect());
    r->width_ = w;
    r->height_ = h;
    r->cornerRadius = radius;
    return r;
}

std::vector<Vec2> RoundedRect::outline() const {
    Bounds b = local_bounds();
    // Half the shorter side is the limit, or opposite arcs would overlap: on a 100 x 40 box a
    // radius of 30 becomes 20.
    double r = std::clamp(cornerRadius, 0.0, std::min(b.width(), b.height()) / 2);
    if (r <= 0) return {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
    std::vector<Vec2> pts;
    const int steps = 8;
    // Arc centres with their start angles in degrees. With y pointing down, -90 is straight up, so
    // the arcs run top right, bottom right, bottom left, top left and join into one closed outline
    // of 36 points.
    struct Corner { double cx, cy, start; } corners[4] = {
        {b.xMax - r, b.yMin + r, -90}, {b.xMax - r, b.yMax - r, 0}, {b.xMin + r, b.yMax - r, 90}, {b.xMin + r, b.yMin + r, 180}};
    for (const auto& c : corners)
        for (int i = 0; i <= steps; ++i) {
            double a = (c.start + 90.0 * i / steps) * M_PI / 180.0;
            pts.push_back({c.cx + r * std::cos(a), c.cy + r * std::sin(a)});
        }
    return pts;
}

// ---- Circle

std::shared_ptr<Circle> Circle::make(double radius) {
    auto c = std::shared_ptr<Circle>(new Circle());
    c->width_ = c->height_ = radius * 2;
    return c;
}

std::vector<Vec2> Circle::outline() const {
    Bounds b = local_bounds();
    double r = b.width() / 2, cx = b.xMin + r, cy = b.yMin + b.height() / 2;
    // Larger circles get more corners within limits: radius 4 gives 12, radius 20 gives 30 and
    // radius 100 gives 64.
    int steps = std::clamp(static_cast<int>(r * 1.5), 12, 64);
    std::vector<Vec2> pts;
    for (int i = 0; i < steps; ++i) {
        double a = 2 * M_PI * i / steps;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

bool Circle::hit_self(Vec2 p) const {
    Affine w = world_transform();
    // An object scaled to zero has no inverse transform and so cannot be hit.
    if (!w.invertible()) return false;
    Vec2 l = w.inverse().apply(p);
    Bounds b = local_bounds();
    double r = b.width() / 2, cx = b.xMin + r, cy = b.yMin + b.height() / 2;
    return std::hypot(l.x - cx, l.y - cy) <= r;
}

// ---- Polygon

std::shared_ptr<Polygon> Polygon::make(std::vector<Vec2> vertices) {
    auto p = std::shared_ptr<Polygon>(new Polygon());
    Bounds b;
    for (auto v : vertices) b.add(v);
    // Moves the box's top-left corner to the origin: (10, 10), (30, 10), (20, 40) become (0, 0),
    // (20, 0), (10, 30), with size 20 x 30. The original position is not stored, so the caller has
    // to place the object.
    for (auto& v : vertices) v = {v.x - b.xMin, v.y - b.yMin};
    p->verts_ = std::move(vertices);
    p->width_ = b.width();
    p->height_ = b.height();
    return p;
}

std::vector<Vec2> Polygon::outline() const {
    Bounds b = local_bounds();
    std::vector<Vec2> pts;
    double sx = width_ > 0 ? get_width() / width_ : 1, sy = height_ > 0 ? get_height() / height_ : 1;
    for (auto v : verts_) pts.push_back({b.xMin + v.x * sx, b.yMin + v.y * sy});
    return pts;
}

void Polygon::draw(RenderContext& ctx, const Affine& world, double alpha) const { Shape::draw(ctx, world, alpha); }

bool Polygon::hit_self(Vec2 p) const {
    Affine w = world_transform();
    if (!w.invertible()) return false;
    Vec2 l = w.inverse().apply(p);
    auto pts = outline();
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        // Counts the edges crossed by a ray going towards larger x; an odd count means inside, for
        // concave outlines too. The first test demands ends on different sides of the ray, which
        // also keeps the division away from horizontal edges.
        if (((pts[i].y > l.y) != (pts[j].y > l.y)) &&
            (l.x < (pts[j].x - pts[i].x) * (l.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x))
            in = !in;
    }
    return in;
}

// ---- Line

std::shared_ptr<Line> Line::make(std::vector<Vec2> points) {
    auto l = std::shared_ptr<Line>(new Line());
    if (!points.empty()) {
        // The first point becomes the object's position and the rest are stored relative to it:
        // (100, 50), (130, 90) give x = 100, y = 50 and local points (0, 0), (30, 40).
        l->x = points[0].x;
        l->y = points[0].y;
        for (auto& p : points) l->points_.push_back({p.x - l->x, p.y - l->y});
    }
    l->anchorX = l->anchorY = 0;
    return l;
}

// Takes the point in the same coordinates as make, but measures it from the present x and y, so
// moving the line first changes the stored offset.
void Line::append(Vec2 p) { points_.push_back({p.x - x, p.y - y}); }

// Covers the bare points; anchors and stroke width play no part in it.
Bounds Line::local_bounds() const {
    Bounds b;
    for (auto p : points_) b.add(p);
    return b;
}

void Line::draw(RenderContext& ctx, const Affine& world, double alpha) const {
    draw_stroke(ctx, points_, false, strokeWidth, world, mul(strokeColor, tint, alpha), blendMode);
}

}  // namespace engine
