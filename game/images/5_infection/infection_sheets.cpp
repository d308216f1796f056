/*
 * Holds the sheets of four coloured germs and a white one, with their sequences. The coloured
 * sheets share one grid of eight places, 66 apart, but number those places differently, so a frame
 * list made for one colour does not suit another. Sequences count frames from 1 in their own
 * sheet's corner list.
 */
#include "game/images/sheet_table.hpp"

namespace game::images::table {

// The germ sheets bear their colour alone, not their image's doubled name.
const Folder& infection() {
    // Traced through the corners, blue's 1 to 8 and orange's 3, 1, 7, 5, 4, 2, 8, 6 both run down
    // the sheet from y = 2 to y = 464, while yellow's list runs up it from 464 to 2. White's frame
    // 9 is the top of its sheet and opens both its sequences; "mouth" also ends on it. White's
    // lists have 200 of time for each entry, the rotations about 100.
    static const Folder folder{
        .sheets =
            {
                {"images.5_infection.sprites.blue.blue",
                 {same_size(67, 62, {{2, 2}, {2, 68}, {2, 134}, {2, 200}, {2, 266}, {2, 332}, {2, 398}, {2, 464}}), 69,
                  526}},
                {"images.5_infection.sprites.cyan.cyan",
                 {same_size(67, 62, {{2, 200}, {2, 464}, {2, 2}, {2, 332}, {2, 134}, {2, 398}, {2, 68}, {2, 266}}), 69,
                  526}},
                {"images.5_infection.sprites.orange.orange",
                 {same_size(67, 62, {{2, 68}, {2, 332}, {2, 2}, {2, 266}, {2, 200}, {2, 464}, {2, 134}, {2, 398}}), 69,
                  526}},
                {"images.5_infection.sprites.yellow.yellow",
                 {same_size(67, 62, {{2, 398}, {2, 68}, {2, 332}, {2, 2}, {2, 266}, {2, 200}, {2, 464}, {2, 134}}), 69,
                  526}},
                {"images.5_infection.sprites.white.white",
                 {same_size(43, 42,
                            {{2, 48}, {2, 94}, {2, 140}, {2, 186}, {2, 232}, {2, 278}, {2, 324}, {2, 370}, {2, 2}}),
                  45, 415}},
            },
        .sequences =
            {
                {"images.5_infection.sprites.blue.rotation", false,
                 {.name = "rotation", .frames = {1, 2, 3, 4, 5, 6, 7, 8}, .time = 800.000061, .loopCount = 0}},
                {"images.5_infection.sprites.cyan.rotation", false,
                 {.name = "rotation", .frames = {8, 7, 6, 5, 4, 3, 2, 1}, .time = 800.000061, .loopCount = 0}},
                {"images.5_infection.sprites.orange.rotation", false,
                 {.name = "rotation", .frames = {3, 1, 7, 5, 4, 2, 8, 6}, .time = 800.000061, .loopCount = 0}},
                {"images.5_infection.sprites.yellow.rotation", false,
                 {.name = "rotation", .frames = {7, 1, 3, 5, 6, 8, 2, 4}, .time = 800.000061, .loopCount = 0}},
                {"images.5_infection.sprites.white.blink", false,
                 {.name = "blink", .frames = {9, 5, 6, 7, 8}, .time = 1000, .loopCount = 0}},
                {"images.5_infection.sprites.white.mouth", false,
                 {.name = "mouth", .frames = {9, 1, 2, 3, 4, 9}, .time = 1200, .loopCount = 0}},
            },
    };
    return folder;
}

}  // namespace game::images::table
