#include <vector>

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

constexpr const char* kRespiration = "images/1_respiration/";
constexpr const char* kThroat = "images/2_troat/";
constexpr const char* kCardio = "images/3_cardio/";
constexpr const char* kLice = "images/4_lice/";
constexpr const char* kInfection = "images/5_infection/";
constexpr const char* kBoat = "images/6_boat/";

constexpr double kBarRaised = 0.01, kBarEmptied = 0.00001;

const MaskRule kMaskFolderWide{.in_image_folder = true, .hd_scale_x = 0.5, .hd_scale_y = 1, .takes_offset = true};
const MaskRule kMaskPathWide{.in_image_folder = false, .hd_scale_x = 0.5, .hd_scale_y = 1, .takes_offset = true};
const MaskRule kMaskPathHalf{.in_image_folder = false, .hd_scale_x = 0.5, .hd_scale_y = 0.5};
const MaskRule kMaskFolderNarrow{.in_image_folder = true, .hd_scale_x = 0.35, .hd_scale_y = 0.5};

}  // namespace

// A new stage is its row here and its own module.
const std::vector<Stage>& stages() {
    static const std::vector<Stage> table = {
        {{.scene = "game_respiration_1", .image_folder = kRespiration, .board_type = "respiration", .step = 1,
          .dim_delay = 500, .show_delay = 750, .next_scene = "game_respiration_2", .patient = PatientDefault{1, 1},
          .own_backdrop = true, .resets = {.on_destroy_end = true}},
         factory_of<game_respiration_1::Game>()},
        {{.scene = "game_respiration_2", .image_folder = kRespiration, .board_type = "respiration", .step = 2,
          .dim_delay = 750, .show_delay = 1000, .next_scene = "game_respiration_3", .photo = PhotoRule::Reads,
          .own_backdrop = true, .debug_tag = "game_respiration_2 (", .next_waits_for_loaded = false,
          .enables_game = false, .sets_is_loaded = false, .reports_screen = false, .sparkle = {.rate = 50},
          .resets = {.hide_will_before_destroy = false},
          .physics = PhysicsWorld{.gravity = {0, 0}, .restore_gravity = true}},
         factory_of<game_respiration_2::Game>()},
        {{.scene = "game_respiration_3", .image_folder = kRespiration, .board_type = "respiration", .step = 3,
          .dim_delay = 250, .show_delay = 500, .next_scene = kLift, .patient = PatientDefault{2, 1},
          .sparkle = {.keep_offscreen = true}, .resets = {.on_destroy_end = true}},
         factory_of<game_respiration_3::Game>()},

        {{.scene = "game_throat_1", .image_folder = kThroat, .board_type = "throat", .step = 1, .dim_delay = 750,
          .show_delay = 1000, .next_scene = "game_throat_2", .patient = PatientDefault{8, 1}, .bar_floor = kBarRaised},
         factory_of<game_throat_1::Game>()},
        {{.scene = "game_throat_2", .image_folder = kThroat, .board_type = "throat", .step = 2, .dim_delay = 250,
          .show_delay = 500, .next_scene = "game_throat_3", .photo = PhotoRule::Reads, .own_backdrop = true,
          .debug_tag = "MINIGAME BUBBLES(", .next_waits_for_loaded = false, .enables_game = false,
          .sets_is_loaded = false, .reports_screen = false,
          .resets = {.hide_will_before_destroy = false, .hide_will_after_destroy = true}},
         factory_of<game_throat_2::MinigameBubbles>()},
        {{.scene = "game_throat_3", .image_folder = kThroat, .board_type = "throat", .step = 3, .dim_delay = 750,
          .show_delay = 1000, .next_scene = kLift, .patient = PatientDefault{1, 1},
          .resets = {.destroy_event_first = false}},
         factory_of<game_throat_3::Game>()},

        {{.scene = "game_cardio_1", .image_folder = kCardio, .board_type = "cardio", .step = 1, .dim_delay = 750,
          .show_delay = 1000, .next_scene = "game_cardio_2", .patient = PatientDefault{1, 2}, .mask = kMaskFolderWide},
         factory_of<game_cardio_1::Game>()},
        {{.scene = "game_cardio_2", .image_folder = kCardio, .board_type = "cardio", .step = 2, .dim_delay = 750,
          .show_delay = 2000, .next_scene = "game_cardio_3", .photo = PhotoRule::Reads, .own_backdrop = true,
          .sparkle = {.rate = 50}, .mask = kMaskFolderNarrow, .resets = {.hide_will_before_destroy = true},
          .bar_floor = kBarEmptied},
         factory_of<game_cardio_2::Game>()},
        {{.scene = "game_cardio_3", .image_folder = kCardio, .board_type = "cardio", .step = 3, .dim_delay = 250,
          .show_delay = 500, .next_scene = kLift, .patient = PatientDefault{1, 1}},
         factory_of<game_cardio_3::Game>()},

        {{.scene = "game_lice_1", .image_folder = kLice, .board_type = "lice", .step = 1, .dim_delay = 750,
          .show_delay = 1000, .next_scene = "game_lice_2", .patient = PatientDefault{1, 1}, .mask = kMaskFolderWide},
         factory_of<game_lice_1::Game>()},
        {{.scene = "game_lice_2", .image_folder = kLice, .board_type = "lice", .step = 2, .dim_delay = 750,
          .show_delay = 1000, .next_scene = "game_lice_3", .photo = PhotoRule::Reads, .own_backdrop = true,
          .debug_tag = "HOSPITAL FLEAS(", .enables_game = false, .reports_screen = false,
          .sparkle = {.delay = 500, .keep_offscreen = true}, .mask = kMaskPathWide,
          .resets = {.hide_will_before_destroy = false}, .bar_floor = kBarRaised,
          .physics = PhysicsWorld{.gravity = {0, 9.8}}},
         factory_of<game_lice_2::HospitalFleas>()},
        {{.scene = "game_lice_3", .image_folder = kLice, .board_type = "lice", .step = 3, .dim_delay = 250,
          .show_delay = 500, .next_scene = kLift, .patient = PatientDefault{1, 1}, .sparkle = {.keep_offscreen = true}},
         factory_of<game_lice_3::Game>()},

        {{.scene = "game_infection_1", .image_folder = kInfection, .board_type = "infection", .step = 1,
          .dim_delay = 750, .show_delay = 1000, .next_scene = "game_infection_2", .patient = PatientDefault{1, 1},
          .mask = kMaskPathHalf},
         factory_of<game_infection_1::Game>()},
        {{.scene = "game_infection_2", .image_folder = kInfection, .board_type = "infection", .step = 2,
          .dim_delay = 750, .show_delay = 1000, .next_scene = "game_infection_3", .photo = PhotoRule::Reads,
          .own_backdrop = true, .sparkle = {.rate = 50}, .mask = kMaskPathHalf,
          .resets = {.hide_will_after_destroy = true}, .bar_floor = kBarEmptied},
         factory_of<game_infection_2::Game>()},
        {{.scene = "game_infection_3", .image_folder = kInfection, .board_type = "infection", .step = 3,
          .dim_delay = 750, .show_delay = 1000, .next_scene = kLift, .patient = PatientDefault{1, 1}},
         factory_of<game_infection_3::Game>()},

        {{.scene = "game_boat_1", .image_folder = kBoat, .board_type = "boat", .step = 1, .dim_delay = 750,
          .show_delay = 1000, .next_scene = "game_boat_2", .photo = PhotoRule::Own, .back_scene = kReception,
          .back_sets_back_pressed = false, .own_patient = true, .own_backdrop = true, .mask = kMaskPathHalf,
          .resets = {.destroy_event_first = true, .hide_did_clean_up = true}, .bar_floor = kBarRaised},
         factory_of<game_boat_1::Game>()},
        {{.scene = "game_boat_2", .image_folder = kBoat, .board_type = "boat", .step = 2, .dim_delay = 1700,
          .show_delay = 1950, .next_scene = "game_boat_3", .patient = PatientDefault{1, 1}, .own_backdrop = true,
          .mask = kMaskFolderNarrow},
         factory_of<game_boat_2::Game>()},
        {{.scene = "game_boat_3", .image_folder = kBoat, .board_type = "boat", .step = 3, .dim_delay = 250,
          .show_delay = 500, .next_scene = kLift, .patient = PatientDefault{1, 1}},
         factory_of<game_boat_3::Game>()},
    };
    return table;
}

const StageConfig* stage(std::string_view scene) {
    for (const Stage& s : stages())
        if (s.row.scene == scene) return &s.row;
    return nullptr;
}

}  // namespace game::stage_template
