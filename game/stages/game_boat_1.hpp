#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/display/image.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "game/stages/ambulance_progress_bar.hpp"
#include "game/stages/stage_template.hpp"

// The boat run: the child steers a rescue boat with one finger while the sea scrolls down past a beach on
// the right and an island on the left, with five floating obstacles on the way. Hitting an obstacle slows
// the boat and stops the distance bar for a while; the island and the beach throw the boat back. When the
// bar is full an end beach comes down with the patient lying on the sand and the boat docks there. The
// stage makes up the patient of the whole rescue.
namespace game::game_boat_1 {

inline constexpr int kStartDelay = 2000;    // ms before the sea starts to move
inline constexpr double kStep = 5;          // units per 1/30 s frame at speed 1
inline constexpr double kBarStep = 0.001;   // the distance bar's growth a frame
inline constexpr double kPushBack = 50;     // units the island or the beach throws the boat
inline constexpr int kPushMs = 600;
inline constexpr int kDockMs = 2000;
inline constexpr int kObstacles = 5;

// The picture size of an obstacle type (1..10).
std::pair<double, double> obstacle_size(int type);

class Game : public stage_template::StageGame {
public:
    double overall_speed = 1;
    bool dont_count = false;
    bool fast_end = false;
    bool end_is_near = false;
    // The engine-sound loop now playing: its channel and its playback.
    std::optional<int> boat_audio_handle;

    double last_x = 0;  // the steering target of the boat

    // The boat, the one boat object with a body.
    engine::DisplayPtr boat() const { return item("straight"); }
    engine::DisplayPtr item(const std::string& key) const;
    ambulance_progress_bar::AmbulanceProgressBarPtr prog_bar() const { return prog_bar_; }
    bool running() const { return frame_listener_ != 0; }
    bool hearing_contacts() const { return collision_listener_ != 0; }
    bool steerable() const { return boat_touch_ != 0; }
    // Whether the engine loop kept in boat_audio_handle still plays.
    bool engine_sound_playing() const;

    void enterFrame();
    // A contact of two objects, as the bus brings it (one per fixture pair).
    void on_collision(const engine::CollisionEvent& ev);
    // A new obstacle `id` of a random type at (x, y) of the middle layer, in place of the one it replaces.
    void new_obstacle(int id, double x, double y);

protected:
    void build() override;
    void clean_up() override;

private:
    void new_start_beach();
    // Strips 1..3 stacked upwards from strip 1's centre; with_bodies gives each its "beach" body, and without
    // them they are the end beach, whose lowest strip has the sand the patient lies on.
    void make_strips(double y1, bool with_bodies);
    void stack_strips(double y1);
    void new_island();
    void change_island_decor(int shown);
    std::shared_ptr<engine::Sprite> new_wave_sprite();
    std::shared_ptr<engine::Sprite> new_boat_sprite();
    void new_boat();
    bool boat_touch(engine::TouchEvent& ev);
    void attach_boat_touch();
    void detach_boat_touch();
    void start_run();
    void steer();
    void begin_fast_end();
    void wrap_beach();
    void new_end_beach();
    void finish_animation();
    void pushed(const engine::DisplayPtr& boat, double dx, const std::string& transition);
    void obstacle_hit();
    void obstacle_left();
    void crash_sound();
    // Starts `name` as the endless engine loop, in place of any loop playing.
    void play_engine(const std::string& name);
    void stop_engine();
    std::shared_ptr<engine::Image> put(const std::string& key, const std::string& file, double w, double h,
                           const std::string& layer_name);

    ambulance_progress_bar::AmbulanceProgressBarPtr prog_bar_;
    uint64_t frame_listener_ = 0, collision_listener_ = 0, boat_touch_ = 0;
    uint64_t engine_playback_ = 0;
    std::vector<std::pair<int, uint64_t>> fading_;  // loops fading out: channel, playback
    bool boat_focused_ = false;
    engine::Vec2 grab_;  // finger minus the boat's screen position when the touch began
    bool finishing_ = false;
    int delay_counter_ = 0;
    // Touching fixture pairs per pair of bodies: a pair meets when its count rises from 0 and parts when it
    // falls back to 0, however many fixtures the outlines have.
    std::map<std::pair<const engine::DisplayObject*, const engine::DisplayObject*>, int> contacts_;
};

}  // namespace game::game_boat_1
