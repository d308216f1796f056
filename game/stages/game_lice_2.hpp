#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/display/display_object.hpp"
#include "game/framework/lib_object.hpp"
#include "game/stages/ambulance_progress_bar.hpp"
#include "game/stages/stage_template.hpp"

// The fleas in the waving hair: fleas jump up out of five strips of hair in a random rhythm and fall back;
// every tapped flea bursts and fills the treatment bar by a fiftieth, and a tapped queen leaves three
// babies. The fiftieth hit cures the patient.
namespace game::game_lice_2 {

struct Kind {
    const char* name;
    bool is_queen = false;
    bool is_bomb = false;
    double density = 1;
};
// Kinds 1..5: violet, red, orange, bomber, queen.
const Kind& flea_kind(int index);

inline constexpr double kHit = 0.02;  // of the bar, per flea

class Flea : public lib_object::BaseObject {
public:
    explicit Flea(engine::Engine& e) : BaseObject(e) {}
    int index = 1;
    double flea_scale = 1;
    bool is_kid = false, is_queen = false, is_bomb = false;
    int strip = 2;  // the hair strip it jumps from
    uint64_t touch_listener = 0;

    // Makes and plays jump_sprite.
    void create();
    // Stops jumping, loses its body and touch, plays the white splash and goes 325 ms later.
    void splash(const std::function<void()>& gone);
};
using FleaPtr = std::shared_ptr<Flea>;

class HospitalFleas : public stage_template::StageGame {
public:
    bool is_cured = false;
    int flea_counter = 0;
    std::string hair_color;

    ambulance_progress_bar::AmbulanceProgressBarPtr prog_bar() const;
    FleaPtr flea(const std::string& name) const;
    std::vector<FleaPtr> fleas() const;

    // One spawn cycle: a burst of fleas, maybe a follow-up, and the next cycle.
    void spawn_cycle();
    // zone 1, 2: a side; 3, 4: a place; 0 with (x, y): a baby there. Null once cured.
    FleaPtr spawn(int zone, double x = 0, double y = 0);
    FleaPtr add_new_flea(const std::string& name, int kind);
    void add_walls();
    void animate_hair(int i);
    // What a tap on the flea does.
    void hit(const FleaPtr& flea);

    struct ScoreOptions {
        int score = 1;
        std::optional<double> x, y;
        double size = 16;
        int fade = 300, distance = 0, play_delay = 50;
    };
    void show_osd_score(const ScoreOptions& o);

protected:
    void create() override;
    void clean_up() override;

private:
    void remove_flea(const std::string& name);
    void make_particles();
    void jump_sound();
};

}  // namespace game::game_lice_2
