#include "engine/effects/fill_painter.hpp"

namespace engine {

bool paint_fill(RenderContext&, const DisplayObject&, const Paint&, const SurfacePtr&, const Affine&, const Bounds&,
                Color) {
    return false;
}

}  // namespace engine
