/*
 * Plain value types for 2D work: points, a bounding box grown point by point, affine transforms
 * and a colour. Transforms compose right to left, and Bounds relies on its empty flag rather than
 * on special coordinates.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
    double x = 0, y = 0;
};

struct Bounds {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool empty = true;
    // Also 0 for a box holding a single point; only the flag tells the two apart.
    double width() const { return empty ? 0 : xMax - xMin; }
    double height() const { return empty ? 0 : yMax - yMin; }
    void add(Vec2 p) {
        if (empty) {
            xMin = xMax = p.x;
            yMin = yMax = p.y;
            empty = false;
            return;
        }
        xMin = std::min(xMin, p.x); xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y); yMax = std::max(yMax, p.y);
    }
    void add(const Bounds& b) {
        // An empty box still has zeros in its fields, and adding them would pull the origin in.
        if (b.empty) return;
        add(Vec2{b.xMin, b.yMin});
        add(Vec2{b.xMax, b.yMax});
    }
    bool contains(Vec2 p) const { return !empty && p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

// 2D affine transform: [a c tx; b d ty].
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Turns the x axis towards the y axis: 90 degrees takes (1, 0) to (0, 1).
    static Affine rotate_deg(double deg) {
        double r = deg * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // this applied after o: (this * o)(p) = this(o(p))
    Affine operator*(const Affine& o) const {
        // translate(10, 0) * scale(2, 2) scales first and takes (1, 1) to (12, 2).
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    double det() const { return a * d - b * c; }
    bool invertible() const { return std::abs(det()) > 1e-12; }
    Affine inverse() const {
        double dt = det();
        // A flattened transform has no inverse; the all-zero result sends every point to the
        // origin, so check invertible() where that matters.
        if (std::abs(dt) < 1e-12) return {0, 0, 0, 0, 0, 0};
        double ia = d / dt, ib = -b / dt, ic = -c / dt, id = a / dt;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

struct Color {
    double r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

}  // namespace engine
