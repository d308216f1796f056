#pragma once
#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/display/display_object.hpp"

// The first cross-promotion view: a row of the maker's other games under the title menu, dragged and flicked
// sideways, icons growing towards the middle. The list comes from the maker's service once a week
// ("crossPromo.data", "crossPromoVersion.data", text records); icons are fetched side by side into the
// documents directory. When list and icons are not complete within 10 s, the build's own list in "cross/"
// stands in.
namespace game::crosspromo {

struct State;

struct Options {
    // Receives the row; without it init builds nothing.
    std::shared_ptr<engine::Group> parent_group;
    double size_x = 96, size_y = 130;  // units of one icon at scale 1
    std::optional<double> start_x;     // the first icon's x; absent: the content centre
    double start_y = 0;
    // Hears the tapped game's position in the row (from 1); without it the view opens the store page itself,
    // behind the parental gate.
    std::function<void(const nlohmann::json& token)> item_callback;
};

// This view carries no version mark.
inline constexpr const char* lib_version = nullptr;

// The maker's service host; requests go to the setting `network_mode` + this.
inline constexpr const char* kServiceHost = "services.kestro.example";
inline constexpr const char* kServicePath = "/brindle_games/list.php";
inline constexpr const char* kListFile = "crossPromo.data";
inline constexpr const char* kVersionFile = "crossPromoVersion.data";
inline constexpr double kGap = 10;          // units between neighbouring scaled icons
inline constexpr double kZeroScaleAt = 500; // units from the middle where an icon's scale reaches 0
inline constexpr double kMaxListAge = 604800;  // s before the list is asked for again
inline constexpr int kCheckMs = 500, kChecks = 20, kMaxRefreshes = 20;

// False when nothing was built (no parent group).
bool init(const Options& options);
// The store page of the game at that position (from 1) of the row last shown; nothing for a position the
// row lacks or a game without a store address.
void openDownloadURL(const nlohmann::json& token);
// Removes the row and stops its timers, listeners, request and downloads. Safe when init never ran.
void destroy();

// An icon's scale at a distance from the middle of the content: 1 - distance / 500, at least 0.01.
double scale_at(double distance);

// The row as it stands, for readers and tests.
struct RowInfo {
    size_t icons = 0;
    double velocity = 0;  // units per ms
    bool sliding = false;
    bool checking = false;  // the 500 ms check timer runs
};
std::optional<RowInfo> row_info();

}  // namespace game::crosspromo
