/*
 * Carries an inhaler from the shelf to the patient's mouth and back as a chain in which each step
 * starts the next. Letting go starts a tween to the mouth; its end shows the spray and starts a
 * timer as long as the animation, and the timer starts the tween home. The copy and the mouth
 * point are passed along in the callbacks, while the spray is kept in items so that a later step
 * can destroy it. The stage counts as complete when the copy is back.
 */
#include "game/stages/game_respiration_3.hpp"

#include "engine/core/engine.hpp"
#include "engine/media/image_sheet.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/utils.hpp"
#include "game/images/sheet_modules.hpp"

namespace game::game_respiration_3 {

namespace {

constexpr const char* kSheet = "images/1_respiration/inhaler/sprite/inhaler_inhalator.png";
constexpr const char* kSheetModule = "images.1_respiration.inhaler.sprite.inhaler_inhalator";
constexpr const char* kSequenceModule = "images.1_respiration.inhaler.sprite.spray";

using sounds::sfx;

}  // namespace

void Game::build() {
    if (!patient) return;
    patient->x = stage_template::measures().center_x + 5;
    patient->y = utils::calcY(engine::kContentHeight / 2 + 220);
    patient->xScale = patient->yScale = 0.8;
    patient->mouth_expression("happy");
}

// Sets spray_time as a side effect, so it must run before deliver's timer reads that field; an
// empty sequence list gives 0.
std::shared_ptr<engine::Sprite> Game::get_inhaler_sprite() {
    auto sheet = engine::ImageSheet::make(engine_.resources(), kSheet, images::getSpriteSheetData(kSheetModule));
    std::vector<engine::SequenceData> sequences = images::getAnimationSequences(kSequenceModule).list;
    auto sprite = engine::Sprite::make(engine_, sheet, sequences);
    sprite->name = "inhaler_spray";
    spray_time = sequences.empty() ? 0.0 : sequences.front().time;
    return sprite;
}

// Without a "mouth_smile" item the patient's own position stands in for the mouth, and without a
// patient the result is the zero point.
engine::Vec2 Game::mouth_point(const std::string& in_layer) const {
    auto into = layer(in_layer);
    if (!patient) return {};
    auto it = patient->items.find("mouth_smile");
    return engine::position_in(it != patient->items.end() && it->second ? *it->second : *patient, into.get());
}

void Game::on_grab(const engine::DisplayPtr&) {
    if (patient) patient->open_mouth(true, "smile");
}

void Game::deliver(const engine::DisplayPtr& copy) {
    auto spray = get_inhaler_sprite();
    spray->isVisible = false;
    // The mouth is worked out twice because the spray and the flying copy are placed in different
    // layers, each with its own coordinates.
    const engine::Vec2 in_middle = mouth_point("middle");
    spray->x = in_middle.x;
    spray->y = in_middle.y;
    if (auto middle = layer("middle")) middle->insert(spray);
    else insert(spray);
    items["spray"] = spray;

    // The inhaler's back view is seen with its mouthpiece in the mouth, so it is centred on the mouth.
    const engine::Vec2 mouth = mouth_point("front");
    transitions["transition"] = owner.to(
        copy, {.time = kToMouthMs, .x = mouth.x, .y = mouth.y, .easing = "inSine",
               .on_complete = [this, copy, spray, mouth] {
                   spray->isVisible = true;
                   sfx("lung_ventolin");
                   spray->play();
                   const double ms = spray_time;
                   timers["spray"] = owner.timer(static_cast<int64_t>(ms), [this, copy, mouth](const engine::TimerEvent&) {
                       sprayed(copy, mouth);
                   });
               }});
}

void Game::sprayed(const engine::DisplayPtr& copy, engine::Vec2 mouth) {
    if (patient) patient->mouth_expression("normal");
    copy->to_front();
    destroy_item("spray");
    sparkle_at(mouth.x, mouth.y + 15);

    // Where the slot is now: the child may have scrolled the shelf meanwhile.
    engine::Vec2 home{copy->x, copy->y};
    // If the slot has no picture, home stays at the copy's present place and the tween changes
    // nothing but its scale.
    if (auto picture = items.find("icecream" + std::to_string(id_of(*copy))); picture != items.end())
        home = engine::position_in(*picture->second, layer("front").get());
    transitions["transition"] = owner.to(
        copy, {.time = kBackMs, .x = home.x, .y = home.y, .xScale = 1, .yScale = 1, .easing = "inSine",
               .on_complete = [this] {
                   // The slot's touch comes back last, after the copy is gone.
                   remove_copy();
                   sfx("on_desk");
                   complete();
                   attach_slot_touch();
               }});
}

}  // namespace game::game_respiration_3
