#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/event_bus.hpp"
#include "engine/core/owner.hpp"
#include "engine/display/display_object.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "engine/render/resources.hpp"

namespace game::utils {

// Files. A name is relative to the directory and may hold folders ("xpcache/a.png"); an absolute name
// or one holding "..", a backslash or a NUL forms no path. A name from downloaded or saved data must be
// checked as a plain name (engine::is_plain_name) before it reaches these. Their limits and refusals are
// those of stored_files.
bool fileExists(const std::string& name, engine::BaseDir directory = engine::BaseDir::Documents);
// Written whole through a temporary and a rename; the folder must exist. Always the documents directory.
// mode: the file's permission bits (0600 for what only this game may read).
bool saveTable(const nlohmann::json& table, const std::string& name, unsigned mode = 0644);
// A JSON object or list; nothing when no path forms, the file cannot be read or it is not a table.
std::optional<nlohmann::json> loadTable(const std::string& name, engine::BaseDir directory = engine::BaseDir::Documents);
// The process-wide session into the file named by the setting `session_data_file`.
void saveSession();

nlohmann::json copy_table(const nlohmann::json& value);
// Debug builds only: one line per entry, nested tables indented by four blanks (debug_table::print).
void print_r(const nlohmann::json& value, const std::string& label = "");

// Layout against the visible area (the screen inside the 360 x 570 design area).
double calcY(double y);
double calcYBottom(double y);

struct Suffix {
    std::string suffix;  // "" or "-hd"
    double multiplier;   // 1 or 0.5
    double scale;        // device pixels per content unit, rounded to ten decimals
};
Suffix getSuffix();
Suffix getSuffix(double pixels_per_unit);
// ".caf" on the "itunes" build, ".ogg" elsewhere.
std::string get_sfx_suffix();

// Components 0..255 to 0..1; a missing component (or a colour that is not a list) is 1.
std::array<double, 4> rgb2unit(const nlohmann::json& colour);

// The analytics front (see analytics.hpp); a null argument stands for an absent one.
bool init_google_analytics();
bool init_firebase_analytics();
bool init_gameanalytics();
bool logEvent(const nlohmann::json& category, const nlohmann::json& action, const nlohmann::json& label = nullptr);
bool logScreen(const nlohmann::json& name);
bool log(const nlohmann::json& event, const std::string& category = "design");

// Makes and starts the on-screen console once, then installs the unhandled-error handler (removes it with
// stop). Debug builds print errors into the console; release builds report them and play on.
void handleErrors(bool stop = false);
// The handler: reports the error; true when it is handled here. A debug build swallows ten; every later
// one is left to the system, which here means a line on stderr while the game plays on.
bool unhandled_error(const std::string& message, const std::string& trace);

// Asks the player to rate the game when it is due and returns true; false otherwise. Makes "options.data"
// on every call. Needs showRateDialog (set by the reception) and a store page `ReviewURL`.
bool rateDialog();

// Developer tools (utils_devtools.cpp). Ordinary play reaches only testNetworkConnection and the
// "Loading..." text (G().debug_state.loading_img, which the key handler reads). memUsage, list_timers and the
// screenshot strip print in every build; the other lines are debug lines.

// Their overlays and counters, one set per run.
struct DevTools {
    explicit DevTools(engine::Engine& e) : owner(e) {}
    engine::DisplayPtr ad;                       // the placeholder banner
    double mem_high = 0, tex_high = 0;           // highest values measured
    engine::ListenerId monitor = 0;              // monitorMem's frame listener
    std::shared_ptr<engine::Group> mem_display;  // displayMemUsage's overlay
    engine::ListenerId mem_display_listener = 0;
    bool mem_running = false;                    // while that overlay is up
    int screenshots = 0;                         // files saved in this run
    engine::Owner owner;                         // the frame listeners end with the record
};
DevTools& dev_tools();

// Only with the settings `simulateAds` and `showAds`: a black bar (plain) or "kestro_banner-vertical.png",
// at the top centre of the visible area, as dev_tools().ad. Always removes the previous one first.
void simulateAds(engine::TouchListener listener = {}, bool plain = false);
void removeSimulateAds();

// Layout overlays on the stage; the caller removes them. Steps in units, at most 100 lines each way.
std::shared_ptr<engine::Group> grid(double hstep = 20, double vstep = 20);
std::shared_ptr<engine::Rect> safe_frame();

// Prints and returns "| MEM: m - high: mh | TEX: t - high: th |": the heap in use in kilobytes / 1000
// (8 decimals) and the textures in bytes / 1,000,000 (6 decimals), after the prefix when given.
std::string memUsage(const std::optional<std::string>& prefix = std::nullopt);
void monitorMem(bool stop = false);
void displayMemUsage(bool stop = false);

// "Loading..." in the middle of the content area, as G().debug_state.loading_img; the back key then reaches no scene.
void show_loading(bool show);
// The platform's activity indicator.
void loading_screen(bool on);

// h:mm:ss, hours unpadded.
std::string formatTime(double seconds);
// Local time minus universal time in seconds, without a daylight-saving correction.
long get_timezone();

// A nearly invisible strip at the visible top. A touch that begins on it saves "shots_android_<n>.jpg" in
// the documents directory: mode 1 the screen, 3 the whole stage; 2 (the older scene manager's scene) has
// nothing to save here.
std::shared_ptr<engine::Rect> screenshotButton(int mode = 1);

// Debug builds only: drag the object about and read its place; the release prints "coords: x = ...".
void show_coords(const engine::DisplayPtr& object, double offset_x = 0, double offset_y = 0);

// Polygons as flat coordinate lists x1, y1, x2, y2...
std::shared_ptr<engine::Line> draw_outline(const std::vector<double>& points);
std::vector<double> polygon2outline(const std::vector<engine::Vec2>& points);
std::vector<engine::Vec2> outline2polygon(const std::vector<double>& points);
struct PolygonOptions {
    std::shared_ptr<engine::Group> group;  // points in its coordinates, the line inside it
    engine::Color color{1, 0, 0, 1};
    bool terminal = false;  // print the points
    std::string filename;   // save the flat list as this name followed by ".json"
};
// Every touch that ends unclaimed adds a point; remove the returned listener to stop.
engine::ListenerId create_polygon(PolygonOptions options = {});

// Splits a skeletal-animation document of the resource directory into one documents file per animation
// (prefix + name + ".json"), a list of the names and a list of {animation, event}; with output, also the
// document without its animations. False when there is nothing to read.
bool spine_export_animations(const std::string& path, const std::string& output = "",
                             const std::string& prefix = "anim_");

// Debug builds: the number of running timers. list_timers: every timer with its fields, in every build.
void print_timers();
void list_timers();

// Standard Base64 with padding; a text that is not Base64 decodes to nothing.
std::string base64_encode(std::string_view text);
std::string base64_decode(std::string_view text);

struct TrimOptions {
    std::optional<double> width;  // units; nothing is trimmed without it
    std::string align = "left";   // "left", "center" or "right": the edge that stays
    std::string suffix;           // added when anything was dropped
};
// Drops last characters (at most 101) until the text fits the width; the aligned edge stays where it was,
// also once the suffix is added.
void trim_new_text(engine::Text& text, const TrimOptions& options);

// Whether value equals an element of the list, up to its length (the first null ends a list).
bool in_array(const nlohmann::json& value, const nlohmann::json& list);

// Always true: no test is made.
bool testNetworkConnection();

// A field name that holds a secret, a token or a code (idToken, serverAuthCode, gameanalytics_secret_key...):
// its value is never printed or shown in the clear.
bool is_secret_key(std::string_view name);

}  // namespace game::utils
