#pragma once
#include <memory>
#include <vector>

#include "engine/display/display_object.hpp"

namespace engine {

// Base of the filled shapes: a fill paint and an optional stroke.
class Shape : public DisplayObject {
public:
    Paint fill = Paint::solid({1, 1, 1, 1});
    Color stroke{0, 0, 0, 0};
    double strokeWidth = 0;
    void setFillColor(double r, double g, double b, double a = 1) { fill = Paint::solid({r, g, b, a}); }
    void setStrokeColor(double r, double g, double b, double a = 1) { stroke = {r, g, b, a}; }

protected:
    // Outline in local units, anchors applied; closed.
    virtual std::vector<Vec2> outline() const = 0;
    void draw(RenderContext& ctx, const Affine& world, double alpha) const override;
};

class Rect : public Shape {
public:
    static std::shared_ptr<Rect> make(double w, double h);
    const char* kind() const override { return "rect"; }

protected:
    std::vector<Vec2> outline() const override;
    void draw(RenderContext& ctx, const Affine& world, double alpha) const override;
};

class RoundedRect : public Shape {
public:
    static std::shared_ptr<RoundedRect> make(double w, double h, double radius);
    const char* kind() const override { return "roundedRect"; }
    double cornerRadius = 0;

protected:
    std::vector<Vec2> outline() const override;
};

class Circle : public Shape {
public:
    static std::shared_ptr<Circle> make(double radius);
    const char* kind() const override { return "circle"; }
    double path_radius() const { return get_width() / 2; }
    bool hit_self(Vec2 content_point) const override;

protected:
    std::vector<Vec2> outline() const override;
};

// A convex or concave polygon given by its vertices around their bounding box centre.
class Polygon : public Shape {
public:
    static std::shared_ptr<Polygon> make(std::vector<Vec2> vertices);
    const char* kind() const override { return "polygon"; }
    const std::vector<Vec2>& vertices() const { return verts_; }
    bool hit_self(Vec2 content_point) const override;

protected:
    std::vector<Vec2> outline() const override;
    void draw(RenderContext& ctx, const Affine& world, double alpha) const override;

private:
    std::vector<Vec2> verts_;  // relative to the bounding box's top-left
};

// An open polyline of one colour and width.
class Line : public DisplayObject {
public:
    static std::shared_ptr<Line> make(std::vector<Vec2> points);
    const char* kind() const override { return "line"; }
    void append(Vec2 p);
    Color strokeColor{1, 1, 1, 1};
    double strokeWidth = 1;
    void setStrokeColor(double r, double g, double b, double a = 1) { strokeColor = {r, g, b, a}; }
    Bounds local_bounds() const override;
    void draw(RenderContext& ctx, const Affine& world, double alpha) const override;

private:
    std::vector<Vec2> points_;  // local, the first point at the origin
};

// Triangulates a simple polygon (ear clipping); returns index triples into pts.
std::vector<int> triangulate(const std::vector<Vec2>& pts);
// Triangles of a stroke of width w along a closed or open path.
void stroke_path(const std::vector<Vec2>& pts, bool closed, double w, std::vector<Vec2>& out_tris);

}  // namespace engine
