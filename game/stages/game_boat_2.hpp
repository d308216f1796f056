#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/display_object.hpp"
#include "engine/display/shapes.hpp"
#include "engine/media/sprite.hpp"
#include "game/framework/lib_object.hpp"
#include "game/hub/lib_interface.hpp"
#include "game/stages/stage_template.hpp"

// The heart sensor and the chest pushes: the rescued patient lies still on a bed. The child takes the heart
// sensor from the assistant hand; let go anywhere, it glides onto the chest and the heart monitor shows a
// flat line running leftwards while a red marker pulses on the chest. A push on the chest counts only while
// the newest piece of the trace is flat, and draws a heartbeat there; each counted push makes the patient
// spit water. The fifth wakes the patient, a fast heartbeat plays on and the board swings in.
namespace game::game_boat_2 {

inline constexpr int kPushesNeeded = 5;
inline constexpr int kPairs = 7;
inline constexpr double kPieceWidth = 22;
inline constexpr double kLineStep = 0.8;   // units a tick of the trace, at 60 ticks a second
inline constexpr int kLineTickMs = 5;
inline constexpr int kPulseMs = 750;
inline constexpr int kGlideMs = 400;
inline constexpr int kSoundDelay = 200;    // ms from a push to "reanimation", from the fifth to the loop
inline constexpr int kRetryMs = 100;       // an uncounted push re-arms the spot after this
inline constexpr int kSmileMs = 700;

class Game;

struct EkgOptions {
    double x = 0, y = 0;
    std::shared_ptr<engine::Group> group;
};

// The heart monitor: frame, cable, a lit and a dark screen and seven places of trace, each holding a flat
// piece and a heartbeat piece that move together; the screens and the trace show only through the mask.
class Ekg : public lib_object::BaseObject {
public:
    explicit Ekg(engine::Engine& e) : BaseObject(e) {}
    bool started = false;

    engine::DisplayPtr flat(int i) const;
    engine::DisplayPtr sinus(int i) const;
    // The dark screen off, the flat line on, the trace moving.
    void start();
    void run_measurement();
    // One push on the chest, as the game's rules take it.
    void add_sinus();

private:
    friend class Game;
    void move_line(int64_t now);
    // The game that made the screen; it destroys the screen with itself.
    Game* game_ = nullptr;
    int64_t last_tick_ = 0;
};

struct PainOptions {
    engine::Color color{1, 1, 1, 1};
    std::shared_ptr<engine::Group> group;
    double radius = 25;
};

// The pulsing marker: a filled centre and two rings that grow and fade.
class Pain : public lib_object::BaseObject {
public:
    explicit Pain(engine::Engine& e) : BaseObject(e) {}
    void stop();
    void blink();
    // False stops the pulse; otherwise one pulse every 750 ms, the first one 750 ms from now.
    void loop(bool flag = true);
};

class Game : public stage_template::StageGame {
public:
    int pushes_done = 0;
    bool done = false;
    std::optional<int> audio_handle;  // the heartbeat loop's channel

    std::shared_ptr<Ekg> ekg() const { return ekg_; }
    std::shared_ptr<Pain> arm_pain() const { return arm_pain_; }
    engine::DisplayPtr sensor() const { return sensor_; }
    engine::DisplayPtr tap_rect() const { return tap_rect_; }
    lib_interface::ProgressbarPtr progress_bar() const { return progress_bar_; }
    lib_interface::AssistantHandPtr assistant_hand() const { return assistant_hand_; }
    std::shared_ptr<engine::Sprite> spit() const { return spit_; }
    // Whether the push spot takes a touch now.
    bool armed() const { return push_listener_ != 0; }

    std::shared_ptr<Ekg> new_ekg(const EkgOptions& options);
    std::shared_ptr<Pain> new_pain(const PainOptions& options);
    void new_tap_rect();
    std::shared_ptr<engine::Sprite> new_spit_sprite();

    // The middle of the patient's body picture, in the front layer; the content centre without one.
    engine::Vec2 body_point() const;

protected:
    void build() override;
    void clean_up() override;

private:
    friend class Ekg;
    bool sensor_touch(engine::TouchEvent& ev);
    bool push_touch(engine::TouchEvent& ev);
    void arm();
    void disarm();
    void sensor_attached();
    // The counted push: sounds, the bar, the spit; the fifth wakes the patient.
    void count_push();
    void revive();
    void show_spit(double scale);
    engine::Vec2 mouth_point() const;
    std::optional<engine::Vec2> rig_point(const std::string& item) const;
    engine::Vec2 in_front(engine::Vec2 content) const;
    void after(const std::string& timer, int ms, std::function<void(Game&)> fn);

    std::shared_ptr<Ekg> ekg_;
    std::shared_ptr<Pain> arm_pain_;
    engine::DisplayPtr sensor_;
    std::shared_ptr<engine::Rect> tap_rect_;
    lib_interface::ProgressbarPtr progress_bar_;
    lib_interface::AssistantHandPtr assistant_hand_;
    std::shared_ptr<engine::Sprite> spit_;
    uint64_t sensor_listener_ = 0, push_listener_ = 0;
    bool sensor_focused_ = false, spot_focused_ = false;
    engine::Vec2 grab_;
    uint64_t heart_playback_ = 0;
};

}  // namespace game::game_boat_2
