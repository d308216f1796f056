/*
 * Builds emitters on demand and fires one of them. When the particle service has no emitter of the
 * wanted name, the whole burst is made, each colour with all its kinds; later calls find the
 * emitter by name and only move and restart it. Names hold the colour alone, so while an emitter
 * exists, a burst with other kinds reuses it as it is.
 */
#include "game/stages/germ_burst.hpp"

#include "engine/core/engine.hpp"
#include "engine/particles/particles.hpp"
#include "game/framework/globals.hpp"

namespace game::germ_burst {

namespace {

engine::Particles& particles() { return game::G().engine.service<engine::Particles>(); }

// Only the first mark is replaced: "germ_{colour}.png" with "red" gives "germ_red.png", and a name
// without the mark comes back unchanged.
std::string in_colour(std::string image, const std::string& colour) {
    static constexpr std::string_view kMark = "{colour}";
    if (const size_t at = image.find(kMark); at != std::string::npos) image.replace(at, kMark.size(), colour);
    return image;
}

void make(const Burst& burst) {
    auto& p = particles();
    for (const std::string& colour : burst.colours) {
        const std::string emitter = colour + "Emitter";
        p.newEmitter(emitter, 0, 0, 180, false, false);
        for (size_t n = 0; n < burst.kinds.size(); ++n) {
            const Kind& k = burst.kinds[n];
            const std::string type = colour + "Particles" + std::to_string(n + 1);
            p.newParticleType(type, {
                .imagePath = in_colour(k.image, colour),
                .imageWidth = k.width,
                .imageHeight = k.height,
                .velocityStart = k.speed,
                .velocityVariation = k.speed_variation,
                .directionVariation = 360,
                .alphaStart = 1,
                .fadeInSpeed = 1,
                .fadeOutSpeed = k.fade_out_speed,
                .fadeOutDelay = k.fade_out_delay,
                .scaleStart = 0.2,
                .scaleVariation = 1,
                .scaleInSpeed = 0.5,
                .scaleMax = k.scale_max,
                .weight = 0.5,
                .rotationVariation = 150,
                .rotationChange = 200,
                .emissionShape = 2,
                .emissionRadius = 10,
                .killOutsideScreen = false,
                .lifeTime = 5000,
                .drawArea = burst.area,
            });
            p.attachParticleType(emitter, type, k.rate, 3000, 0);
        }
    }
}

}  // namespace

void fire(const Burst& burst, const std::string& colour, engine::Vec2 at, const std::shared_ptr<engine::Group>& front) {
    const std::string name = colour + "Emitter";
    if (!particles().getEmitter(name)) make(burst);
    // Looked up again because make covers just burst.colours: a colour missing from that list
    // still has no emitter, and nothing fires.
    auto emitter = particles().getEmitter(name);
    if (!emitter) return;
    // Goes in before the position is set, as at is in this layer's units.
    if (front) front->insert(emitter);
    emitter->x = at.x;
    emitter->y = at.y;
    particles().startEmitter(name, true);
}

}  // namespace game::germ_burst
