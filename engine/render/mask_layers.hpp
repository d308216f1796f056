#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/geometry2d.hpp"
#include "engine/base/paint.hpp"
#include "engine/render/resources.hpp"

struct SDL_Texture;

namespace engine {

class Canvas;

// Image masks drawn on a canvas. A masked subtree is drawn into a layer of its own, then multiplied by
// the mask's luminance (outside the mask image nothing shows) and laid over what is below. Renderers
// that can blend that way do it on the GPU; others (the software renderer) read the layer back and
// multiply on the CPU. When neither works the subtree is drawn unmasked, with one debug line.
class MaskLayers {
public:
    explicit MaskLayers(Canvas& canvas) : canvas_(canvas) {}
    ~MaskLayers();
    MaskLayers(const MaskLayers&) = delete;
    MaskLayers& operator=(const MaskLayers&) = delete;

    // mask is placed in the local units of world, centred on (mask.x, mask.y). True: end() must follow.
    bool begin(const Mask& mask, const Affine& world);
    void end();
    // A new frame: layers left open by an aborted draw are dropped.
    void reset();
    // Composes a few pixels through a layer the way a mask does, so a driver builds what masking needs (its
    // blending into and out of layers) before the first masked picture shows rather than on its frame.
    void warm_up();

private:
    struct Layer {
        bool hidden = false;  // nothing of the subtree can show: it draws under an empty clip
        SDL_Texture* below = nullptr;
        Affine below_view;
        int x = 0, y = 0, w = 0, h = 0;  // the layer's place in the pixels below
        Affine mask_to_px;               // mask pixels to the pixels below
        SurfacePtr alpha;
    };
    // Layer textures, one set per nesting depth, grown as needed and reused frame after frame.
    struct Targets {
        SDL_Texture *content = nullptr, *scratch = nullptr, *upload = nullptr;
        int w = 0, h = 0;
    };
    SurfacePtr alpha_of(const SurfacePtr& mask);
    Targets* targets(size_t depth, int w, int h);
    bool compose_gpu(const Layer& l, Targets& t);
    bool compose_cpu(const Layer& l, Targets& t);
    void debug_once(const std::string& message);

    Canvas& canvas_;
    std::vector<Layer> stack_;
    std::vector<Targets> pool_;
    struct Alpha {
        std::weak_ptr<Surface> owner;
        SurfacePtr alpha;
    };
    std::unordered_map<uint64_t, Alpha> alphas_;
    std::set<std::string> warned_;
    int gpu_ = -1;  // -1 not tried yet, 1 blending works, 0 it does not
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
