/*
 * Carries one shampoo delivery through a chain of timed steps, each started by the completion
 * callback or timer of the step before. deliver() brings the bottle to the head and starts the
 * foam, squeeze() presses it, and fly_back() returns it and calls end_delivery(). The head is
 * measured once in deliver() and handed on by value, so the later steps all aim at the same place.
 * foam() finds its emitters by name in the particle service and builds them when they are not
 * there yet; its listener pop() then answers the foam particles that end.
 */
#include "game/stages/game_lice_3.hpp"

#include <array>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/util/number_text.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/utils.hpp"

namespace game::game_lice_3 {

namespace {

constexpr const char* kFoam = "E_SHOWER_FOAM";
constexpr const char* kSpark = "E_SHOWER_FOAM_SPARK";
constexpr const char* kBubbles = "P_SHOWER_FOAM_1";
constexpr const char* kFoamType = "P_SHOWER_FOAM_2";
constexpr const char* kSparkType = "P_SHOWER_FOAM_SPARK";
constexpr double kTravelSpeed = 0.9;  // units per ms
// Size of the bottle while it pours, as a fraction of its full size; fly_back() brings it back to
// 1.
constexpr double kPourScale = 0.7;

engine::Engine& eng() { return game::G().engine; }
engine::Particles& particles() { return eng().service<engine::Particles>(); }

using sounds::sfx;

// Each type is registered only while its name is unknown, so repeated calls change nothing. The
// two foam types get no colorStart here because foam() writes it for the chosen bottle, while the
// sparks are fixed to white.
void make_types() {
    auto& p = particles();
    if (!p.hasParticleType(kBubbles)) {
        p.newParticleType(kBubbles, {
            .imagePath = "images/particles/bubble_green.png",
            .imageWidth = 34.4,
            .imageHeight = 34.4,
            .velocityStart = 5,
            .velocityVariation = 5,
            .velocityChange = 0.1,
            .directionVariation = 180,
            .alphaStart = 0.25,
            .fadeInSpeed = 1,
            .scaleStart = 0.1,
            .scaleVariation = 0.2,
            .scaleInSpeed = 0.25,
            .scaleMax = 1,
            .scaleLoop = true,
            .weight = -0.00075,
            .emissionShape = 1,
            .emissionRadius = 55,
            .killOutsideScreen = true,
            .lifeTime = 3000,
            .bounceX = true,
            .bounceY = true,
            .bounciness = 0,
        });
    }
    if (!p.hasParticleType(kFoamType)) {
        p.newParticleType(kFoamType, {
            .imagePath = "images/particles/foam_green.png",
            .imageWidth = 52,
            .imageHeight = 61,
            .velocityStart = 20,
            .velocityVariation = 5,
            .directionVariation = 180,
            .alphaStart = 0.25,
            .fadeInSpeed = 1,
            .scaleStart = 0.5,
            .scaleVariation = 0.25,
            .scaleInSpeed = 0.25,
            .scaleMax = 1,
            .weight = 0.0025,
            .rotationVariation = 360,
            .rotationChange = 10,
            .emissionShape = 3,
            .emissionRadius = 30,
            .killOutsideScreen = true,
            .lifeTime = 1500,
            .bounceX = true,
            .bounceY = true,
            .bounciness = 0,
        });
    }
    if (!p.hasParticleType(kSparkType)) {
        p.newParticleType(kSparkType, {
            .imagePath = "images/particles/white_pixel.png",
            .imageWidth = 1,
            .imageHeight = 5,
            .velocityStart = 50,
            .velocityChange = -1,
            .alphaStart = 0.75,
            .fadeOutSpeed = -1,
            .fadeOutDelay = 1,
            .scaleStart = 0.5,
            .scaleVariation = 0.5,
            .scaleOutSpeed = -3,
            .scaleOutDelay = 1,
            .weight = 0.1,
            .autoOrientation = true,
            .emissionShape = 3,
            .emissionRadius = 15,
            .killOutsideScreen = true,
            .lifeTime = 1000,
            .colorStart = {1, 1, 1, 1},
        });
    }
}

// A foam bubble that ends pops: a white spark burst as large as the bubble, and a bubble sound.
void pop(const engine::ParticleEndEvent& ev) {
    // Ends reported for another emitter are ignored, so dying sparks cannot set off new bursts.
    if (ev.emitterName != kFoam) return;
    auto& p = particles();
    auto spark = p.getEmitter(kSpark);
    auto foam_emitter = p.getEmitter(kFoam);
    if (!spark) return;
    spark->x = ev.x;
    spark->y = ev.y;
    // The spark emitter joins the foam's current group, since foam() may have moved the foam to
    // another layer since the last pop.
    if (foam_emitter && foam_emitter->parent()) {
        auto* parent = foam_emitter->parent();
        parent->insert(spark);
    }
    spark->xScale = spark->yScale = ev.scale;
    p.emitterBurst(kSpark);
    // Picks one of eight sounds; a draw of 3 gives "bubble_bath_03".
    sfx("bubble_bath_" + engine::zero_padded(eng().random().range(1, 8), 2));
}

}  // namespace

engine::Color bottle_color(int id) {
    static constexpr std::array<std::array<int, 3>, 5> rgb = {
        {{255, 224, 130}, {173, 240, 255}, {255, 194, 214}, {193, 255, 122}, {248, 204, 255}}};
    // Ids outside 1..5 give white instead of reading past the table. Id 1 gives 255/255, 224/255
    // and 130/255, about (1, 0.88, 0.51).
    if (id < 1 || id > 5) return {1, 1, 1, 1};
    const auto& c = rgb[static_cast<size_t>(id - 1)];
    return {c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, 1};
}

// The order of steps matters: types must exist before they are attached, and the stop comes before
// the start. With both stop and play set, a running emitter is stopped and then started again once
// it no longer counts as active; with play alone, a running one is left as it is.
std::shared_ptr<engine::ParticleEmitter> foam(const FoamOptions& o) {
    auto& p = particles();
    make_types();
    auto emitter = p.getEmitter(kFoam);
    if (!emitter) {
        emitter = p.newEmitter(kFoam, 0, 0, 0, false, false);
        if (!p.isAttached(kFoam, kBubbles)) p.attachParticleType(kFoam, kBubbles, 2, 5000, 0);
        if (!p.isAttached(kFoam, kFoamType)) p.attachParticleType(kFoam, kFoamType, 3, 5000, 0);
    }
    // pop() is registered on the foam emitter together with the making of the sparks, so later
    // calls do not register it again.
    if (!p.getEmitter(kSpark)) {
        p.newEmitter(kSpark, 0, 0, 0, false, false);
        p.attachParticleType(kSpark, kSparkType, 15, 0, 0);
        p.setEmitterListener(kFoam, pop);
    }
    if (o.stop && p.emitterIsActive(kFoam)) p.stopEmitter(kFoam);
    emitter->x = o.x;
    emitter->y = o.y;
    if (o.group) o.group->insert(emitter);
    // The colour is written to the particle types, not to the emitter, and before the start below,
    // so the first new bubbles already have it. Without a color the types keep whatever was set
    // before.
    if (o.color) {
        const engine::Color c = bottle_color(*o.color);
        p.setParticleProperty(kBubbles, "colorStart", c);
        p.setParticleProperty(kFoamType, "colorStart", c);
    }
    if (o.play && !p.emitterIsActive(kFoam)) p.startEmitter(kFoam);
    return emitter;
}

void Game::build() {
    if (!patient) return;
    const auto m = stage_template::measures();
    const double table_y = m.bottom;
    patient->x = m.center_x + 5;
    patient->y = (patient->id == 1 || patient->id == 4) ? utils::calcY(table_y - 50) : utils::calcY(table_y);
    patient->set_scale(0.8);
    patient->mouth_expression("happy");
}

// Takes the middle of the content bounds of "head_1": bounds of x 100..200 and y 300..420 give
// (150, 360), and patient 2 gets 410 for y instead. The result is empty when there is no patient
// or no such item, and callers must test for that.
std::optional<Game::Head> Game::head() const {
    if (!patient) return std::nullopt;
    auto it = patient->items.find("head_1");
    if (it == patient->items.end()) return std::nullopt;
    const engine::Bounds b = it->second->content_bounds();
    Head h{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, it->second->get_height()};
    if (patient->id == 2) h.y += 50;
    return h;
}

void Game::deliver(const engine::DisplayPtr& c) {
    const auto h = head();
    if (!h) {
        // With no head to fly to, the delivery is closed here, because the chain that would close
        // it never starts.
        end_delivery();
        return;
    }
    auto front = layer("front");
    const engine::Vec2 target_content{h->x - 40, h->y - h->height / 3};
    // The goal is converted to the front layer's units, since the distance and the transition
    // below work on the bottle's own x and y.
    const engine::Vec2 target = front ? front->content_to_local(target_content) : target_content;
    const double distance = std::hypot(c->x - target.x, c->y - target.y);
    const Head head_now = *h;
    // The time grows with the distance, so near and far bottles fly equally fast: 450 units at 0.9
    // per ms take 500 ms. The callbacks capture the bottle and the head by value because this call
    // has returned by the time they run.
    transitions["to_pos"] = owner.to(
        c, {.time = static_cast<int>(distance / kTravelSpeed), .x = target.x, .y = target.y, .xScale = kPourScale,
            .yScale = kPourScale, .easing = "inSine", .on_complete = [this, c, head_now] {
                auto middle = layer("middle");
                if (middle) middle->insert_keep_position(c);
                transitions["rotate"] = owner.to(
                    c, {.time = 200, .rotation = 90, .easing = "inSine", .on_complete = [this, c, head_now] {
                            timers["wait_a_bit"] = owner.timer(
                                100, [this, c, head_now](const engine::TimerEvent&) { squeeze(c, head_now); });
                        }});
                // The foam starts together with the tilt, not after it, and foam still running
                // from an earlier bottle is restarted in the new colour. With no middle layer the
                // emitter stays in the group it has.
                foam({.x = head_now.x, .y = head_now.y - head_now.height / 4, .group = middle, .stop = true,
                      .play = true, .color = id_of(*c)});
            }});
}

// Presses the bottle to 0.63 by 0.77 (0.7 × 0.9 and 0.7 × 1.1), then lets it bounce back to 0.7.
// The sparkle comes with the release, not the press, and is left out once the stage is completed.
void Game::squeeze(const engine::DisplayPtr& c, Head h) {
    transitions["squeeze_in"] = owner.to(
        c, {.time = 150, .xScale = kPourScale * 0.9, .yScale = kPourScale * 1.1, .easing = "outSine",
            .on_complete = [this, c, h] {
                sfx("shampoo_on");
                transitions["squeeze_out"] = owner.to(
                    c, {.time = 500, .xScale = kPourScale, .yScale = kPourScale, .easing = "outBounce",
                        .on_complete = [this, c] {
                            timers["magic"] = owner.timer(100, [this, c](const engine::TimerEvent&) { fly_back(c); });
                        }});
                if (!completed) sparkle_at(h.x, h.y - h.height / 3);
            }});
}

void Game::fly_back(const engine::DisplayPtr& c) {
    auto front = layer("front");
    // Starts from the bottle's present place, so without a matching shelf item it only turns
    // upright and grows where it is. Bottle 3 looks for "icecream3".
    engine::Vec2 home{c->x, c->y};
    if (auto it = items.find("icecream" + std::to_string(id_of(*c))); it != items.end()) {
        const engine::Vec2 content = it->second->local_to_content({0, 0});
        if (front) {
            // The bottle changes layer before it moves, because home is given in the front layer's
            // units and would be a different point in the middle layer.
            front->insert_keep_position(c);
            home = front->content_to_local(content);
        } else {
            home = content;
        }
    }
    transitions["shirnk"] = owner.to(
        c, {.time = 300, .x = home.x, .y = home.y, .xScale = 1, .yScale = 1, .rotation = 0, .easing = "inSine",
            .on_complete = [this] {
                sfx("on_desk");
                if (patient) {
                    patient->mouth_expression("smile");
                    // The smile outlasts the delivery: end_delivery() below does not wait for this
                    // second, so the patient is tested again when the timer fires.
                    timers["normal_delay"] = owner.timer(1000, [this](const engine::TimerEvent&) {
                        if (patient) patient->mouth_expression("normal");
                    });
                }
                end_delivery();
            }});
}

}  // namespace game::game_lice_3
