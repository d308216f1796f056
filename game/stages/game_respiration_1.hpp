#pragma once
#include <cstdint>
#include <memory>

#include "game/hub/lib_interface.hpp"
#include "game/stages/stage_template.hpp"

// The respiration department's first stage: an assistant's hand holds a respirator over the patient's mouth;
// each tap on its bag squeezes it once and lights one lamp of five; at the fifth the hand takes the respirator
// away and the board swings in.
namespace game::game_respiration_1 {

inline constexpr int kPushesNeeded = 5;

struct RespiratorOptions {
    double x = 0, y = 0;
    std::shared_ptr<engine::Group> group;  // the layer it goes into
};

// The mask (`resp0`, layer "back") with its bag (`resp2`) and the bag's highlight (`resp1`) over it in "front".
class Respirator : public lib_object::BaseObject {
public:
    explicit Respirator(engine::Engine& e) : BaseObject(e) {}
    engine::DisplayPtr bag() const;        // resp2
    engine::DisplayPtr highlight() const;  // resp1
};

using RespiratorPtr = std::shared_ptr<Respirator>;

class Game : public stage_template::StageGame {
public:
    int completed_pushes = 0;  // squeezes counted, 0 to 5
    RespiratorPtr respirator;
    lib_interface::AssistantHandPtr assistant_hand;
    lib_interface::ProgressbarPtr progress_bar;

    RespiratorPtr new_respirator(const RespiratorOptions& params);
    // Whether the bag answers a touch now (false while a squeeze runs).
    bool bag_listening() const { return bag_listener_ != 0; }

protected:
    void create_backdrop() override;
    void build() override;

private:
    bool on_bag_touch(engine::TouchEvent& ev);
    void attach_bag();
    void squeeze();
    void squeeze_ended();

    uint64_t bag_listener_ = 0;
    bool bag_touched_ = false;
};

}  // namespace game::game_respiration_1
