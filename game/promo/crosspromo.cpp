/*
 * Shows a sliding row of game icons that can be tapped, fed by a list kept in Documents and
 * renewed from a server. generate decides the source: a fresh list with its icons on disk is shown
 * at once, otherwise a request goes out and a timer runs check until the icons have arrived or the
 * bundled list takes over. One State record, held by the globals, carries the row, the slide, the
 * timer and the transfers, and its owner binds the callbacks that refer to it. destroy ends the
 * view but keeps the record and its list, so a link can still be opened afterwards.
 */
#include "game/promo/crosspromo.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/input/screen.hpp"
#include "engine/util/files.hpp"
#include "engine/util/json.hpp"
#include "engine/util/printable.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/lib_loading.hpp"
#include "game/framework/load_save.hpp"
#include "game/framework/parental_gate.hpp"
#include "game/framework/piece_table.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/utils.hpp"
#include "game/promo/lib_crosspromo_v2.hpp"

namespace game::crosspromo {

using nlohmann::json;

namespace {

constexpr const char* kFolder = "cross/";
constexpr double kMiddle = engine::kContentWidth / 2;
// Velocity is in units per ms, so 0.5 moves the row 15 units in the first frame and, after
// friction, 13.5 in the next.
constexpr double kSlideStep = 30;      // units per frame per unit of velocity
constexpr double kFriction = 0.9;      // velocity kept per frame
// Ends the slow tail of a slide: from a velocity of 1, friction brings it under this limit after
// 44 frames.
constexpr double kStopBelow = 0.01;    // units per ms
constexpr double kPushBack = 0.2;      // units per ms, at either end
// Measured along x alone: 9.9 units is still a tap, 10 starts a slide.
constexpr double kTapTravel = 10;      // units a tap may move, exclusive

void say(const std::string& text) { game::debug("CROSSPROMO", text); }

engine::Engine& eng() { return game::G().engine; }

// Whole seconds, as the saved dates are kept.
int64_t now_s() { return static_cast<int64_t>(std::floor(eng().clock().wall_seconds())); }

// A record that is no object, an absent field and a field of another type all read as empty text.
std::string str(const json& record, const char* key) {
    if (!record.is_object()) return {};
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The text record format turns numeric texts into numbers; the analytics labels want them back as text.
std::string text_of(const json& v) {
    // A game named 2048 may have been read as a number and comes back as the text "2048"; an
    // absent value becomes "nil".
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "nil";
    return engine::dump_json(v);
}

}  // namespace

// What an icon of the row stands for, and where a touch that began on it took hold (own units).
struct Icon {
    // onItemTouch turns this into the anchor by taking 1 off, so it must match the icon's place in
    // State::icons.
    int index = 0;       // its place in the row, from 1
    int data_index = 0;  // its entry in the list, from 1
    std::string app_name;
    bool isFocus = false;
    double xStart = 0, yStart = 0;
};

// Made by the first init and reused by later ones, so a field that init or generate does not reset
// keeps its value from the view before.
struct State : std::enable_shared_from_this<State> {
    State() {
        owner.hold(*this);
    }

    bool active = false;
    std::shared_ptr<engine::Group> parent, row;
    std::vector<std::shared_ptr<engine::Image>> icons;
    lib_object::PieceTable<Icon> icon_records;
    json games = json::array();  // the shown row's list; kept after destroy for openDownloadURL
    double size_x = 96, size_y = 130;
    std::function<void(const json&)> item_callback;
    double start_x = kMiddle, next_x = kMiddle, icons_y = 0;
    double velocity = 0;
    // Place in icons, from 0, of the icon that is moved directly; layoutItems sets the others
    // around it.
    size_t anchor = 0;
    double touch_start_x = 0;
    int64_t touch_start_time = 0;
    lib_object::BaseObjectPtr dots;
    engine::TimerHandle check_timer;
    int currentCheck = 0;
    // Requests made since init because the list was too old. The limit on it ends the loop of
    // generate, askForDownload and check when the server does not answer and the list stays old.
    int refreshes = 0;
    engine::ListenerId slide = 0;
    // Kept so that destroy can cancel them; each answer takes its own id out.
    std::set<uint64_t> transfers;  // list requests and icon downloads under way
    // Must stay the last member: members are destroyed in reverse order, so the owner ends its
    // callbacks while the fields they use still exist.
    engine::Owner owner{eng()};    // the slide, the checks, the touches and the answers end with the record
};

namespace {

// Null when there are no globals or init has not yet run; ensure_state is the one that makes the
// record.
State* state() { return game::has_globals() ? game::G().crosspromo.get() : nullptr; }

State& ensure_state() {
    auto& g = game::G();
    if (!g.crosspromo) g.crosspromo = std::make_shared<State>();
    return *g.crosspromo;
}

std::string network_mode() { return game::setting().network_mode.value_or("https://"); }

// Picks the icon address for the image suffix in use; any suffix other than the two tested takes
// the plain one.
std::string chosen_address(const json& record) {
    const std::string& suffix = game::G().suffix;
    if (suffix == "-xhd") return str(record, "url_icon_xhd");
    if (suffix == "-hd") return str(record, "url_icon_hd");
    return str(record, "url_icon");
}

// Positions come back from the text records as numbers 1..n (a list) or, with gaps, as numbered keys.
json as_list(const json& table) {
    if (table.is_array()) return table;
    json list = json::array();
    if (!table.is_object()) return list;
    std::vector<std::pair<double, json>> numbered;
    for (auto it = table.begin(); it != table.end(); ++it) {
        char* end = nullptr;
        const double n = std::strtod(it.key().c_str(), &end);
        // The whole key has to read as a number, so "4x" is dropped.
        if (end != it.key().c_str() + it.key().size()) continue;
        numbered.emplace_back(n, it.value());
    }
    // The object gives its keys in text order, "10" before "2"; sorting by value puts them right.
    // Gaps close up, so keys 1 and 3 become the first and second entries.
    std::stable_sort(numbered.begin(), numbered.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [n, v] : numbered) list.push_back(std::move(v));
    return list;
}

// Records whose image names are not plain image file names are left out of every list read, and a list
// longer than a row could ever show is cut.
json clean(const json& list) {
    json kept = json::array();
    for (const json& record : list) {
        // Counts the records kept, not those read, so refused ones do not use up room.
        if (kept.size() >= lib_crosspromo_v2::kMaxGames) {
            say("list cut to " + std::to_string(lib_crosspromo_v2::kMaxGames) + " games");
            break;
        }
        // Both names are needed: the row names its image after url_icon, while the download and
        // the check on disk use the address for the current suffix.
        if (record.is_object() && lib_crosspromo_v2::image_name(str(record, "url_icon")) &&
            lib_crosspromo_v2::image_name(chosen_address(record))) {
            kept.push_back(record);
            continue;
        }
        say("refused image name for: " + text_of(record.is_object() ? record.value("app_id", json()) : record));
    }
    return kept;
}

// A missing file, an unreadable one and one without a usable game all give nothing, so a returned
// list has at least one game.
std::optional<json> read_list(const std::string& name, engine::BaseDir dir) {
    if (!utils::fileExists(name, dir)) return std::nullopt;
    auto table = load_save::Load(name, dir);
    if (!table) return std::nullopt;
    json kept = clean(as_list(*table));
    if (kept.empty()) {
        say(name + " holds no game");
        return std::nullopt;
    }
    return kept;
}

std::optional<json> stored_list() { return read_list(kListFile, engine::BaseDir::Documents); }

std::optional<json> default_list() {
    const std::string store = game::setting().targetPlatform.value_or("");
    // The store becomes part of a file name, so a text that is not a plain name gives no default
    // list.
    if (!engine::is_plain_name(store)) return std::nullopt;
    return read_list(std::string(kFolder) + "crossPromo_" + store + ".data", engine::BaseDir::Resource);
}

// One missing icon is enough for false. The list is read from disk again at each call, so a list
// saved by on_list meanwhile is the one tested.
bool iconsDownloaded() {
    auto list = stored_list();
    if (!list) return false;
    for (const json& record : *list) {
        auto name = lib_crosspromo_v2::image_name(chosen_address(record));
        if (!name || !utils::fileExists(lib_crosspromo_v2::icon_path(*name))) return false;
    }
    return true;
}

// Stamps the present time whatever the version, and generate measures the list's age from that
// stamp.
bool save_version(const json& version) {
    return load_save::Save({{"version", version}, {"last_update", now_s()}}, kVersionFile);
}

// Layout ------------------------------------------------------------------------------------------------

double content_x(const engine::Image& icon) {
    const engine::Group* parent = icon.parent();
    return parent ? parent->local_to_content({icon.x, icon.y}).x : icon.x;
}

// Converts the wanted content x together with the icon's present content y, so the result also
// holds in a parent that is turned; icon.y itself is not written.
void put_at_content_x(engine::Image& icon, double cx) {
    const engine::Group* parent = icon.parent();
    icon.x = parent ? parent->content_to_local({cx, parent->local_to_content({icon.x, icon.y}).y}).x : cx;
}

double scale_icon(engine::Image& icon) {
    const double s = scale_at(std::abs(content_x(icon) - kMiddle));
    icon.xScale = icon.yScale = s;
    return s;
}

// Leaves icon a where it is and places the others outward from it, right side first. The scale
// depends on the distance from the middle and the position depends on the scale, so an icon is
// first put a full width away, scaled there, then pulled in. With size_x 96 and scales 1 and 0.8,
// the centers end up 48 + 38.4 plus the gap apart.
void layoutItems(State& st, size_t a) {
    auto& icons = st.icons;
    if (a >= icons.size()) return;
    const double half = st.size_x / 2;
    double prev = scale_icon(*icons[a]);
    for (size_t i = a + 1; i < icons.size(); ++i) {
        icons[i]->x = icons[i - 1]->x + st.size_x;
        const double s = scale_icon(*icons[i]);
        icons[i]->x = icons[i - 1]->x + half * prev + kGap + half * s;
        prev = s;
    }
    double next = icons[a]->xScale;
    // Testing before the decrement lets the unsigned index run down to 0 without wrapping; with a
    // at 0 the loop does not run.
    for (size_t i = a; i-- > 0;) {
        icons[i]->x = icons[i + 1]->x - st.size_x;
        const double s = scale_icon(*icons[i]);
        icons[i]->x = icons[i + 1]->x - half * next - kGap - half * s;
        next = s;
    }
}

// Puts an end icon back on the middle when the row has been pulled past it; true when it did.
bool clamp_first(State& st) {
    // Laying out again from the end icon keeps that icon exactly on the middle and moves the rest
    // to suit.
    if (st.icons.empty() || content_x(*st.icons.front()) <= kMiddle) return false;
    put_at_content_x(*st.icons.front(), kMiddle);
    layoutItems(st, 0);
    return true;
}

bool clamp_last(State& st) {
    if (st.icons.empty() || content_x(*st.icons.back()) >= kMiddle) return false;
    put_at_content_x(*st.icons.back(), kMiddle);
    layoutItems(st, st.icons.size() - 1);
    return true;
}

// Slide --------------------------------------------------------------------------------------------------

void stop_slide(State& st) {
    // An id of 0 means no slide is running, so stopping twice does no harm.
    if (st.slide) eng().events().remove(st.slide);
    st.slide = 0;
}

void slideListener(State& st) {
    // The icons may have been removed since the slide began; with none left, even anchor 0 is out
    // of range and the slide ends.
    if (st.anchor >= st.icons.size()) return stop_slide(st);
    st.icons[st.anchor]->x += kSlideStep * st.velocity;
    st.velocity *= kFriction;
    bool stop = false;
    if (std::abs(st.velocity) < kStopBelow) {
        st.velocity = 0;
        stop = true;
    }
    layoutItems(st, st.anchor);
    // At an end the anchor changes to the icon just put on the middle, and a small velocity sends
    // the row back into its range from there.
    if (clamp_first(st)) {
        st.anchor = 0;
        st.velocity = -kPushBack;
    }
    if (clamp_last(st)) {
        st.anchor = st.icons.size() - 1;
        st.velocity = kPushBack;
    }
    if (stop) stop_slide(st);
}

void start_slide(State& st) {
    // Ends a slide already running, so a single frame listener moves the row.
    stop_slide(st);
    st.slide = st.owner.listen("enterFrame", [&st](const engine::Event&) {
        slideListener(st);
        return false;
    });
}

// Touch -------------------------------------------------------------------------------------------------

void tapped(State& st, engine::Image& icon) {
    if (auto* s = game::G().sounds.get()) s->buttonSound();
    st.velocity = 0;
    const Icon* record = st.icon_records.find(icon);
    // Index 0 stands for an icon without a record; openDownloadURL refuses it, as it counts from
    // 1.
    const json index = record ? record->data_index : 0;
    utils::logEvent("crosspromo", "crosspromo icon touched", "App name: " + (record ? record->app_name : std::string()));
    if (st.item_callback) {
        auto callback = st.item_callback;  // the callback may end the view
        callback(index);
        return;
    }
    // Reached when the view has no callback of its own. The link opens from the gate's success
    // callback, which holds a copy of the index and not the view, so the view may end while the
    // dialog is up.
    parental_gate::show_dialog({.success_callback = [index] { openDownloadURL(index); }});
}

bool onItemTouch(State& st, const std::weak_ptr<engine::Image>& weak_icon, engine::TouchEvent& ev) {
    auto icon = weak_icon.lock();
    if (!icon || !st.active) return true;
    // Any touch on an icon halts a running slide, so the row does not move by itself under the
    // finger.
    stop_slide(st);
    Icon& record = st.icon_records.of(*icon);
    if (ev.phase == "began") {
        // Focus keeps the later phases coming to this icon when the finger leaves it; isFocus
        // makes the phases below ignore a touch that did not begin here.
        eng().input().set_focus(icon);
        record.isFocus = true;
        const engine::Vec2 own = icon->content_to_local({ev.x, ev.y});
        record.xStart = own.x;
        record.yStart = own.y;
        st.touch_start_x = ev.x;
        st.touch_start_time = ev.time;
        st.anchor = record.index ? static_cast<size_t>(record.index - 1) : 0;
        st.velocity = 0;
    } else if (ev.phase == "moved" && record.isFocus) {
        const double x_start = record.xStart;
        const engine::Group* parent = icon->parent();
        const double local = parent ? parent->content_to_local({ev.x, ev.y}).x : ev.x;
        icon->x = local - x_start;
        // The touched icon became the anchor at "began", so it follows the finger and the others
        // are placed around it.
        layoutItems(st, st.anchor);
        clamp_first(st);
        clamp_last(st);
    } else if (ev.phase == "ended" && record.isFocus) {
        eng().input().set_focus(nullptr);
        record.isFocus = false;
        // At least 1 ms, so a touch that begins and ends at the same time does not divide by zero.
        const double dt = static_cast<double>(std::max<int64_t>(ev.time - st.touch_start_time, 1));
        const double dx = ev.x - st.touch_start_x;
        const engine::Bounds b = icon->content_bounds();
        const bool inside = ev.x >= b.xMin && ev.x <= b.xMax && ev.y >= b.yMin && ev.y <= b.yMax;
        if (inside && std::abs(dx) < kTapTravel) {
            tapped(st, *icon);
        } else {
            // Mean velocity over the whole touch: 60 units in 200 ms gives 0.3, which moves the
            // row 9 units in the first frame.
            st.velocity = dx / dt;
            start_slide(st);
        }
    }
    return true;
}

// Row ---------------------------------------------------------------------------------------------------

void remove_dots(State& st) {
    if (st.dots) st.dots->destroy();
    st.dots.reset();
}

void remove_icons(State& st) {
    for (auto& icon : st.icons) icon->remove_self();
    st.icons.clear();
}

void create_cross_slider(State& st, engine::BaseDir dir = engine::BaseDir::Documents) {
    if (!st.row) return;
    remove_icons(st);
    st.next_x = st.start_x;
    // An empty list leaves the loading dots up, since generate calls this right after asking for a
    // download.
    if (!st.games.empty()) remove_dots(st);
    int position = 0;
    for (const json& game : st.games) {
        ++position;
        auto name = lib_crosspromo_v2::image_name(str(game, "url_icon"));
        // The lists shown here have passed clean, which tests the same url_icon, so no record is
        // expected to drop out and position - 1 remains the icon's place in icons.
        if (!name) continue;
        const std::string path = dir == engine::BaseDir::Resource ? kFolder + *name : lib_crosspromo_v2::icon_path(*name);
        auto icon = engine::Image::make(eng().resources(), path, st.size_x, st.size_y, dir);
        icon->name = "crosspromo_icon_" + std::to_string(position);
        icon->anchorX = 0.5;
        icon->anchorY = 0.72;
        icon->x = st.next_x;
        icon->y = st.icons_y;
        st.icon_records.of(*icon) = {.index = position, .data_index = position,
                                     .app_name = text_of(game.value("app_name", json()))};
        st.row->insert(icon);
        // A provisional place: layoutItems below keeps the x of the first icon and works out the
        // others again.
        st.next_x += st.size_x + kGap;
        // The handler is kept on the icon itself, so it holds the icon weakly.
        std::weak_ptr<engine::Image> weak_icon = icon;
        icon->add_touch(
            st.owner.bind([&st, weak_icon](engine::TouchEvent& ev) { return onItemTouch(st, weak_icon, ev); }));
        st.icons.push_back(std::move(icon));
    }
    st.anchor = 0;
    layoutItems(st, 0);
}

// Service ------------------------------------------------------------------------------------------------

void generate(State& st);

// The icons a list keeps in the folder, by their names there.
std::set<std::string> icon_names(const json& games) {
    std::set<std::string> names;
    for (const json& record : games)
        if (auto name = lib_crosspromo_v2::image_name(chosen_address(record))) names.insert(*name);
    return names;
}

// Fetches the icons not yet on disk, each file name once even when several games share it. The
// file keeps the name taken from the listed address, whatever folder it is fetched from.
void download_icons(State& st, const json& games) {
    std::set<std::string> asked;
    for (const json& record : games) {
        const std::string address = chosen_address(record);
        auto name = lib_crosspromo_v2::image_name(address);
        if (!name || utils::fileExists(lib_crosspromo_v2::icon_path(*name)) || !asked.insert(*name).second) continue;
        std::string url = address;
        // Resumes 11 characters on, the length of "/new_icons/", so the text just put in is not
        // searched again.
        for (size_t at = url.find("/icons/"); at != std::string::npos; at = url.find("/icons/", at + 11))
            url.replace(at, 7, "/new_icons/");
        // The id is known only after the callback has been handed over, so both reach it through a
        // shared cell.
        auto id = std::make_shared<uint64_t>(0);
        *id = lib_crosspromo_v2::download_icon(
            network_mode() + url, lib_crosspromo_v2::icon_path(*name),
            st.owner.bind([&st, id](const engine::HttpResponse&) { st.transfers.erase(*id); }));
        if (*id) st.transfers.insert(*id);
    }
}

void on_list(State& st, uint64_t id, const engine::HttpResponse& r) {
    st.transfers.erase(id);
    // A failed request writes nothing; the check timer runs on and decides what to show.
    if (r.is_error || r.status < 200 || r.status >= 300) {
        return say("list request failed: " + (r.is_error ? r.error : "status " + std::to_string(r.status)));
    }
    auto doc = engine::parse_json(r.body);
    if (!doc || !doc->is_object()) return say("the list answer is not a JSON object, keeping the stored list");
    // Any JSON object renews the stamp, even one that brings no games, so the stored list counts
    // as fresh again.
    if (!save_version(doc->value("version", json(0)))) say("cannot write " + std::string(kVersionFile));
    const json games = doc->value("games", json());
    // A list without one usable game never replaces the stored one.
    const json kept = games.is_array() ? clean(games) : json::array();
    if (!kept.empty()) {
        // Saved before the downloads start, because iconsDownloaded takes the names to look for
        // from this file.
        if (!load_save::Save(kept, kListFile)) say("cannot write " + std::string(kListFile));
        lib_crosspromo_v2::prune_icons(lib_crosspromo_v2::IconOwner::Carousel, icon_names(kept));
        download_icons(st, kept);
    } else if (games.is_array() && !games.empty()) {
        say("no usable game in the new list, keeping the stored one");
    }
    utils::log({{"event_id", "server_request:crosspromo:data"}});
}

void list_request(State& st) {
    json version = 0;
    auto file = utils::fileExists(kVersionFile) ? load_save::Load(kVersionFile) : std::nullopt;
    // With no readable version file, one is written and version 0 is sent.
    if (!file || !file->is_object()) {
        save_version(0);
    } else {
        version = file->value("version", json(0));
    }
    const std::string url = network_mode() + kServiceHost + kServicePath +
                            "?store=" + lib_crosspromo_v2::query_value(game::setting().targetPlatform.value_or("")) +
                            "&app=" + lib_crosspromo_v2::query_value(game::setting().more_games_app_id.value_or("")) +
                            "&version=" + lib_crosspromo_v2::query_value(version);
    auto id = std::make_shared<uint64_t>(0);
    *id = eng().http().request({.url = url, .max_body_bytes = lib_crosspromo_v2::kMaxListAnswerBytes},
                               st.owner.bind([&st, id](const engine::HttpResponse& r) { on_list(st, *id, r); }));
    st.transfers.insert(*id);
}

void cancel_check(State& st) {
    if (st.check_timer) eng().timers().cancel(st.check_timer);
    st.check_timer = {};
}

void check(State& st) {
    // The last of the kChecks ticks no longer looks for icons but gives up on them: it shows the
    // bundled list or, if there is none, takes the dots away.
    if (++st.currentCheck >= kChecks) {
        cancel_check(st);
        if (auto def = default_list()) {
            st.games = *def;
            create_cross_slider(st, engine::BaseDir::Resource);
        } else {
            remove_dots(st);
        }
        return;
    }
    if (iconsDownloaded()) {
        // Cancelled before generate, which may ask for another download and set a new timer that a
        // later cancel would stop.
        cancel_check(st);
        generate(st);
    }
}

void askForDownload(State& st, int mode) {
    // Mode 0 asks as if no list were held: the stored version is set to 0 before list_request
    // reads it. Mode 1 sends the version on disk.
    if (mode == 0) save_version(0);
    list_request(st);
    if (!st.dots && st.row) {
        st.dots = lib_loading::new_loading_dots({.cnt = 5, .spacing = 30, .time = 1000});
        st.dots->name = "crosspromo_loading";
        st.dots->x = kMiddle;
        st.dots->y = -25;
        st.row->insert(st.dots);
    }
    st.currentCheck = 0;
    cancel_check(st);
    st.check_timer = st.owner.timer(
        kCheckMs,
        [&st](const engine::TimerEvent& ev) {
            if (!st.active) return;
            // On its final tick the timer is spent, so the handle is dropped and row_info stops
            // reporting a check.
            if (ev.count >= kChecks) st.check_timer = {};
            check(st);
        },
        kChecks, "crosspromo:check");
}

// Empties the shown list, then fills it only when a list is stored, is young enough or out of
// refreshes, and has all its icons. An old list whose renewal fails is therefore still shown once
// the refreshes are used up. Without a stored time last_update is 0, which makes the list look
// old.
void generate(State& st) {
    st.games = json::array();
    double last_update = 0;
    if (auto file = utils::fileExists(kVersionFile) ? load_save::Load(kVersionFile) : std::nullopt)
        if (auto t = engine::json_number(*file, "last_update")) last_update = *t;
    if (!utils::fileExists(kListFile)) {
        askForDownload(st, 0);
    } else if (last_update + kMaxListAge <= now_s() && st.refreshes < kMaxRefreshes) {
        ++st.refreshes;
        askForDownload(st, 1);
    } else if (iconsDownloaded()) {
        st.games = stored_list().value_or(json::array());
    } else {
        askForDownload(st, 0);
    }
    create_cross_slider(st);
}

}  // namespace

bool init(const Options& options) {
    State& st = ensure_state();
    // Ends the earlier view before the options are tested, so a call without a parent group also
    // closes the row on screen.
    if (st.active) destroy();
    if (!options.parent_group) {
        say("init: no parent group");
        return false;
    }
    st.parent = options.parent_group;
    st.row = engine::Group::make();
    st.row->name = "crosspromo_row";
    st.parent->insert(st.row);
    st.size_x = options.size_x;
    st.size_y = options.size_y;
    st.item_callback = options.item_callback;
    st.start_x = st.next_x = options.start_x.value_or(kMiddle);
    st.icons_y = options.start_y;
    st.velocity = 0;
    st.refreshes = 0;
    st.active = true;
    // Clears out icons the stored list no longer names before generate looks at the folder.
    if (auto list = stored_list()) lib_crosspromo_v2::prune_icons(lib_crosspromo_v2::IconOwner::Carousel, icon_names(*list));
    generate(st);
    return true;
}

void openDownloadURL(const json& token) {
    State* st = state();
    // The token must be a JSON integer; 3.0 is refused though its value is whole.
    if (!st || !token.is_number_integer()) return say("openDownloadURL: no game for " + token.dump());
    const int64_t index = token.get<int64_t>();
    if (index < 1 || index > static_cast<int64_t>(st->games.size())) return say("openDownloadURL: no game " + token.dump());
    // The range was tested above, so token 3 reads games[2]. The list may belong to a view that
    // has already ended.
    const json& game = st->games[static_cast<size_t>(index - 1)];
    const std::string store_url = str(game, "url_store");
    if (store_url.empty()) return say("openDownloadURL: no store address for game " + token.dump());
    const std::string store = game::setting().targetPlatform.value_or("");
    utils::log({{"event_id", "crosspromo:" + text_of(game.value("app_id", json())) + ":" + store}});
    // The listed store address carries no scheme; "windows" takes its own and every other store
    // gets https.
    const std::string url = (store == "windows" ? "zune:" : "https://") + store_url;
    if (!eng().urls().open(url)) say("cannot open " + engine::printable(url));
}

// Clears active first, so a touch or a check that still arrives does nothing. A second call finds
// nothing left to remove.
void destroy() {
    State* st = state();
    if (!st) return;
    st->active = false;
    stop_slide(*st);
    cancel_check(*st);
    for (uint64_t id : st->transfers) eng().http().cancel(id);
    st->transfers.clear();
    remove_icons(*st);
    remove_dots(*st);
    if (st->row) st->row->remove_self();
    st->row.reset();
    st->parent.reset();
    st->item_callback = nullptr;
}

// Falls in a straight line from 1 at the middle to 0.5 at half of kZeroScaleAt. From that distance
// on it stays at 0.01, as a negative scale would mirror the icon.
double scale_at(double distance) {
    const double s = 1 - distance / kZeroScaleAt;
    return s <= 0 ? 0.01 : s;
}

// Nothing is returned once destroy has dropped the row, even though the record lives on.
std::optional<RowInfo> row_info() {
    const State* st = state();
    if (!st || !st->row) return std::nullopt;
    return RowInfo{.icons = st->icons.size(),
                   .velocity = st->velocity,
                   .sliding = st->slide != 0,
                   .checking = static_cast<bool>(st->check_timer)};
}

}  // namespace game::crosspromo
