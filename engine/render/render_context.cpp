#include "engine/render/render_context.hpp"

#include "engine/render/mask_layers.hpp"

namespace engine {

RenderContext::RenderContext(SDL_Renderer* renderer, Resources& res) : Canvas(renderer, res) {}

// Out of line: the mask layers are complete only here. They go before the canvas and its textures.
RenderContext::~RenderContext() = default;

void RenderContext::begin_frame(Color clear) {
    if (masks_) masks_->reset();
    Canvas::begin_frame(clear);
}

void RenderContext::prepare(const std::function<void()>& draw) {
    flush();
    set_preparing(true);
    draw();
    set_preparing(false);
}

void RenderContext::warm_up() {
    if (!masks_) masks_ = std::make_unique<MaskLayers>(*this);
    masks_->warm_up();
}

bool RenderContext::begin_mask(const Mask& mask, const Affine& world) {
    if (preparing()) return false;
    if (!masks_) masks_ = std::make_unique<MaskLayers>(*this);
    return masks_->begin(mask, world);
}

void RenderContext::end_mask() {
    if (masks_) masks_->end();
}

}  // namespace engine
