/*
 * Builds the table of shelves for the last stage of six departments. Each builder fills in the
 * slot positions and offsets, then loops once a slot and adds one picture, one shadow and one
 * copy, so the three lists stay as long as slot_x and share its index. A new item therefore needs
 * an entry in all four. rows builds the table at the first call and hands out that same table from
 * then on.
 */
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/hub/departments.hpp"
#include "game/stages/stage_shelf.hpp"

namespace game::stage_shelf {

namespace {

using Size = std::pair<double, double>;

std::string numbered(const std::string& head, int n, const std::string& tail) {
    return head + std::to_string(n) + tail;
}

// Department ids; a shelf may borrow another department's pictures.
enum : int { kRespiration = 1, kThroat, kCardio, kLice, kInfection, kBoat = departments::kBoatRescue };

// The id must be one that find knows, as its result is dereferenced directly.
const departments::Department& department(int id) { return *departments::find(id); }
std::string folder(int id) { return std::string(department(id).image_folder); }
// Takes the last stage of the chain, whatever its length, so the chain must not be empty and the
// shelf stage must stay at its end.
std::string third_stage(int id) { return std::string(department(id).stages.back()); }

// Positions start one step in, not at 0: steps(120, 5) gives 120, 240, 360, 480, 600.
std::vector<double> steps(double step, int n) {
    std::vector<double> xs;
    for (int i = 1; i <= n; ++i) xs.push_back(step * i);
    return xs;
}

ShelfRow respiration_3() {
    ShelfRow r{.scene = third_stage(kRespiration),
               .slot_x = steps(120, 5),
               .slot_y = 80,
               .start_offset = -400,
               .rest_offset = -20,
               .hide_slot = true};
    for (int n = 1; n <= 5; ++n) {
        r.pictures.push_back(
            {.file = numbered(folder(kRespiration) + "inhaler_", n, ".png"), .width = 47, .height = 110});
        r.shadows.push_back({.file = folder(kRespiration) + "shadow.png", .width = 59, .height = 33, .y = 50});
        // The copy is another picture, slightly smaller than the one on the shelf: 42 by 96
        // against 47 by 110.
        r.copies.push_back(
            {.file = numbered(folder(kRespiration) + "inhaler_back_", n, ".png"), .width = 42, .height = 96});
    }
    return r;
}

ShelfRow throat_3() {
    ShelfRow r{.scene = third_stage(kThroat),
               .slot_x = steps(120, 5),
               .slot_y = 80,
               .picture_in_front = false,
               .start_offset = -400,
               .rest_offset = -20};
    for (int n = 1; n <= 5; ++n) {
        const std::string file = numbered(folder(kThroat) + "icecream_", n, ".png");
        r.pictures.push_back({.file = file, .width = 84, .height = 143, .y = 20, .scale_x = 0.8, .scale_y = 0.8});
        r.shadows.push_back({.file = folder(kThroat) + "icecream_shadow.png", .width = 59, .height = 16, .y = 80});
        // The copy has the shelf picture's file and scale, 67.2 by 114.4 once scaled, but not its
        // y offset of 20.
        r.copies.push_back({.file = file, .width = 84, .height = 143, .scale_x = 0.8, .scale_y = 0.8});
    }
    return r;
}

ShelfRow cardio_3() {
    // Indexed by n - 1, in step with the file numbers. Widths run from 77 to 179, and the slots
    // below are set one by one, with gaps of 140 to 190 instead of an even step.
    constexpr std::array<Size, 6> sizes = {Size{90, 58}, {77, 77}, {179, 81}, {100, 83}, {90, 90}, {163, 37}};
    ShelfRow r{.scene = third_stage(kCardio),
               .slot_x = {190, 330, 510, 700, 850, 1020},
               .slot_y = 110,
               .start_offset = -800,
               .rest_offset = -80};
    for (int n = 1; n <= 6; ++n) {
        const auto [w, h] = sizes[n - 1];
        const Picture p{.file = numbered(folder(kCardio) + "s_accessory_", n, ".png"), .width = w, .height = h};
        r.pictures.push_back(p);
        // The shadow follows the picture's height: 58 puts it at 30, 83 at 42.5. Its own 83 units
        // are flattened to 33.2.
        r.shadows.push_back(
            {.file = folder(kBoat) + "shadow.png", .width = 130, .height = 83, .y = h / 2 + 1, .scale_y = 0.4});
        r.copies.push_back(p);
    }
    return r;
}

ShelfRow boat_3() {
    constexpr std::array<Size, 6> sizes = {Size{113, 83}, {113, 88}, {79, 106}, {155, 117}, {128, 119}, {120, 82}};
    ShelfRow r{
        .scene = third_stage(kBoat), .slot_x = steps(170, 6), .slot_y = 120, .start_offset = -800, .rest_offset = -20};
    for (int n = 1; n <= 6; ++n) {
        const auto [w, h] = sizes[n - 1];
        const Picture p{.file = numbered(folder(kBoat) + "bp_item", n, ".png"), .width = w, .height = h};
        r.pictures.push_back(p);
        // Fifteen less than half the picture's height: 83 gives 26.5, 119 gives 44.5.
        r.shadows.push_back({.file = folder(kBoat) + "shadow.png", .width = 130, .height = 83, .y = h / 2 - 15});
        r.copies.push_back(p);
    }
    return r;
}

ShelfRow infection_3() {
    // The stage's colour list goes on to "yellow", which no slot reaches.
    constexpr std::array<const char*, 5> colours = {"blue", "orange", "pink", "purple", "red"};
    ShelfRow r{.scene = third_stage(kInfection),
               .slot_x = steps(90, 5),
               .slot_y = 120,
               .start_offset = -400,
               .rest_offset = -20};
    for (const char* colour : colours) {
        const Picture p{.file = folder(kInfection) + "gaze_" + colour + ".png", .width = 29, .height = 41};
        r.pictures.push_back(p);
        r.shadows.push_back({.file = folder(kInfection) + "shadow.png",
                             .width = 59,
                             .height = 33,
                             .y = 18,
                             .scale_x = 0.8,
                             .scale_y = 0.5});
        r.copies.push_back(p);
    }
    return r;
}

ShelfRow lice_3() {
    // Both arrays follow the file numbers, so they must be changed together. An open picture keeps
    // the shelf one's width but not its height: the first grows from 122 to 141, the fourth drops
    // from 126 to 101.
    constexpr std::array<Size, 5> shelf = {Size{74, 122}, {69, 121}, {73, 121}, {62, 126}, {66, 121}};
    constexpr std::array<Size, 5> open = {Size{74, 141}, {69, 113}, {73, 150}, {62, 101}, {66, 157}};
    ShelfRow r{.scene = third_stage(kLice),
               .above_bottom = 140,
               .slot_x = steps(120, 5),
               .slot_y = 110,
               .start_offset = -500,
               .rest_offset = -20,
               .hide_slot = true};
    for (int n = 1; n <= 5; ++n) {
        const auto [w, h] = shelf[n - 1];
        r.pictures.push_back({.file = numbered(folder(kLice) + "shampoo_", n, ".png"), .width = w, .height = h});
        // Borrows respiration's shadow. Only the fifth is moved sideways, by 4; a picture height
        // of 122 puts the shadow at 53.
        r.shadows.push_back({.file = folder(kRespiration) + "shadow.png",
                             .width = 90,
                             .height = 30,
                             .x = n == 5 ? 4.0 : 0.0,
                             .y = h / 2 - 8});
        const auto [ow, oh] = open[n - 1];
        r.copies.push_back({.file = numbered(folder(kLice) + "shampoo_", n, "_open.png"), .width = ow, .height = oh});
    }
    return r;
}

}  // namespace

const std::vector<ShelfRow>& rows() {
    static const std::vector<ShelfRow> table = {respiration_3(), throat_3(), cardio_3(),
                                                lice_3(),        infection_3(), boat_3()};
    return table;
}

}  // namespace game::stage_shelf
