#include "game/hub/lib_particles.hpp"

#include "engine/core/engine.hpp"
#include "game/framework/globals.hpp"

namespace lib_particles {

namespace {

struct Effect {
    const char* type;
    const char* emitter;
    double rate;      // particles a second
    double duration;  // ms
    double delay;     // ms
};
constexpr Effect kStars{"P_STARS", "E_STARS", 30, 500, 100};
constexpr Effect kProgress{"P_STARS_PROGRESS", "E_STARS_PROGRESS", 50, 1000, 0};
constexpr Effect kWinning{"P_STARS_WINNING", "E_STARS_WINNING", 15, 1000, 0};

engine::Engine& eng() { return game::G().engine; }

// Made on first use (and its per-frame update started with it).
engine::Particles& package() { return eng().service<engine::Particles>(); }

// What the three star types share: the medal sparkles, additive, drawn over the visible area plus 20.
engine::ParticleTypeSettings star_settings() {
    const auto& s = eng().screen();
    engine::ParticleTypeSettings t;
    t.imagePaths = {"images/medals/medals_particles_1.png", "images/medals/medals_particles_2.png"};
    t.imageWidth = t.imageHeight = 31;
    t.autoOrientation = false;
    t.blendMode = engine::BlendMode::Add;
    t.killOutsideScreen = true;
    t.drawArea = engine::ParticleArea{s.screenOriginX - 20, s.screenOriginY - 20, s.actualContentWidth + 40,
                                      s.actualContentHeight + 40};
    t.rotationStart = 0;
    t.rotationVariation = 360;
    t.scaleStart = 0.2;
    t.scaleVariation = 0.4;
    t.scaleInSpeed = 0.1;
    t.scaleMax = 1;
    return t;
}

void remove(const Effect& fx) {
    auto& p = package();
    if (!p.getEmitter(fx.emitter)) return;
    p.stopEmitter(fx.emitter);
    p.clearParticles(fx.emitter);
    p.deleteEmitter(fx.emitter);
    p.deleteParticleType(fx.type);
}

void create(const Effect& fx, const engine::ParticleTypeSettings& settings, bool loop) {
    auto& p = package();
    p.newParticleType(fx.type, settings);
    p.newEmitter(fx.emitter, 0, 0, 0, false, loop);
    p.attachParticleType(fx.emitter, fx.type, fx.rate, fx.duration, fx.delay);
}

// The steps every effect shares, in their order: stop, place, group, properties.
std::shared_ptr<engine::ParticleEmitter> prepare(const Effect& fx, const Options& o, bool rotation, bool properties) {
    auto& p = package();
    auto emitter = p.getEmitter(fx.emitter);
    if (!emitter) return nullptr;
    if (o.stop && p.emitterIsActive(fx.emitter)) p.stopEmitter(fx.emitter);
    if (o.x) emitter->x = *o.x;
    if (o.y) emitter->y = *o.y;
    if (rotation && o.r) emitter->rotation = *o.r;
    if (o.group) o.group->insert(emitter);
    if (properties)
        for (const auto& [key, value] : o.properties) p.setParticleProperty(fx.type, key, value);
    return emitter;
}

void start_unless_running(const Effect& fx, const Options& o) {
    auto& p = package();
    if (!o.play || p.emitterIsActive(fx.emitter)) return;
    p.startEmitter(fx.emitter, o.one_shot);
}

}  // namespace

std::shared_ptr<engine::ParticleEmitter> stars(const Options& o) {
    if (o.destroy) {
        remove(kStars);
        return nullptr;
    }
    if (!package().getEmitter(kStars.emitter)) {
        auto t = star_settings();
        t.weight = 0.01;
        t.velocityStart = 10;
        t.velocityVariation = 20;
        t.directionVariation = 360;
        t.rotationChange = 90;
        t.alphaStart = 0.75;
        t.fadeOutSpeed = 0.4;
        t.fadeOutDelay = 200;
        t.emissionShape = 2;
        t.emissionRadius = 15;
        t.lifeTime = 3000;
        create(kStars, t, o.loop);
    }
    auto emitter = prepare(kStars, o, true, true);
    auto& p = package();
    p.followObject(kStars.emitter, o.target, o.target_offset_x, o.target_offset_y);
    if (o.play && !p.emitterIsActive(kStars.emitter)) {
        p.changeEmissionRate(kStars.emitter, kStars.type, o.emission_rate.value_or(30));
        p.startEmitter(kStars.emitter, o.one_shot);
    }
    return emitter;
}

std::shared_ptr<engine::ParticleEmitter> progress_stars(const Options& o) {
    if (o.destroy) {
        remove(kProgress);
        return nullptr;
    }
    if (!package().getEmitter(kProgress.emitter)) {
        auto t = star_settings();
        t.velocityStart = 10;
        t.velocityVariation = 10;
        t.directionVariation = 90;
        t.rotationChange = 90;
        t.alphaStart = 1;
        t.fadeOutSpeed = 0.6;
        t.fadeOutDelay = 300;
        t.emissionShape = 3;
        t.emissionRadius = 10;
        t.lifeTime = 3000;
        create(kProgress, t, true);
    }
    auto emitter = prepare(kProgress, o, false, true);
    start_unless_running(kProgress, o);
    if (o.target) package().followObject(kProgress.emitter, o.target, o.target_offset_x, o.target_offset_y);
    return emitter;
}

std::shared_ptr<engine::ParticleEmitter> winning_stars(const Options& o) {
    if (o.destroy) {
        remove(kWinning);
        return nullptr;
    }
    if (!package().getEmitter(kWinning.emitter)) {
        auto t = star_settings();
        t.velocityStart = 0;
        t.velocityVariation = 4;
        t.directionVariation = 360;
        t.rotationChange = 10;
        t.alphaStart = 0.2;
        t.fadeInSpeed = 0.5;
        t.fadeOutSpeed = 0.2;
        t.fadeOutDelay = 1000;
        t.scaleStart = 0.1;
        t.scaleMax = 2;
        t.emissionShape = 3;
        t.emissionRadius = eng().screen().actualContentWidth / 2;
        t.lifeTime = 10000;
        create(kWinning, t, true);
    }
    auto emitter = prepare(kWinning, o, false, false);
    start_unless_running(kWinning, o);
    return emitter;
}

}  // namespace lib_particles
