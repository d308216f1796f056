/*
 * Checks the rules of the bubble board and the arithmetic of its spin on plain values, without an
 * engine or a scene. Cells are addressed by row and column from 1; a cell without a colour is
 * empty, while the sore holds colour 0 and counts as occupied. A shot is resolved in two steps
 * that share one hit list: the colour fill collects the matches, then, if there are at least
 * three, the fall check adds the bubbles no longer joined to the sore. Random draws are passed in
 * as functions, which makes shuffles repeatable.
 */
#include "game/stages/game_throat_2_board.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using game::game_throat_2::Board;
using Cells = std::vector<std::pair<int, int>>;

// Draws always the lowest value, so shuffles and colours are fixed.
int lowest(int lo, int) { return lo; }

struct Colour {
    int row, column, color;
};

// Builds a board holding only the sore and the given cells, written directly without any popping
// or falling. The sore has to be there, because bubbles stay up only through a chain that leads to
// it.
Board with(const std::vector<Colour>& cells) {
    Board b;
    b.cell(game::game_throat_2::kSoreRow, game::game_throat_2::kSoreColumn).color = 0;
    for (const auto& c : cells) b.cell(c.row, c.column).color = c.color;
    return b;
}

TEST(BubbleBoard, CellsStartOnTheHexagonalLattice) {
    struct Row {
        int row, column;
        double x, y;
    };
    // Columns are 34 apart and rows 29, and even rows start 17 further right. For (8, 7) that
    // gives x = -42 + 6 * 34 = 162 and y = -4.5 + 7 * 29 = 198.5.
    for (const Row& r : std::vector<Row>{{1, 1, -59, -4.5}, {2, 1, -42, 24.5}, {8, 7, 162, 198.5}, {14, 13, 366, 372.5}}) {
        SCOPED_TRACE(r.row * 100 + r.column);
        const auto [x, y] = game::game_throat_2::start_position(r.row, r.column);
        EXPECT_DOUBLE_EQ(x, r.x);
        EXPECT_DOUBLE_EQ(y, r.y);
    }
    Board b;
    // bubble_grid counts from 0, unlike cell(), so index 0 is row 1. Odd rows have 14 cells and
    // the shifted even rows 13.
    EXPECT_EQ(b.bubble_grid[0].size(), 14u);
    EXPECT_EQ(b.bubble_grid[1].size(), 13u);
}

TEST(BubbleBoard, NeighboursInFillOrder) {
    struct Row {
        int row, column;
        Cells expected;
    };
    const std::vector<Row> rows = {
        {8, 7, {{8, 6}, {8, 8}, {7, 7}, {7, 8}, {9, 7}, {9, 8}}},    // even row: c and c + 1 above and below
        {9, 7, {{9, 6}, {9, 8}, {8, 7}, {8, 6}, {10, 7}, {10, 6}}},  // odd row: c and c - 1
        {1, 1, {{1, 2}, {2, 1}}},                                    // corner
        {2, 13, {{2, 12}, {1, 13}, {1, 14}, {3, 13}, {3, 14}}},      // end of an even row
        {14, 13, {{14, 12}, {13, 13}, {13, 14}}},  // last cell of the last row
    };
    Board b;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row * 100 + r.column);
        // The order matters as well as the members, since the hit order expected of the colour
        // fill follows from it. Neighbours off the board are left out.
        EXPECT_EQ(b.neighbours(r.row, r.column), r.expected);
    }
}

TEST(BubbleBoard, ThreeOrMoreOfAColourPopAndCutOffBubblesFall) {
    struct Row {
        const char* what;
        std::vector<Colour> board;
        Colour shot;
        Cells pops;   // in hit order; fewer than 3 means no pop
        Cells falls;  // row by row
    };
    // In the last case (11, 8) hangs only from the popped (10, 7), and (12, 8) only from (11, 8),
    // so both fall. (7, 7) touches the sore at (8, 7) and stays.
    const std::vector<Row> rows = {
        {"two beside the sore and the shot make three", {{9, 7, 2}, {9, 8, 2}}, {10, 7, 2},
         {{10, 7}, {9, 7}, {9, 8}}, {}},
        {"one alone does not pop", {{9, 7, 2}}, {10, 7, 2}, {{10, 7}, {9, 7}}, {}},
        {"another colour stops the fill", {{9, 7, 2}, {9, 8, 3}}, {10, 7, 2}, {{10, 7}, {9, 7}}, {}},
        {"a chain of four", {{9, 7, 1}, {10, 7, 1}, {11, 7, 1}}, {12, 7, 1},
         {{12, 7}, {11, 7}, {10, 7}, {9, 7}}, {}},
        {"what hung from the popped bubbles falls", {{9, 7, 2}, {9, 8, 2}, {11, 8, 4}, {12, 8, 5}, {7, 7, 4}},
         {10, 7, 2}, {{10, 7}, {9, 7}, {9, 8}}, {{11, 8}, {12, 8}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Board b = with(r.board);
        // The shot is put on the board before the fill, which starts from it and counts it as the
        // first hit.
        b.cell(r.shot.row, r.shot.column).color = r.shot.color;
        b.check_bubble_destroy(r.shot.row, r.shot.column, r.shot.color);
        Cells hit;
        // In a hit entry x is the row and y the column, not a place on the screen.
        for (const auto& e : b.hit_list) hit.emplace_back(e.x, e.y);
        EXPECT_EQ(hit, r.pops);
        // With fewer than three hits nothing pops, so there is nothing to cut loose.
        if (b.hit_list.size() < 3) continue;
        b.check_bubbles_fall();
        Cells fell;
        // Fallen bubbles join the same list behind the popped ones; only this flag tells them
        // apart.
        for (const auto& e : b.hit_list)
            if (e.is_unconnected) fell.emplace_back(e.x, e.y);
        EXPECT_EQ(fell, r.falls);
        for (auto [row, col] : fell) EXPECT_FALSE(b.cell(row, col).color);
    }
}

TEST(BubbleBoard, TheSoreMatchesNoColourAndCountsAsOccupied) {
    Board b = with({});
    b.check_bubble_destroy(8, 7, 1);
    EXPECT_TRUE(b.hit_list.empty());
    EXPECT_EQ(b.check_not_nil_bubbles(), 1);
    // The point is the exact centre of the sore, yet another cell must be returned because this
    // one is taken.
    EXPECT_NE(b.get_closest_position(162, 198.5), std::make_optional(std::pair{8, 7}));
}

TEST(BubbleBoard, ClosestEmptyCellTieGoesToTheLaterCell) {
    Board b;
    // Half way between row 1 columns 1 and 2.
    EXPECT_EQ(b.get_closest_position(-42, -4.5), std::make_optional(std::pair{1, 2}));
    // The next point is the centre of this cell, which is now taken. Row 2 columns 1 and 2 lie 17
    // to either side and 29 below it, so they tie and the later one wins.
    b.cell(1, 2).color = 1;
    // Row 2 columns 1 and 2 lie 33.6 away, nearer than row 1 column 3 at 34.
    EXPECT_EQ(b.get_closest_position(-25, -4.5), std::make_optional(std::pair{2, 2}));
}

TEST(BubbleBoard, StartBlockHoldsFifteenColoursAroundTheSore) {
    Board b;
    const auto filled = b.init_start_level([](int lo, int) { return lo; });
    // Fifteen coloured bubbles and the sore.
    EXPECT_EQ(filled.size(), 16u);
    EXPECT_NE(std::find(filled.begin(), filled.end(), std::pair{8, 7}), filled.end());
    EXPECT_EQ(b.colors_in_play, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(BubbleBoard, TheBagHoldsThreeOfEveryColourInPlay) {
    Board b;
    b.colors_in_play = {1, 3, 4};
    b.fill_bubble_row([](int, int hi) { return hi; });  // no swaps: the unshuffled order
    // The sequence begins with the second colour in play and wraps round: 3, 4, 1, three times
    // over.
    EXPECT_EQ(b.color_bag, (std::vector<int>{3, 4, 1, 3, 4, 1, 3, 4, 1}));
    b.fill_bubble_row(lowest);
    // The shuffled order is of no interest here, only the contents. Nine entries after a second
    // fill also show that filling replaces the old bag.
    std::vector<int> sorted = b.color_bag;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 1, 1, 3, 3, 3, 4, 4, 4}));
}

TEST(BubbleBoard, RecountDropsColoursThatLeftTheBoard) {
    struct Row {
        const char* what;
        std::vector<Colour> board;
        std::vector<int> in_play;
        std::set<int> may_come;
    };
    const std::vector<Row> rows = {
        {"every colour still there", {{9, 7, 1}, {9, 8, 2}}, {1, 2}, {1, 2}},
        {"colour 2 gone: the bag is rebuilt", {{9, 7, 1}}, {1}, {1}},
        {"no colour left: colour 3", {}, {}, {3}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Board b = with(r.board);
        // Both colours are declared in play whatever the board holds, so the recount asked for by
        // `true` has something to drop. The sore's colour 0 must not be counted as a colour in
        // play.
        b.colors_in_play = {1, 2};
        b.fill_bubble_row(lowest);
        const auto next = b.calculate_new_index(true, lowest);
        EXPECT_EQ(b.colors_in_play, r.in_play);
        ASSERT_TRUE(next);
        EXPECT_TRUE(r.may_come.count(*next));
    }
    Board empty;
    // Without a recount and without colours there is nothing to draw, so the result is empty and
    // colour 3 is not used.
    empty.colors_in_play.clear();
    EXPECT_FALSE(empty.calculate_new_index(false, lowest));
}

TEST(BubbleBoard, TheLastDrawRefillsTheBag) {
    Board b;
    b.colors_in_play = {2};
    b.fill_bubble_row(lowest);
    // The bag holds three bubbles of the one colour. The third draw empties it and refills it at
    // once, so the size is 3 again and not 0.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b.calculate_new_index(false, lowest), 2);
    EXPECT_EQ(b.color_bag.size(), 3u);
}

TEST(BubbleSpin, PushByQuarterDirectionAndCeiling) {
    struct Row {
        double nx, ny;  // relative to the sore at (0, 0)
        const char* dir;
        bool ceiling;
        double push;
    };
    const std::vector<Row> rows = {
        {-10, -20, "L", false, 2},  {-10, -20, "L", true, -2},  {-10, -20, "R", true, 2},   // I, ax < ay
        {-20, -10, "R", true, -2},  {-20, -10, "R", false, 2},                             // I, ax >= ay
        {20, -10, "L", false, -2},  {20, -10, "L", true, 2},    {10, -20, "L", true, -2},  // II
        {20, -10, "R", false, -2},  {10, -20, "R", false, 2},   {10, -20, "R", true, 2},
        {-10, 20, "L", true, 2},    {-10, 20, "R", true, -2},   {-10, 20, "R", false, -2},  // III
        {-20, 10, "R", false, 2},
        {10, 20, "L", false, 2},    {20, 10, "L", false, -2},   {20, 10, "L", true, 2},    // IV
        {10, 20, "R", true, -2},
        {0, 20, "L", false, 0},     {20, 0, "R", true, 0},      {0, -20, "R", false, 0},    // level or plumb
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.nx) + " " + std::to_string(r.ny) + " " + r.dir + (r.ceiling ? " ceiling" : ""));
        EXPECT_EQ(game::game_throat_2::spin_push(0, 0, r.nx, r.ny, r.dir, r.ceiling), r.push);
    }
}

TEST(BubbleSpin, OnePushTurnsSixtyFourFramesAndTheSpinIsClamped) {
    double vel = 2, turned = 0;
    int frames = 0;
    // Each step returns the present speed and then lowers `vel` by 0.03. From 2, the 64 steps add
    // up to 128 - 0.03 * 2016 = 67.52; the last one turns by 0.11, and at 0.08 the step returns
    // nothing and the loop ends.
    while (auto a = game::game_throat_2::spin_step(vel)) {
        turned += *a;
        ++frames;
    }
    EXPECT_EQ(frames, 64);
    EXPECT_NEAR(turned, 67.52, 0.01);
    EXPECT_NEAR(vel, 0.08, 1e-9);

    // Too high a speed is cut to 11 in either direction before the first turn is returned.
    for (double start : {30.0, -30.0}) {
        double v = start;
        EXPECT_EQ(std::abs(*game::game_throat_2::spin_step(v)), 11);
    }
}

TEST(BubbleSpin, RestartBand) {
    struct Row {
        double x, y;
        bool inside;
    };
    // The points lie on both sides of each edge without fixing it exactly: 361 and 400 are inside,
    // 350 and 455 outside. The 320 passed below limits x on the right, so 330 is out.
    for (const Row& r : std::vector<Row>{{160, 400, true}, {-5, 400, false}, {160, 350, false}, {160, 455, false},
                                         {330, 400, false}, {1, 361, true}}) {
        SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y));
        EXPECT_EQ(game::game_throat_2::in_restart_band(r.x, r.y, 320), r.inside);
    }
}

TEST(BubbleSpin, CellsTurnClockwiseAboutTheSore) {
    Board b;
    // Positive degrees turn clockwise on the screen, with y growing downwards. Cell (8, 8) starts
    // 34 to the right of the sore, at (196, 198.5), and ends at (162, 232.5), while the sore is
    // the pivot and stays.
    b.rotate_cells(90);
    // The cell right of the sore goes below it.
    EXPECT_NEAR(b.cell(8, 8).x, 162, 1e-9);
    EXPECT_NEAR(b.cell(8, 8).y, 198.5 + 34, 1e-9);
    EXPECT_NEAR(b.sore().x, 162, 1e-9);
}

}  // namespace
