#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"

// Step animations: chains of short transitions kept on the object under a handle name, so that a new
// effect of the same name replaces the old one and an absent handle means nothing of that name runs.
namespace game::ui_effects {

struct BounceOptions {
    std::string name = "bounce";
    std::vector<int> times;  // ms per step
    std::vector<double> scales, scales_x, scales_y;  // scales_x and scales_y default to scales
    std::optional<double> start_scale_x, start_scale_y;  // default: the object's scales now
    double end_scale_x = 1, end_scale_y = 1;             // set by "stop"
    double flipped = 1;  // every horizontal target is multiplied by it
    bool x_fixed = false, y_fixed = false;
    bool loop = false;
    std::string action = "start";  // or "stop"
    std::function<void()> callback;
    std::map<int, std::function<void()>> step_callbacks;  // by step number, from 1
    std::map<int, std::string> easings;                   // by step number; unknown names are linear
};

struct BouncexyOptions {
    std::string name = "bounce";
    std::vector<int> times;
    std::vector<double> offsets_x, offsets_y;
    bool fixed = false;  // true: the offsets are absolute positions
    bool loop = false;
    std::string action = "start";
    std::function<void()> callback;
    std::map<int, std::function<void()>> step_callbacks;
    std::map<int, std::string> easings;
};

struct BounceAlphaOptions {
    std::string name = "bounce";
    std::vector<int> times;
    std::vector<double> values;
    bool loop = false;
    std::string action = "start";
    std::function<void()> callback;
    std::map<int, std::function<void()>> step_callbacks;
    std::map<int, std::string> easings;
};

struct ShakeOptions {
    std::string name = "shake";
    std::string loop_timer_name;  // default: name + "_timer"
    double angle = 10;            // degrees
    int time_min = 500;           // ms of one full cycle
    std::optional<int> time_max;  // default time_min
    std::optional<int> loops;     // absent: for ever
    double xReference_offset = 0, yReference_offset = 0;  // units from the anchor to the turning point
    bool half_shake = false;
    double angle_decrease_factor = 0;
    std::function<void()> turn_callback;
    std::function<void()> callback;
    std::string action = "start";
    std::map<int, std::string> easings;  // by phase 1..3
};

// The persistent shake kept on an object by add_shake_effect.
struct ShakeParams {
    std::string name = "shake";  // of its transition
    double angle = 10;
    int time_min = 500;
    std::optional<int> time_max;
    std::optional<int> loops;
    double xReference_offset = 0, yReference_offset = 0;
    std::function<void()> callback;
    double orig_angle = 0, orig_xReference = 0.5, orig_yReference = 0.5;
    int step = 1;
    std::optional<int> loop_cnt;
    int time = 0;
};

struct ShakeEffectOptions {
    std::string name = "shake";
    double angle = 10;
    int time_min = 500;
    std::optional<int> time_max;
    std::optional<int> loops;
    double xReference_offset = 0, yReference_offset = 0;
    std::function<void()> callback;
};

void bounce(const engine::DisplayPtr& object, const BounceOptions& options);
void bouncexy(const engine::DisplayPtr& object, const BouncexyOptions& options);
void bounce_alpha(const engine::DisplayPtr& object, const BounceAlphaOptions& options);
void shake(const engine::DisplayPtr& object, const ShakeOptions& options);

// Keeps shake_params and shake_effect_name on the object; start_shake and stop_shake then run it.
void add_shake_effect(const engine::DisplayPtr& object, const ShakeEffectOptions& options);
void start_shake(const engine::DisplayPtr& object);
void stop_shake(const engine::DisplayPtr& object, bool keep_position = false);
// Null when the object has no shake effect.
ShakeParams* shake_params(engine::DisplayObject& object);

// The standard press feedback of every button: 100, 50, 50, 50, 50 ms to 1.2, 0.9, 1.1, 0.95, 1.
BounceOptions press_feedback();

}  // namespace game::ui_effects
