#pragma once
#include <memory>

#include "engine/base/geometry2d.hpp"
#include "engine/display/display_object.hpp"
#include "engine/media/sprite.hpp"
#include "game/stages/stage_template.hpp"

// The magnifying glass: a louse hides in the patient's hair while fleas hop on the head. The child drags the
// glass up; over the hiding place, or let go anywhere above the middle line, it glides there by itself and the
// louse climbs out. The stage also hands the patient's hair colour on to the next lice stage.
namespace game::game_lice_1 {

inline constexpr double kLensOffset = 100;  // the lens centre lies this far left of the glass image's centre
inline constexpr double kLouseHidden = 90, kLouseShown = 35;  // the louse's y in its group

// The glass's drag state.
struct GlassState {
    double offset_x = 0, offset_y = 0;  // touch minus the glass's position when grabbed
    bool in_position = false;           // placed; never cleared
    bool focused = false;
};

class Game : public stage_template::StageGame {
public:
    // Content position of the louse in its hiding place.
    engine::Vec2 louse_pos{};
    GlassState glass_state;

    engine::DisplayPtr m_glass() const { return part("m_glass"); }
    engine::DisplayPtr shadow() const { return part("shadow"); }
    std::shared_ptr<engine::Sprite> louse() const;
    std::shared_ptr<engine::Group> masking_group() const;
    // Where the glass rests on the table.
    engine::Vec2 glass_home() const;
    bool glass_listening() const { return glass_listener_ != 0; }

protected:
    void build() override;

private:
    engine::DisplayPtr part(const std::string& name) const;
    engine::Vec2 head_centre() const;
    void start_fleas();
    bool glass_touch(engine::TouchEvent& ev);
    void release_glass();
    void found();

    uint64_t glass_listener_ = 0;
};

}  // namespace game::game_lice_1
