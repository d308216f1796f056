#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/event_bus.hpp"
#include "engine/core/owner.hpp"
#include "engine/core/transitions.hpp"
#include "engine/display/display_object.hpp"
#include "game/framework/lib_object.hpp"

namespace engine {
class Engine;
}

// Eyes whose pupil looks toward a point: the last touch on the screen, the touches on one object, or an
// object followed every frame.
namespace game::eyes {

struct EyeOptions {
    double center_x = 0, center_y = 0;  // the pupil's rest point, in the eye's units
    // The white gives the eye its size only (it is hidden): an image on the rest point, or a circle of
    // white_size radius on the origin. One of the two is required.
    std::string white_image;
    double white_width = 50, white_height = 50;
    std::optional<double> white_size;
    double stroke = 2;  // outline of the drawn white
    // The pupil: an image, or a black circle of black_size radius.
    std::string black_image;
    double black_width = 25, black_height = 25;
    double black_size = 25;
    engine::DisplayPtr target;        // followed every frame
    engine::DisplayPtr touch_target;  // its touches are followed
    bool force_target_mode = false;   // the per-frame mode even without a target
    double follow_distance = 20;      // the furthest the pupil goes from the eye's origin
};

class Eye : public engine::Group, public lib_object::Destroyable {
public:
    std::weak_ptr<engine::DisplayObject> target;
    std::weak_ptr<engine::DisplayObject> touch_target;
    bool force_target_mode = false;
    // The point last looked at, content units; absent until the first one.
    std::optional<double> touch_x, touch_y;
    engine::TransitionHandle transition;  // the running return to rest
    double follow_distance = 20;
    double center_x = 0, center_y = 0;
    engine::DisplayPtr white, black;

    // Moves the pupil toward (touch_x, touch_y), or 0, 0 when none yet; nothing once removed.
    void updateEye();
    // The touch listener: never takes the touch.
    void touch(const std::string& phase, double x, double y);
    void center_eye();
    void destroy() override;
    // "target" with an object: follows it every frame; "touch" with an object: follows its touches;
    // anything else leaves the eye still.
    void swap_target(const std::string& mode, const engine::DisplayPtr& object);
    // The eye's bus listeners and the touch handler it puts on another object end with it.
    engine::Owner owner;

private:
    friend std::shared_ptr<Eye> new_eye(const EyeOptions& options);
    explicit Eye(engine::Engine& e);
    void listen_frames();
    void listen_touches_on(const engine::DisplayPtr& object);
    void listen_screen();
    void remove_listeners();
    void on_frame();

    engine::Engine& e_;
    engine::ListenerId frame_listener_ = 0, screen_listener_ = 0;
    uint64_t target_listener_ = 0;
};

// Null (with a debug line) when neither white_image nor white_size is given.
std::shared_ptr<Eye> new_eye(const EyeOptions& options);

// A pair of eyes meeting at the origin; each side's option falls back to the shared one, then to the
// default (the pupils' size has no shared option).
struct EyesOptions {
    std::optional<double> white_size, follow_distance;
    std::optional<std::string> white_image, black_image;
    std::optional<double> white_width, white_height, black_width, black_height;
    std::optional<double> left_white_size, left_black_size, left_follow_distance, left_stroke;
    std::optional<std::string> left_white_image, left_black_image;
    std::optional<double> left_white_width, left_white_height, left_black_width, left_black_height;
    std::optional<double> right_white_size, right_black_size, right_follow_distance, right_stroke;
    std::optional<std::string> right_white_image, right_black_image;
    std::optional<double> right_white_width, right_white_height, right_black_width, right_black_height;
    engine::DisplayPtr target, touch_target;
};

class Eyes : public engine::Group, public lib_object::Destroyable {
public:
    std::shared_ptr<Eye> left_eye, right_eye;
    engine::TransitionHandle blink_transition;
    engine::TransitionHandle transition;

    // Squashes the pair to 0.1 in 75 ms, then reopens it in 100 ms and calls the callback as it reopens.
    void blink(std::function<void()> callback = {});
    void destroy() override;
    // The blink ends with the pair.
    engine::Owner owner;

private:
    friend std::shared_ptr<Eyes> new_eyes(const EyesOptions& options);
    explicit Eyes(engine::Engine& e);
    engine::Engine& e_;
};

std::shared_ptr<Eyes> new_eyes(const EyesOptions& options);

}  // namespace game::eyes
