/*
 * Small shared helpers for logging, reaching the engine, playing sounds, loading icons and setting
 * up the press bounce.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/ui_effects.hpp"

// What the interface pieces' files share; not for the rest of the game.
namespace game::lib_interface::parts {

constexpr const char* kFolder = "images/interface/";
constexpr const char* kIcons = "images/interface/icons/";

inline void say(const std::string& text) { game::debug("NAVIGATION", text); }

inline engine::Engine& eng() { return game::G().engine; }

// The standard press feedback with its motion named "transition", the same name the hand uses for
// an object it moves. An empty callback gives a bounce with nothing to follow.
inline ui_effects::BounceOptions press_bounce(std::function<void()> callback = {}) {
    auto o = ui_effects::press_feedback();
    o.name = "transition";
    o.callback = std::move(callback);
    return o;
}

// Without a sound system the call does nothing.
inline void play(const std::string& name) {
    if (auto* s = game::G().sounds.get()) s->play_sound(name);
}

// The default anchors place the image by its top-left corner.
inline std::shared_ptr<engine::Image> icon(const std::string& file, double w, double h, double anchor_x = 0,
                                           double anchor_y = 0) {
    auto img = engine::Image::make(eng().resources(), kIcons + file, w, h);
    img->anchorX = anchor_x;
    img->anchorY = anchor_y;
    return img;
}

}  // namespace game::lib_interface::parts
