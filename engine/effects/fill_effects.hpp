#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/geometry2d.hpp"
#include "engine/base/paint.hpp"
#include "engine/render/resources.hpp"

namespace engine {

// A named fill effect as a warp of the texture: the pixel at texture coordinate uv (0..1 across the
// image, y down) shows the texture at uv + the kernel's offset, also in uv units; time_s is the run's
// clock in seconds. The kernel runs for every vertex of the object's mesh, so the effect makes it once a
// draw from the object's params (the effect's defaults overlaid with its own values): no name is looked
// up per vertex.
using MeshKernel = std::function<Vec2(Vec2 uv, double time_s)>;
using MeshEffect = std::function<MeshKernel(const EffectParams& params)>;

struct FillEffect {
    static constexpr double kCellPx = 8;
    MeshEffect displace;
    EffectParams defaults;
    // The mesh's cells on screen, in pixels: small enough to follow the warp's shortest waves.
    double cell_px = kCellPx;
};

// The run's fill effects: the ones the game defines by name, and the images that the built-in filters
// and composite fills make on the CPU, kept while they are drawn.
class FillEffects {
public:
    // Runs a handler as the run runs any, so an exception in it becomes the run's error report.
    using Guard = std::function<void(const std::function<void()>&)>;
    explicit FillEffects(Guard guard) : guard_(std::move(guard)) {}

    // Built-in filters, drawn from a filtered copy of the image.
    static constexpr const char* kBlur = "filter.blurGaussian";  // records horizontal/vertical: blurSize (pixels)
    static constexpr const char* kMonotone = "filter.monotone";  // numbers r, g, b (0..1) and a, the strength

    // name is what fills ask for, e.g. "filter.custom.ripple"; a later definition replaces an earlier one.
    bool define(const std::string& name, MeshEffect displace, EffectParams defaults = {},
                double cell_px = FillEffect::kCellPx);
    const FillEffect* find(const std::string& name) const;
    // Runs an effect's code as the engine runs any handler. An effect that throws is reported once and
    // forgotten, so its objects draw plain from then on.
    bool run(const std::string& name, const std::function<void()>& fn);
    static bool is_builtin(const std::string& name) { return name == kBlur || name == kMonotone; }
    // Defaults of a built-in filter or a defined effect.
    EffectParams defaults_of(const std::string& name) const;
    static EffectParams merged(const EffectParams& defaults, const EffectParams& own);

    // Filtered images by a key naming their sources and parameters. now_ms ages out what is no longer drawn.
    SurfacePtr cached(const std::string& key, int64_t now_ms);
    void store(const std::string& key, SurfacePtr made, std::vector<SurfacePtr> sources, int64_t now_ms);
    size_t cache_size() const { return cache_.size(); }

    // True the first time a message is asked about, so each problem prints one debug line.
    bool first_time(const std::string& message) { return warned_.insert(message).second; }

private:
    void sweep(int64_t now_ms);
    Guard guard_;
    std::map<std::string, FillEffect> effects_;
    struct Entry {
        SurfacePtr made;
        std::vector<std::weak_ptr<Surface>> sources;
        int64_t used_ms = 0;
    };
    std::map<std::string, Entry> cache_;
    int64_t swept_ms_ = 0;
    std::set<std::string> warned_;
};

}  // namespace engine
