#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/particles/particle_type.hpp"
#include "engine/render/render_context.hpp"

namespace engine {

// A named particle type as the package holds it; living particles keep theirs after it is deleted.
struct ParticleTypeState {
    std::string name;
    ParticleTypeSettings settings;
};

// One living particle, in the coordinates of the layer that draws it.
struct Particle {
    double x = 0, y = 0;
    double vx = 0, vy = 0;  // units per second
    double rotation = 0;    // degrees
    double scale = 1, bornScale = 1;
    double size = 1;  // the emitter's scale at birth, applied when drawn
    double alpha = 1;
    double age = 0, life = 0;  // ms
    Color color;
    uint32_t emitter = 0;
    uint32_t image = 0;  // index into the type's images
};

struct ParticleBucket {
    std::shared_ptr<ParticleTypeState> type;
    std::vector<Particle> particles;
};

// Draws every particle put into one group: one batch of quads per type and image. It has no bounds
// and takes no touches, so it neither sizes nor shields its group.
class ParticleLayer : public DisplayObject {
public:
    static std::shared_ptr<ParticleLayer> make();
    const char* kind() const override { return "particles"; }
    Bounds local_bounds() const override { return {}; }
    bool hit_self(Vec2) const override { return false; }
    void draw(RenderContext& ctx, const Affine& world, double alpha) const override;

    ParticleBucket& bucket_for(const std::shared_ptr<ParticleTypeState>& type);
    size_t count() const;

    std::vector<ParticleBucket> buckets;

private:
    ParticleLayer() = default;
    mutable std::vector<Vertex> vertices_;
    mutable std::vector<int> indices_;
};

}  // namespace engine
