#pragma once
#include <vector>

namespace engine {

// Screen coordinates: x right, y down, so positive angles turn clockwise on screen.
struct Point {
    double x = 0, y = 0;
};

double distance(Point a, Point b);
// Degrees in (-180, 180], 0 along +x, 90 straight down.
double angle_between(Point from, Point to);
double deg_to_rad(double degrees);
double rad_to_deg(double radians);
// A point on the edge counts as inside.
bool point_in_circle(Point p, Point centre, double radius);
// Even-odd rule; fewer than three corners hold nothing.
bool point_in_polygon(Point p, const std::vector<Point>& poly);
// Clockwise on screen for positive degrees; quarter turns are exact.
Point rotate_about(Point p, Point centre, double degrees);
// Bounds given the wrong way round are swapped.
double clamp(double v, double lo, double hi);

}  // namespace engine
