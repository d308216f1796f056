#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/framework/game_scene.hpp"
#include "game/framework/lib_object.hpp"
#include "game/hub/weather.hpp"

// The lift, the scene "scene_lift": coming from the reception it rides up and opens the first stage of the
// patient's department; coming from anywhere else it rides down, counts the cure (unless the stage was left
// through its back button), lets one coin fly into the counter and returns to the reception.
namespace game::scene_lift {

// The first stage of the department; department 1's when unset or unknown.
std::string first_stage(std::optional<int> department);

// y of the riding part: at the floor, and up out of sight (the content centre minus 800).
inline constexpr double kDownY = 0, kUpY = -560;

class SceneLift : public lib_object::BaseObject {
public:
    std::shared_ptr<weather::Weather> weather;
    // Whether the ride down under way follows a back press.
    bool after_back = false;

    // "up" or "down".
    void lift_animation(const std::string& direction);

private:
    friend std::shared_ptr<SceneLift> new_scene_lift(std::function<bool()> is_loaded, game::Visit& visit);
    SceneLift(engine::Engine& e, game::Visit& visit) : BaseObject(e), visit_(visit) {}
    void ride_up();
    void ride_down();
    std::function<bool()> is_loaded_;
    game::Visit& visit_;  // the scene's, which outlives this object
};

// is_loaded: the scene's flag, read before each timed scene change. The visit's patient rides along; the
// direction comes from the scene that is being left, and up it opens the visit's department.
std::shared_ptr<SceneLift> new_scene_lift(std::function<bool()> is_loaded, game::Visit& visit);

void register_scene();

}  // namespace game::scene_lift
