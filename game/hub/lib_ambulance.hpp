#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/media/sprite.hpp"
#include "game/framework/lib_object.hpp"

// The seagull that crosses the reception's sky: a flapping sprite whose object's position is the bottom
// centre of the bird. A positive horizontal scale flies it to the left, a negative one to the right.
namespace game::lib_ambulance {

struct DriveOptions {
    std::optional<std::string> direction;  // "ltr", "rtl", or absent: from start_x to end_x
    std::optional<double> start_x, end_x;  // without a direction; default 160 and 240
    int time = 1000;                       // ms
    std::function<void()> callback;        // when the crossing ends
};

class Ambulance : public lib_object::BaseObject {
public:
    // Written by drive.
    double start_x = 0, end_x = 0;
    int time = 0;
    // The reception's passes keep their direction here: 1 right to left, -1 left to right; unset before the first.
    std::optional<int> dir;

    std::shared_ptr<engine::Sprite> seagul() const;
    // Each coordinate given is set.
    void set_pos(std::optional<double> x, std::optional<double> y = std::nullopt);
    // A crossing of its own, straight and without easing, with the siren.
    void drive(DriveOptions options = {});

private:
    friend std::shared_ptr<Ambulance> new_ambulance();
    explicit Ambulance(engine::Engine& e) : BaseObject(e) {}
};

using AmbulancePtr = std::shared_ptr<Ambulance>;

// The prop with the seagull flapping ("fly", frames 1 to 6 over 600 ms, endless).
AmbulancePtr new_ambulance();

}  // namespace game::lib_ambulance
