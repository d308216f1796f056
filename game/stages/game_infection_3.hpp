#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/display/display_object.hpp"
#include "game/stages/stage_shelf.hpp"

// Plasters from the shelf: the child pulls a plaster off, lets it go anywhere, and it spins onto the
// needle mark on the patient's right arm. The first plaster cures the patient; later ones stack on top.
namespace game::game_infection_3 {

// The plaster colour of each slot, slot 1 first.
inline constexpr std::array<const char*, 5> kColours = {"blue", "orange", "pink", "purple", "red"};
inline constexpr int kFlightMs = 1000;
inline constexpr int kSmileMs = 1000;

class Game : public stage_shelf::ShelfGame {
public:
    // The needle mark's position in the front layer (the content centre without a patient or mark).
    engine::Vec2 mark_point() const;
    // The colour of a slot, empty outside 1..5.
    static std::string colour_of(int slot);

protected:
    void build() override;
    void deliver(const engine::DisplayPtr& copy) override;

private:
    void landed(const engine::DisplayPtr& copy);
};

}  // namespace game::game_infection_3
