#pragma once
#include <memory>

#include "engine/display/display_object.hpp"
#include "game/framework/lib_object.hpp"

// The slim bar at the top of the stages whose progress grows in small steps and can fall back: a frame with
// a blue filling growing from the left and a red copy of the filling that blinks when progress is lost.
// Items in drawing order: frame_bg, bar_blue, bar_red, frame, all from "images/6_boat/"; the object's
// origin is the frame's centre.
namespace game::ambulance_progress_bar {

// The horizontal scale of an empty filling.
inline constexpr double kEmpty = 0.00001;

struct Options {
    // What a filling below 0.01 becomes: 0.01 (the first small step shows a sliver) or kEmpty.
    double floor = 0.01;
};

class AmbulanceProgressBar : public lib_object::BaseObject {
public:
    double floor = 0.01;

    std::shared_ptr<engine::DisplayObject> bar_blue() const;
    std::shared_ptr<engine::DisplayObject> bar_red() const;
    // The horizontal scale of bar_blue, kEmpty to 1.
    double filling() const;

    // Adds delta (a share of the whole bar, negative for a loss), keeps the result at most 1 and raises one
    // below 0.01 to the floor, sets both fillings to it, blinks on a loss and returns it.
    double update(double delta);
    // The blue filling hides while the red one blinks 1, 0.5, 1, 0 over four 250 ms steps, then shows again.
    // A blink during another one starts over from the red filling's alpha.
    void blink();

private:
    friend std::shared_ptr<AmbulanceProgressBar> new_ambulance_progress_bar(Options options);
    explicit AmbulanceProgressBar(engine::Engine& e) : BaseObject(e) {}
};

using AmbulanceProgressBarPtr = std::shared_ptr<AmbulanceProgressBar>;

// Empty. The stage places it (usually at the content centre x and calcY(20)) and puts it into a layer.
AmbulanceProgressBarPtr new_ambulance_progress_bar(Options options = {});

}  // namespace game::ambulance_progress_bar
