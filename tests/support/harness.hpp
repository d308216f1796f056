#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"

namespace testsupport {

struct HarnessOptions {
    std::string profile = "desktop";
    uint64_t seed = 1;
    int width = 320, height = 480;  // pixels: one pixel a content unit
    bool render = false;            // draw every frame (screenshots draw anyway)
    bool gl = false;                // draw through offscreen OpenGL where the machine has it, as the window does
};

// A headless engine on the virtual clock with a fresh documents folder, driven like a finger would.
class Harness {
public:
    explicit Harness(HarnessOptions o = {});
    engine::Engine& engine() { return *engine_; }

    void advance(int64_t ms) { engine_->advance(ms); }
    void frames(int n);
    // A press and release at a content point, a frame apart.
    void tap(double x, double y);
    bool tap(const std::string& object_name);
    void drag(double x0, double y0, double x1, double y1, int steps = 10);
    void touch(const std::string& phase, double x, double y);
    bool key(const std::string& name);  // down then up; true when the down was claimed
    bool answer_alert(int index);
    // Delivers every HTTP answer under way without moving the virtual clock (the fixture server answers on
    // its own thread); false when some were still under way after ten seconds of real time.
    bool settle_http();
    // Frames and HTTP answers in turn until the virtual clock has moved by ms; true when all answers arrived.
    bool run_with_http(int64_t ms);
    std::string current_scene() const { return engine_->scenes().current_name(); }
    engine::DisplayPtr find(const std::string& name) const;
    // Centre of an object on screen, in content units.
    engine::Vec2 centre_of(const engine::DisplayObject& obj) const;
    bool screenshot(const std::filesystem::path& png) { return engine_->screenshot(png); }
    // Colour of the pixel under a content point in the last rendered frame.
    engine::Color pixel(double x, double y);

private:
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
