/*
 * Helpers shared across the game: JSON tables on disk, layout and image-scale arithmetic,
 * forwarding to analytics, error reporting and the rating prompt. They keep no state of their own:
 * settings come from game::setting(), while the session, the console and the debug counters live
 * in game::G(), which must exist before most of these calls. Table reads and writes pass through
 * stored_files, which also holds the marks for refused paths. Handlers and dialog callbacks can
 * run after the globals are gone, so they test has_globals() before touching them.
 */
#include "game/framework/utils.hpp"

#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/input/screen.hpp"
#include "engine/util/file_writer.hpp"
#include "engine/util/files.hpp"
#include "engine/util/json.hpp"
#include "engine/util/printable.hpp"
#include "game/framework/analytics.hpp"
#include "game/framework/console.hpp"
#include "game/framework/database.hpp"
#include "game/framework/debug_table.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/parental_gate.hpp"
#include "game/framework/stored_files.hpp"

namespace game::utils {

using nlohmann::json;
namespace {

constexpr const char* kTag = "UTILS";

bool is_table(const json& v) { return v.is_object() || v.is_array(); }

}  // namespace

// A write still pending counts as an existing file and is looked for first, because the disk may
// not show it yet. A file that is there but unreadable gives false, the same as a missing one.
bool fileExists(const std::string& name, engine::BaseDir directory) {
    auto p = stored_files::path_for(name, directory);
    if (!p) return false;
    if (engine::file_writer().has_pending(*p)) return true;
    switch (engine::probe_file(*p)) {
        case engine::ReadStatus::Ok: return true;
        case engine::ReadStatus::Unreadable:
            // Asked before refuse() marks the path; in the reverse order the message would never
            // be logged.
            if (!stored_files::was_refused(*p))
                game::debug(kTag, engine::printable(name) + " exists but cannot be read");
            stored_files::refuse(*p);
            break;
        default: break;
    }
    return false;
}

bool saveTable(const json& table, const std::string& name, unsigned mode) {
    auto p = stored_files::path_for(name, engine::BaseDir::Documents);
    if (!p || !stored_files::may_replace(*p, name)) return false;
    if (!stored_files::write_stored(*p, engine::dump_json(table), mode, kTag,
                                    "cannot write " + engine::printable(name)))
        return false;
    // Reached only when write_stored reports success, so refused and failed saves are not counted.
    ++game::G().debug_state.table_writes;
    return true;
}

std::optional<json> loadTable(const std::string& name, engine::BaseDir directory) {
    auto p = stored_files::path_for(name, directory);
    if (!p) return std::nullopt;
    auto text = stored_files::read_stored(*p, name);
    if (!text) return std::nullopt;
    auto value = engine::parse_json(*text);
    // Text can parse and still be no table: a file holding just 5 or "abc" is refused like a
    // malformed one. The empty optional is tested first, since it must not be dereferenced.
    if (!value || !is_table(*value)) {
        game::debug(kTag, engine::printable(name) + " holds no table");
        stored_files::refuse(*p);
        return std::nullopt;
    }
    return value;
}

void saveSession() {
    saveTable(session::encode(game::G().session), game::setting().session_data_file.value_or("session.dat"));
}

json copy_table(const json& value) { return value; }

void print_r(const json& value, const std::string& label) { debug_table::print(value, label); }

// With screenOriginY at -30, y = 10 gives -20; with showAds on and no ads_offset set, 50 more
// makes it 30.
double calcY(double y) {
    double r = y + game::G().engine.screen().screenOriginY;
    if (game::setting().showAds.value_or(false)) r += game::setting().ads_offset.value_or(50);
    return r;
}

// The origin is subtracted here, so a negative one moves y down: with -30, 560 becomes 590. The ad
// offset plays no part.
double calcYBottom(double y) { return y - game::G().engine.screen().screenOriginY; }

Suffix getSuffix(double pixels_per_unit) {
    // Rounding keeps floating-point noise from deciding the comparison below: 1.499999999999
    // becomes 1.5.
    const double scale = std::round(pixels_per_unit * 1e10) / 1e10;
    if (scale >= engine::kHdThreshold) return {"-hd", 0.5, scale};
    return {"", 1, scale};
}

Suffix getSuffix() { return getSuffix(game::G().engine.screen().scale); }

std::string get_sfx_suffix() { return game::setting().targetPlatform.value_or("") == "itunes" ? ".caf" : ".ogg"; }

// Entries that are not numbers keep the default 1 and those past the fourth are ignored, so [255,
// 0] gives 1, 0, 1, 1. Values are not clamped: 510 gives 2.
std::array<double, 4> rgb2unit(const json& colour) {
    std::array<double, 4> out{1, 1, 1, 1};
    if (!colour.is_array()) return out;
    for (size_t i = 0; i < out.size() && i < colour.size(); ++i)
        if (colour[i].is_number()) out[i] = colour[i].get<double>() / 255.0;
    return out;
}

bool init_google_analytics() { return analytics::init_google_analytics(); }
bool init_firebase_analytics() { return analytics::init_firebase_analytics(); }
bool init_gameanalytics() { return analytics::init_gameanalytics(); }
bool logEvent(const json& category, const json& action, const json& label) {
    return analytics::logEvent(category, action, label);
}
bool logScreen(const json& name) { return analytics::logScreen(name); }
bool log(const json& event, const std::string& category) { return analytics::log(event, category); }

void handleErrors(bool stop) {
    auto& g = game::G();
    if (!g.console) {
        g.console = game::make_owned<console::Console>(g.engine);
        g.console->start({.font_size = 6});
    }
    if (stop) {
        g.engine.set_error_handler(nullptr);
        return;
    }
    // The handler keeps the engine's address and compares it with the current globals, so an error
    // raised after they are gone, or under another engine, never reaches unhandled_error.
    engine::Engine* e = &g.engine;
    g.engine.set_error_handler([e](const std::string& message, const std::string& trace) {
        if (game::has_globals() && &game::G().engine == e && unhandled_error(message, trace)) return;
        // Left to the system: the log gets it and the frame goes on, since the game never ends itself.
        std::fprintf(stderr, "unhandled error: %s\n%s\n", message.c_str(), trace.c_str());
    });
}

// The report goes to analytics before the debug setting is read, so both kinds of build send it.
bool unhandled_error(const std::string& message, const std::string& trace) {
    logEvent("errors", "errorMessage: " + message, "stackTrace: " + trace);
    if (!game::setting().debug.value_or(false)) return true;
    auto& g = game::G();
    if (g.console) {
        const console::Rgb red{1, 0, 0};
        g.console->print("-- RUNTIME ERROR ( " + std::to_string(g.debug_state.error_countdown) +
                             " ) -------------------------------------------",
                         red);
        g.console->print(message, red);
        g.console->print(trace, red);
        g.console->print("---------------------------------------------------------------", red);
    }
    // The countdown stops at -1. From 2, three more errors are swallowed, printed as 2, 1 and 0;
    // later ones still print, with -1, but return false.
    if (g.debug_state.error_countdown >= 0) {
        --g.debug_state.error_countdown;
        return true;
    }
    return false;
}

namespace {

// Wall time, because the results are compared with dates stored in earlier runs.
int64_t now_seconds() { return static_cast<int64_t>(std::floor(game::G().engine.clock().wall_seconds())); }

// The index follows the order of the labels passed in rateDialog: 1 is "Rate", 2 is "Remind me
// later". Any other index records nothing, so the stored choice and date stay as they were.
void answer_rate_dialog(int index, const std::string& url) {
    if (!game::has_globals()) return;
    if (index == 1) {
        // The store page leads out of the game, so an adult passes the gate first; a failed gate asks again
        // after the usual delay.
        parental_gate::show_dialog({.success_callback =
                                        [url] {
                                            if (!game::has_globals()) return;
                                            game::G().engine.urls().open(url);
                                            // Passes 2, whereas rateDialog goes on only while the
                                            // stored choice is 1.
                                            database::setRateDialog(2, now_seconds());
                                        },
                                    .fail_callback =
                                        [] {
                                            if (game::has_globals()) database::setRateDialog(1, now_seconds());
                                        }});
    } else if (index == 2) {
        database::setRateDialog(1, now_seconds());
    }
}

}  // namespace

bool rateDialog() {
    auto& g = game::G();
    database::new_();
    if (!g.run.showRateDialog || !game::setting().rateDialog.value_or(false)) return false;
    const std::string url = game::setting().ReviewURL.value_or("");
    if (url.empty()) {
        game::debug(kTag, "rateDialog: no store page");
        return false;
    }
    const auto record = database::getRateDialog();
    const int64_t now = now_seconds();

    // Once per installation, the first visit long enough after the first start may ask at once.
    bool first_run_due = false;
    // NAN stands for an unset delay and switches this path off. With a delay of 3600 and a first
    // run at 1000, the path opens at 4601, since the comparison is strict. A missing first_run
    // counts as now, an age of 0.
    const double after_first_run = game::setting().rate_after_first_run.value_or(NAN);
    if (!std::isnan(after_first_run) && g.session.first_day_rate.value_or(0) != 1 &&
        static_cast<double>(now) - g.session.first_run.value_or(static_cast<double>(now)) > after_first_run) {
        first_run_due = true;
        g.session.first_day_rate = 1;
        // Saved before the dialog appears, so a game closed while it is open does not take this
        // path again.
        saveSession();
    }

    const json& choice = record.rate_dialog_choice;
    const json& date = record.rate_dialog_first_show_date;
    // The type is tested first because get<double>() throws on a value that is not numeric, such
    // as null.
    if (!choice.is_number() || choice.get<double>() != 1) return false;
    // With a stored date of 1000000 and three days, the dialog is due from 1259200 on, that second
    // included. Without a numeric date only the first-run path can ask.
    const bool days_due =
        date.is_number() &&
        date.get<double>() + 86400 * game::setting().rate_after_days.value_or(1) <= static_cast<double>(now);
    if (!days_due && !first_run_due) return false;
    // The callback holds its own copy of the address, since the answer may come after this
    // function has returned; true therefore means asked, not answered.
    g.engine.alerts().show(game::setting().rate_dialog_title.value_or(""),
                           game::setting().rate_dialog_message.value_or(""), {"Rate", "Remind me later"},
                           [url](int index) { answer_rate_dialog(index, url); });
    return true;
}

}  // namespace game::utils
