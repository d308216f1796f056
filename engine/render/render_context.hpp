#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/render/canvas.hpp"

namespace engine {

class FillEffects;
class MaskLayers;

// The canvas display objects draw on: with the run's fill effects, its clock and image masks.
class RenderContext : public Canvas {
public:
    RenderContext(SDL_Renderer* renderer, Resources& res);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // The run's fill effects and its clock (ms) for time-driven ones; without them fills draw plain.
    void set_effects(FillEffects* effects, int64_t now_ms) { effects_ = effects; now_ms_ = now_ms; }
    FillEffects* effects() const { return effects_; }
    int64_t now_ms() const { return now_ms_; }

    // Layers a draw left open (an aborted one) go with the frame.
    void begin_frame(Color clear);

    // Runs draw (a display tree drawing itself) making the textures it would show without drawing anything,
    // so a scene's pictures and texts are uploaded before the frame it first shows on. A tree passes children
    // fading in from transparent too; hidden ones not.
    void prepare(const std::function<void()>& draw);
    // Runs each kind of drawing that a driver may build on its first use (masking's layers and blending) once,
    // on the run's first frame, so no scene's frame pays for it later.
    void warm_up();

    // Masks: returns true when the mask was applied, and then end_mask must follow.
    bool begin_mask(const Mask& mask, const Affine& world);
    void end_mask();

private:
    FillEffects* effects_ = nullptr;
    int64_t now_ms_ = 0;
    std::unique_ptr<MaskLayers> masks_;
};

}  // namespace engine
