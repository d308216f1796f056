/*
 * Keeps the frame positions and animation sequences of five sprite sheets in one table and hands
 * them out through a pair of getters for each sheet. The table is built at the first request and
 * stays for the rest of the run. Each getter picks its entry by a Sheet value and returns a copy,
 * so callers can change what they receive without affecting the table.
 */
#include "game/framework/sprite_sheets_def.hpp"

#include <initializer_list>

#include "game/images/sheet_table.hpp"

namespace game::sprite_sheets_def {

namespace {

using images::table::same_size;

// The values are positions in the table of defs(), so a new sheet must take the same place in
// both.
enum Sheet { Computer, BrickBreaker, Bubbles, Helicopter, Fire };

// Sequences count frames from 1 in the order the sheet lists them. Inserting a frame anywhere but
// at the end shifts the numbers the sequences use.
struct Def {
    engine::SheetData sheet;
    std::vector<engine::SequenceData> sequences;
};

// Frame numbers from `from` to `to`, either way, both included; runs joined in order.
std::vector<int> runs(std::initializer_list<std::pair<int, int>> parts) {
    std::vector<int> out;
    for (auto [from, to] : parts) {
        int step = from <= to ? 1 : -1;
        // The end is tested after the push, so `to` is included and a run such as {34, 34} gives
        // one frame. {{1, 3}, {2, 1}} gives 1, 2, 3, 2, 1.
        for (int f = from;; f += step) {
            out.push_back(f);
            if (f == to) break;
        }
    }
    return out;
}

// In the order of Sheet. BrickBreaker's frames by colour: green 1-11, purple 12-19, red 20-33, yellow 34-43.
const std::vector<Def>& defs() {
    // The two numbers after the frames are the sheet's size: Computer's 147 by 424 is where its
    // last frame ends, 2 + 145 and 286 + 138. Runs that go there and back differ in where they
    // end: red_1 returns to 20, its first frame, and so shows it twice in a row when repeated,
    // while red_2 stops at 21.
    static const std::vector<Def> all = {
        // Computer
        {{same_size(145, 138, {{2, 2}, {2, 144}, {2, 286}}), 147, 424},
         {{.name = "comp_1", .frames = {3}, .time = 600, .loopCount = 1},
          {.name = "comp_2", .frames = {1, 2}, .time = 200, .loopCount = 0}}},
        // BrickBreaker
        {{same_size(101, 70,
                    {{2, 2},   {107, 2},   {212, 2},   {317, 2},   {2, 76},  {107, 76},  {212, 76},  {317, 76},
                     {2, 150}, {107, 150}, {212, 150}, {317, 150}, {2, 224}, {107, 224}, {212, 224}, {317, 224},
                     {2, 298}, {107, 298}, {212, 298}, {317, 298}, {2, 372}, {107, 372}, {212, 372}, {317, 372},
                     {2, 446}, {107, 446}, {212, 446}, {317, 446}, {2, 520}, {107, 520}, {212, 520}, {317, 520},
                     {2, 594}, {107, 594}, {212, 594}, {317, 594}, {2, 668}, {107, 668}, {212, 668}, {317, 668},
                     {2, 742}, {107, 742}, {212, 742}}),
          418, 960},
         {{.name = "green_1", .frames = runs({{1, 8}, {7, 1}}), .time = 1500, .loopCount = 0},
          {.name = "green_2", .frames = runs({{1, 11}, {10, 3}}), .time = 1900, .loopCount = 0},
          {.name = "purple_1", .frames = runs({{12, 19}, {18, 17}}), .time = 2000, .loopCount = 0},
          {.name = "purple_2", .frames = runs({{12, 18}}), .time = 2100, .loopCount = 0},
          {.name = "red_1", .frames = runs({{20, 33}, {32, 20}}), .time = 1619, .loopCount = 0},
          {.name = "red_2", .frames = runs({{20, 33}, {32, 21}}), .time = 1820, .loopCount = 0},
          {.name = "yellow_1", .frames = runs({{34, 43}, {34, 34}}), .time = 1430, .loopCount = 0},
          {.name = "yellow_2", .frames = runs({{34, 42}}), .time = 2250, .loopCount = 0}}},
        // Bubbles
        {{same_size(131, 115, {{2, 2}, {2, 121}, {2, 240}, {2, 359}, {2, 478}}), 133, 593},
         {{.name = "1", .frames = runs({{1, 5}}), .time = 400, .loopCount = 1},
          {.name = "2", .frames = runs({{2, 5}}), .time = 400, .loopCount = 1}}},
        // Helicopter
        {{same_size(112, 52, {{2, 2}, {2, 58}, {2, 114}, {2, 170}, {2, 226}, {2, 282}}), 114, 334},
         {{.name = "helicopter", .frames = runs({{1, 6}}), .time = 120, .loopCount = 0}}},
        // Fire: eleven flame frames, then seven larger smoke frames packed around them.
        {{[] {
              // same_size gives all its frames one size, so the flames and the smoke are made
              // separately and joined.
              auto frames = same_size(100, 70,
                                      {{163, 224},
                                       {267, 224},
                                       {371, 224},
                                       {2, 335},
                                       {106, 335},
                                       {210, 335},
                                       {314, 335},
                                       {2, 409},
                                       {106, 409},
                                       {210, 409},
                                       {314, 409}});
              // The last smoke frame ends at x 159 and y 331, which leaves room for flames from x
              // 163 beside it and from y 335 below.
              auto smoke =
                  same_size(157, 107, {{2, 2}, {163, 2}, {324, 2}, {2, 113}, {163, 113}, {324, 113}, {2, 224}});
              // The smoke must follow the eleven flames: that makes its seven frames 12 to 18, the
              // numbers its sequence uses.
              frames.insert(frames.end(), smoke.begin(), smoke.end());
              return frames;
          }(),
          481, 479},
         {{.name = "fire", .frames = runs({{1, 11}}), .time = 550, .loopCount = 0},
          {.name = "smoke", .frames = runs({{12, 18}}), .time = 840, .loopCount = 0}}},
    };
    return all;
}

// The index is not checked, so each Sheet value needs its entry in the table.
const Def& def(Sheet s) { return defs()[s]; }

}  // namespace

// Every call copies the whole list, so keep the result rather than asking again for each use.
engine::SheetData getComputerSheetData() { return def(Computer).sheet; }
std::vector<engine::SequenceData> getComputerSequences() { return def(Computer).sequences; }

engine::SheetData getBrickBreakerSheetData() { return def(BrickBreaker).sheet; }
std::vector<engine::SequenceData> getBrickBreakerSequences() { return def(BrickBreaker).sequences; }

engine::SheetData getBubblesSheetData() { return def(Bubbles).sheet; }
std::vector<engine::SequenceData> getBubblesSequences() { return def(Bubbles).sequences; }

engine::SheetData getHelicopterSheetData() { return def(Helicopter).sheet; }
std::vector<engine::SequenceData> getHelicopterSequences() { return def(Helicopter).sequences; }

engine::SheetData getFireSheetData() { return def(Fire).sheet; }
std::vector<engine::SequenceData> getFireSequences() { return def(Fire).sequences; }

}  // namespace game::sprite_sheets_def
