/*
 * Holds one sheet of ten frames in a single column and the looping data of its one sequence.
 */
#include "game/images/sheet_table.hpp"

namespace game::images::table {

// The jump climbs the odd frames 1 to 9, then comes back down the even ones from 10 to 2, so both
// ends of the list meet smoothly.
const Folder& lice() {
    static const Folder folder{
        .sheets =
            {
                {"images.4_lice.louse.sprite.louse_louse",
                 {same_size(63, 75,
                            {{2, 2}, {2, 81}, {2, 160}, {2, 239}, {2, 318}, {2, 397}, {2, 476}, {2, 555}, {2, 634},
                             {2, 713}}),
                  65, 788}},
            },
        .sequences =
            {
                {"images.4_lice.louse.sprite.jump", false,
                 {.name = "jump", .frames = {1, 3, 5, 7, 9, 10, 8, 6, 4, 2}, .time = 1000.000122, .loopCount = 0}},
            },
    };
    return folder;
}

}  // namespace game::images::table
