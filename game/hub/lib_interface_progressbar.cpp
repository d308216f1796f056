/*
 * Builds a row of lamps, each a pair of "on" and "off" images stacked in one group, and shows a
 * score by switching which image of each pair is visible. No image is created or moved after
 * construction.
 */
#include "game/hub/lib_interface.hpp"

#include <algorithm>

#include "game/hub/lib_interface_parts.hpp"

namespace game::lib_interface {

using namespace parts;

ProgressbarPtr new_progressbar(std::optional<ProgressbarOptions> options) {
    auto bar = std::shared_ptr<Progressbar>(new Progressbar(eng()));
    bar->score_needed = options.value_or(ProgressbarOptions{}).score_needed;
    bar->add_layer("back");
    for (int i = 1; i <= bar->score_needed; ++i) {
        const std::string k = "progress_" + std::to_string(i);
        auto g = bar->add_group(k, "back");
        // Lamp 1 stands at 0 and lamp 10 at 144; being 15 wide, ten lamps span 159 units.
        g->x = (i - 1) * 16;
        for (bool on : {false, true}) {
            auto img = engine::Image::make(
                eng().resources(), std::string(kFolder) + (on ? "progressbar_indicator_12.png" : "progressbar_indicator_11.png"),
                15, 25);
            img->isVisible = !on;
            g->insert(img);
            bar->items[k + (on ? "_on" : "_off")] = img;
        }
    }
    bar->anchorChildren = true;
    bar->anchorX = 0.5;
    bar->anchorY = 0;
    return bar;
}

bool Progressbar::update(std::optional<int> value) {
    // The inner max keeps the upper bound from falling below 0, as std::clamp requires. With 10
    // needed, a value of 12 becomes 10 and fills the bar, and -3 becomes 0.
    const int v = std::clamp(value.value_or(0), 0, std::max(0, score_needed));
    score = v;
    for (int i = 1; i <= score_needed; ++i) {
        const std::string k = "progress_" + std::to_string(i);
        auto on = items.find(k + "_on"), off = items.find(k + "_off");
        if (on != items.end()) on->second->isVisible = i <= v;
        if (off != items.end()) off->second->isVisible = i > v;
    }
    return v >= score_needed;
}

}  // namespace game::lib_interface
