/*
 * Builds a flapping seagull prop and sends it across the screen. new_ambulance makes the sprite
 * and registers it under the name by which seagul finds it again, and drive works out both ends,
 * turns the bird, plays the siren and starts the transition.
 */
#include "game/hub/lib_ambulance.hpp"

#include "engine/core/engine.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/images/sheet_modules.hpp"

namespace game::lib_ambulance {

namespace {
constexpr const char* kSheetModule = "images.reception.seagul.seagull_seagull";
constexpr const char* kSheetImage = "images/reception/seagul/seagull_seagull.png";
constexpr double kFlyTime = 600;  // ms for the six wing beats' frames
}  // namespace

AmbulancePtr new_ambulance() {
    auto& e = game::G().engine;
    auto a = std::shared_ptr<Ambulance>(new Ambulance(e));
    a->add_layer("back");
    auto front = a->add_layer("front");
    auto sheet = engine::ImageSheet::make(e.resources(), kSheetImage, images::getSpriteSheetData(kSheetModule));
    auto bird = engine::Sprite::make(e, sheet, {{.name = "fly", .frames = {1, 2, 3, 4, 5, 6}, .time = kFlyTime}});
    bird->play();
    front->insert(bird);
    a->items["seagul"] = bird;
    a->anchorChildren = true;
    a->anchorX = 0.5;
    a->anchorY = 1;
    return a;
}

std::shared_ptr<engine::Sprite> Ambulance::seagul() const {
    auto it = items.find("seagul");
    return it == items.end() ? nullptr : std::dynamic_pointer_cast<engine::Sprite>(it->second);
}

void Ambulance::set_pos(std::optional<double> px, std::optional<double> py) {
    if (px) x = *px;
    if (py) y = *py;
}

void Ambulance::drive(DriveOptions o) {
    const auto& s = engine_.screen();
    // With the screen's origin at 0, a content width of 320 and a bird 40 wide, "ltr" runs from
    // -40 to 360 and "rtl" from 360 to -40.
    const double right = s.screenOriginX + s.actualContentWidth;
    const double w = get_width();
    if (o.direction == "ltr") {
        start_x = -w;
        end_x = right + w;
    } else if (o.direction == "rtl") {
        start_x = right + w;
        end_x = -w;
    } else {
        start_x = o.start_x.value_or(160);
        end_x = o.end_x.value_or(240);
    }
    time = o.time;
    // The facing follows from the two ends, so it also fits a crossing without a direction; equal
    // ends give 1.
    dir = start_x < end_x ? -1 : 1;
    xScale = *dir;
    x = start_x;
    if (auto* service = game::G().sounds.get()) service->play_sound("ambulance_sirene");
    cancel_transition();
    transition = owner.to(shared_from_this(), {.time = time, .x = end_x, .on_complete = [this, callback = o.callback] {
                              // The handle is cleared before the callback, because a callback that
                              // calls drive again stores a new one, which must survive.
                              transition = {};
                              if (callback) callback();
                          }});
}

}  // namespace game::lib_ambulance
