/*
 * Keeps living particles in one bucket per type state and turns them into textured quads on
 * drawing. Particles are put into the public buckets and advanced from outside; drawing only reads
 * them. Each bucket gets one pass per image, which fills a shared vertex buffer and hands it over
 * in one call. The buffers outlive the call so that their memory is reused.
 */
#include "engine/particles/particle_layer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<ParticleLayer> ParticleLayer::make() { return std::shared_ptr<ParticleLayer>(new ParticleLayer()); }

// Matches by pointer, not by name: a type made again under an old name gets its own bucket, and
// older particles keep their old settings. The reference holds only until a bucket is added or
// erased.
ParticleBucket& ParticleLayer::bucket_for(const std::shared_ptr<ParticleTypeState>& type) {
    for (auto& b : buckets)
        if (b.type == type) return b;
    buckets.push_back({type, {}});
    return buckets.back();
}

size_t ParticleLayer::count() const {
    size_t n = 0;
    for (const auto& b : buckets) n += b.particles.size();
    return n;
}

void ParticleLayer::draw(RenderContext& ctx, const Affine& world, double alpha) const {
    for (const auto& b : buckets) {
        if (b.particles.empty()) continue;
        const ParticleTypeSettings& s = b.type->settings;
        const size_t images = s.imagePaths.empty() ? 1 : s.imagePaths.size();
        for (size_t img = 0; img < images; ++img) {
            const std::string& path = s.imagePaths.empty() ? s.imagePath : s.imagePaths[img];
            double w = s.imageWidth, h = s.imageHeight;
            // A size of 0 takes that side from the image itself, or 8 units when there is no path
            // or no known size.
            if (w == 0 || h == 0) {
                auto natural = path.empty() ? std::nullopt : ctx.resources().image_size(path);
                if (w == 0) w = natural ? natural->x : 8;
                if (h == 0) h = natural ? natural->y : 8;
            }
            SurfacePtr tex = path.empty() ? nullptr : ctx.resources().image(path, std::abs(w), std::abs(h));
            // A negative size swaps the texture coordinates: with w = -20, u0 is 1, so the left
            // corners sample u = 1 and the right ones u = 0, while hw stays 10.
            const double u0 = w < 0 ? 1 : 0, v0 = h < 0 ? 1 : 0;
            const double hw = std::abs(w) / 2, hh = std::abs(h) / 2;
            const double corner[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
            const double uv[4][2] = {{u0, v0}, {1 - u0, v0}, {1 - u0, 1 - v0}, {u0, 1 - v0}};

            vertices_.clear();
            for (const Particle& p : b.particles) {
                if (images > 1 && p.image != img) continue;
                if (s.drawArea) {
                    const ParticleArea& a = *s.drawArea;
                    if (p.x < a.x || p.x > a.x + a.w || p.y < a.y || p.y > a.y + a.h) continue;
                }
                double a = p.alpha * alpha * p.color.a;
                double scale = p.scale * p.size;
                if (a <= 0 || scale <= 0) continue;
                Color c{p.color.r, p.color.g, p.color.b, std::min(a, 1.0)};
                double r = p.rotation * M_PI / 180.0;
                double cs = std::cos(r) * scale, sn = std::sin(r) * scale;
                for (int k = 0; k < 4; ++k) {
                    double lx = corner[k][0], ly = corner[k][1];
                    Vec2 at{p.x + cs * lx - sn * ly, p.y + sn * lx + cs * ly};
                    vertices_.push_back({world.apply(at), c, {uv[k][0], uv[k][1]}});
                }
            }
            if (vertices_.empty()) continue;
            size_t quads = vertices_.size() / 4;
            // The index pattern is the same for any particles, so this buffer only grows: after a
            // batch of 10 quads it holds 60 indices, and a batch of 4 uses the first 24.
            for (size_t q = indices_.size() / 6; q < quads; ++q) {
                int base = static_cast<int>(q * 4);
                for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
            }
            ctx.draw_triangles(tex, vertices_.data(), vertices_.size(), indices_.data(), quads * 6, s.blendMode);
        }
    }
}

}  // namespace engine
