#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/display/display_object.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "game/framework/lib_object.hpp"
#include "game/stages/stage_template.hpp"

// The germ wheel: a big germ with six thorns and six small germs on its outgrowths spins over the lungs.
// Each touch fires a dart straight up from the air gun; a dart on an outgrowth knocks its germ off, one on
// a thorn or the middle splashes, and every strike gives the wheel a new speed and direction. Once the six
// germs are gone the wheel bursts and the board ticks the second step.
namespace game::game_respiration_2 {

struct WheelConfig {
    double centerRadius = 30;
    double wheelRadius = 136;
    double ballRadius = 10;
    double snapRadius = 50;
    double shootBallSpeed = 1000;  // units per second, upwards
    int numMaxBalls = 40;
    double speedGain = 25;  // degrees per second
};
inline constexpr WheelConfig wheel_config{};

struct WheelLevel {
    int numLowerBalls, numInitialBalls;
    double rotationSpeedHigh, rotationSpeedLow;  // degrees per second
    bool changeSpeed;
    double changeRotationInterval;  // seconds
    bool directionChange;
};
inline constexpr std::array<WheelLevel, 5> wheel_levels = {{
    {5, 0, 25, 25, false, 2, false},
    {4, 4, 60, 45, false, 2, false},
    {5, 5, 70, 45, false, 2, false},
    {6, 8, 80, 45, false, 2, true},
    {8, 9, 70, 45, false, 2, true},
}};

inline constexpr std::array<const char*, 7> germ_colors = {"blue", "orange", "pink", "purple", "red", "yellow", "green"};
// The germ that outgrowth body k (1 to 6) guards, as an index into germ_colors.
inline constexpr std::array<int, 6> guarded_germ = {4, 5, 2, 1, 0, 3};

struct Filter {
    uint16_t category, mask;
};
inline constexpr Filter shot_filter{1, 7};
inline constexpr Filter wheel_filter{2, 3};
inline constexpr Filter outgrowth_filter{4, 5};

// A dart: the shot, or one of the hidden bodies welded to the wheel under the name of its germ slot.
class Dart : public lib_object::BaseObject {
public:
    explicit Dart(engine::Engine& e) : BaseObject(e) {}
    std::string key;          // "outgrowth_" + slot 1..6, or the thorn's; empty on a shot
    engine::JointPtr joint;   // the weld to the wheel, removed with the dart
};

class Game : public stage_template::StageGame {
public:
    int times_hit = 0;
    bool is_paused = true;
    bool can_shoot = false;
    int spin_direction = 1;

    // "floor": the shot, at scale 0.75; "target": a hidden body, below the wheel's centre, image turned 90.
    std::shared_ptr<Dart> new_arrow(const std::string& kind);
    void set_level_speed(int level);
    std::shared_ptr<engine::Sprite> get_projectile_destroy_sprite();
    double projectile_destroy_time = 0;  // ms of the splash sprite's sequence
    void set_new_level();
    // Fires a dart when the gun is ready; every touch is handled.
    bool shoot_touch(engine::TouchEvent& ev);
    void on_collision(const engine::CollisionEvent& ev);

    std::shared_ptr<engine::Group> wheel() const;
    engine::BodyPtr wheel_body() const { return wheel_body_; }
    engine::DisplayPtr germ(const std::string& colour) const;

protected:
    void create() override;
    void clean_up() override;

private:
    void add_wheel();
    void add_dart(const std::string& key, const std::string& body_name, double angle, double below);
    void add_germs();
    void start_breathing(const std::string& colour);
    void start_floating(const std::string& colour);
    void start_spin();
    void outgrowth_struck(const engine::DisplayPtr& shot, const engine::DisplayPtr& outgrowth);
    void splash(const engine::DisplayPtr& shot);
    void blow_up();
    void burst(const std::string& colour, engine::Vec2 at);
    void destroy_shot(const engine::DisplayPtr& shot);

    engine::BodyPtr wheel_body_;
};

}  // namespace game::game_respiration_2
