/*
 * Places the patient and flies a pulled-off plaster to the needle mark. Control goes from deliver
 * through the end of the flight to landed, which swaps the flying copy for a bandage in the same
 * colour, completes the stage and calls attach_slot_touch for the next plaster. Without a patient
 * the flight still runs and ends at the content centre.
 */
#include "game/stages/game_infection_3.hpp"

#include "engine/core/engine.hpp"
#include "game/framework/globals.hpp"

namespace game::game_infection_3 {

std::string Game::colour_of(int slot) {
    // The range check precedes the subtraction because slot 0 would become a huge size_t; slot 5
    // reads index 4, "red".
    if (slot < 1 || slot > static_cast<int>(kColours.size())) return {};
    return kColours[static_cast<size_t>(slot - 1)];
}

void Game::build() {
    if (!patient) return;
    const auto m = stage_template::measures();
    patient->x = m.center_x + 5;
    patient->y = m.bottom - 50;
    patient->set_scale(0.8);
    patient->mouth_expression("happy");
    patient->add_needle_mark();
}

engine::Vec2 Game::mark_point() const {
    const auto m = stage_template::measures();
    engine::Vec2 p{m.center_x, m.center_y};
    if (patient)
        if (auto it = patient->items.find("infusion_mark"); it != patient->items.end())
            p = it->second->local_to_content({0, 0});
    auto front = layer("front");
    return front ? front->content_to_local(p) : p;
}

void Game::deliver(const engine::DisplayPtr& copy) {
    const engine::Vec2 target = mark_point();
    auto sparkle = ensure_sparkle();
    sparkle->x = target.x;
    sparkle->y = target.y;
    // Both transitions last kFlightMs, so the spin ends with the flight. Only the move carries
    // on_complete, so landed runs once per plaster.
    transitions["spin"] = owner.to(copy, {.time = kFlightMs, .rotation = 700, .easing = "inSine"});
    transitions["to_pos"] = owner.to(copy, {.time = kFlightMs,
                                            .x = target.x,
                                            .y = target.y,
                                            .xScale = 0.4,
                                            .yScale = 0.4,
                                            .easing = "inSine",
                                            .on_complete = [this, copy] { landed(copy); }});
}

void Game::landed(const engine::DisplayPtr& copy) {
    const engine::Vec2 target = mark_point();
    sparkle_at(target.x, target.y);
    copy->isVisible = false;
    // The colour comes from the copy's id, so it is read before remove_copy.
    if (patient) patient->add_hand_bandage(colour_of(id_of(*copy)));
    remove_copy();
    if (patient) {
        patient->mouth_expression("smile");
        timers["normal_delay"] = owner.timer(kSmileMs, [this](const engine::TimerEvent&) {
            if (patient) patient->mouth_expression("normal");
        });
    }
    complete();
    attach_slot_touch();
}

}  // namespace game::game_infection_3
