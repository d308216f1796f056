#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/media/sprite.hpp"
#include "game/framework/lib_object.hpp"

// The reception's living props, built on its scene object: the sliding doors, the laptop and the radio that
// ring for the boat rescue, the seagull's passes, the drifting clouds and the sea wave. Timers and
// transitions named here belong to the scene object or to the prop that made them, so destroying the scene
// object stops them all. Touch listeners here claim every touch they get.
namespace game::reception_props {

using ScenePtr = std::shared_ptr<lib_object::BaseObject>;

// Two panels of 113 x 285 at x 54 and -54 of the doors object; open, each lies 100 units further out.
class Doors : public lib_object::BaseObject {
public:
    // Slides both panels (1000 ms, in-out quad) or puts them there at once. The click "lift_open" or
    // "lift_close" sounds only for a slide that starts while none runs.
    void open_doors(bool open, bool instant = false);

private:
    friend std::shared_ptr<Doors> new_doors(const ScenePtr& scene);
    explicit Doors(engine::Engine& e) : BaseObject(e) {}
    bool on_touch(engine::TouchEvent& ev);
    void set_rain_volume(double volume);
    std::weak_ptr<lib_object::BaseObject> scene_;
    double left_closed_x_ = 0, right_closed_x_ = 0;  // the panels' x when shut
};

// Opened at once and then sliding shut, so every visit begins with the doors closing. A touch holds them
// open; they close 1500 ms after it ends. The caller places and inserts them.
std::shared_ptr<Doors> new_doors(const ScenePtr& scene);

// The laptop or the radio: a sprite with the sequences "on" and "off". Touched while ringing, it opens the
// boat rescue ("game_boat_1") and clears `current_weather`.
class Computer : public lib_object::BaseObject {
public:
    bool is_on = false;
    const bool is_laptop;

    // Rings. The laptop also speaks (its own sound "comp_voice_01".."03") and stops itself and the radio
    // (the scene's item "cb") 6000 to 10000 ms later (its timer "stop_computer_delay").
    void play_computer();
    void stop_computer();
    std::shared_ptr<engine::Sprite> sprite() const;

private:
    friend std::shared_ptr<Computer> make_computer(const ScenePtr& scene, bool laptop);
    Computer(engine::Engine& e, bool laptop) : BaseObject(e), is_laptop(laptop) {}
    bool on_touch(engine::TouchEvent& ev);
    std::weak_ptr<lib_object::BaseObject> scene_;
};

// The laptop; the scene keeps it as its item "computer". Both start off. The caller places and inserts them.
std::shared_ptr<Computer> new_computer(const ScenePtr& scene);
// The radio; the scene keeps it as its item "cb".
std::shared_ptr<Computer> new_computer1(const ScenePtr& scene);

// The call decision of a visit, once during the build: rings after three silent visits in a row, else on 29
// in 100 (always with the setting `fast_forward`, which leaves the count alone). A ringing visit arms the
// scene timer "start_computer_delay" (1000 to 5000 ms), when the laptop and then the radio start ringing.
bool decide_call(const ScenePtr& scene);

// One pass of the seagull (the scene's item "ambulance", made on the first pass in the layer "back" at
// position 7), alternating direction from right to left, and the wait for the next pass.
void drive_by(const ScenePtr& scene);
// Cancels the pending pass and stops the running one; with run, the next pass follows after a random wait
// between the bounds (default 8000 to 15000 ms); without, the seagull is parked off screen.
void start_drive_by(const ScenePtr& scene, bool run, std::optional<int> lower = std::nullopt,
                    std::optional<int> upper = std::nullopt);

// The clouds "cloud_1".."cloud_3" into the scene's layer "back" (they must come first there), drifting.
void new_clouds(const ScenePtr& scene);
// Swings a cloud 500 units towards the other side over 300 s, for ever (scene transition "tcl" + id).
void float_clouds(const ScenePtr& scene, const engine::DisplayPtr& cloud, int id);

// The sea wave, started by the scene timer "d" 1 to 2000 ms later. The caller places and inserts it.
std::shared_ptr<engine::Sprite> new_wave_sprite(const ScenePtr& scene);

}  // namespace game::reception_props
