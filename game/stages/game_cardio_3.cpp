/*
 * Plays the delivery of an accessory as one chain: deliver() flies the copy to the backpack,
 * arrived() lets it hop and shrink, and sunk() tidies up and opens the shelf again. Each step
 * starts from the completion of the one before and is kept under the same transition name. The
 * backpack's closed picture is hidden on the grab and shown again at the end.
 */
#include "game/stages/game_cardio_3.hpp"

#include "engine/core/engine.hpp"
#include "engine/util/number_text.hpp"
#include "game/framework/globals.hpp"

namespace game::game_cardio_3 {

namespace {


}  // namespace

void Game::build() {
    if (!patient) return;
    const int id = patient->id;
    // These ids stand 35 units higher than the others: 190 below the middle instead of 225.
    const bool tall = id == 1 || id == 4 || id == 5 || id == 7 || id == 8;
    patient->x = stage_template::measures().center_x + 5;
    patient->y = engine::kContentHeight / 2 + (tall ? 190 : 225);
    patient->xScale = patient->yScale = 0.8;
    patient->mouth_expression("happy");
    patient->add_backpack();
}

engine::DisplayPtr Game::backpack(const char* which) const {
    if (!patient) return nullptr;
    auto it = patient->items.find(which);
    return it == patient->items.end() ? nullptr : it->second;
}

// Goes through content coordinates, so the result fits whichever layer holds the copy. Without
// that layer the content point itself is returned.
engine::Vec2 Game::backpack_point(const std::string& in_layer) const {
    auto into = layer(in_layer);
    engine::Vec2 p{};
    if (auto open = backpack("backpack_o")) p = open->local_to_content({0, 0});
    else if (patient) p = patient->local_to_content({0, 0});
    return into ? into->content_to_local(p) : p;
}

void Game::on_slot_began(engine::Group& slot) { debug_print("current x " + engine::whole_number_text(slot.x)); }

void Game::on_grab(const engine::DisplayPtr&) {
    if (auto closed = backpack("backpack_c")) closed->isVisible = false;
}

void Game::deliver(const engine::DisplayPtr& copy) {
    const engine::Vec2 b = backpack_point("front");
    transitions["transition"] =
        owner.to(copy, {.time = kToBackpackMs, .x = b.x, .y = b.y - 5, .xScale = 0.4, .yScale = 0.4,
                        .easing = "inSine", .on_complete = [this, copy] { arrived(copy); }});
}

void Game::arrived(const engine::DisplayPtr& copy) {
    // The copy changes layer but keeps its place on screen. From here its targets must be given in
    // "middle" coordinates, hence the second backpack_point() below.
    if (auto middle = layer("middle")) middle->insert_keep_position(copy);
    const engine::Vec2 spark = backpack_point("front");
    sparkle_at(spark.x, spark.y - 5);

    const engine::Vec2 b = backpack_point("middle");
    // Up to 20 above the point, then down to 14 above it at half the size, then shrinking on the
    // spot. With the flight and the default sink_ms() that makes 500 + 200 + 200 + 1000 = 1900 ms.
    transitions["transition"] = owner.to(
        copy, {.time = kHopMs, .y = b.y - 20, .easing = "outSine", .on_complete = [this, copy, b] {
                   transitions["transition"] = owner.to(
                       copy, {.time = kHopMs, .y = b.y - 14, .xScale = 0.2, .yScale = 0.2, .easing = "outSine",
                              .on_complete = [this, copy] {
                                  transitions["transition"] =
                                      owner.to(copy, {.time = sink_ms(), .xScale = 0.01, .yScale = 0.01,
                                                      .easing = "inSine", .on_complete = [this] { sunk(); }});
                              }});
               }});
}

void Game::sunk() {
    if (auto c = copy()) c->isVisible = false;
    remove_copy();
    if (auto closed = backpack("backpack_c")) closed->isVisible = true;
    if (patient) {
        patient->mouth_expression("smile");
        timers["smile"] = owner.timer(kSmileMs, [this](const engine::TimerEvent&) {
            // The patient is checked again because a second has passed.
            if (patient) patient->mouth_expression("normal");
        });
    }
    // Reached after each accessory, not just the first.
    complete();
    // Comes last, when the old copy is gone and the backpack closed, so the next pull starts from
    // a clean state.
    attach_slot_touch();
}

}  // namespace game::game_cardio_3
