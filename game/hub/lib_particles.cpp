#include "game/hub/lib_particles.hpp"

#include "engine/core/engine.hpp"
#include "game/framework/globals.hpp"

namespace game::lib_particles {

namespace {

engine::Engine& eng() { return game::G().engine; }

// Made on first use (and its per-frame update started with it).
engine::Particles& package() { return eng().service<engine::Particles>(); }

// What the three star types share: the medal sparkles, additive, turned and sized at random, drawn over the
// visible area plus 20.
const std::vector<std::string> kSparkles = {"images/medals/medals_particles_1.png",
                                            "images/medals/medals_particles_2.png"};
constexpr double kSparkleSize = 31;

engine::ParticleArea sparkle_area() {
    const auto& s = eng().screen();
    return {s.screenOriginX - 20, s.screenOriginY - 20, s.actualContentWidth + 40, s.actualContentHeight + 40};
}

// A burst around the target that sinks a little.
engine::ParticleTypeSettings stars_type() {
    return {
        .imagePaths = kSparkles,
        .imageWidth = kSparkleSize,
        .imageHeight = kSparkleSize,
        .velocityStart = 10,
        .velocityVariation = 20,
        .directionVariation = 360,
        .alphaStart = 0.75,
        .fadeOutSpeed = 0.4,
        .fadeOutDelay = 200,
        .scaleStart = 0.2,
        .scaleVariation = 0.4,
        .scaleInSpeed = 0.1,
        .scaleMax = 1,
        .weight = 0.01,
        .rotationVariation = 360,
        .rotationChange = 90,
        .emissionShape = 2,
        .emissionRadius = 15,
        .killOutsideScreen = true,
        .lifeTime = 3000,
        .blendMode = engine::BlendMode::Add,
        .drawArea = sparkle_area(),
    };
}

// A narrow upward stream from a disc.
engine::ParticleTypeSettings progress_type() {
    return {
        .imagePaths = kSparkles,
        .imageWidth = kSparkleSize,
        .imageHeight = kSparkleSize,
        .velocityStart = 10,
        .velocityVariation = 10,
        .directionVariation = 90,
        .alphaStart = 1,
        .fadeOutSpeed = 0.6,
        .fadeOutDelay = 300,
        .scaleStart = 0.2,
        .scaleVariation = 0.4,
        .scaleInSpeed = 0.1,
        .scaleMax = 1,
        .rotationVariation = 360,
        .rotationChange = 90,
        .emissionShape = 3,
        .emissionRadius = 10,
        .killOutsideScreen = true,
        .lifeTime = 3000,
        .blendMode = engine::BlendMode::Add,
        .drawArea = sparkle_area(),
    };
}

// Faint, slow and long-lived, born anywhere across the width.
engine::ParticleTypeSettings winning_type() {
    return {
        .imagePaths = kSparkles,
        .imageWidth = kSparkleSize,
        .imageHeight = kSparkleSize,
        .velocityStart = 0,
        .velocityVariation = 4,
        .directionVariation = 360,
        .alphaStart = 0.2,
        .fadeInSpeed = 0.5,
        .fadeOutSpeed = 0.2,
        .fadeOutDelay = 1000,
        .scaleStart = 0.1,
        .scaleVariation = 0.4,
        .scaleInSpeed = 0.1,
        .scaleMax = 2,
        .rotationVariation = 360,
        .rotationChange = 10,
        .emissionShape = 3,
        .emissionRadius = eng().screen().actualContentWidth / 2,
        .killOutsideScreen = true,
        .lifeTime = 10000,
        .blendMode = engine::BlendMode::Add,
        .drawArea = sparkle_area(),
    };
}

struct Effect {
    const char* type;
    const char* emitter;
    double rate;      // particles a second
    double duration;  // ms
    double delay;     // ms
    engine::ParticleTypeSettings (*settings)();
};
constexpr Effect kStars{"P_STARS", "E_STARS", 30, 500, 100, stars_type};
constexpr Effect kProgress{"P_STARS_PROGRESS", "E_STARS_PROGRESS", 50, 1000, 0, progress_type};
constexpr Effect kWinning{"P_STARS_WINNING", "E_STARS_WINNING", 15, 1000, 0, winning_type};

void remove(const Effect& fx) {
    auto& p = package();
    if (!p.getEmitter(fx.emitter)) return;
    p.stopEmitter(fx.emitter);
    p.clearParticles(fx.emitter);
    p.deleteEmitter(fx.emitter);
    p.deleteParticleType(fx.type);
}

void create(const Effect& fx, bool loop) {
    auto& p = package();
    p.newParticleType(fx.type, fx.settings());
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
    if (!package().getEmitter(kStars.emitter)) create(kStars, o.loop);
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
    if (!package().getEmitter(kProgress.emitter)) create(kProgress, true);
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
    if (!package().getEmitter(kWinning.emitter)) create(kWinning, true);
    auto emitter = prepare(kWinning, o, false, false);
    start_unless_running(kWinning, o);
    return emitter;
}

}  // namespace game::lib_particles
