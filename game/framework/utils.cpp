#include "game/framework/utils.hpp"

#include <cmath>
#include <cstdio>
#include <set>
#include <system_error>

#include "engine/input/screen.hpp"
#include "engine/util/file_writer.hpp"
#include "engine/util/files.hpp"
#include "engine/util/json.hpp"
#include "engine/util/number_text.hpp"
#include "engine/util/printable.hpp"
#include "game/framework/analytics.hpp"
#include "game/framework/console.hpp"
#include "game/framework/database.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/parental_gate.hpp"

namespace game::utils {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "UTILS";

const fs::path& dir_of(engine::BaseDir d) {
    const auto& dirs = game::G().engine.dirs();
    switch (d) {
        case engine::BaseDir::Resource: return dirs.resources;
        case engine::BaseDir::Temporary: return dirs.temporary;
        case engine::BaseDir::Caches: return dirs.caches;
        case engine::BaseDir::Documents: break;
    }
    return dirs.documents;
}

std::optional<fs::path> path_for(const std::string& name, engine::BaseDir d) {
    if (name.empty()) {
        game::debug(kTag, "fileName is missing");
        return std::nullopt;
    }
    auto p = engine::join_relative(dir_of(d), name);
    if (!p) game::debug(kTag, "no path for " + engine::printable(name));
    return p;
}

// As a script's tostring: whole numbers without a fraction, others with up to 14 digits.
std::string as_text(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number()) return engine::json_number_text(v);
    return engine::dump_json(v);
}

bool is_table(const json& v) { return v.is_object() || v.is_array(); }

void print_entries(const json& table, const std::string& prefix) {
    auto line = [&](const std::string& key, const json& v) {
        if (is_table(v)) {
            game::debug_raw(prefix + "[" + key + "] => {");
            print_entries(v, prefix + "    ");
            game::debug_raw(prefix + "}");
        } else {
            game::debug_raw(prefix + "[" + key + "] => " + as_text(v));
        }
    };
    if (table.is_array()) {
        for (size_t i = 0; i < table.size(); ++i) line(std::to_string(i + 1), table[i]);
    } else {
        for (const auto& [k, v] : table.items()) line(k, v);
    }
}

// The files of this run that exist but were refused (unreadable, too large, not a table). Each is moved aside
// as NAME.damaged before anything is written in its place, so what it held is never lost to a save.
struct RefusedFiles {
    explicit RefusedFiles(engine::Engine&) {}
    std::set<fs::path> waiting;  // not moved aside yet
    std::set<fs::path> ever;     // every one of this run
};

void refuse(const fs::path& p) {
    auto& refused = game::G().engine.service<RefusedFiles>();
    refused.waiting.insert(p);
    refused.ever.insert(p);
}

}  // namespace

std::optional<std::string> read_stored(const fs::path& path, const std::string& name) {
    engine::FileRead r = engine::read_file_limited(path, kMaxStoredFile);
    switch (r.status) {
        case engine::ReadStatus::Ok: return std::move(r.text);
        case engine::ReadStatus::Missing: break;
        case engine::ReadStatus::TooLarge:
            game::debug(kTag, engine::printable(name) + " is larger than 1 MB: not read");
            refuse(path);
            break;
        case engine::ReadStatus::Unreadable:
            game::debug(kTag, engine::printable(name) + " exists but cannot be read");
            refuse(path);
            break;
    }
    return std::nullopt;
}

bool may_replace(const fs::path& path, const std::string& name) {
    auto& refused = game::G().engine.service<RefusedFiles>();
    // Also a file no one tried to read yet: a writer may test only for existence.
    if (!refused.waiting.count(path) && !engine::file_writer().has_pending(path)) {
        const engine::ReadStatus status = engine::probe_file(path);
        if (status == engine::ReadStatus::Unreadable) refuse(path);
    }
    if (!refused.waiting.count(path)) return true;
    if (!engine::move_aside(path)) {
        game::debug(kTag, "not saving over " + engine::printable(name) + ": it cannot be moved aside");
        return false;
    }
    refused.waiting.erase(path);
    game::debug(kTag, engine::printable(name) + " was refused: kept as " + engine::printable(name) + ".damaged");
    return true;
}

void refuse_stored(const std::string& name, const std::string& why) {
    auto p = path_for(name, engine::BaseDir::Documents);
    if (!p) return;
    game::debug(kTag, engine::printable(name) + ": " + why);
    refuse(*p);
}

bool was_refused(const fs::path& path) {
    const auto* refused = game::G().engine.find_service<RefusedFiles>();
    return refused && refused->ever.count(path) > 0;
}

bool fileExists(const std::string& name, engine::BaseDir directory) {
    auto p = path_for(name, directory);
    if (!p) return false;
    if (engine::file_writer().has_pending(*p)) return true;
    switch (engine::probe_file(*p)) {
        case engine::ReadStatus::Ok: return true;
        case engine::ReadStatus::Unreadable:
            if (!was_refused(*p)) game::debug(kTag, engine::printable(name) + " exists but cannot be read");
            refuse(*p);
            break;
        default: break;
    }
    return false;
}

bool saveTable(const json& table, const std::string& name, unsigned mode) {
    auto p = path_for(name, engine::BaseDir::Documents);
    if (!p || !may_replace(*p, name)) return false;
    if (!write_stored(*p, engine::dump_json(table), mode, kTag, "cannot write " + engine::printable(name)))
        return false;
    ++game::G().debug_state.table_writes;
    return true;
}

bool write_stored(const fs::path& path, std::string bytes, unsigned mode, const std::string& tag,
                  const std::string& failure) {
    // What the game would refuse to read back must not cost it the copy it has.
    if (bytes.size() > kMaxStoredFile) {
        game::debug(tag, failure + ": larger than 1 MB");
        return false;
    }
    // A failure on the disk is told by the writer, once per file and kind, and tried again with the next save.
    if (!engine::file_writer().write(path, std::move(bytes), mode)) {
        game::debug(tag, failure);
        return false;
    }
    return true;
}

std::optional<json> loadTable(const std::string& name, engine::BaseDir directory) {
    auto p = path_for(name, directory);
    if (!p) return std::nullopt;
    auto text = read_stored(*p, name);
    if (!text) return std::nullopt;
    auto value = engine::parse_json(*text);
    if (!value || !is_table(*value)) {
        game::debug(kTag, engine::printable(name) + " holds no table");
        refuse(*p);
        return std::nullopt;
    }
    return value;
}

void saveSession() {
    saveTable(session::encode(game::G().session), game::setting().session_data_file.value_or("session.dat"));
}

json copy_table(const json& value) { return value; }

void print_r(const json& value, const std::string& label) {
    if (!game::setting().debug.value_or(false)) return;
    const std::string prefix = label.empty() ? "" : label + "    ";
    if (is_table(value)) print_entries(value, prefix);
    else game::debug_raw(prefix + as_text(value));
}

double calcY(double y) {
    double r = y + game::G().engine.screen().screenOriginY;
    if (game::setting().showAds.value_or(false)) r += game::setting().ads_offset.value_or(50);
    return r;
}

double calcYBottom(double y) { return y - game::G().engine.screen().screenOriginY; }

Suffix getSuffix(double pixels_per_unit) {
    const double scale = std::round(pixels_per_unit * 1e10) / 1e10;
    if (scale >= engine::kHdThreshold) return {"-hd", 0.5, scale};
    return {"", 1, scale};
}

Suffix getSuffix() { return getSuffix(game::G().engine.screen().scale); }

std::string get_sfx_suffix() { return game::setting().targetPlatform.value_or("") == "itunes" ? ".caf" : ".ogg"; }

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
    engine::Engine* e = &g.engine;
    g.engine.set_error_handler([e](const std::string& message, const std::string& trace) {
        if (game::has_globals() && &game::G().engine == e && unhandled_error(message, trace)) return;
        // Left to the system: the log gets it and the frame goes on, since the game never ends itself.
        std::fprintf(stderr, "unhandled error: %s\n%s\n", message.c_str(), trace.c_str());
    });
}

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
    if (g.debug_state.error_countdown >= 0) {
        --g.debug_state.error_countdown;
        return true;
    }
    return false;
}

namespace {

int64_t now_seconds() { return static_cast<int64_t>(std::floor(game::G().engine.clock().wall_seconds())); }

void answer_rate_dialog(int index, const std::string& url) {
    if (!game::has_globals()) return;
    if (index == 1) {
        // The store page leads out of the game, so an adult passes the gate first; a failed gate asks again
        // after the usual delay.
        parental_gate::show_dialog({.success_callback =
                                        [url] {
                                            if (!game::has_globals()) return;
                                            game::G().engine.urls().open(url);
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
    const double after_first_run = game::setting().rate_after_first_run.value_or(NAN);
    if (!std::isnan(after_first_run) && g.session.first_day_rate.value_or(0) != 1 &&
        static_cast<double>(now) - g.session.first_run.value_or(static_cast<double>(now)) > after_first_run) {
        first_run_due = true;
        g.session.first_day_rate = 1;
        saveSession();
    }

    const json& choice = record.rate_dialog_choice;
    const json& date = record.rate_dialog_first_show_date;
    if (!choice.is_number() || choice.get<double>() != 1) return false;
    const bool days_due =
        date.is_number() &&
        date.get<double>() + 86400 * game::setting().rate_after_days.value_or(1) <= static_cast<double>(now);
    if (!days_due && !first_run_due) return false;
    g.engine.alerts().show(game::setting().rate_dialog_title.value_or(""),
                           game::setting().rate_dialog_message.value_or(""), {"Rate", "Remind me later"},
                           [url](int index) { answer_rate_dialog(index, url); });
    return true;
}

}  // namespace game::utils
