#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/display_object.hpp"
#include "engine/physics/physics.hpp"
#include "game/framework/lib_object.hpp"
#include "game/framework/piece_table.hpp"
#include "game/stages/ambulance_progress_bar.hpp"
#include "game/stages/stage_template.hpp"

// Inside the blood vessel: germs tumble down towards the probe, which fires upwards on its own while the
// child slides it sideways. Shots burst germs; a germ reaching the probe takes a kill back. A white cell
// now and then carries a badge for fast or triple fire. Every body is a sensor: physics only finds contacts.
namespace game::game_infection_2 {

inline constexpr int kEnemies = 5;
inline constexpr int kBloodCells = 10;
inline constexpr int kEnemiesGoal = 40;
inline constexpr double kNormalSpeed = -420, kFastSpeed = -700;  // units per second, up is negative
inline constexpr int kNormalDelay = 600, kFastDelay = 200, kTripleDelay = 300;  // ms between shots
inline constexpr int kStartDelay = 1000, kStopShooting = 3000;                // ms
inline constexpr const char* kBonusId = "42";

// The probe near the bottom; it heads one tenth of the way to last_x every frame.
class Probe : public lib_object::BaseObject {
public:
    double last_x = 0;
    // Red, white, red, white at 0, 200, 400, 600 ms.
    void blink_in_agony();

private:
    friend class Game;
    explicit Probe(engine::Engine& e) : BaseObject(e) {}
    bool touch(engine::TouchEvent& ev);
    double offset_ = 0;  // finger x minus the probe's x on screen when the touch began
    bool held_ = false;
};

// A white blood cell carrying a fast-fire or a triple-fire badge.
class Bonus : public lib_object::BaseObject {
public:
    bool fast = false;
    bool rekt = false;  // a shot has freed the badge
private:
    friend class Game;
    explicit Bonus(engine::Engine& e) : BaseObject(e) {}
};

class Game : public stage_template::StageGame {
public:
    bool completed = false;
    int enemies_destroyed = 0;
    int enemies_goal = kEnemiesGoal;
    double projectile_speed = kNormalSpeed;
    int normal_projectile_delay = kNormalDelay;

    std::shared_ptr<Probe> probe() const { return probe_; }
    std::shared_ptr<Bonus> bonus() const { return bonus_; }
    // Germ in slot k (1..5), null when the slot is empty.
    engine::DisplayPtr enemy(int k) const;
    ambulance_progress_bar::AmbulanceProgressBarPtr prog_bar() const { return prog_bar_; }
    // Whether the frame handler and the contact listener run.
    bool moving() const { return frame_listener_ != 0; }
    bool hearing_contacts() const { return collision_listener_ != 0; }

    void shoot();
    void shoot_three();
    void on_collision(const engine::CollisionEvent& ev);
    void burst_all_enemies();
    // A bonus at (x, y) of the front layer; it replaces the current one.
    std::shared_ptr<Bonus> new_bonus(double x, double y, bool fast);

protected:
    void build() override;
    void clean_up() override;

private:
    engine::DisplayPtr new_enemy_sprite(std::optional<std::string> colour = std::nullopt);
    engine::DisplayPtr new_bonus_sprite();
    std::shared_ptr<Probe> new_probe(double x, double y, const std::shared_ptr<engine::Group>& group);
    void add_enemy(int k, double x, double y);
    void animate_enemy(const engine::DisplayPtr& object);
    void animate_blood(const engine::DisplayPtr& cell);
    void breathe(const engine::DisplayPtr& object, const std::string& first, const std::string& second);
    void enterFrame();
    void burst(const engine::DisplayObject& object, const std::string& colour);
    void remove_body_later(const engine::DisplayPtr& object, int ms, const std::string& timer);
    void schedule_bonus(int min_ms, int max_ms, bool first);
    void cancel_animation(const std::string& k);
    void take_bonus(Bonus& bonus);
    void add_kill();
    void lose_kill();
    void reach_goal();
    void restart_timer(const std::string& name, int delay, int iterations, std::function<void(Game&)> fn);
    void stop_listening();
    engine::Vec2 in_front(const engine::DisplayObject& object) const;
    // The slot that names a piece's tweens, timers and body ("1".."5", a blood cell's number, the bonus's
    // name) and a germ's colour; empty for anything else.
    std::string slot_of(const engine::DisplayObject& object);
    std::string colour_of(const engine::DisplayObject& object);

    std::shared_ptr<Probe> probe_;
    std::shared_ptr<Bonus> bonus_;
    ambulance_progress_bar::AmbulanceProgressBarPtr prog_bar_;
    uint64_t frame_listener_ = 0, collision_listener_ = 0;
    struct Piece {
        std::string slot;
        std::string colour;
    };
    lib_object::PieceTable<Piece> pieces_;
};

}  // namespace game::game_infection_2
