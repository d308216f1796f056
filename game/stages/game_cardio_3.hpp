#pragma once
#include <memory>

#include "engine/display/display_object.hpp"
#include "game/stages/stage_shelf.hpp"

// The accessories: the child pulls one off the shelf and lets it go; the patient's backpack opens, the
// accessory flies onto it, hops and sinks in, the backpack closes and the patient smiles. The first one
// completes the stage.
namespace game::game_cardio_3 {

inline constexpr int kToBackpackMs = 500;
inline constexpr int kHopMs = 200;
inline constexpr int kSinkMs = 1000;
inline constexpr int kSmileMs = 1000;

class Game : public stage_shelf::ShelfGame {
public:
    // The open backpack's point in the given layer; the patient's feet without one.
    engine::Vec2 backpack_point(const std::string& in_layer) const;

protected:
    void build() override;
    void on_slot_began(engine::Group& slot) override;
    void on_grab(const engine::DisplayPtr& copy) override;
    void deliver(const engine::DisplayPtr& copy) override;
    // How long the thing takes to shrink away into the backpack, ms.
    virtual int sink_ms() const { return kSinkMs; }

private:
    engine::DisplayPtr backpack(const char* which) const;
    void arrived(const engine::DisplayPtr& copy);
    void sunk();
};

}  // namespace game::game_cardio_3
