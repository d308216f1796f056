#pragma once
#include <memory>

#include "engine/display/display_object.hpp"
#include "engine/media/sprite.hpp"
#include "game/stages/stage_shelf.hpp"

// The inhalers: the child pulls one off the shelf and lets it go; it flies to the patient's smiling open
// mouth, puffs with "lung_ventolin" and flies back into its empty slot. The first puff completes the stage.
namespace game::game_respiration_3 {

inline constexpr int kToMouthMs = 500;
inline constexpr int kBackMs = 1000;

class Game : public stage_shelf::ShelfGame {
public:
    // A new spray sprite; sets spray_time to the length of its first sequence.
    std::shared_ptr<engine::Sprite> get_inhaler_sprite();
    double spray_time = 0;  // ms

protected:
    void build() override;
    void on_grab(const engine::DisplayPtr& copy) override;
    void deliver(const engine::DisplayPtr& copy) override;

private:
    // The smiling open mouth's point in the given layer.
    engine::Vec2 mouth_point(const std::string& in_layer) const;
    void sprayed(const engine::DisplayPtr& copy, engine::Vec2 mouth);
};

}  // namespace game::game_respiration_3
