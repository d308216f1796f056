#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The bubble shooter's hexagonal board, its colour bag and its spin rules, free of any display so that the
// stage and the tests share them. Rows and columns count from 1; odd rows hold 14 cells, even rows 13.
namespace game::game_throat_2 {

inline constexpr double kBubbleSize = 34;
inline constexpr int kRows = 14;
inline constexpr double kCeiling = 66;        // y of the ceiling line
inline constexpr double kStickDistance = 25.5;
inline constexpr int kSoreRow = 8, kSoreColumn = 7;
inline constexpr double kBandTop = 360, kBandBottom = 450;
inline constexpr double kSpinLimit = 11;      // degrees per frame
inline constexpr double kSpinRest = 0.1;
inline constexpr double kSpinDecay = 0.03;
inline constexpr double kPush = 2;

struct Cell {
    double x = 0, y = 0;
    std::optional<int> color;  // 1..5, or 0 for the sore
    bool isConnected = false;
};

struct HitEntry {
    int x = 0, y = 0;  // row, column
    std::optional<int> color;
    bool is_unconnected = false;
};

// A uniform integer in [lo, hi].
using RandomRange = std::function<int(int lo, int hi)>;

int cells_in_row(int row);
// The starting centre of a cell.
std::pair<double, double> start_position(int row, int column);

class Board {
public:
    Board();

    std::vector<std::vector<Cell>> bubble_grid;  // [row - 1][column - 1]
    std::vector<HitEntry> hit_list;
    std::vector<int> colors_in_play;
    std::vector<int> color_bag;
    int balls_num = 5;

    bool valid(int row, int column) const;
    Cell& cell(int row, int column) { return bubble_grid[row - 1][column - 1]; }
    const Cell& cell(int row, int column) const { return bubble_grid[row - 1][column - 1]; }
    // In fill order: left, right, the row above, the row below (column c first in each).
    std::vector<std::pair<int, int>> neighbours(int row, int column) const;

    // Every cell at its starting place and empty; colors_in_play 1..balls_num.
    void reset();
    // reset(), then the 4 x 4 block of rows and columns 6..9 filled with random colours. Returns the cells
    // filled, in row order.
    std::vector<std::pair<int, int>> init_start_level(const RandomRange& random);

    void check_bubble_destroy(int row, int column, int color);
    void get_connected_bubbles(int row, int column);
    void check_bubbles_fall();
    // The nearest empty cell; a tie goes to the later cell. Absent when every cell is taken.
    std::optional<std::pair<int, int>> get_closest_position(double x, double y) const;
    int check_not_nil_bubbles() const;

    void fill_bubble_row(const RandomRange& random);
    std::optional<int> calculate_new_index(bool recount, const RandomRange& random);

    // Turns every cell centre by `degrees` (clockwise on screen) about the sore cell's centre.
    void rotate_cells(double degrees);
    const Cell& sore() const { return cell(kSoreRow, kSoreColumn); }
};

// (x, y) turned by `degrees` about (px, py), clockwise with y pointing down.
std::pair<double, double> rotate_point(double x, double y, double px, double py, double degrees);
// Whether a point lies in the restart band, whose right edge is `right`.
bool in_restart_band(double x, double y, double right);

// The push a stick gives the spin: S the sore's centre, N the new bubble's; `quarter` gets the debug word.
double spin_push(double sx, double sy, double nx, double ny, const std::string& dir, bool ceiling,
                 std::string* quarter = nullptr);
// One frame of the spin: clamps vel, returns the angle to turn by this frame (absent when at rest) and
// decays vel.
std::optional<double> spin_step(double& vel);

}  // namespace game::game_throat_2
