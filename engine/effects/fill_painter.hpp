#pragma once
#include "engine/base/geometry2d.hpp"
#include "engine/base/paint.hpp"
#include "engine/render/resources.hpp"

namespace engine {

class RenderContext;

// What a fill covers: an object's local box with its corners moved, how it blends, and the folder its
// pictures are looked up in.
struct FillArea {
    Bounds box;
    CornerOffsets corners;
    BlendMode blend = BlendMode::Normal;
    BaseDir dir = BaseDir::Resource;
};

// Draws an image or a shape whose fill needs more than one plain textured quad: named fill effects,
// composite and tiled fills, filters and four-corner distortion. False leaves it to the plain quad.
// Fill scale s shows the picture 1/s times across (repeating when the fill wraps, from the box's
// top-left corner); offsets move it by fractions of the box. Corner offsets are in the object's local
// units. tex may be null: a solid fill.
bool paint_fill(RenderContext& ctx, const Paint& fill, const SurfacePtr& tex, const Affine& world, const FillArea& area,
                Color color);

}  // namespace engine
