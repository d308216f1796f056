#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/util/number_text.hpp"

namespace game::osd {

// What a pop-up says: a text, or a number shown in its text form ("10", "2.5").
struct TextValue {
    std::string value;
    TextValue(const char* s) : value(s ? s : "") {}
    TextValue(std::string s) : value(std::move(s)) {}
    template <typename N, typename = std::enable_if_t<std::is_arithmetic_v<N>>>
    TextValue(N n) : value(engine::whole_number_text(static_cast<double>(n))) {}
};

struct Options {
    TextValue text = "x";
    std::string image;  // when given the pop-up is this image, width x height
    double width = 100, height = 100;
    double size = 16;
    std::string font;   // empty: the platform's bold font
    std::vector<double> color = {1, 1, 1};  // r, g, b and optional a, each 0..1
    double x = 0, y = 0;
    std::shared_ptr<engine::Group> group;  // none: the stage
    int delay = 0;           // ms until it shows
    int scalein_time = 250;  // ms
    int fadeout_delay = 100; // ms at full size
    int fadeout_time = 250;  // ms
    double distance = 50;    // units it rises
    bool fixed = false;      // true: it does not rise
    int cnt = 1;
    int cnt_delay = 0;       // ms between the starts of the cnt pop-ups
};

// Floating messages that grow, rise, wait, fade and remove themselves. Every pop-up is made by a timer, so
// even the first one appears on a later frame.
void show(Options options);
// Cancels the pop-ups not yet started and removes the live ones at once.
void destroy();
void init();

// Pop-ups on screen now, and starts not yet fired.
size_t live_count();
size_t pending_count();

}  // namespace game::osd
