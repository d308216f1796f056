/*
 * Shows one game's picture at a time, changed by a timer or the arrows; a tap goes to the caller's
 * callback or, behind the parental gate, to the store. init puts up loading dots, then load_data
 * decides from the stored files whether to show the banner or request a new list. A received list
 * is checked, stored and read back, and its missing icons are fetched one after another; the
 * banner's data grows as they arrive. One State in the globals holds the request ids, timer and
 * active flag that tie these steps together and let destroy stop them.
 */
#include "game/promo/lib_crosspromo_v2.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/render/resources.hpp"
#include "engine/util/files.hpp"
#include "engine/util/json.hpp"
#include "engine/util/printable.hpp"
#include "engine/util/url_encode.hpp"
#include "engine/widgets/button.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/lib_loading.hpp"
#include "game/framework/lib_object.hpp"
#include "game/framework/parental_gate.hpp"
#include "game/framework/utils.hpp"
#include "plugins/kestro_lib.hpp"
#include "plugins/registry.hpp"

namespace game::lib_crosspromo_v2 {

using nlohmann::json;

namespace {

constexpr const char* kFolder = "cross_v2/";
// Marks the banner's files in the icon folder. prune_icons tells them from the other icons there
// by this prefix alone, so after a change the files already stored would count as the other
// owner's.
constexpr const char* kPrefix = "v2_";
constexpr double kDefaultRotate = 15;  // s, when the setting `crosspromo_rotate_time` is not set

void say(const std::string& text) { game::debug_raw("CROSSPROMO_V2: " + text); }

engine::Engine& eng() { return game::G().engine; }

// Whole seconds, as the saved dates are kept.
int64_t now_s() { return static_cast<int64_t>(std::floor(eng().clock().wall_seconds())); }

// Null becomes "nil", so a record without app_name still has a name to log. Other values that are
// not text come out as JSON.
std::string text_of(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "nil";
    return engine::dump_json(v);
}

// A missing key, a value that is not text and a record that is not an object all give empty text.
// image_name refuses empty text, so such records drop out without a check of their own.
std::string str(const json& record, const char* key) {
    if (!record.is_object()) return {};
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// One banner: a game whose image is at hand.
struct Entry {
    // url is the store address without a scheme, since openDownloadURL puts one in front. image is
    // built from url_icon, without regard to the screen's density.
    std::string url, image, app_name;
    engine::BaseDir image_dir = engine::BaseDir::Resource;
};

struct Banner {
    // The object may stay on the display after the banner is let go (the run's record dropped without a
    // destroy); the work of its owner refers to the banner, so it ends here.
    ~Banner() {
        if (obj) obj->owner.end();
    }
    lib_object::BaseObjectPtr obj;
    std::vector<Entry> data;
    // Position in data, counted from 1. 0 means not set yet, and load_banner then starts at 1.
    int current_id = 0;
    std::string shown_url;
    // False while the entries or the picture are being changed; arrow_touch drops touches during
    // that time.
    bool enabled = false;
};

// The image of a record at the screen's density, under the name it is stored and looked for.
struct Chosen {
    bool at_hand = false;
    // local is relative to the documents directory and stays empty when the address ends in no
    // acceptable image name.
    std::string address, local;
};

}  // namespace

struct State : std::enable_shared_from_this<State> {
    State() {
        owner.hold(*this);
    }

    bool active = false;
    std::shared_ptr<engine::Group> parent;
    std::function<void(const json&)> item_callback;
    double title_offset_y = 0;
    // Absent means that the installed apps are not known; filter_installed then passes lists
    // through unchanged.
    std::optional<std::set<std::string>> installed;
    // The outer optional tells whether the shipped list was looked for, the inner one whether it
    // was usable, so a failed read is not repeated for every icon that is checked.
    std::optional<std::optional<json>> default_list;  // read on first need, until destroy
    double rotate_time = kDefaultRotate;
    // 0 while no request is under way; the same holds for download below.
    uint64_t list_request = 0;
    uint64_t download = 0;  // the image download under way
    engine::TimerHandle download_timer;
    json chain = json::array();  // the list the download chain walks
    // Kept between calls, so that after the pause the chain goes on where it stopped.
    size_t next_index = 0;
    lib_object::BaseObjectPtr dots;
    std::shared_ptr<Banner> banner;
    // Declared last and so destroyed first, while the fields its callbacks use still exist.
    engine::Owner owner{eng()};  // the download pause and the answers end with the record
};

namespace {

// Null before the first init. Unlike ensure_state it creates nothing, so destroy and banner_info
// can be called at that stage without making a record.
State* state() { return game::has_globals() ? game::G().lib_crosspromo_v2.get() : nullptr; }

State& ensure_state() {
    auto& g = game::G();
    if (!g.lib_crosspromo_v2) g.lib_crosspromo_v2 = std::make_shared<State>();
    return *g.lib_crosspromo_v2;
}

// A setting of 0, a negative or a non-finite one gives kDefaultRotate; others are brought into the
// range from kMinRotate to kMaxRotate.
double default_rotate() {
    const double s = game::setting().crosspromo_rotate_time.value_or(kDefaultRotate);
    return s > 0 && std::isfinite(s) ? std::clamp(s, kMinRotate, kMaxRotate) : kDefaultRotate;
}

// A number, or a text that reads wholly as one; positive. Anything else is the default.
void set_rotate(State& st, const json& value) {
    double v = 0;
    if (value.is_number()) {
        v = value.get<double>();
    } else if (value.is_string()) {
        const std::string t = value.get<std::string>();
        char* end = nullptr;
        v = std::strtod(t.c_str(), &end);
        // For "20" the parse ends at the text's end and v stays 20. For "20s" it stops at the s, v
        // returns to 0 and the default is taken below.
        if (t.empty() || end != t.c_str() + t.size()) v = 0;
    }
    // The finite test is needed because strtod also accepts texts such as "inf" and "nan".
    if (std::isfinite(v) && v > 0) {
        st.rotate_time = std::clamp(v, kMinRotate, kMaxRotate);
        if (st.rotate_time != v) say("rotate_time " + text_of(value) + " out of range, using " + text_of(st.rotate_time));
        return;
    }
    if (!value.is_null()) say("rotate_time " + text_of(value) + " is not a time, using the default");
    st.rotate_time = default_rotate();
}

// The address for the global suffix: "-xhd", "-hd" or the standard one.
std::string chosen_address(const json& record) {
    const std::string& suffix = game::G().suffix;
    if (suffix == "-xhd") return str(record, "url_icon_xhd");
    if (suffix == "-hd") return str(record, "url_icon_hd");
    return str(record, "url_icon");
}

// Records whose image names are not plain file names are left out of every list read, and a list longer than
// a banner could ever show is cut.
json clean(const json& list) {
    json kept = json::array();
    for (const json& record : list) {
        // Counts the kept records, so refused ones do not use up the limit.
        if (kept.size() >= kMaxGames) {
            say("list cut to " + std::to_string(kMaxGames) + " games");
            break;
        }
        // Both names must hold: parse_data builds the name for the display from url_icon, while
        // the download and the file check use the address for the screen's density.
        if (record.is_object() && image_name(str(record, "url_icon")) && image_name(chosen_address(record))) {
            kept.push_back(record);
            continue;
        }
        say("refused image name for: " + text_of(record.is_object() ? record.value("app_id", json()) : record));
    }
    return kept;
}

// Leaves out games already on the device, unless that would leave none. With three games of which
// two are installed, one remains; with all three installed, the full list comes back so that the
// banner has something to show.
json filter_installed(const State& st, const json& list) {
    if (!st.installed) return list;
    json kept = json::array();
    for (const json& record : list) {
        auto id = package_id(str(record, "url_store"));
        if (id && st.installed->count(*id)) continue;
        kept.push_back(record);
    }
    return kept.empty() ? list : kept;
}

// A list that is returned has at least one record: a missing file, a value that is no array and a
// list emptied by clean all give nullopt, and filter_installed does not empty a list.
std::optional<json> read_list(const State& st, const std::string& name, engine::BaseDir dir) {
    auto list = utils::loadTable(name, dir);
    if (!list) return std::nullopt;
    if (!list->is_array()) {
        say(name + " holds no list");
        return std::nullopt;
    }
    json kept = clean(*list);
    if (kept.empty()) return std::nullopt;
    return filter_installed(st, kept);
}

std::optional<json> stored_list(const State& st) { return read_list(st, kListFile, engine::BaseDir::Documents); }

const std::optional<json>& default_list(State& st) {
    if (!st.default_list) {
        const std::string store = game::setting().targetPlatform.value_or("");
        const std::string name = std::string(kFolder) + "crosspromo_" + store + ".json";
        // The store setting becomes part of a file name ("play" gives
        // cross_v2/crosspromo_play.json), so it must be a plain name; otherwise there is no
        // default list.
        st.default_list = engine::is_plain_name(store) ? read_list(st, name, engine::BaseDir::Resource) : std::nullopt;
    }
    return *st.default_list;
}

// Matches by app_id alone and does not look for the file. A game in the shipped list therefore
// needs its picture in cross_v2/ too.
bool has_shipped_image(State& st, const json& record) {
    const auto& def = default_list(st);
    if (!def || !record.contains("app_id")) return false;
    for (const json& d : *def)
        if (d.is_object() && d.contains("app_id") && d["app_id"] == record["app_id"]) return true;
    return false;
}

// An address ending in "/icons/foo.png" gives the local name "v2_foo.png" inside the icon folder.
// The image is at hand when the build ships the game or when that file exists; the download chain
// fetches the rest.
Chosen chosen_image(State& st, const json& record) {
    Chosen c;
    c.address = chosen_address(record);
    auto name = image_name(c.address);
    if (!name) return c;
    c.local = icon_path(kPrefix + *name);
    c.at_hand = has_shipped_image(st, record) || utils::fileExists(c.local);
    return c;
}

// One missing image is enough for false. load_data then asks for the list again, and the chain
// that follows the answer fetches what is missing.
bool check_download(State& st) {
    auto list = stored_list(st);
    if (!list) {
        say("missing datafile");
        return false;
    }
    for (const json& record : *list) {
        if (chosen_image(st, record).at_hand) continue;
        say("missing image for: " + text_of(record.value("app_id", json())));
        return false;
    }
    return true;
}

std::string network_mode() { return game::setting().network_mode.value_or("https://"); }

// The search goes on behind the inserted text, so a match inside the replacement is not replaced
// again. The text searched for must not be empty, or the loop would not end.
void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Banner object ------------------------------------------------------------------------------------------

void load_banner(Banner& b, const std::string& direction);
void banner_touched(const std::string& url, const std::string& app_name);

// Rebuilds the entries from the start and leaves out games whose picture is not at hand, so data
// may be shorter than the list. current_id is left alone; load_banner copes with a changed length.
void parse_data(State& st, Banner& b, const json& list) {
    b.data.clear();
    for (const json& record : list) {
        auto shown = image_name(str(record, "url_icon"));
        if (!shown) continue;
        Entry e{.url = str(record, "url_store"), .app_name = text_of(record.value("app_name", json()))};
        if (has_shipped_image(st, record)) {
            e.image = std::string(kFolder) + kPrefix + *shown;
            e.image_dir = engine::BaseDir::Resource;
        } else if (auto c = chosen_image(st, record); !c.local.empty() && utils::fileExists(c.local)) {
            e.image = icon_path(kPrefix + *shown);  // the display picks the "-hd" file itself
            e.image_dir = engine::BaseDir::Documents;
        } else {
            continue;
        }
        b.data.push_back(std::move(e));
    }
}

// With one entry or none there is nowhere to go, so both arrows are hidden. Must run again after
// data changes, since a finished download can bring the second entry.
void update_buttons(Banner& b) {
    for (const char* name : {"button_prev", "button_next"})
        if (auto it = b.obj->items.find(name); it != b.obj->items.end() && it->second)
            it->second->isVisible = b.data.size() > 1;
}

// The work of the banner's object ends before the banner is let go, so it may refer to the banner itself.
void set_autorotate(Banner& b) {
    // Cancelled first, so that two waits never run side by side; a banner with fewer than two
    // entries ends up with none. A rotate_time of 15 gives a wait of 15000 ms.
    b.obj->cancel_timer("reload");
    if (b.data.size() <= 1) return;
    const State* st = state();
    const double seconds = st ? st->rotate_time : kDefaultRotate;
    b.obj->timers["reload"] = b.obj->owner.timer(
        static_cast<int64_t>(std::llround(1000 * seconds)),
        [&b](const engine::TimerEvent&) {
            // The timer runs once and has just fired, so its entry goes before load_banner stores
            // a new one under the same name.
            b.obj->timers.erase("reload");
            load_banner(b, "next");
        },
        1, "crosspromo_v2:reload");
}

// "next" and "prev" step with wrap-around: with 4 entries, next from 4 gives 1 and prev from 1
// gives 4. Another direction, such as the empty one from create, shows the current entry.
void load_banner(Banner& b, const std::string& direction) {
    b.enabled = false;
    b.obj->cancel_timer("reload");
    if (!b.data.empty()) {
        const int n = static_cast<int>(b.data.size());
        int id = b.current_id > 0 ? b.current_id : 1;
        if (direction == "next" && ++id > n) id = 1;
        if (direction == "prev" && --id < 1) id = n;
        b.current_id = id;
        // The entries may have become fewer since the last step. At 5 with 3 entries left, prev
        // gives 4, which has no entry, and the old picture stays.
        if (id >= 1 && id <= n) {
            const Entry& e = b.data[static_cast<size_t>(id - 1)];
            b.obj->destroy_item("banner");
            auto image = engine::Image::make(eng().resources(), e.image, kBannerWidth, kBannerHeight, e.image_dir);
            image->name = "banner";
            b.shown_url = e.url;
            // The url and name are copied into the handler, because update_data refills b.data
            // while this picture stays up and would leave a reference to the entry dangling.
            image->add_touch([url = e.url, app_name = e.app_name](engine::TouchEvent& ev) {
                if (ev.phase == "began") banner_touched(url, app_name);
                return true;
            });
            b.obj->layers["banner"]->insert(image);
            b.obj->items["banner"] = image;
        }
    }
    // The wait starts afresh for arrow steps too, so a picture chosen by hand also gets the full
    // rotate_time.
    set_autorotate(b);
    b.enabled = true;
}

void arrow_touch(Banner& b, const std::string& phase, const std::string& direction) {
    if (!b.enabled) return say("disabled");
    if (phase == "ended") load_banner(b, direction);
}

void create(State& st, const std::shared_ptr<Banner>& self) {
    Banner& b = *self;
    auto ui = b.obj->add_layer("ui");
    b.obj->add_layer("banner");

    auto title = engine::Image::make(eng().resources(), std::string(kFolder) + "more_kestro_games.png", 115, 10);
    title->name = "crosspromo_text";
    title->x = 0;
    title->y = -kBannerHeight * 0.5 - 10 + st.title_offset_y;
    ui->insert(title);
    b.obj->items["crosspromo_text"] = title;

    for (const char* direction : {"prev", "next"}) {
        const std::string name = std::string("button_") + direction;
        const bool next = std::string(direction) == "next";
        auto arrow = engine::Button::make(
            eng(), {.id = name,
                    .x = next ? 145.0 : -145.0,
                    .y = 0,
                    .width = 30,
                    .height = 30,
                    .defaultFile = std::string(kFolder) + "arrow.png",
                    .overFile = std::string(kFolder) + "arrow_squeezed.png",
                    .onEvent = b.obj->owner.bind([&b, d = std::string(direction)](const engine::ButtonEvent& ev) {
                        arrow_touch(b, ev.phase, d);
                    })});
        // Both arrows use the same picture; the one for "next" is mirrored.
        if (next) arrow->xScale = -1;
        ui->insert(arrow);
        b.obj->items[name] = arrow;
    }
    // Comes after add_layer, because load_banner inserts the picture into the "banner" layer.
    load_banner(b, "");
}

// The order matters: parse_data fills the entries that create shows at once, and update_buttons
// needs the arrows that create makes. The stored list goes before the shipped one.
void load_data_file(State& st, const std::shared_ptr<Banner>& self) {
    std::optional<json> list = stored_list(st);
    if (list) {
        say("Using remote data file");
    } else if ((list = default_list(st))) {
        say("Using default data file");
    }
    if (!list) return say("NO DATA, CANNOT CREATE BANNER");
    parse_data(st, *self, *list);
    create(st, self);
    update_buttons(*self);
}

// Takes in newly fetched icons without rebuilding the view: the picture and current_id stay. The
// rotation is set again because a second entry may just have made it necessary. If the stored list
// cannot be read, the old entries remain.
void update_data(State& st, Banner& b) {
    b.enabled = false;
    if (auto list = stored_list(st)) parse_data(st, b, *list);
    update_buttons(b);
    set_autorotate(b);
    b.enabled = true;
}

void remove_dots(State& st) {
    if (st.dots) st.dots->destroy();
    st.dots.reset();
}

void generate(State& st) {
    // An answer may arrive after destroy has let the parent go; without this return the insert
    // below would use a null pointer.
    if (!st.active) return;
    remove_dots(st);
    if (st.banner) st.banner->obj->destroy();
    st.banner = std::make_shared<Banner>();
    st.banner->obj = lib_object::new_object();
    st.banner->obj->name = "crosspromo_v2_banner";
    st.parent->insert(st.banner->obj);
    st.banner->current_id = 1;
    load_data_file(st, st.banner);
}

// The callback gets the store address, the same token that openDownloadURL takes, so a caller can
// hand it straight on.
void banner_touched(const std::string& url, const std::string& app_name) {
    utils::logEvent("crosspromo_v2", "crosspromo_icon_touched", app_name);
    State* st = state();
    if (st && st->item_callback) {
        auto callback = st->item_callback;  // the callback may end the view
        callback(url);
        return;
    }
    parental_gate::show_dialog({.success_callback = [url] { openDownloadURL(url); }});
}

// Download chain -----------------------------------------------------------------------------------------

void download_next(State& st);

// A failure ends the chain for this view: generate shows what is at hand, and no further icon is
// fetched. A later init finds the images missing and starts again.
void download_done(State& st, const engine::HttpResponse& r) {
    st.download = 0;
    if (r.is_error || !r.file) {
        say("image download failed: " + (r.is_error ? r.error : "status " + std::to_string(r.status)));
        generate(st);
        return;
    }
    // The first finished icon brings the banner up; later ones only add to its entries, so the
    // picture on show is not disturbed.
    if (st.banner) update_data(st, *st.banner);
    else generate(st);
    if (st.download_timer) eng().timers().cancel(st.download_timer);
    st.download_timer = {};
    if (!st.active) return;
    st.download_timer = st.owner.timer(
        kDownloadPauseMs,
        [s = &st](const engine::TimerEvent&) {
            s->download_timer = {};
            if (s->active) download_next(*s);
        },
        1, "crosspromo_v2:download");
}

void download_next(State& st) {
    // Keeps the chain to one download at a time.
    if (st.download) return say("download already in progress...");
    for (; st.next_index < st.chain.size(); ++st.next_index) {
        const json record = st.chain[st.next_index];
        Chosen c = chosen_image(st, record);
        if (c.at_hand) {
            // An icon already at hand is enough to show the banner, without waiting for the rest
            // of the list.
            if (!st.banner) generate(st);
            continue;
        }
        ++st.next_index;
        std::string address = c.address;
        // The banner's picture lies under another path than the listed icon: "/icons/foo.png" is
        // fetched as "/crosspromo/v2_foo.png", the file name matching the local one.
        replace_all(address, "/icons/", "/crosspromo/v2_");
        say("download " + engine::printable(address));
        st.download = download_icon(network_mode() + address, c.local,
                                    st.owner.bind([&st](const engine::HttpResponse& r) { download_done(st, r); }));
        if (st.download) return;
    }
}

// The icons a list keeps in the folder, by their names there.
std::set<std::string> local_names(State& st, const json& list) {
    std::set<std::string> names;
    for (const json& record : list)
        if (auto c = chosen_image(st, record); !c.local.empty()) names.insert(c.local.substr(c.local.rfind('/') + 1));
    return names;
}

void save_local_data(State& st, const json& games) {
    // A list without one usable game never replaces the stored one.
    const json kept = games.is_array() ? clean(games) : json::array();
    if (!kept.empty()) {
        if (!utils::saveTable(kept, kListFile)) say("cannot write " + std::string(kListFile));
    } else if (games.is_array() && !games.empty()) {
        say("no usable game in the new list, keeping the stored one");
    }
    // Read back instead of using kept: this applies the installed filter, and if the write failed
    // the chain follows the list that is really on disk.
    st.chain = stored_list(st).value_or(json::array());
    st.next_index = 0;
    // Runs before the downloads, so space taken by icons the list no longer names is free when
    // download_icon adds up the folder.
    if (!kept.empty()) prune_icons(IconOwner::Banner, local_names(st, st.chain));
    download_next(st);
}

// The failures handled here leave the version file untouched, so last_update is not renewed;
// generate then shows the stored or the shipped list.
void on_list(State& st, const engine::HttpResponse& r) {
    st.list_request = 0;
    if (r.is_error || r.status < 200 || r.status >= 300) {
        say("CROSSPROMO data download error! " + (r.is_error ? r.error : "status " + std::to_string(r.status)));
        generate(st);
        return;
    }
    auto doc = engine::parse_json(r.body);
    if (!doc || !doc->is_object()) {
        say("the answer is not a JSON object, keeping the stored list");
        generate(st);
        return;
    }
    const json rotate = doc->value("rotate_time", json());
    // Written before the games are looked at, so an answer without usable games still renews
    // last_update. rotate_time is saved as received, and set_rotate limits it again on each load.
    json version_file = {{"version", doc->value("version", json(0))},
                         {"last_update", now_s()},
                         {"rotate_time", rotate.is_null() ? json(default_rotate()) : rotate}};
    if (!utils::saveTable(version_file, kVersionFile)) say("cannot write " + std::string(kVersionFile));
    set_rotate(st, rotate);
    save_local_data(st, doc->value("games", json()));
}

void get_remote_data(State& st, const json& version) {
    if (!game::setting().targetPlatform.has_value() || !game::setting().more_games_app_id.has_value())
        return say("no store or app id: nothing asked");
    const std::string url = network_mode() + kServiceHost + kServicePath +
                            "?store=" + query_value(game::setting().targetPlatform.value_or("")) +
                            "&app=" + query_value(game::setting().more_games_app_id.value_or("")) +
                            "&version=" + query_value(version);
    // A newer request replaces the older one, so two answers cannot both write the files.
    if (st.list_request) eng().http().cancel(st.list_request);
    st.list_request = eng().http().request({.url = url, .max_body_bytes = kMaxListAnswerBytes},
                                           st.owner.bind([&st](const engine::HttpResponse& r) { on_list(st, r); }));
}

// Sets the rotate time, then shows the banner at once only if the list exists, is recent enough
// and has its images; otherwise the service is asked first and the dots stay up meanwhile.
void load_data(State& st) {
    json version = 0;
    double last_update = 0;
    if (auto file = utils::loadTable(kVersionFile); file && file->is_object()) {
        version = file->value("version", json(0));
        if (auto t = engine::json_number(*file, "last_update")) last_update = *t;
        set_rotate(st, file->value("rotate_time", json()));
    } else {
        st.rotate_time = default_rotate();
    }
    // Must come before check_download: a stored icon that is no proper picture is removed here and
    // then counts as missing, unless the build ships that game.
    if (auto list = stored_list(st)) prune_icons(IconOwner::Banner, local_names(st, *list));
    if (!utils::fileExists(kListFile)) {
        say("datafile missing, download it");
        // Sends 0 even if a version was saved, because the list that version belongs to is gone.
        get_remote_data(st, 0);
    } else if (now_s() >= last_update + kMaxListAge) {
        say("data too old, check remote version");
        get_remote_data(st, version);
    } else if (!check_download(st)) {
        say("data is missing, download new");
        get_remote_data(st, version);
    } else {
        generate(st);
    }
}

// Asks the plugin only in native builds for the "play" and "amazon" stores. Nullopt means not
// known, also when the plugin gives an empty answer, and switches the filter off.
std::optional<std::set<std::string>> installed_packages() {
    const std::string store = game::setting().targetPlatform.value_or("");
    if ((store != "play" && store != "amazon") || !game::setting().nativeBuild.value_or(false)) return std::nullopt;
    auto* lib = eng().service<plugins::Registry>().require<plugins::KestroLib>(plugins::KestroLib::kName);
    if (!lib) return std::nullopt;
    auto packages = lib->Packages("get");
    if (!packages || packages->empty()) return std::nullopt;
    const auto pieces = my_split(*packages, ";");
    std::set<std::string> set;
    for (const auto& p : pieces)
        if (!p.empty()) set.insert(p);
    utils::logEvent("crosspromo_v2", "installed_apps", static_cast<int>(pieces.size()) - 1);
    return set;
}

}  // namespace

void init(const Options& options) {
    State& st = ensure_state();
    if (st.active) {
        say("init while a view is up: ending it first");
        // Ends the old view before the options are checked, so a call without a parent group still
        // takes it down.
        destroy();
    }
    if (!options.parent_group) return say("init: no parent group");
    // Must be set before load_data, since the lists read there are filtered by it.
    st.installed = installed_packages();
    st.parent = options.parent_group;
    st.item_callback = options.item_callback;
    st.title_offset_y = options.title_offset_y;
    st.active = true;
    st.rotate_time = default_rotate();
    st.dots = lib_loading::new_loading_dots({.cnt = 5, .spacing = 30, .time = 1000});
    st.dots->name = "crosspromo_v2_loading";
    // The dots go in before load_data, which may call generate directly; generate takes them away
    // again.
    st.parent->insert(st.dots);
    load_data(st);
}

void openDownloadURL(const json& token) {
    if (!token.is_string() || token.get<std::string>().empty()) return say("openDownloadURL: no store address");
    const std::string scheme = game::setting().targetPlatform.value_or("") == "windows" ? "zune:" : "https://";
    const std::string url = scheme + token.get<std::string>();
    say("openDownloadURL " + engine::printable(url));
    if (!eng().urls().open(url)) say("cannot open " + engine::printable(url));
}

void destroy() {
    State* st = state();
    if (!st) return;
    // Cleared first, so that generate and the download timer do nothing from here on. The record
    // itself stays in the globals for the next init.
    st->active = false;
    auto& e = eng();
    if (st->download_timer) e.timers().cancel(st->download_timer);
    st->download_timer = {};
    if (st->download) e.http().cancel(st->download);
    st->download = 0;
    if (st->list_request) e.http().cancel(st->list_request);
    st->list_request = 0;
    remove_dots(*st);
    if (st->banner) st->banner->obj->destroy();
    st->banner.reset();
    st->parent.reset();
    st->item_callback = nullptr;
    st->installed.reset();
    // The shipped list was filtered by the installed set, so it has to go together with it and is
    // read anew for the next view.
    st->default_list.reset();
    st->chain = json::array();
}

// Keeps empty pieces: "a;b;" split at ";" gives "a", "b" and an empty one. Text without the
// separator, or an empty separator, gives the whole text as one piece.
std::vector<std::string> my_split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) return {std::string(text)};
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

// Takes what follows the last slash, or the whole text without one, and accepts just plain names
// with a png or jpg ending. "x/Foo.PNG" gives "Foo.PNG"; "x/foo.png?v=2" is refused because of its
// ending.
std::optional<std::string> image_name(const std::string& address) {
    const size_t slash = address.rfind('/');
    std::string name = slash == std::string::npos ? address : address.substr(slash + 1);
    auto ends_with = [&name](std::string_view ext) {
        // A name that is nothing but the extension, such as ".png", does not count.
        if (name.size() <= ext.size()) return false;
        for (size_t i = 0; i < ext.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(name[name.size() - ext.size() + i])) != ext[i]) return false;
        return true;
    };
    if (!engine::is_plain_name(name) || !(ends_with(".png") || ends_with(".jpg"))) return std::nullopt;
    return name;
}

std::string icon_path(const std::string& name) { return std::string(kIconFolder) + "/" + name; }

// A folder that already exists is no error for create_directories, so this can run before each
// download.
bool make_icon_folder() {
    std::error_code ec;
    std::filesystem::create_directories(eng().dirs().documents / kIconFolder, ec);
    if (ec) say("cannot make the icon folder: " + ec.message());
    return !ec;
}

// Returns the request's id, or 0 when the path, the folder or the space rules it out; in those
// three cases on_done is not called.
uint64_t download_icon(const std::string& url, const std::string& local, engine::Http::Callback on_done) {
    auto path = engine::join_relative(eng().dirs().documents, local);
    if (!path || !make_icon_folder()) return 0;
    uintmax_t used = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(eng().dirs().documents / kIconFolder, ec)) {
        std::error_code size_ec;
        if (e.is_regular_file(size_ec)) used += e.file_size(size_ec);
    }
    // The size is not known beforehand, so room for the largest permitted icon must be left, even
    // if the file turns out smaller.
    if (used + kMaxIconBytes > kMaxIconFolderBytes) {
        say("the icon folder is full: " + engine::printable(local) + " not fetched");
        return 0;
    }
    return eng().http().download({.url = url, .max_body_bytes = kMaxIconBytes}, *path, std::move(on_done),
                                 [local](const std::filesystem::path& file) {
                                     // Looks at the received file itself; a returned text is the
                                     // reason for refusing it, an empty optional lets it through.
                                     auto refused = engine::refuse_picture(file);
                                     if (refused) say(engine::printable(local) + " not kept: " + *refused);
                                     return refused;
                                 });
}

// Removes those files of one owner that are not in keep, are refused as pictures or are larger
// than kMaxIconBytes. keep holds bare file names, without the folder.
size_t prune_icons(IconOwner owner, const std::set<std::string>& keep) {
    const std::filesystem::path folder = eng().dirs().documents / kIconFolder;
    std::vector<std::filesystem::path> gone;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        // True when the prefix and the owner disagree: for Banner, files without "v2_" are passed
        // over; for the other owner, those with it.
        if (name.starts_with(kPrefix) != (owner == IconOwner::Banner)) continue;
        std::error_code kind;
        // Real directories are left alone; a link to a directory is treated like a file, so the
        // link can be removed.
        if (e.is_directory(kind) && !e.is_symlink(kind)) continue;
        std::error_code size_ec;
        if (!keep.count(name)) {
            gone.push_back(e.path());
        } else if (auto refused = engine::refuse_picture(e.path())) {
            say(engine::printable(name) + " removed: " + *refused);
            gone.push_back(e.path());
        } else if (e.file_size(size_ec) > kMaxIconBytes) {
            say(engine::printable(name) + " removed: larger than an icon may be");
            gone.push_back(e.path());
        }
    }
    // Done after the walk, so the folder does not change under the iterator.
    for (const auto& p : gone) std::filesystem::remove(p, ec);
    if (!gone.empty()) say("removed " + std::to_string(gone.size()) + " files from the icon folder");
    return gone.size();
}

// Takes the text between the first "=" and the next one or the end: "details?id=com.a.b" gives
// "com.a.b". Without "=" there is no id, and filter_installed keeps the game.
std::optional<std::string> package_id(const std::string& url_store) {
    const size_t eq = url_store.find('=');
    if (eq == std::string::npos) return std::nullopt;
    const std::string rest = url_store.substr(eq + 1);
    return rest.substr(0, rest.find('='));
}

// The version comes from a file or an answer and may be of another type: 7 gives "7", text is
// encoded, and null, lists and objects give "0".
std::string query_value(const json& value) {
    if (value.is_number_integer()) return value.dump();
    if (value.is_number()) return engine::query_number(value.get<double>());
    if (!value.is_string()) return "0";
    return engine::url_encode(value.get<std::string>());
}

// Nullopt until generate has made a banner, thus also while the dots are up. The values are copies
// and do not follow later changes.
std::optional<BannerInfo> banner_info() {
    const State* st = state();
    if (!st || !st->banner) return std::nullopt;
    return BannerInfo{.entries = st->banner->data.size(),
                      .current_id = st->banner->current_id,
                      .enabled = st->banner->enabled,
                      .rotate_time = st->rotate_time,
                      .url = st->banner->shown_url};
}

}  // namespace game::lib_crosspromo_v2
