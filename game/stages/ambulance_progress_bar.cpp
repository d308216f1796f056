/*
 * Draws the bar from four stacked pictures and shows progress purely through the horizontal scale
 * of its two fillings. The factory registers each picture in items, where the accessors look the
 * fillings up by key. The blue filling's xScale is the stored progress: update reads it, changes
 * it and copies it to the red one, and blink swaps the two for a moment through their alpha.
 */
#include "game/stages/ambulance_progress_bar.hpp"

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/ui_effects.hpp"

namespace game::ambulance_progress_bar {

namespace {

constexpr const char* kFolder = "images/6_boat/";
constexpr double kFrameW = 150, kBarW = 145, kHeight = 16;
// -150 / 2 + 2.5 = -72.5, and a full 145 wide filling ends at 72.5, so 2.5 of the frame shows at
// either end.
constexpr double kBarLeft = -kFrameW / 2 + 2.5;
constexpr double kMinShown = 0.01;

}  // namespace

AmbulanceProgressBarPtr new_ambulance_progress_bar(Options options) {
    auto& e = game::G().engine;
    auto bar = std::shared_ptr<AmbulanceProgressBar>(new AmbulanceProgressBar(e));
    bar->floor = options.floor;
    bar->name = "prog_bar";
    auto put = [&](const char* key, const char* file, double w, bool filling) {
        auto img = engine::Image::make(e.resources(), std::string(kFolder) + file, w, kHeight);
        img->name = key;
        if (filling) {
            // With the anchor on the left edge, a change of xScale moves just the right end.
            img->anchorX = 0;
            img->x = kBarLeft;
            img->xScale = kEmpty;
        }
        bar->insert(img);
        bar->items[key] = img;
        return img;
    };
    put("frame_bg", "ambulance_progress-bar_11.png", kFrameW, false);
    put("bar_blue", "ambulance_progress-bar_21.png", kBarW, true);
    put("bar_red", "ambulance_progress-bar_22.png", kBarW, true)->alpha = 0;
    put("frame", "ambulance_progress-bar_31.png", kFrameW, false);
    return bar;
}

std::shared_ptr<engine::DisplayObject> AmbulanceProgressBar::bar_blue() const {
    auto it = items.find("bar_blue");
    return it == items.end() ? nullptr : it->second;
}

std::shared_ptr<engine::DisplayObject> AmbulanceProgressBar::bar_red() const {
    auto it = items.find("bar_red");
    return it == items.end() ? nullptr : it->second;
}

double AmbulanceProgressBar::filling() const {
    auto blue = bar_blue();
    return blue ? blue->xScale : kEmpty;
}

double AmbulanceProgressBar::update(double delta) {
    auto blue = bar_blue(), red = bar_red();
    if (!blue || !red) return filling();
    double next = blue->xScale + delta;
    if (next > 1) next = 1;
    else if (next < kMinShown) next = floor;
    blue->xScale = next;
    red->xScale = next;
    if (delta < 0) blink();
    return next;
}

void AmbulanceProgressBar::blink() {
    auto blue = bar_blue(), red = bar_red();
    if (!blue || !red) return;
    blue->alpha = 0;
    // The last value is 0, so red is hidden again by the time the callback shows blue.
    ui_effects::bounce_alpha(
        red,
        {.name = "transition", .times = {250, 250, 250, 250}, .values = {1, 0.5, 1, 0}, .callback = owner.bind([this] {
             if (auto b = bar_blue()) b->alpha = 1;
         })});
}

}  // namespace game::ambulance_progress_bar
