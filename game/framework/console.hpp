#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/display/text.hpp"

namespace engine {
class Engine;
}

// Lines of text over the game, newest at the bottom of the visible area, scrolling upward; debug builds print
// unhandled errors into it.
namespace game::console {

using Rgb = std::array<double, 3>;  // each 0..1

struct StartOptions {
    std::optional<double> height;  // units up from the visible bottom edge
    std::optional<Rgb> font_color;
    std::optional<double> font_size;
    std::optional<bool> terminal;
};

class Console {
public:
    explicit Console(engine::Engine& e);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    bool enabled = false;
    double console_height;  // default: the whole visible height
    Rgb font_color{0, 1, 0};
    double font_size = 8;
    bool terminal = false;  // also write every line to the log
    std::shared_ptr<engine::Group> group;
    std::vector<std::shared_ptr<engine::Text>> lines;  // shown now, oldest first

    // Stops an earlier console, then starts empty above everything drawn so far.
    void start(const StartOptions& options = {});
    void stop();
    // Nothing while disabled.
    void print(const std::string& text, std::optional<Rgb> color = std::nullopt);
    // The device and application properties, one line each, between two rules.
    void info();

private:
    engine::Engine& engine_;
};

}  // namespace game::console
