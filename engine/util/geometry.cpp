/*
 * Works out distances, angles, hit tests and rotations on plain points, keeping no state between
 * calls. Rotation and the angle between two points speak degrees and turn to radians only around
 * the maths library calls. The circle test rests on distance, and rotation takes its sine and
 * cosine from one helper that treats quarter turns apart.
 */
#include "engine/util/geometry.hpp"

#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

namespace {

struct SinCos {
    double s, c;
};

// Whole quarter turns give exact 0 and ±1, so rotated corners land on whole coordinates.
SinCos sin_cos_degrees(double degrees) {
    // fmod keeps the sign of its input, so -450 becomes -90; that is why both signs are tested
    // below.
    const double d = std::fmod(degrees, 360.0);
    if (d == 0) return {0, 1};
    if (d == 90 || d == -270) return {1, 0};
    if (d == 180 || d == -180) return {0, -1};
    if (d == 270 || d == -90) return {-1, 0};
    const double r = deg_to_rad(d);
    return {std::sin(r), std::cos(r)};
}

}  // namespace

double distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

double angle_between(Point from, Point to) { return rad_to_deg(std::atan2(to.y - from.y, to.x - from.x)); }

double deg_to_rad(double degrees) { return degrees * (std::numbers::pi / 180.0); }

double rad_to_deg(double radians) { return radians * (180.0 / std::numbers::pi); }

bool point_in_circle(Point p, Point centre, double radius) { return distance(p, centre) <= radius; }

bool point_in_polygon(Point p, const std::vector<Point>& poly) {
    if (poly.size() < 3) return false;
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point a = poly[i], b = poly[j];
        // Half-open in y so a ray through a shared corner is counted once.
        if ((a.y > p.y) != (b.y > p.y)) {
            // The ends lie on different sides of p.y, so the divisor cannot be zero. For an edge
            // from (0,0) to (4,4) and p.y = 1, x_cross is 1.
            const double x_cross = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x_cross) inside = !inside;
        }
    }
    return inside;
}

Point rotate_about(Point p, Point centre, double degrees) {
    const auto [s, c] = sin_cos_degrees(degrees);
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    return {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
}

double clamp(double v, double lo, double hi) {
    if (lo > hi) std::swap(lo, hi);
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace engine
