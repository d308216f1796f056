/*
 * Holds the sheets of a radio, a laptop and a seagull, with two sequences for each. Frame numbers
 * count from 1 in each sheet's corner list.
 */
#include "game/images/sheet_table.hpp"

namespace game::images::table {

// The radio's two sequences are keyed by name, the others are lists of one.
const Folder& reception() {
    // The radio's "off" shows frame 4 alone, and "on" runs through the other five, 6, 1, 2, 3, 5,
    // with 300 of time for each. The seagull's "float" holds frame 2, which is also part of "fly".
    static const Folder folder{
        .sheets =
            {
                {"images.reception.cb_radio.cb_radio_radio",
                 {same_size(127, 61, {{2, 128}, {2, 2}, {2, 254}, {2, 65}, {2, 317}, {2, 191}}), 129, 388}},
                {"images.reception.laptop.laptop_laptop", {same_size(168, 122, {{2, 2}, {2, 128}, {2, 254}}), 170, 376}},
                {"images.reception.seagul.seagull_seagull",
                 {same_size(109, 78, {{2, 2}, {2, 85}, {2, 168}, {2, 251}, {2, 334}, {2, 417}}), 112, 495}},
            },
        .sequences =
            {
                {"images.reception.cb_radio.off", true, {.name = "off", .frames = {4}, .time = 400, .loopCount = 1}},
                {"images.reception.cb_radio.on", true,
                 {.name = "on", .frames = {6, 1, 2, 3, 5}, .time = 1500, .loopCount = 0}},
                {"images.reception.laptop.off", false, {.name = "off", .frames = {1}, .time = 400, .loopCount = 1}},
                {"images.reception.laptop.on", false, {.name = "on", .frames = {2, 3}, .time = 400, .loopCount = 0}},
                {"images.reception.seagul.float", false, {.name = "float", .frames = {2}, .time = 400, .loopCount = 0}},
                {"images.reception.seagul.fly", false,
                 {.name = "fly", .frames = {1, 2, 3, 4, 5, 6}, .time = 600, .loopCount = 0}},
            },
    };
    return folder;
}

}  // namespace game::images::table
