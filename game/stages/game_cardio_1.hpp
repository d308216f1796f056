#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "engine/media/sprite.hpp"
#include "game/stages/stage_template.hpp"

// The heart department's first stage: the child drags the cuff pad off the table and lets go; the pad flies
// onto the patient's arm and tightens, a heartbeat starts and the monitor measures for 6.8 s, then blinks the
// result while the heartbeat turns fast, and the board swings in.
namespace game::game_cardio_1 {

inline constexpr int kFlyMs = 500, kTightenMs = 1000;  // from the drop until the measurement starts
inline constexpr double kTopLimit = 100;                // the pad is never lifted to this y or above

struct PieceOptions {
    double x = 0, y = 0;
    std::shared_ptr<engine::Group> group;
};

// The cuff pad on its cable: items cable_b (hanging down out of the screen) and pad, in "back".
class Cable : public lib_object::BaseObject {
public:
    explicit Cable(engine::Engine& e) : BaseObject(e) {}
    bool touched = false;
    engine::Vec2 offset;  // from the pad to the finger, content units
    uint64_t listener = 0;  // 0 once it has been dropped
};

// The blood-pressure monitor; its screen sprite `lcd` appears when the measurement starts.
class HeartRateMonitor : public lib_object::BaseObject {
public:
    explicit HeartRateMonitor(engine::Engine& e) : BaseObject(e) {}
    // Plays the measuring animation, then loops the result and calls back.
    void start_measure(std::function<void()> callback);
    std::shared_ptr<engine::Sprite> lcd() const;

private:
    // Replaces the screen sprite by a new one, playing.
    std::shared_ptr<engine::Sprite> show_lcd(bool result);
    double lcd_time_ = 0;  // ms of the screen sprite's first sequence
};

// The screen animation: measuring once without a result, the blinking result for ever with one; `time` is the
// length of its first sequence in ms.
struct MeasureSprite {
    std::shared_ptr<engine::Sprite> sprite;
    double time = 0;
};
MeasureSprite get_mesure_sprite(bool result = false);

class Game : public stage_template::StageGame {
public:
    std::shared_ptr<HeartRateMonitor> hrm;
    std::shared_ptr<Cable> cable;
    std::optional<int> heart_audio_handle;  // the heartbeat loop's channel

    std::shared_ptr<Cable> new_cable(const PieceOptions& params);
    std::shared_ptr<HeartRateMonitor> new_heart_rate_monitor(const PieceOptions& params);

protected:
    void build() override;
    void clean_up() override;

private:
    bool on_pad_touch(engine::TouchEvent& ev);
    void drop();
    void measured();
    void stop_heartbeat();
};

}  // namespace game::game_cardio_1
