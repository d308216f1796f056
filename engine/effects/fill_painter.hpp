#pragma once
#include "engine/display/display_object.hpp"
#include "engine/render/resources.hpp"

namespace engine {

class RenderContext;

// Draws an image or a shape whose fill needs more than one plain textured quad: named fill effects,
// composite and tiled fills, filters and four-corner distortion. False leaves it to the plain quad.
// Fill scale s shows the picture 1/s times across (repeating when the fill wraps, from the box's
// top-left corner); offsets move it by fractions of the box. Corner offsets (path x1..y4: top-left,
// bottom-left, bottom-right, top-right) are in the object's local units. tex may be null: a solid fill.
bool paint_fill(RenderContext& ctx, const DisplayObject& obj, const Paint& fill, const SurfacePtr& tex,
                const Affine& world, const Bounds& box, Color color);

}  // namespace engine
