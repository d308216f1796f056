/*
 * Aids for development and display in a running game: overlays put on the stage, touch handlers
 * that print positions or record a polygon, console dumps of memory and timers, and helpers for
 * text, Base64 and JSON. State of the ad banner, memory tools and screenshot counter sits in one
 * DevTools object, made on first use and owned by the game globals. The switchable overlays and
 * listeners take down their former object before they put up a new one, so a repeated call
 * restarts them. Both memory readouts sample through measure(), so they share the same highs.
 */
#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <set>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/input/screen.hpp"
#include "engine/render/render_context.hpp"
#include "engine/util/base64.hpp"
#include "engine/util/files.hpp"
#include "engine/util/number_text.hpp"
#include "engine/util/printable.hpp"
#include "engine/widgets/activity_indicator.hpp"
#include "engine/widgets/screen_capture.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/utils.hpp"

namespace game::utils {

using nlohmann::json;

namespace {

constexpr const char* kTag = "UTILS";
constexpr const char* kBoldFont = "";             // the platform's bold font
// Divisible by 3 so that an encoded piece carries no padding before the last one, and by 4 so that
// decoding cuts between whole groups: 384 bytes encode to 512 characters, 384 characters decode to
// at most 288 bytes.
constexpr size_t kBase64Piece = 384;              // a multiple of 3 and of 4
// Bounds the passes of the loop in trim_new_text, one character each.
constexpr int kMaxTrim = 101;
// Stops a tiny step from flooding the stage; at a step of 20 the last possible line lies 99 * 20 =
// 1980 units from the first.
constexpr int kMaxGridLines = 100;  // each way
constexpr const char* kTimerRule = "-----------------------------------------";

engine::Engine& eng() { return game::G().engine; }

// Edges of the visible area in content units. With left -40 and width 560, right() is 520, so
// overlays start from left and top and not from 0.
struct Visible {
    double left, top, width, height;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// Read from the screen at each call; an overlay takes its copy once, when it is built, and does
// not follow later changes.
Visible visible() {
    const auto& f = eng().screen();
    return {f.screenOriginX, f.screenOriginY, f.actualContentWidth, f.actualContentHeight};
}

// Only builds the text: the caller sets anchor and position and inserts it into a group or the
// stage.
std::shared_ptr<engine::Text> text(const std::string& s, const std::string& font, double size, engine::Color c) {
    auto t = engine::Text::make(eng().resources(), s, {.font = font, .size = size});
    t->color = c;
    return t;
}

// Heap in use in kilobytes / 1000, and textures in bytes / 1,000,000; raises the highs.
std::pair<double, double> measure() {
    auto& d = dev_tools();
    const struct mallinfo2 mi = mallinfo2();
    // The two divisors differ on purpose of the unit above: 10,240,000 bytes in use read as 10.0
    // here, while the same amount of texture reads as 10.24.
    const double mem = static_cast<double>(mi.uordblks) / 1024.0 / 1000.0;
    const auto* ctx = eng().render_context();
    // Without a render context the texture figure is 0, which leaves the high as it was.
    const double tex = ctx ? static_cast<double>(ctx->texture_bytes()) / 1e6 : 0;
    d.mem_high = std::max(d.mem_high, mem);
    d.tex_high = std::max(d.tex_high, tex);
    return {mem, tex};
}

// Byte offset at which the last UTF-8 character begins, found by stepping back over continuation
// bytes (10xxxxxx). For the bytes 61 C3 A9 it skips A9 and returns 1. Empty text, or text of
// continuation bytes alone, gives 0, so erasing from the result still shortens any non-empty
// string.
size_t utf8_last_start(const std::string& s) {
    size_t i = s.size();
    while (i > 0) {
        --i;
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
    }
    return 0;
}

}  // namespace

// Created lazily and owned by the globals, so the reference must not be kept beyond their life.
DevTools& dev_tools() {
    auto& g = game::G();
    if (!g.dev_tools) g.dev_tools = game::make_owned<DevTools>(g.engine);
    return *g.dev_tools;
}

void simulateAds(engine::TouchListener listener, bool plain) {
    // Runs before the settings are looked at, so a call made after ads were switched off still
    // clears the old banner.
    removeSimulateAds();
    // Both settings have to be true; an unset one counts as false.
    if (!game::setting().simulateAds.value_or(false) || !game::setting().showAds.value_or(false)) return;
    const Visible v = visible();
    engine::DisplayPtr ad;
    if (plain) {
        auto r = engine::Rect::make(v.width, 50);
        r->setFillColor(0, 0, 0);
        ad = r;
    } else {
        ad = engine::Image::make(eng().resources(), "kestro_banner-vertical.png", 360, 50);
    }
    ad->anchorX = 0.5;
    // Anchored at its top edge, so y can be the top of the visible area.
    ad->anchorY = 0;
    ad->x = engine::kContentWidth / 2;
    ad->y = v.top;
    if (listener) ad->add_touch(std::move(listener));
    eng().stage()->insert(ad);
    dev_tools().ad = ad;
}

void removeSimulateAds() {
    auto& d = dev_tools();
    if (d.ad) d.ad->remove_self();
    d.ad = nullptr;
}

// The group goes on the stage but is not remembered here; the caller needs the returned pointer to
// remove it.
std::shared_ptr<engine::Group> grid(double hstep, double vstep) {
    // Written as a negated test so that NaN, as well as zero and negative steps, falls back to 20.
    if (!(hstep > 0)) hstep = 20;
    if (!(vstep > 0)) vstep = 20;
    const Visible v = visible();
    auto g = engine::Group::make();
    // Exact comparison, so a line turns red only when it lands precisely on 0, the half or the
    // full size. From a left edge of -40 with a step of 20, the third line hits 0.
    auto is_key = [](double at, double full) { return at == 0 || at == full || at == full / 2; };
    auto paint = [&](engine::Line& l, bool key) {
        l.strokeWidth = 1;
        if (key) l.setStrokeColor(1, 0, 0);
        else l.setStrokeColor(1, 1, 1, 0.5);
    };
    // An anchor_y of 0 hangs the number below y, and 1 stands it on y; the columns use the first
    // and the rows the second.
    auto label = [&](double at, double x, double y, double anchor_y) {
        auto t = text(engine::whole_number_text(at), kBoldFont, 6, {1, 0, 0, 1});
        t->anchorX = 0;
        t->anchorY = anchor_y;
        t->x = x;
        t->y = y;
        g->insert(t);
    };
    for (int i = 0; i < kMaxGridLines; ++i) {
        // Multiplied from the index instead of summed up, so rounding errors do not build up along
        // the grid.
        const double x = v.left + i * hstep;
        if (x > v.right()) break;
        auto l = engine::Line::make({{x, v.top}, {x, v.bottom()}});
        paint(*l, is_key(x, engine::kContentWidth));
        g->insert(l);
        label(x, x + 1, v.top, 0);
    }
    for (int i = 0; i < kMaxGridLines; ++i) {
        const double y = v.top + i * vstep;
        if (y > v.bottom()) break;
        auto l = engine::Line::make({{v.left, y}, {v.right(), y}});
        paint(*l, is_key(y, engine::kContentHeight));
        g->insert(l);
        label(y, v.left, y, 1);
    }
    eng().stage()->insert(g);
    return g;
}

// Marks a fixed 480 by 320 area around the content centre, outline only. As with grid(), the
// caller keeps the result in order to remove it.
std::shared_ptr<engine::Rect> safe_frame() {
    auto r = engine::Rect::make(480, 320);
    r->setFillColor(0, 0, 0, 0);
    r->setStrokeColor(0, 0, 1);
    r->strokeWidth = 1;
    r->x = engine::kContentWidth / 2;
    r->y = engine::kContentHeight / 2;
    eng().stage()->insert(r);
    return r;
}

std::string memUsage(const std::optional<std::string>& prefix) {
    // Sampling comes first, so the highs read below already include this sample.
    const auto [mem, tex] = measure();
    const auto& d = dev_tools();
    std::string line = "| MEM: " + engine::fixed_text(mem, 8) + " - high: " + engine::fixed_text(d.mem_high, 8) +
                       " | TEX: " + engine::fixed_text(tex, 6) + " - high: " + engine::fixed_text(d.tex_high, 6) + " |";
    if (prefix) line = *prefix + line;
    game::print_line(line);
    return line;
}

void monitorMem(bool stop) {
    auto& d = dev_tools();
    // Without this removal a second call would leave two listeners, each printing a line per
    // frame. An id of 0 stands for no listener.
    if (d.monitor) eng().events().remove(d.monitor);
    d.monitor = 0;
    if (stop) return;
    d.monitor = d.owner.listen("enterFrame", [](const engine::Event&) {
        memUsage();
        return false;
    });
}

void displayMemUsage(bool stop) {
    auto& d = dev_tools();
    // The per-frame listener goes before the group it writes into; from there the call either ends
    // or builds the display afresh.
    if (d.mem_display_listener) eng().events().remove(d.mem_display_listener);
    d.mem_display_listener = 0;
    if (d.mem_display) d.mem_display->remove_self();
    d.mem_display = nullptr;
    d.mem_running = false;
    if (stop) return;

    const Visible v = visible();
    const engine::Color green{0, 1, 0, 1};
    auto g = engine::Group::make();
    g->x = v.left;
    g->y = v.top;
    auto bar = engine::Rect::make(v.width, 26);
    bar->setFillColor(0, 0, 0, 0.5);
    bar->anchorX = bar->anchorY = 0;
    g->insert(bar);
    // Inserts a text into the bar's group, at coordinates relative to the bar's top left corner.
    // The numbers pass an anchor_x of 1, so they grow to the left and their right ends stay in
    // line.
    auto place = [&](const std::string& s, double x, double y, double anchor_x) {
        auto t = text(s, kBoldFont, 8, green);
        t->anchorX = anchor_x;
        t->anchorY = 0;
        t->x = x;
        t->y = y;
        g->insert(t);
        return t;
    };
    place("MEM: ", 3, 2, 0);
    place("TEX: ", 4, 12, 0);
    place("high: ", 100, 2, 0);
    place("high: ", 100, 12, 0);
    auto mem = place("", 90, 2, 1), tex = place("", 90, 12, 1);
    auto mem_high = place("", 190, 2, 1), tex_high = place("", 190, 12, 1);
    auto fps = place("", 230, 2, 0);
    eng().stage()->insert(g);
    d.mem_display = g;
    d.mem_running = true;

    // Shared, because the lambda is copied into the listener and cannot change a plain captured
    // value; its copies thus work on one last time.
    auto last = std::make_shared<int64_t>(eng().now());
    // Holds the text objects by shared pointer, so they live as long as the listener does, and
    // fetches DevTools anew at each run.
    auto update = [mem, tex, mem_high, tex_high, fps, last] {
        const auto [m, t] = measure();
        const auto& d = dev_tools();
        mem->set_text(engine::fixed_text(m, 8));
        tex->set_text(engine::fixed_text(t, 8));
        mem_high->set_text(engine::fixed_text(d.mem_high, 8));
        tex_high->set_text(engine::fixed_text(d.tex_high, 8));
        const int64_t now = eng().now();
        // Skips frames with no measurable time between them, which would divide by zero. A gap of
        // 16 ms gives 62.5, shown as 63 fps.
        if (now > *last)
            fps->set_text(engine::whole_number_text(std::round(1000.0 / static_cast<double>(now - *last))) + " fps");
        *last = now;
    };
    // Fills in the memory figures at once instead of waiting for the next frame.
    update();
    d.mem_display_listener = d.owner.listen("enterFrame", [update](const engine::Event&) {
        update();
        return false;
    });
}

// The text is kept in the globals' debug_state and not in DevTools. The old one is removed first,
// so showing twice leaves a single text.
void show_loading(bool show) {
    auto& g = game::G();
    if (g.debug_state.loading_img) g.debug_state.loading_img->remove_self();
    g.debug_state.loading_img = nullptr;
    if (!show) return;
    auto t = text("Loading...", "FredokaOne-Regular", 22, {1, 1, 1, 1});
    t->x = engine::kContentWidth / 2;
    t->y = engine::kContentHeight / 2;
    eng().stage()->insert(t);
    g.debug_state.loading_img = t;
}

// Uses the engine's activity indicator and is independent of the text put up by show_loading.
void loading_screen(bool on) { eng().service<engine::ActivityIndicator>().show(on); }

// Hours are neither padded nor wrapped at 24, and fractions are cut: 3725.9 gives 1:02:05 and
// 90000 gives 25:00:00. For -1 the hours floor to -1 and the rest wraps, giving -1:59:59.
std::string formatTime(double seconds) {
    // Floored like the script's arithmetic, so the minutes and seconds never go negative.
    auto floor_mod = [](double a, double b) { return a - b * std::floor(a / b); };
    const long h = static_cast<long>(std::floor(seconds / 3600));
    const long m = static_cast<long>(std::floor(floor_mod(seconds, 3600) / 60));
    const long s = static_cast<long>(std::floor(floor_mod(seconds, 60)));
    return std::to_string(h) + ":" + engine::zero_padded(m, 2) + ":" + engine::zero_padded(s, 2);
}

// Local offset from UTC in seconds, found by splitting the present time into UTC fields and
// letting mktime read them as local time. Two hours east, 12:00 UTC is read as 12:00 local, which
// is 10:00 UTC, so the difference is 7200.
long get_timezone() {
    const std::time_t now = static_cast<std::time_t>(eng().clock().wall_seconds());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // Makes mktime read the fields as standard time, so summer time does not enter into the
    // offset.
    utc.tm_isdst = 0;
    return static_cast<long>(std::difftime(now, std::mktime(&utc)));
}

// Lays a barely visible touch strip over the top 50 units. Mode 2 only logs, mode 3 captures the
// stage, and other modes leave the capture options at their default object.
std::shared_ptr<engine::Rect> screenshotButton(int mode) {
    const Visible v = visible();
    auto strip = engine::Rect::make(v.width, 50);
    strip->anchorX = strip->anchorY = 0;
    strip->x = v.left;
    strip->y = v.top;
    strip->alpha = 0.01;
    strip->name = "screenshot_button";
    strip->add_touch([mode](engine::TouchEvent& ev) {
        // Acts on the first contact only, so one press gives one shot, and does nothing once the
        // globals are gone.
        if (ev.phase != "began" || !game::has_globals()) return true;
        // The counter rises before the capture, so a failed attempt still uses up its number; all
        // strips share it.
        const std::string name = "shots_android_" + std::to_string(++dev_tools().screenshots) + ".jpg";
        game::print_line("taking screenshot: " + name);
        if (mode == 2) {
            game::debug(kTag, "screenshot: no scene of the older scene manager");
            return true;
        }
        engine::CaptureOptions o{.filename = name};
        if (mode == 3) o.object = eng().stage();
        if (!engine::capture(eng(), o).ok) game::debug(kTag, "screenshot not saved: " + name);
        return true;
    });
    eng().stage()->insert(strip);
    return strip;
}

// Makes an object draggable and shows its position meanwhile, in debug mode only. The offsets are
// added to the numbers shown and printed, never to the object.
void show_coords(const engine::DisplayPtr& object, double offset_x, double offset_y) {
    if (!object || !game::setting().debug.value_or(false)) return;
    struct Drag {
        engine::Vec2 grab;
        std::vector<std::shared_ptr<engine::Text>> texts;
    };
    auto drag = std::make_shared<Drag>();
    // The handler lives on the object, which may be any and has no owner: held weakly, as holding it from there
    // would keep it alive for ever.
    std::weak_ptr<engine::DisplayObject> weak = object;
    // The object's x and y are in its parent's space, so the touch is converted to that space
    // before the two are compared.
    auto local = [](const engine::DisplayObject& o, const engine::TouchEvent& ev) {
        if (o.parent()) return o.parent()->content_to_local({ev.x, ev.y});
        return engine::Vec2{ev.x, ev.y};
    };
    // The copy capture takes just the names used inside. Naming object here would capture the
    // strong pointer and undo the weak one.
    object->add_touch([=](engine::TouchEvent& ev) {
        auto o = weak.lock();
        if (!o || !game::has_globals()) return true;
        auto show = [&] {
            const std::string lines[] = {"id: " + o->name, "x: " + engine::whole_number_text(o->x + offset_x),
                                         "y: " + engine::whole_number_text(o->y + offset_y)};
            // The three labels are made at the first show of a drag, reused while it moves and
            // removed at its end.
            if (drag->texts.empty())
                for (int i = 0; i < 3; ++i) {
                    auto t = text("", kBoldFont, 8, {1, 0, 0, 1});
                    t->x = 300;
                    t->y = 50 + 10 * i;
                    eng().stage()->insert(t);
                    drag->texts.push_back(t);
                }
            for (int i = 0; i < 3; ++i) drag->texts[i]->set_text(lines[i]);
        };
        const engine::Vec2 p = local(*o, ev);
        if (ev.phase == "began") {
            eng().input().set_focus(o);
            // Keeps the distance between finger and object, so the object does not jump: at x 100
            // touched at 110 the grab is 10, and a move to 150 puts it at 140.
            drag->grab = {p.x - o->x, p.y - o->y};
            show();
        } else if (ev.phase == "moved") {
            o->x = p.x - drag->grab.x;
            o->y = p.y - drag->grab.y;
            show();
        } else if (ev.phase == "ended" || ev.phase == "cancelled") {
            // Gives back the focus taken at "began"; both ways of ending must come through here or
            // it would stay held.
            eng().input().set_focus(nullptr);
            for (auto& t : drag->texts) t->remove_self();
            drag->texts.clear();
            game::print_line("coords: x = " + engine::whole_number_text(o->x + offset_x) +
                             ", y = " + engine::whole_number_text(o->y + offset_y));
        }
        return true;
    });
}

std::shared_ptr<engine::Line> draw_outline(const std::vector<double>& points) {
    auto l = engine::Line::make(outline2polygon(points));
    eng().stage()->insert(l);
    return l;
}

std::vector<double> polygon2outline(const std::vector<engine::Vec2>& points) {
    std::vector<double> out;
    out.reserve(points.size() * 2);
    for (const auto& p : points) {
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}

// Reverse of polygon2outline. Testing i + 1 avoids the wrap of size() - 1 on an empty list and
// drops an odd last number: 1, 2, 3 gives the single point (1, 2).
std::vector<engine::Vec2> outline2polygon(const std::vector<double>& points) {
    std::vector<engine::Vec2> out;
    for (size_t i = 0; i + 1 < points.size(); i += 2) out.push_back({points[i], points[i + 1]});
    return out;
}

// Adds a point for each finished touch. The recorder belongs to the listener, so the returned id
// is what the caller needs to end the recording; the drawn line stays in its group or on the
// stage.
engine::ListenerId create_polygon(PolygonOptions o) {
    struct Recorder {
        PolygonOptions o;
        std::vector<engine::Vec2> points;
        std::shared_ptr<engine::Line> line;
    };
    auto rec = std::make_shared<Recorder>();
    rec->o = std::move(o);
    return eng().events().add("touch", [rec](const engine::Event& ev) {
        if (!game::has_globals() || ev.data.value("phase", "") != "ended") return true;
        engine::Vec2 p{ev.data.value("x", 0.0), ev.data.value("y", 0.0)};
        if (rec->o.group) p = rec->o.group->content_to_local(p);
        rec->points.push_back(p);
        // A line needs two points, so the first is only stored and later ones are appended to the
        // line made here.
        if (rec->points.size() == 2) {
            rec->line = engine::Line::make(rec->points);
            rec->line->strokeColor = rec->o.color;
            if (rec->o.group) rec->o.group->insert(rec->line);
            else eng().stage()->insert(rec->line);
        } else if (rec->line) {
            rec->line->append(p);
        }
        if (rec->o.terminal) {
            json list = json::array();
            for (const auto& q : rec->points) list.push_back({{"x", q.x}, {"y", q.y}});
            print_r(list);
        }
        // Rewrites the whole list after each point, in the flat x, y order that draw_outline
        // takes.
        if (!rec->o.filename.empty()) saveTable(polygon2outline(rec->points), rec->o.filename + ".json");
        return true;
    });
}

// Splits a skeleton document into one file per animation, a list of their names, a list of their
// events and, if output is given, the remainder. False means the path was empty or no JSON object
// could be loaded; the outcome of the saves is not part of the result.
bool spine_export_animations(const std::string& path, const std::string& output, const std::string& prefix) {
    if (path.empty()) return false;
    auto doc = loadTable(path, engine::BaseDir::Resource);
    if (!doc || !doc->is_object()) return false;
    const json anims = doc->value("animations", json::object());
    json names = json::array(), events = json::array();
    if (anims.is_object()) {
        for (const auto& [name, anim] : anims.items()) {
            const std::string file = prefix + name + ".json";
            // The name comes from the document, so it is checked before it becomes a file name. A
            // skipped animation appears in neither list.
            if (!engine::is_plain_name(file)) {
                game::debug(kTag, "not a plain file name: " + engine::printable(file));
                continue;
            }
            game::debug(kTag, "EXPORTING ANIMATION: " + file);
            saveTable(anim, file);
            names.push_back(name);
            // New for each animation: an event fired three times in one is listed once, but the
            // same event in two animations gives two rows.
            std::set<std::string> seen;
            const json keys = anim.is_object() ? anim.value("events", json::array()) : json::array();
            if (!keys.is_array()) continue;
            for (const auto& key : keys) {
                if (!key.is_object()) continue;
                const std::string event = key.value("name", "");
                if (event.empty() || !seen.insert(event).second) continue;
                events.push_back({{"animation", name}, {"event", event}});
            }
        }
    }
    saveTable(names, "_" + prefix + "animation_list.json");
    saveTable(events, "_" + prefix + "animation_events.json");
    if (!output.empty()) {
        json rest = *doc;
        // Emptied instead of erased, so the remainder still has the key.
        rest["animations"] = json::object();
        saveTable(rest, output);
    }
    return true;
}

void print_timers() {
    if (!game::setting().debug.value_or(false)) return;
    game::print_line("-- TIMERS -----------------------------------");
    game::print_line("timer count: " + std::to_string(eng().timers().size()));
}

void list_timers() {
    game::print_line(kTimerRule);
    game::print_line("-- TIMER LIST ---------------------------");
    game::print_line(kTimerRule);
    // Row number counted from 1, not the timer's id, which is printed beside it.
    int key = 0;
    for (const engine::TimerInfo& t : eng().timers().list()) {
        game::print_line(std::to_string(++key) + "\ttimer: " + std::to_string(t.handle.id));
        game::print_line("\ttag\t" + engine::printable(t.tag));
        game::print_line("\tdelay\t" + std::to_string(t.delay));
        game::print_line("\titerations\t" + std::to_string(t.iterations));
        game::print_line("\tcount\t" + std::to_string(t.count));
        game::print_line(std::string("\tpaused\t") + (t.paused ? "true" : "false"));
        game::print_line("\tremaining\t" + std::to_string(t.remaining));
        game::print_line(kTimerRule);
    }
    game::print_line(kTimerRule);
}

// Equals encoding in one go: 500 bytes split into 384 and 116, giving 512 + 156 = 668 characters
// with padding only at the end.
std::string base64_encode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i += kBase64Piece) out += engine::base64_encode(text.substr(i, kBase64Piece));
    return out;
}

std::string base64_decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i += kBase64Piece) {
        auto piece = engine::base64_decode(text.substr(i, kBase64Piece));
        // One bad piece discards what was decoded so far; the empty result is the same as for
        // empty input.
        if (!piece) {
            game::debug(kTag, "base64_decode: not Base64");
            return {};
        }
        out += *piece;
    }
    return out;
}

// Drops characters from the end until the text fits, keeping the chosen edge or centre where it
// was.
void trim_new_text(engine::Text& t, const TrimOptions& o) {
    if (!o.width) {
        game::debug(kTag, "trim_new_text: no width");
        return;
    }
    // Width as drawn; fabs because a mirrored text has a negative xScale.
    auto width = [&] { return t.get_width() * std::fabs(t.xScale); };
    const double w0 = width();
    // The edges are taken before trimming, since x depends on anchor and width. With anchorX 0.5,
    // x 100 and width 80 they are 60 and 140; after trimming to 60, right alignment puts x at 140
    // - 0.5 * 60 = 110.
    const double left = t.x - t.anchorX * w0;
    const double centre = left + w0 / 2, right = left + w0;
    auto place = [&] {
        const double w = width();
        if (o.align == "center") t.x = centre + (t.anchorX - 0.5) * w;
        else if (o.align == "right") t.x = right - (1 - t.anchorX) * w;
        else t.x = left + t.anchorX * w;
    };
    int dropped = 0;
    std::string s = t.text();
    while (width() > *o.width && dropped < kMaxTrim && !s.empty()) {
        s.erase(utf8_last_start(s));
        t.set_text(s);
        ++dropped;
        place();
    }
    // Only a shortened text gets the suffix, and it is placed again because the suffix changes the
    // width.
    if (dropped > 0 && !o.suffix.empty()) {
        t.set_text(s + o.suffix);
        place();
    }
}

// A null ends the list, so looking for 3 in [1, null, 3] gives false, and null itself is never
// found.
bool in_array(const json& value, const json& list) {
    if (value.is_null() || !list.is_array()) return false;
    for (const auto& v : list) {
        if (v.is_null()) return false;
        if (v == value) return true;
    }
    return false;
}

bool testNetworkConnection() { return true; }

// Looks for the words anywhere in the lower-cased name, so "userToken" matches, and so does
// "author" through "auth".
bool is_secret_key(std::string_view name) {
    std::string k;
    // The cast to unsigned char matters: tolower is undefined for negative values other than EOF.
    for (char c : name) k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"token", "secret", "auth", "password"})
        if (k.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace game::utils
