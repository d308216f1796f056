#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"
#include "game/framework/piece_table.hpp"
#include "game/stages/game_throat_2_board.hpp"
#include "game/stages/stage_template.hpp"

// The throat department's bubble shooter: a cluster of bubbles spinning about a sore, a cannon at the
// bottom, three of a colour pop, cut-off bubbles fall, a bubble swept into the band above the cannon starts
// the board again, and the sore alone left wins. Runs on the minigame scene.
namespace game::game_throat_2 {

inline constexpr double kSpeed = 23 * 0.55;  // units per frame

class MinigameBubbles : public stage_template::StageGame {
public:
    Board board;
    double vel = 0;  // degrees per frame, positive clockwise
    bool can_shoot = true;
    bool aim_mode = false;
    int current_aim_color = 0;
    std::optional<int> next_color;
    std::vector<std::string> pop_sprites;

    // The shot in flight.
    struct Shot {
        double deltaX = 0, deltaY = 0;
        std::string dir;
        std::optional<double> px;
        bool ceiling = false;
    };
    std::optional<Shot> shot;
    engine::DisplayPtr shot_bubble;

    void start_game();
    void stop_glow();
    void show_new_bubble(std::optional<int> color);
    // Puts a bubble of the colour into a cell, or empties it (no colour); the stage's own way to lay a board.
    void set_cell(int row, int column, std::optional<int> color);
    void rotate_bubbles(double angle);
    void spin_frame();
    bool flying() const { return static_cast<bool>(shot_bubble); }
    bool loading() const;
    std::optional<int> tube_color() const;
    std::optional<int> bowl_color() const;
    static std::string cell_key(int row, int column);
    engine::DisplayPtr item(const std::string& key) const;
    bool won() const { return won_; }
    int restarts() const { return restarts_; }

protected:
    void create() override;
    void clean_up() override;

private:
    int random(int lo, int hi);
    void start_timer(const std::string& name, int64_t delay, std::function<void()> fn, int iterations = 1);
    void remove_key(const std::string& key);
    void remove_named_balls();
    engine::DisplayPtr new_bubble(const std::string& key, std::optional<int> color, double x, double y,
                                  const std::shared_ptr<engine::Group>& group);
    engine::DisplayPtr build_sprite(int color, bool pop);
    void destroy_sprite(const engine::DisplayPtr& bubble);
    // A bubble's colour index (1..12, or the sore's marker); 0 for anything else.
    int color_of(const engine::DisplayObject& o) const;
    void start_throat_glow();
    void set_anim_dots();
    void show_aim_dots(bool flag);
    bool aim_touch(engine::TouchEvent& e);
    bool ball_switch_touch(engine::TouchEvent& e);
    void fire();
    void flight_tick();
    void stick();
    void spin_push(const engine::DisplayObject& made);
    void hit_effect(double x, double y);
    void restart();
    void win_test();
    void add_aim_touch();
    void remove_aim_touch();
    void add_spin();
    void remove_spin();

    std::shared_ptr<engine::Group> balls_, front_, back_;
    std::shared_ptr<engine::Group> cannon_group_, bowl_group_;
    engine::DisplayPtr bg_sky_, tube_cannon_, hint_line_;
    std::vector<engine::DisplayPtr> dots_;
    std::optional<uint64_t> aim_listener_;
    std::optional<uint64_t> spin_listener_;
    engine::TransitionHandle ball_add_;
    bool won_ = false;
    int restarts_ = 0;
    lib_object::PieceTable<int> colors_;
};

}  // namespace game::game_throat_2
