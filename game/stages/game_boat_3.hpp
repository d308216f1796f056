#pragma once
#include "game/stages/game_cardio_3.hpp"

// Gifts from the shelf: the revived patient stands happy with a backpack. A gift pulled off the shelf and
// let go anywhere flies into the backpack, which opens while the gift is held, bobs and shrinks away into
// it; the backpack closes and the patient smiles. The first gift completes the rescue. The delivery is the
// heart department's backpack one, with a quicker last shrink.
namespace game::game_boat_3 {

inline constexpr int kShrinkMs = 500;

class Game : public game_cardio_3::Game {
protected:
    void on_slot_began(engine::Group&) override {}
    int sink_ms() const override { return kShrinkMs; }
};

}  // namespace game::game_boat_3
