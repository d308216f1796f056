/*
 * Stacks text lines inside one group on the stage and scrolls by moving that group, not the lines.
 * start makes the group, print appends to it and drops what has risen too high, and stop takes
 * everything off the stage. The settings live in the object and outlast a stop.
 */
#include "game/framework/console.hpp"

#include <cmath>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/util/number_text.hpp"
#include "game/framework/globals.hpp"

namespace game::console {

namespace {

struct Visible {
    double left, top, width, bottom;
};

Visible visible(const engine::Engine& e) {
    const auto& s = e.screen();
    return {s.screenOriginX, s.screenOriginY, engine::kContentWidth - 2 * s.screenOriginX,
            engine::kContentHeight - s.screenOriginY};
}

}  // namespace

Console::Console(engine::Engine& e)
    : console_height(engine::kContentHeight - 2 * e.screen().screenOriginY), engine_(e) {}

Console::~Console() { stop(); }

void Console::start(const StartOptions& o) {
    // An option left out keeps the value from an earlier start.
    if (o.height) console_height = *o.height;
    if (o.font_color) font_color = *o.font_color;
    if (o.font_size) font_size = *o.font_size;
    if (o.terminal) terminal = *o.terminal;
    // Has to run before the new group is made, because it removes and resets whatever group is
    // held.
    stop();
    group = engine::Group::make();
    group->name = "console";
    group->anchorX = group->anchorY = 0;
    engine_.stage()->insert(group);
    lines.clear();
    enabled = true;
}

void Console::stop() {
    enabled = false;
    for (auto& line : lines) line->remove_self();
    lines.clear();
    if (group) group->remove_self();
    group.reset();
}

void Console::print(const std::string& text, std::optional<Rgb> color) {
    if (!enabled || !group) return;
    if (terminal) {
        const long secs = static_cast<long>(std::floor(engine_.clock().wall_seconds()));
        // Goes past the `debug` setting, so terminal lines appear in every build.
        game::print_line("> (" + std::to_string(secs) + "): " + text);
    }
    const Visible v = visible(engine_);
    const Rgb c = color.value_or(font_color);
    auto line = engine::Text::make(engine_.resources(), "> " + text, {.font = "", .size = font_size, .width = v.width});
    line->setFillColor(c[0], c[1], c[2]);
    line->anchorX = line->anchorY = 0;
    line->x = v.left;
    // Uses the measured height of the line before, so texts of different heights don't overlap.
    line->y = lines.empty() ? v.top : lines.back()->y + lines.back()->get_height();
    group->insert(line);
    lines.push_back(line);

    // Objects added to the stage since the last print would otherwise cover the console.
    group->to_front();
    group->y = v.bottom - (line->y + line->get_height());

    const double top_edge = v.bottom - console_height;
    std::vector<std::shared_ptr<engine::Text>> kept;
    // A line goes as soon as its top passes the edge. With console_height 100 in that example the
    // edge is 380; the eleventh line moves the group to 370 and the first is dropped.
    for (auto& l : lines) {
        if (group->y + l->y < top_edge) l->remove_self();
        else kept.push_back(l);
    }
    lines = std::move(kept);
}

void Console::info() {
    if (!enabled) return;
    const auto& d = engine_.system();
    const auto& s = engine_.screen();
    print("-- SYS INFO ---------------------------------------------");
    const std::vector<std::pair<std::string, std::string>> props = {
        {"platform", d.platform},
        {"environment", d.environment},
        {"model", d.model},
        {"device_name", d.name},
        {"device_id", d.device_id},
        {"api_level", std::to_string(d.api_level)},
        {"app_name", game::setting().appName.value_or("")},
        {"app_version", d.app_version_string},
        {"build", d.build},
        {"target_store", d.target_store},
        {"pixels_per_unit", engine::fixed_text(s.scale, 6)},
        {"screen_pixels", std::to_string(s.px_w) + " x " + std::to_string(s.px_h)},
    };
    for (const auto& [name, value] : props) print(name + ": " + value);
    print("---------------------------------------------------------");
}

}  // namespace game::console
