/*
 * Keeps a hexagonal grid of coloured cells and works out what a landed bubble does to it. Cells
 * are addressed by row and column from 1, while their x and y turn with the cluster, so adjacency
 * never depends on the current angle. Matching cells are emptied first and cells cut off from the
 * sore second, both reported through the shared hit_list. New colours are drawn from a shuffled
 * bag built from colors_in_play. The free functions hold the geometry and the spin arithmetic, and
 * keep no state.
 */
#include "game/stages/game_throat_2_board.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game::game_throat_2 {

namespace {

constexpr double kOriginX = 160 - 4 * kBubbleSize - 100;  // -76
// Less than a bubble's size, because rows offset by half a bubble nest into each other.
constexpr double kRowSpacing = kBubbleSize - 5;            // 29
constexpr double kFirstRowY = kCeiling + kRowSpacing / 2 - 85;

}  // namespace

int cells_in_row(int row) { return row % 2 == 1 ? 14 : 13; }

std::pair<double, double> start_position(int row, int column) {
    // Odd rows start half a bubble further left: row 1 begins at -76 + 17 = -59, row 2 at -76 + 34
    // = -42. neighbours relies on this offset.
    const double first = kOriginX + (row % 2 == 1 ? kBubbleSize / 2 : kBubbleSize);
    return {first + kBubbleSize * (column - 1), kFirstRowY + kRowSpacing * (row - 1)};
}

Board::Board() { reset(); }

bool Board::valid(int row, int column) const {
    return row >= 1 && row <= kRows && column >= 1 && column <= cells_in_row(row);
}

std::vector<std::pair<int, int>> Board::neighbours(int row, int column) const {
    std::vector<std::pair<int, int>> out;
    const auto add = [&](int r, int c) {
        if (valid(r, c)) out.emplace_back(r, c);
    };
    add(row, column - 1);
    add(row, column + 1);
    // The second diagonal column depends on the row's parity. Cell (6, 6) touches columns 6 and 7
    // in rows 5 and 7, while (7, 6) touches columns 5 and 6 in rows 6 and 8.
    const int other = row % 2 == 0 ? column + 1 : column - 1;
    for (int r : {row - 1, row + 1}) {
        add(r, column);
        add(r, other);
    }
    return out;
}

// Recomputes each position from the layout, so any rotation built up so far is dropped along with
// the colours.
void Board::reset() {
    bubble_grid.assign(kRows, {});
    for (int r = 1; r <= kRows; ++r) {
        auto& row = bubble_grid[r - 1];
        row.resize(cells_in_row(r));
        for (int c = 1; c <= cells_in_row(r); ++c) {
            auto [x, y] = start_position(r, c);
            row[c - 1] = Cell{.x = x, .y = y};
        }
    }
    hit_list.clear();
    colors_in_play.clear();
    for (int c = 1; c <= balls_num; ++c) colors_in_play.push_back(c);
}

std::vector<std::pair<int, int>> Board::init_start_level(const RandomRange& random) {
    reset();
    std::vector<std::pair<int, int>> filled;
    for (int r = 6; r <= 9; ++r)
        for (int c = 6; c <= 9; ++c) {
            Cell& cell_rc = cell(r, c);
            cell_rc.color = random(1, balls_num);
            cell_rc.isConnected = true;
            filled.emplace_back(r, c);
        }
    return filled;
}

// Flood fill over one colour. It empties even a lone bubble, so a minimum group size has to be
// checked by other means. An empty cell matches no colour and ends the walk.
void Board::check_bubble_destroy(int row, int column, int color) {
    Cell& c = cell(row, column);
    if (c.color != color) return;
    hit_list.push_back({.x = row, .y = column, .color = c.color});
    // Must come before the recursion: the emptied cell no longer matches, which stops neighbours
    // from calling back forever.
    c.color.reset();
    for (auto [r, col] : neighbours(row, column)) check_bubble_destroy(r, col, color);
}

// Walks through filled cells of any colour. A flag left over from an earlier pass would block the
// walk, so flags must be cleared first.
void Board::get_connected_bubbles(int row, int column) {
    Cell& c = cell(row, column);
    if (!c.color || c.isConnected) return;
    c.isConnected = true;
    for (auto [r, col] : neighbours(row, column)) get_connected_bubbles(r, col);
}

// Run after the matching cells are emptied, or bubbles that hung on them still count as held. If
// the sore's cell has no colour, nothing is reached and every filled cell falls.
void Board::check_bubbles_fall() {
    for (auto& row : bubble_grid)
        for (auto& c : row) c.isConnected = false;
    get_connected_bubbles(kSoreRow, kSoreColumn);
    for (int r = 1; r <= kRows; ++r)
        for (int col = 1; col <= cells_in_row(r); ++col) {
            Cell& c = cell(r, col);
            if (!c.color || c.isConnected) continue;
            hit_list.push_back({.x = r, .y = col, .color = c.color, .is_unconnected = true});
            c.color.reset();
        }
}

std::optional<std::pair<int, int>> Board::get_closest_position(double x, double y) const {
    std::optional<std::pair<int, int>> best;
    double best_distance = 1000;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= cells_in_row(r); ++c) {
            const Cell& cell_rc = cell(r, c);
            if (cell_rc.color) continue;
            const double d = std::hypot(cell_rc.x - x, cell_rc.y - y);
            // On a tie the later cell in row order wins. With no empty cell within 1000 units the
            // result is empty.
            if (d <= best_distance) {
                best_distance = d;
                best = std::pair{r, c};
            }
        }
    return best;
}

int Board::check_not_nil_bubbles() const {
    int n = 0;
    for (const auto& row : bubble_grid)
        for (const auto& c : row)
            if (c.color) ++n;
    return n;
}

void Board::fill_bubble_row(const RandomRange& random) {
    color_bag.clear();
    const size_t n = colors_in_play.size();
    if (n == 0) return;
    // Gives three of each colour; k % n only changes the starting point. For two colours the
    // indexes run 1, 0, 1, 0, 1, 0.
    for (size_t k = 1; k <= 3 * n; ++k) color_bag.push_back(colors_in_play[k % n]);
    for (size_t i = color_bag.size(); i >= 2; --i) {
        // The shuffle needs both ends of the range included, since j is a position counted from 1.
        const int j = random(1, static_cast<int>(i));
        std::swap(color_bag[i - 1], color_bag[j - 1]);
    }
}

std::optional<int> Board::calculate_new_index(bool recount, const RandomRange& random) {
    if (recount) {
        const size_t before = colors_in_play.size();
        std::vector<bool> marked(balls_num + 1, false);
        // Colours outside 1..balls_num are skipped, so such a marker never enters the bag.
        for (const auto& row : bubble_grid)
            for (const auto& c : row)
                if (c.color && *c.color >= 1 && *c.color <= balls_num) marked[*c.color] = true;
        colors_in_play.clear();
        for (int c = 1; c <= balls_num; ++c)
            if (marked[c]) colors_in_play.push_back(c);
        // A shrunken set rebuilds the bag at once, discarding queued bubbles of colours that have
        // left the board.
        if (colors_in_play.size() < before) {
            if (colors_in_play.empty()) return 3;
            fill_bubble_row(random);
        }
    }
    // The bag must have been filled before the first draw; afterwards it is refilled as soon as
    // its last entry is taken.
    if (color_bag.empty()) return std::nullopt;
    const int next = color_bag.front();
    color_bag.erase(color_bag.begin());
    if (color_bag.empty()) fill_bubble_row(random);
    return next;
}

void Board::rotate_cells(double degrees) {
    // Copied before the loop because the sore's own cell is rotated too, and the pivot must not
    // shift midway.
    const double px = sore().x, py = sore().y;
    for (auto& row : bubble_grid)
        for (auto& c : row) std::tie(c.x, c.y) = rotate_point(c.x, c.y, px, py, degrees);
}

// With y growing downwards, positive degrees turn clockwise: (10, 0) about the origin by 90 gives
// (0, 10).
std::pair<double, double> rotate_point(double x, double y, double px, double py, double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    const double dx = x - px, dy = y - py;
    return {px + dx * std::cos(a) - dy * std::sin(a), py + dx * std::sin(a) + dy * std::cos(a)};
}

bool in_restart_band(double x, double y, double right) {
    const std::pair<double, double> corners[] = {{0, kBandTop}, {0, kBandBottom}, {right, kBandBottom}, {right, kBandTop}};
    bool inside = false;
    for (size_t i = 0, j = 3; i < 4; j = i++) {
        const auto [xi, yi] = corners[i];
        const auto [xj, yj] = corners[j];
        // Each edge crossed to the right of the point flips the result. Horizontal edges fail the
        // first test, so the division never sees yj equal to yi.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// The sign of the push depends on which quarter s lies in relative to n, then on direction,
// ceiling and the steeper axis. For s (100, 50), n (80, 20) and a dir other than "L", ax = 20 is
// below ay = 30, giving kPush whatever the ceiling flag.
double spin_push(double sx, double sy, double nx, double ny, const std::string& dir, bool ceiling,
                 std::string* quarter) {
    const double ax = std::abs(sx - nx), ay = std::abs(sy - ny);
    const bool left = dir == "L";
    const auto say = [quarter](const char* word) {
        if (quarter) *quarter = word;
    };
    if (sx > nx && sy > ny) {
        say("inisde I");
        if (left) return ceiling ? -kPush : kPush;
        if (ax < ay) return kPush;
        return ceiling ? -kPush : kPush;
    }
    if (sx < nx && sy > ny) {
        say("inisde II");
        if (left) return ay < ax ? (ceiling ? kPush : -kPush) : -kPush;
        if (ceiling) return kPush;
        return ay < ax ? -kPush : kPush;
    }
    if (sx > nx && sy < ny) {
        say("inisde III");
        if (left) return kPush;
        if (ceiling) return -kPush;
        return ax < ay ? -kPush : kPush;
    }
    if (sx < nx && sy < ny) {
        say("inisde IV");
        if (!left) return -kPush;
        if (ceiling) return kPush;
        return ay > ax ? kPush : -kPush;
    }
    // Points sharing an x or y belong to no quarter: no push, and quarter stays unwritten.
    return 0;
}

// Returns the angle for this frame and slows vel for the next, so the value returned is the one
// before decay. Within kSpinRest of zero, limits included, it returns nothing and leaves vel
// alone.
std::optional<double> spin_step(double& vel) {
    vel = std::clamp(vel, -kSpinLimit, kSpinLimit);
    if (vel > kSpinRest) {
        const double angle = vel;
        vel -= kSpinDecay;
        return angle;
    }
    if (vel < -kSpinRest) {
        const double angle = vel;
        vel += kSpinDecay;
        return angle;
    }
    return std::nullopt;
}

}  // namespace game::game_throat_2
