#pragma once
#include <array>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/resources.hpp"

namespace utils {

// Files. A name is relative to the directory and may hold folders ("xpcache/a.png"); an absolute name
// or one holding "..", a backslash or a NUL forms no path. A name from downloaded or saved data must be
// checked as a plain name (engine::is_plain_name) before it reaches these.
bool fileExists(const std::string& name, engine::BaseDir directory = engine::BaseDir::Documents);
// Written whole through a temporary and a rename; the folder must exist. Always the documents directory.
bool saveTable(const nlohmann::json& table, const std::string& name);
// A JSON object or list; nothing when no path forms, the file cannot be read or it is not a table.
std::optional<nlohmann::json> loadTable(const std::string& name, engine::BaseDir directory = engine::BaseDir::Documents);
// The process-wide session into the file named by the setting `session_data_file`.
void saveSession();

// Session fields of the wrong type read as absent.
bool session_bool(const std::string& key, bool def);
double session_number(const std::string& key, double def);

nlohmann::json copy_table(const nlohmann::json& value);
// Debug builds only: one line per entry, nested tables indented by four blanks.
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

}  // namespace utils
