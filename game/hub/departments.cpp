/*
 * Holds the fixed department table and answers lookups on it by id or by stage scene. The lookups
 * scan the rows from the top and hand out pointers or spans into the table itself, which is
 * constant and lives as long as the program, so callers may keep them.
 */
#include "game/hub/departments.hpp"

#include <algorithm>

namespace game::departments {

namespace {

// A new department is a row here plus its stages' files; the reception's come first.
const std::array<Department, 6> kTable = {{
    {1,
     "respiration",
     "images/1_respiration/",
     {"game_respiration_1", "game_respiration_2", "game_respiration_3"},
     BubblePlace{-5, -10}},
    {2, "throat", "images/2_troat/", {"game_throat_1", "game_throat_2", "game_throat_3"}, BubblePlace{-2, -8}},
    {3, "cardio", "images/3_cardio/", {"game_cardio_1", "game_cardio_2", "game_cardio_3"}, BubblePlace{-3, 1}, false},
    {4, "lice", "images/4_lice/", {"game_lice_1", "game_lice_2", "game_lice_3"}, BubblePlace{-3, -5}},
    {5,
     "infection",
     "images/5_infection/",
     {"game_infection_1", "game_infection_2", "game_infection_3"},
     BubblePlace{-2, -8}},
    {kBoatRescue, "boat", "images/6_boat/", {"game_boat_1", "game_boat_2", "game_boat_3"}, std::nullopt},
}};

}  // namespace

std::span<const Department> all() { return kTable; }

std::span<const Department> reception() {
    // The span ends at the first row without a bubble: with kBoatRescue sixth, it holds ids 1 to
    // 5. A row with a bubble added after that one would not be part of it.
    static const auto asked = std::find_if(kTable.begin(), kTable.end(), [](const Department& d) { return !d.bubble; });
    return {kTable.begin(), asked};
}

const Department* find(int id) {
    for (const Department& d : kTable)
        if (d.id == id) return &d;
    return nullptr;
}

const Department* of_stage(std::string_view scene) {
    for (const Department& d : kTable)
        if (std::find(d.stages.begin(), d.stages.end(), scene) != d.stages.end()) return &d;
    return nullptr;
}

}  // namespace game::departments
