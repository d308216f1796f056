/*
 * Decides between day and night for a scene and shows night as a half-transparent black shade over
 * it. change draws a new state and passes it to set, which stores it and updates the shade; record
 * gives the state back in the form set accepts, so a caller can keep it and restore it later.
 * init_particles is separate from the Weather object and registers the rain and leaf particles
 * with their emitters, whose names must match the one set uses to stop the rain.
 */
#include "game/hub/weather.hpp"

#include <cmath>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/display/shapes.hpp"
#include "engine/particles/particles.hpp"
#include "game/framework/globals.hpp"

namespace game::weather {

namespace {

constexpr const char* kRainEmitter = "ML_E_RAIN";
constexpr const char* kLeafEmitter = "ML_E_LEAVES";
constexpr const char* kFolder = "images/reception/";

engine::Engine& eng() { return game::G().engine; }

}  // namespace

// True for 1 to 29 out of 100, so 29 percent of draws are night.
bool draw_night() { return eng().random().range(1, 100) < 30; }

WeatherPtr new_weather(WeatherOptions options) { return WeatherPtr(new Weather(std::move(options))); }

void Weather::say(const std::string& text) const {
    const long secs = static_cast<long>(std::floor(eng().clock().wall_seconds()));
    game::debug_raw(options_.debug_tag + "(" + std::to_string(secs) + "): " + text);
}

void Weather::change() {
    // Night can only be drawn out of a plain day. If it is night now, the draw is skipped and day
    // follows, so two calls in a row cannot both give night.
    bool night = false;
    if (!is_night && !is_raining && !is_windy) night = draw_night();
    set({{"night", night}, {"rain", false}, {"wind", false}});
}

void Weather::set(const nlohmann::json& record) {
    if (destroyed_) return;
    // Anything but an object is treated as an empty one, which ends in day.
    const nlohmann::json r = record.is_object() ? record : nlohmann::json::object();
    auto night = r.find("night");
    auto random = r.find("random");
    // A boolean "night" decides on its own. Otherwise a "random" that is neither null nor false
    // asks for a draw, so {"random": 1} draws while {"random": false} gives day.
    if (night != r.end() && night->is_boolean()) {
        is_night = night->get<bool>();
    } else if (random != r.end() && !random->is_null() && !(random->is_boolean() && !random->get<bool>())) {
        is_night = draw_night();
    } else {
        is_night = false;
    }
    // The record's "rain" and "wind" are not read; both states are cleared whatever it holds.
    is_raining = false;
    is_windy = false;

    if (is_night) say("set weather: NIGHT");
    show_night(is_night);
    auto& p = eng().service<engine::Particles>();
    if (p.emitterIsActive(kRainEmitter)) p.stopEmitter(kRainEmitter);
}

void Weather::show_night(bool on) {
    // The scene is held weakly, since the scene keeps the weather and a shared pointer back would
    // keep both alive. Once the scene is gone there is nothing to shade.
    auto scene = options_.scene.lock();
    if (!scene || scene->destroyed()) return;
    auto it = scene->items.find("night_darkness");
    if (!on) {
        // The shade is only hidden, so the next night shows the same one again and does not stack
        // a second.
        if (it != scene->items.end() && it->second) it->second->isVisible = false;
        return;
    }
    if (it != scene->items.end() && it->second) {
        it->second->isVisible = true;
        return;
    }
    auto layer = scene->layers.find("back");
    if (layer == scene->layers.end() || !layer->second) return say("no layer for the night shade");
    auto shade = engine::Rect::make(360, 570);
    shade->fill = engine::Paint::solid({0, 0, 0, 1});
    shade->alpha = 0.5;
    shade->x = 160;
    shade->y = 240;
    // Centres the shade on the background if the scene has it; otherwise the point (160, 240)
    // stays. For bounds from 30 to 280 in y the centre is 155.
    if (auto bg = scene->items.find(options_.background); bg != scene->items.end() && bg->second) {
        const engine::Bounds b = bg->second->parent_bounds();
        shade->x = (b.xMin + b.xMax) / 2;
        shade->y = (b.yMin + b.yMax) / 2;
    }
    layer->second->insert(options_.shade_index, shade);
    scene->items["night_darkness"] = shade;
}

nlohmann::json Weather::record() const { return {{"night", is_night}, {"rain", is_raining}, {"wind", is_windy}}; }

void Weather::destroy() {
    // A second call does nothing, and from the first one on set ignores new records.
    if (destroyed_) return;
    destroyed_ = true;
    stop_own_sound();
}

void init_particles(const std::shared_ptr<engine::Group>& weather_group) {
    auto& e = eng();
    auto& p = e.service<engine::Particles>();
    const std::string folder = kFolder;
    p.newParticleType("ML_P_RAIN", {
        .imagePath = folder + "c_mouth_particle_2-1.png",
        .imageWidth = 8,
        .imageHeight = -13,
        .velocityStart = 0,
        .velocityVariation = 100,
        .directionVariation = 0,
        .alphaStart = 1,
        .fadeOutSpeed = -0.75,
        .fadeOutDelay = 500,
        .scaleStart = 1,
        .scaleVariation = 0.5,
        .weight = 0.8,
        .autoOrientation = true,
        .emissionShape = 1,
        .emissionRadius = 160,
        .killOutsideScreen = false,
        .lifeTime = 1500,
    });
    struct Leaf {
        const char* name;
        const char* image;
        double w, h;
        double delay;  // ms after the emitter starts
    };
    // One row describes a leaf for both loops below, the one that registers its type and the one
    // that attaches it. The 500 ms delays make leaves 1 and 3 start later than 2 and 4.
    const Leaf leaves[] = {{"ML_P_LEAF_1", "background_leaf_1.png", 93, 80, 500},
                           {"ML_P_LEAF_2", "background_leaf_2.png", 40, 52, 0},
                           {"ML_P_LEAF_3", "background_leaf_3.png", 40, 40, 500},
                           {"ML_P_LEAF_4", "background_leaf_4.png", 30, 51, 0}};
    for (const Leaf& leaf : leaves)
        p.newParticleType(leaf.name, {
            .imagePath = folder + leaf.image,
            .imageWidth = leaf.w,
            .imageHeight = leaf.h,
            .velocityStart = 100,
            .velocityVariation = 50,
            .directionVariation = 50,
            .alphaStart = 1,
            .scaleStart = 0.25,
            .scaleVariation = 0.5,
            .weight = 0.01,
            .rotationVariation = 360,
            .rotationChange = 50,
            .autoOrientation = false,
            .emissionShape = 1,
            .emissionRadius = 100,
            .killOutsideScreen = false,
            .lifeTime = 3000,
        });

    // The types above are registered before they are attached to the emitters by name. Rain starts
    // 20 units above the top of the screen, so drops come into view from outside.
    auto rain = p.newEmitter(kRainEmitter, 160, e.screen().screenOriginY - 20, 180, false, true);
    p.attachParticleType(kRainEmitter, "ML_P_RAIN", 10, 1000, 0);
    auto leaf_emitter = p.newEmitter(kLeafEmitter, 0, 50, 110, false, true);
    for (const Leaf& leaf : leaves) p.attachParticleType(kLeafEmitter, leaf.name, 1, 1000, leaf.delay);
    // Without a group the emitters still exist but are not put into the scene's display tree here.
    if (weather_group) {
        weather_group->insert(rain);
        weather_group->insert(leaf_emitter);
    }
}

}  // namespace game::weather
