#pragma once
#include <memory>
#include <optional>

#include "engine/display/display_object.hpp"
#include "game/stages/stage_template.hpp"

// The injection: the child drags the small syringe off the table, it glides to the needle mark on the
// patient's right arm, and pressing and holding it pushes the plunger; a push paused by lifting the finger
// goes on from where it stopped.
namespace game::game_infection_1 {

inline constexpr double kHandleStart = -1;
inline constexpr double kHandleEnd = 31;
inline constexpr double kFillEmpty = 0.075;
inline constexpr int kFullPushMs = 3000;

class Game : public stage_template::StageGame {
public:
    // The channel of "stomach_injection" once started.
    std::optional<int> injection_sound;

    std::shared_ptr<engine::Group> syringe() const { return groups.count("small_injection_group") ? groups.at("small_injection_group") : nullptr; }
    engine::DisplayPtr part(const std::string& name) const;
    bool dragging_allowed() const { return drag_listener_ != 0; }
    bool pushing_allowed() const { return push_listener_ != 0; }

    void step_hint(bool on, std::optional<int> first_delay = std::nullopt);

protected:
    void build() override;
    void clean_up() override;

private:
    std::shared_ptr<engine::Group> add_small_injection();
    bool drag_small_injection(engine::TouchEvent& ev);
    bool push_small_injection(engine::TouchEvent& ev);
    void glide_ended();
    // Whether injection_sound still carries the stage's own playback, not one that took the channel over.
    bool injection_sound_held() const;

    uint64_t drag_listener_ = 0, push_listener_ = 0;
    bool held_ = false;
    bool injection_started_ = false;  // the first press has been made
    uint64_t injection_playback_ = 0;  // the playback injection_sound stands for
    engine::Vec2 offset_{};
};

}  // namespace game::game_infection_1
