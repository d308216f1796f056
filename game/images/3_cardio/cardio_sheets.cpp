/*
 * Holds the sheets and sequences for five germ colours and a measuring screen. The frames lie in
 * the sheets in a different order from their numbers, so the corner lists carry the real order and
 * must not be sorted. Sequences count frames from 1 in that list. Rows are found by module name,
 * which need not match the sequence's own name.
 */
#include "game/images/sheet_table.hpp"

namespace game::images::table {

// Every germ module ends in "look", but the sequence inside is named "look", "blink" or "scream"
// by colour. Code that plays one by name needs the inner name: the green module gives "blink", the
// pink one "scream".
const Folder& cardio() {
    // The times follow the length of the frame lists, so a longer list needs a longer time to keep
    // its pace. Blue has 27 entries in about 2700, 100 for each; "mesure" has 17 in about 6800,
    // 400 for each; "result" has 2 in 400. A repeated number holds a frame: blue stays on 1 for
    // eleven entries, passes through 2 to 6, then stays on 7 for eleven. In the blue sheet a
    // frame's right edge is 2 + 58 = 60 against a declared width of 59.
    static const Folder folder{
        .sheets =
            {
                // The art's frames are one unit wider than the sheet it declares; drawing clips them.
                {"images.3_cardio.germ_sprites.blue.blue_germ",
                 {same_size(58, 52, {{2, 222}, {2, 2}, {2, 277}, {2, 112}, {2, 332}, {2, 57}, {2, 167}}), 59, 389}},
                {"images.3_cardio.germ_sprites.green.green_germ",
                 {same_size(53, 53,
                            {{2, 458}, {2, 173}, {2, 2}, {2, 344}, {2, 515}, {2, 59}, {2, 287}, {2, 116}, {2, 401},
                             {2, 230}}),
                  55, 574}},
                {"images.3_cardio.germ_sprites.pink.pink_germ",
                 {same_size(50, 51, {{2, 57}, {2, 222}, {2, 2}, {2, 167}, {2, 277}, {2, 112}}), 53, 328}},
                {"images.3_cardio.germ_sprites.purple.purple_germ",
                 {same_size(53, 49,
                            {{2, 320}, {2, 691}, {2, 108}, {2, 532}, {2, 2}, {2, 426}, {2, 214}, {2, 638}, {2, 55},
                             {2, 479}, {2, 267}, {2, 585}, {2, 161}, {2, 373}}),
                  55, 745}},
                {"images.3_cardio.germ_sprites.yellow.yellow_germ",
                 {same_size(57, 51, {{2, 167}, {2, 332}, {2, 2}, {2, 222}, {2, 57}, {2, 277}, {2, 112}}), 60, 386}},
                {"images.3_cardio.sprite.blood_presure_screen",
                 {same_size(52, 64, {{2, 2}, {58, 2}, {2, 70}, {58, 70}, {2, 138}, {58, 138}}), 112, 204}},
            },
        .sequences =
            {
                {"images.3_cardio.germ_sprites.blue.look", false,
                 {.name = "look",
                  .frames = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
                  .time = 2699.999512,
                  .loopCount = 0}},
                {"images.3_cardio.germ_sprites.green.look", false,
                 {.name = "blink",
                  .frames = {10, 8, 7, 6, 5, 4, 3, 2, 1, 9, 1, 2, 3, 4, 5, 6,
                             7, 8, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
                  .time = 3199.999023,
                  .loopCount = 0}},
                {"images.3_cardio.germ_sprites.pink.look", false,
                 {.name = "scream",
                  .frames = {1, 2, 3, 4, 5, 6, 6, 6, 6, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                  .time = 2999.999268,
                  .loopCount = 0}},
                {"images.3_cardio.germ_sprites.purple.look", false,
                 {.name = "blink",
                  .frames = {14, 13, 11, 9, 7, 5, 3, 2, 1, 2, 3, 4, 6, 8, 10, 12, 14,
                             12, 10, 8, 6, 4, 3, 2, 1, 2, 3, 4, 6, 8, 10, 12, 14},
                  .time = 3299.999023,
                  .loopCount = 0}},
                {"images.3_cardio.germ_sprites.yellow.look", false,
                 {.name = "scream",
                  .frames = {1, 2, 3, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7, 6, 7, 6, 7, 6, 7, 6, 7, 6, 7,
                             6, 7, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                  .time = 4499.998047,
                  .loopCount = 0}},
                {"images.3_cardio.sprite.mesure", false,
                 {.name = "mesure",
                  .frames = {1, 2, 1, 2, 3, 4, 6, 5, 6, 5, 6, 5, 6, 5, 6, 5, 6},
                  .time = 6800.000977,
                  .loopCount = 1}},
                {"images.3_cardio.sprite.result", true,
                 {.name = "result", .frames = {5, 6}, .time = 400, .loopCount = 0}},
            },
    };
    // Of these sequences just "result" is keyed, so its module fills the keyed form and the others
    // the list form.
    return folder;
}

}  // namespace game::images::table
