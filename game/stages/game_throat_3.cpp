/*
 * Seats the patient and carries a released ice cream through a chain of callbacks: flight to the
 * mouth, shrinking, then the head shake. Each step starts the next one on completion, so
 * end_delivery comes last whether or not there is a patient. The mouth point is read once, when
 * the flight begins, and handed down the chain.
 */
#include "game/stages/game_throat_3.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"

namespace game::game_throat_3 {

namespace {

using sounds::sfx;

}  // namespace

void Game::build() {
    if (!patient) return;
    const double table_y = stage_template::measures().bottom;
    const int id = patient->id;
    patient->x = stage_template::measures().center_x + 5;
    // Ids 2, 3 and 6 get a y 40 larger than the rest: a table_y of 600 gives 590 against 550.
    patient->y = (id == 2 || id == 3 || id == 6) ? table_y - 10 : table_y - 50;
    patient->xScale = patient->yScale = 0.8;
    patient->mouth_expression("happy");
}

engine::Vec2 Game::measuring_point() const {
    if (!patient) return {};
    return {patient->x, patient->y - patient->get_height() / 2 + 25};
}

int Game::flight_ms(engine::Vec2 p) const {
    const engine::Vec2 m = measuring_point();
    // A copy 300 across and 400 up from the point is 500 units away and flies 1000 ms; fractions
    // are cut off.
    return static_cast<int>(std::hypot(p.x - m.x, p.y - m.y) * kFlightMsPerUnit);
}

engine::Vec2 Game::mouth_point() const {
    auto front = layer("front");
    if (!patient || !front) return measuring_point();
    auto it = patient->items.find("mouth_2");
    const engine::DisplayObject& at = it != patient->items.end() && it->second ? *it->second : *patient;
    return engine::position_in(at, front.get());
}

void Game::on_grab(const engine::DisplayPtr&) {
    if (patient) patient->open_mouth(true);
}

void Game::deliver(const engine::DisplayPtr& copy) {
    const int ms = flight_ms({copy->x, copy->y});
    const engine::Vec2 mouth = mouth_point();
    // The shrink takes over the flight's "transition" key, so that entry holds whichever of the
    // two was started last.
    transitions["transition"] = owner.to(
        copy, {.time = ms, .x = mouth.x, .y = mouth.y, .easing = "inSine", .on_complete = [this, copy, mouth] {
                   transitions["transition"] =
                       owner.to(copy, {.time = kShrinkMs, .xScale = 0.0001, .yScale = 0.0001, .easing = "inSine",
                                       .on_complete = [this, mouth] { eaten(mouth); }});
               }});
}

void Game::eaten(engine::Vec2 mouth) {
    if (patient) patient->mouth_expression("normal");
    sfx("ice_cream_eat");
    if (!patient) {
        sparkle_at(mouth.x, mouth.y + 15);
        end_delivery();
        return;
    }
    // The patient is this object's own and goes before it, so its shake may call back here.
    patient->shake_head(3, [this, mouth] {
        sparkle_at(mouth.x, mouth.y + 15);
        if (patient) patient->mouth_expression("smile");
        end_delivery();
    }, true);
}

}  // namespace game::game_throat_3
