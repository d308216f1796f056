/*
 * Holds three sheets and one sequence for each, all playing their frames in plain numeric order.
 * Frame numbers count from 1 in the corner list, which here does not always follow the rows or
 * columns of the sheet.
 */
#include "game/images/sheet_table.hpp"

namespace game::images::table {

// The trace and wave sequences are keyed by name, the spit is a list of one; a caller reading just
// one form must know which it gets.
const Folder& boat() {
    // The spit fills 15 places of a four by four grid, so its list must stop at 15. It has about
    // 50 of time for each frame and a loopCount of 1, where the wave has about 100 and a loopCount
    // of 0.
    static const Folder folder{
        .sheets =
            {
                {"images.6_boat.sprite.boat_trace.boat_trace_boat",
                 {same_size(26, 99, {{2, 2}, {2, 106}, {33, 2}, {33, 106}, {63, 2}}), 90, 206}},
                {"images.6_boat.sprite.new_sprite.water_spit_water",
                 {same_size(248, 250,
                            {{2, 2}, {2, 256}, {2, 510}, {2, 764}, {255, 2}, {507, 2}, {759, 2}, {255, 256},
                             {255, 510}, {255, 764}, {507, 256}, {759, 256}, {507, 510}, {507, 764}, {759, 510}}),
                  1008, 1014}},
                {"images.6_boat.sprite.wave.sea_wave_sea",
                 {same_size(69, 176,
                            {{2, 2}, {2, 182}, {2, 362}, {2, 542}, {2, 722}, {75, 2}, {75, 182}, {75, 362}, {75, 542},
                             {75, 722}, {148, 2}, {221, 2}, {294, 2}, {367, 2}, {440, 2}, {148, 182}}),
                  509, 898}},
            },
        .sequences =
            {
                {"images.6_boat.sprite.boat_trace._trace", true,
                 {.name = "_trace", .frames = {1, 2, 3, 4, 5}, .time = 1000, .loopCount = 0}},
                {"images.6_boat.sprite.new_sprite.spit", false,
                 {.name = "spit",
                  .frames = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                  .time = 750.000122,
                  .loopCount = 1}},
                {"images.6_boat.sprite.wave.wave", true,
                 {.name = "wave",
                  .frames = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                  .time = 1600.000244,
                  .loopCount = 0}},
            },
    };
    return folder;
}

}  // namespace game::images::table
