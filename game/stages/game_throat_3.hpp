#pragma once
#include "engine/display/display_object.hpp"
#include "game/stages/stage_shelf.hpp"

// The ice creams: the child pulls one off the shelf and lets it go; it flies into the patient's open mouth
// and dwindles away, the patient shakes the head and smiles. The first one completes the stage.
namespace game::game_throat_3 {

inline constexpr double kFlightMsPerUnit = 2;  // the flight to the mouth lasts 2 ms a unit of distance
inline constexpr int kShrinkMs = 1000;

class Game : public stage_shelf::ShelfGame {
public:
    // The point the flight's length is measured to: the patient's x, half its height above its feet, 25 lower.
    engine::Vec2 measuring_point() const;
    // How long a copy at p flies to the mouth, in ms.
    int flight_ms(engine::Vec2 p) const;

protected:
    void build() override;
    void on_grab(const engine::DisplayPtr& copy) override;
    void deliver(const engine::DisplayPtr& copy) override;

private:
    // The open mouth's point in the front layer.
    engine::Vec2 mouth_point() const;
    void eaten(engine::Vec2 mouth);
};

}  // namespace game::game_throat_3
