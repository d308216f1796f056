/*
 * Holds the settings of each stage in one table and looks them up by scene name. A row states what
 * departs from the StageConfig defaults and carries the factory for its game object. Its
 * department, step and next scene are filled in by in_chains from the departments' chains, so the
 * order of play is set there and not by the order of rows here. The table is built once, at the
 * first call of stages, and stage returns pointers into it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "game/hub/departments.hpp"
#include "game/stages/game_boat_1.hpp"
#include "game/stages/game_boat_2.hpp"
#include "game/stages/game_boat_3.hpp"
#include "game/stages/game_cardio_1.hpp"
#include "game/stages/game_cardio_2.hpp"
#include "game/stages/game_cardio_3.hpp"
#include "game/stages/game_infection_1.hpp"
#include "game/stages/game_infection_2.hpp"
#include "game/stages/game_infection_3.hpp"
#include "game/stages/game_lice_1.hpp"
#include "game/stages/game_lice_2.hpp"
#include "game/stages/game_lice_3.hpp"
#include "game/stages/game_respiration_1.hpp"
#include "game/stages/game_respiration_2.hpp"
#include "game/stages/game_respiration_3.hpp"
#include "game/stages/game_throat_1.hpp"
#include "game/stages/game_throat_2.hpp"
#include "game/stages/game_throat_3.hpp"
#include "game/stages/stage_template.hpp"

namespace game::stage_template {

namespace {

// Two levels for bar_floor, both just above zero; rows that name neither keep the default.
constexpr double kBarRaised = 0.01, kBarEmptied = 0.00001;

// The rules differ in in_image_folder and in the two hd scales. The two wide ones halve x alone
// and take the offset; they are alike but for in_image_folder.
const MaskRule kMaskFolderWide{.in_image_folder = true, .hd_scale_x = 0.5, .hd_scale_y = 1, .takes_offset = true};
const MaskRule kMaskPathWide{.in_image_folder = false, .hd_scale_x = 0.5, .hd_scale_y = 1, .takes_offset = true};
// Halves both axes, so proportions are kept; takes_offset stays at its default here and in the
// next rule.
const MaskRule kMaskPathHalf{.in_image_folder = false, .hd_scale_x = 0.5, .hd_scale_y = 0.5};
const MaskRule kMaskFolderNarrow{.in_image_folder = true, .hd_scale_x = 0.35, .hd_scale_y = 0.5};

// Each row's department, step and next scene, from its place in its department's chain.
std::vector<Stage> in_chains(std::vector<Stage> rows) {
    // The table came in by value, so its rows are edited in place and handed back.
    for (Stage& s : rows) {
        StageConfig& row = s.row;
        row.department = departments::of_stage(row.scene);
        // A scene in no chain keeps the step and next scene it came with.
        if (!row.department) continue;
        const auto& chain = row.department->stages;
        // of_stage has to return the department whose chain holds this scene: at + 1 below needs a
        // found position.
        const auto at = std::find(chain.begin(), chain.end(), row.scene);
        // Counts from 1: the second scene of a chain is at offset 1 and gets step 2.
        row.step = static_cast<int>(at - chain.begin()) + 1;
        // The last stage leads to the lift, the others to their successor: in a chain A, B, C, B
        // goes on to C and C to kLift. The end test comes first, so at + 1 is read only where it
        // exists.
        row.next_scene = at + 1 == chain.end() ? std::string(kLift) : std::string(*(at + 1));
    }
    return rows;
}

}  // namespace

// A new stage is its row here, its name in its department's chain and its own module.
const std::vector<Stage>& stages() {
    // Each row gives either a photo rule or a PatientDefault, never both. show_delay is 250 above
    // dim_delay in all rows but game_cardio_2, where the gap is 1250. game_respiration_2 and
    // game_throat_2 switch off next_waits_for_loaded, enables_game, sets_is_loaded and
    // reports_screen together; of these four, game_lice_2 switches off only enables_game and
    // reports_screen. Fields must be named in the struct's own order, as designated initialisers
    // require, and a field left out takes its default.
    static const std::vector<Stage> table = in_chains({
        {{.scene = "game_respiration_1", .dim_delay = 500, .show_delay = 750, .patient = PatientDefault{1, 1},
          .own_backdrop = true, .resets = {.on_destroy_end = true}},
         factory_of<game_respiration_1::Game>()},
        {{.scene = "game_respiration_2", .dim_delay = 750, .show_delay = 1000, .photo = PhotoRule::Reads,
          .own_backdrop = true, .debug_tag = "game_respiration_2 (", .next_waits_for_loaded = false,
          .enables_game = false, .sets_is_loaded = false, .reports_screen = false, .sparkle = {.rate = 50},
          .resets = {.hide_will_before_destroy = false},
          .physics = PhysicsWorld{.gravity = {0, 0}, .restore_gravity = true}},
         factory_of<game_respiration_2::Game>()},
        {{.scene = "game_respiration_3", .dim_delay = 250, .show_delay = 500, .patient = PatientDefault{2, 1},
          .sparkle = {.keep_offscreen = true}, .resets = {.on_destroy_end = true}},
         factory_of<game_respiration_3::Game>()},

        {{.scene = "game_throat_1", .dim_delay = 750, .show_delay = 1000, .patient = PatientDefault{8, 1},
          .bar_floor = kBarRaised},
         factory_of<game_throat_1::Game>()},
        {{.scene = "game_throat_2", .dim_delay = 250, .show_delay = 500, .photo = PhotoRule::Reads,
          .own_backdrop = true, .debug_tag = "MINIGAME BUBBLES(", .next_waits_for_loaded = false, .enables_game = false,
          .sets_is_loaded = false, .reports_screen = false,
          .resets = {.hide_will_before_destroy = false, .hide_will_after_destroy = true}},
         factory_of<game_throat_2::MinigameBubbles>()},
        {{.scene = "game_throat_3", .dim_delay = 750, .show_delay = 1000, .patient = PatientDefault{1, 1},
          .resets = {.destroy_event_first = false}},
         factory_of<game_throat_3::Game>()},

        {{.scene = "game_cardio_1", .dim_delay = 750, .show_delay = 1000, .patient = PatientDefault{1, 2},
          .mask = kMaskFolderWide},
         factory_of<game_cardio_1::Game>()},
        {{.scene = "game_cardio_2", .dim_delay = 750, .show_delay = 2000, .photo = PhotoRule::Reads,
          .own_backdrop = true, .sparkle = {.rate = 50}, .mask = kMaskFolderNarrow,
          .resets = {.hide_will_before_destroy = true}, .bar_floor = kBarEmptied},
         factory_of<game_cardio_2::Game>()},
        {{.scene = "game_cardio_3", .dim_delay = 250, .show_delay = 500, .patient = PatientDefault{1, 1}},
         factory_of<game_cardio_3::Game>()},

        {{.scene = "game_lice_1", .dim_delay = 750, .show_delay = 1000, .patient = PatientDefault{1, 1},
          .mask = kMaskFolderWide},
         factory_of<game_lice_1::Game>()},
        {{.scene = "game_lice_2", .dim_delay = 750, .show_delay = 1000, .photo = PhotoRule::Reads, .own_backdrop = true,
          .debug_tag = "HOSPITAL FLEAS(", .enables_game = false, .reports_screen = false,
          .sparkle = {.delay = 500, .keep_offscreen = true}, .mask = kMaskPathWide,
          .resets = {.hide_will_before_destroy = false}, .bar_floor = kBarRaised,
          .physics = PhysicsWorld{.gravity = {0, 9.8}}},
         factory_of<game_lice_2::HospitalFleas>()},
        {{.scene = "game_lice_3", .dim_delay = 250, .show_delay = 500, .patient = PatientDefault{1, 1},
          .sparkle = {.keep_offscreen = true}},
         factory_of<game_lice_3::Game>()},

        {{.scene = "game_infection_1", .dim_delay = 750, .show_delay = 1000, .patient = PatientDefault{1, 1},
          .mask = kMaskPathHalf},
         factory_of<game_infection_1::Game>()},
        {{.scene = "game_infection_2", .dim_delay = 750, .show_delay = 1000, .photo = PhotoRule::Reads,
          .own_backdrop = true, .sparkle = {.rate = 50}, .mask = kMaskPathHalf,
          .resets = {.hide_will_after_destroy = true}, .bar_floor = kBarEmptied},
         factory_of<game_infection_2::Game>()},
        {{.scene = "game_infection_3", .dim_delay = 750, .show_delay = 1000, .patient = PatientDefault{1, 1}},
         factory_of<game_infection_3::Game>()},

        {{.scene = "game_boat_1", .dim_delay = 750, .show_delay = 1000, .photo = PhotoRule::Own,
          .back_scene = kReception, .back_sets_back_pressed = false, .own_patient = true, .own_backdrop = true,
          .mask = kMaskPathHalf, .resets = {.destroy_event_first = true, .hide_did_clean_up = true},
          .bar_floor = kBarRaised},
         factory_of<game_boat_1::Game>()},
        {{.scene = "game_boat_2", .dim_delay = 1700, .show_delay = 1950, .patient = PatientDefault{1, 1},
          .own_backdrop = true, .mask = kMaskFolderNarrow},
         factory_of<game_boat_2::Game>()},
        {{.scene = "game_boat_3", .dim_delay = 250, .show_delay = 500, .patient = PatientDefault{1, 1}},
         factory_of<game_boat_3::Game>()},
    });
    return table;
}

// Compares whole names, one row after another, and returns null for an unknown one. The table is
// const and static, so a caller may keep the pointer while the program runs.
const StageConfig* stage(std::string_view scene) {
    for (const Stage& s : stages())
        if (s.row.scene == scene) return &s.row;
    return nullptr;
}

}  // namespace game::stage_template
