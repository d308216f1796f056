#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/base/geometry2d.hpp"

namespace engine {

// Parameters of a named fill effect: numbers, and sub-records of numbers.
struct EffectParams {
    std::map<std::string, double> numbers;
    std::map<std::string, std::map<std::string, double>> records;
};

// What fills a shape or an image.
struct Paint {
    enum class Kind { Color, Image, Composite };
    Kind kind = Kind::Color;
    Color color{1, 1, 1, 1};
    std::string image;          // Image and Composite: resource path
    std::string image2;         // Composite: the second image
    std::string composite_blend = "reflect";
    // Tiled image fills repeat when the fill scale is below 1; offsets are fractions of the object.
    double scaleX = 1, scaleY = 1, x = 0, y = 0;
    bool wrap = false;
    std::string effect;         // "filter.custom.NAME", "filter.blurGaussian", "filter.colorMatrix"...
    EffectParams params;

    static Paint solid(Color c) { Paint p; p.color = c; return p; }
    static Paint with_image(std::string path) { Paint p; p.kind = Kind::Image; p.image = std::move(path); return p; }
};

enum class BlendMode { Normal, Add, Multiply, Screen };

// The folder a picture is looked up in.
enum class BaseDir { Resource, Documents, Temporary, Caches };

// Four-corner distortion: offsets of the top-left, bottom-left, bottom-right and top-right corners.
struct CornerOffsets {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
    bool any() const { return x1 != 0 || y1 != 0 || x2 != 0 || y2 != 0 || x3 != 0 || y3 != 0 || x4 != 0 || y4 != 0; }
};

// An image mask with its own placement, in the masked object's local units.
struct Mask {
    std::string image;
    double x = 0, y = 0, xScale = 1, yScale = 1;
    BaseDir dir{};  // the folder image is in: the resource folder unless said
};

}  // namespace engine
