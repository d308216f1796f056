/*
 * Holds one sheet of 35 frames and the ten sequences that play on it, a blink and a pop for each
 * colour. The sequences refer to frames by their place in the corner list, counted from 1, so
 * reordering the corners changes what every sequence shows. The sheet and sequence rows are looked
 * up separately by module name, and nothing here ties a sequence to its sheet but the numbers.
 */
#include "game/images/sheet_table.hpp"

namespace game::images::table {

// Seven frames per colour, in the order blue, green, orange, pink, purple; three columns of twelve rows.
const Folder& troat() {
    // Colour number c, counted from 0, owns frames 7c+1 to 7c+7: orange is c = 2, so 15 to 21.
    // Each pop runs from the colour's second frame to its seventh, 16 to 21 for orange. Four
    // blinks show the first frame once and then hold the second; pink is the other way round, 23
    // once and then 22 held.
    static const Folder folder{
        .sheets =
            {
                {"images.2_troat.sprites.troat_bubbles",
                 {same_size(69, 55,
                            {{2, 2},     {75, 2},    {148, 2},   {2, 61},    {75, 61},   {148, 61},  {2, 120},
                             {75, 120},  {148, 120}, {2, 179},   {75, 179},  {148, 179}, {2, 238},   {75, 238},
                             {148, 238}, {2, 297},   {75, 297},  {148, 297}, {2, 356},   {75, 356},  {148, 356},
                             {2, 415},   {75, 415},  {148, 415}, {2, 474},   {75, 474},  {148, 474}, {2, 533},
                             {75, 533},  {148, 533}, {2, 592},   {75, 592},  {148, 592}, {2, 651},   {75, 651}}),
                  217, 706}},
            },
        .sequences =
            {
                {"images.2_troat.sprites.blue_blink", false,
                 {.name = "blue_blink", .frames = {1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, .time = 3000, .loopCount = 0}},
                {"images.2_troat.sprites.blue_pop", false,
                 {.name = "blue_pop", .frames = {2, 3, 4, 5, 6, 7}, .time = 450, .loopCount = 1}},
                {"images.2_troat.sprites.green_blink", false,
                 {.name = "green_blink", .frames = {8, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, .time = 3000, .loopCount = 0}},
                {"images.2_troat.sprites.green_pop", false,
                 {.name = "green_pop", .frames = {9, 10, 11, 12, 13, 14}, .time = 450, .loopCount = 1}},
                {"images.2_troat.sprites.orange_blink", false,
                 {.name = "orange_blink", .frames = {15, 16, 16, 16, 16, 16, 16, 16, 16}, .time = 3000, .loopCount = 0}},
                {"images.2_troat.sprites.orange_pop", false,
                 {.name = "orange_pop", .frames = {16, 17, 18, 19, 20, 21}, .time = 450, .loopCount = 1}},
                {"images.2_troat.sprites.pink_blink", false,
                 {.name = "pink_blink", .frames = {23, 22, 22, 22, 22, 22, 22, 22, 22}, .time = 3000, .loopCount = 0}},
                {"images.2_troat.sprites.pink_pop", false,
                 {.name = "pink_pop", .frames = {23, 24, 25, 26, 27, 28}, .time = 450, .loopCount = 1}},
                {"images.2_troat.sprites.purple_blink", false,
                 {.name = "purple_blink",
                  .frames = {29, 30, 30, 30, 30, 30, 30, 30, 30, 30},
                  .time = 3000,
                  .loopCount = 0}},
                {"images.2_troat.sprites.purple_pop", false,
                 {.name = "purple_pop", .frames = {30, 31, 32, 33, 34, 35}, .time = 450, .loopCount = 1}},
            },
    };
    // The table is built on the first call and lives until the program ends, so pointers to its
    // rows stay good.
    return folder;
}

}  // namespace game::images::table
