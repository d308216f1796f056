#pragma once
#include "engine/display/display_object.hpp"
#include "engine/render/resources.hpp"

namespace engine {

class RenderContext;

// Draws an image or a shape whose fill needs more than one plain textured quad: named fill effects,
// composite and tiled fills, filters and four-corner distortion. False leaves it to the plain quad.
bool paint_fill(RenderContext& ctx, const DisplayObject& obj, const Paint& fill, const SurfacePtr& tex,
                const Affine& world, const Bounds& box, Color color);

}  // namespace engine
