#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/event_bus.hpp"
#include "engine/media/sprite.hpp"
#include "game/framework/lib_object.hpp"
#include "game/framework/piece_table.hpp"
#include "game/stages/ambulance_progress_bar.hpp"
#include "game/stages/stage_template.hpp"

// The heart defence: a big heart beats in the middle while ten germs grow on a ring around it and drift onto
// it. A touch bursts a germ (one point, the bar fills by a fiftieth, the heart calms down) and a new one grows
// further out; a germ reaching the heart costs a point. At 50 points the rest pop and the board swings in.
namespace game::game_cardio_2 {

inline constexpr int kWinScore = 50;
inline constexpr int kEnemies = 10;
inline constexpr int kHeartChannel = 2;
inline constexpr const char* kColors[] = {"blue", "green", "pink", "purple", "yellow"};

class Game;

struct HeartOptions {
    double x = 0, y = 0;
    std::shared_ptr<engine::Group> group;
};

// The beating heart with its glow; its body is the "heart" outline of beachPhysics1.
class Heart : public lib_object::BaseObject {
public:
    explicit Heart(engine::Engine& e) : BaseObject(e) {}
    // Half a beat lasts 250 x speed ms; larger is calmer.
    double speed = 0.5;

    // One beat (squash, sound on channel 2 at the strongest squash, release), then the next one.
    void beat();
    // The glow for 40 ms.
    void flash();

private:
    friend class Game;
    // The game that made the heart; it destroys the heart with itself.
    Game* game_ = nullptr;
};

class Game : public stage_template::StageGame {
public:
    int score = 0;
    bool game_done = false;
    std::optional<int> heart_handle;  // channel of the last heartbeat

    std::shared_ptr<Heart> heart() const { return heart_; }
    ambulance_progress_bar::AmbulanceProgressBarPtr prog_bar() const { return prog_bar_; }
    // Germ `id` (1..10), or null.
    std::shared_ptr<engine::Sprite> enemy(int id) const;
    // What a germ's sprite stands for: its place 1..10 (0 until placed) and its colour's word.
    struct GermRecord {
        int id = 0;
        std::string color;
    };
    // Null for a sprite that is no germ of this stage.
    const GermRecord* germ_record(const engine::DisplayObject& germ) { return germs_.find(germ); }

    std::shared_ptr<Heart> new_heart(const HeartOptions& options);
    // A germ of colour index 1..5; any other index draws a colour.
    std::shared_ptr<engine::Sprite> new_enemy_sprite(std::optional<int> index = std::nullopt);
    void spawn_enemies();
    // A replacement germ with a random colour at 36 x position degrees on the outer ring.
    void spawn_enemy(int id, int position);
    // Breathing and wandering there and back, for as long as the germ lives.
    void animate_enemy(const std::shared_ptr<engine::Sprite>& germ);
    void destroy_all_enemies();
    // Stops every transition of germ `id`.
    void cancel_enemy_animations(int id);
    void show_white_splash(int id, double x, double y);

protected:
    void build() override;
    void clean_up() override;

private:
    friend class Heart;
    void place_enemy(int id, int colour_index, double radius, double angle_deg, int approach_min, int approach_max);
    bool enemy_touch(int id, engine::TouchEvent& ev);
    void burst(int id);
    void burst_fragments(const std::string& colour, double x, double y);
    bool on_collision(const engine::Event& ev);
    void apply_speed_rule();
    void on_beat_sound();

    std::shared_ptr<Heart> heart_;
    ambulance_progress_bar::AmbulanceProgressBarPtr prog_bar_;
    std::map<int, uint64_t> enemy_touch_;
    // Touching fixture pairs of each germ with the heart's outline, which has two fixtures: a germ touches
    // the heart anew only when its count rises from 0.
    std::map<const engine::DisplayObject*, int> heart_contacts_;
    lib_object::PieceTable<GermRecord> germs_;
};

}  // namespace game::game_cardio_2
