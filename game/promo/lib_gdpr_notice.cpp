/*
 * Asks a web service whether a privacy notice is due and, if so, builds a strip with text, a close
 * button and a link to the privacy page. Control runs from init through the HTTP answer in
 * on_config to create, and ends in the strip's destroy hook, which brings the ad banner back. One
 * State record, kept in the globals, ties these steps together, and its owner bounds the callbacks
 * that use it. A marker file written after the notice has opened, or after the answer "e", stops
 * later requests. A per-frame watch takes everything down when the scene it started in begins to
 * leave.
 */
#include "game/promo/lib_gdpr_notice.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "engine/input/screen.hpp"
#include "engine/util/json.hpp"
#include "engine/util/url_encode.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/parental_gate.hpp"
#include "game/framework/settings.hpp"
#include "game/framework/utils.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"

namespace game::lib_gdpr_notice {

using nlohmann::json;

namespace {

constexpr double kLineStep = 10 + 3;  // units
constexpr double kFontSize = 10;
constexpr double kBase = 10;
constexpr double kOneLineHeight = 26;  // strips lower than this centre their one line
constexpr double kEdge = 13;           // units from the strip's right and top edges to the close button's centre

constexpr double kMinCloseMs = 1000, kMaxCloseMs = 3600 * 1000;

void say(const std::string& text) { game::debug_raw("LIB_GDPR_NOTICE: " + text); }

engine::Engine& eng() { return game::G().engine; }

struct Params {
    std::string text;
    double close_time = 0;  // ms; 0 never
    double y_offset = 0;    // units below the top of the visible area
    std::string privacy_url;
    bool notify = false;
};

}  // namespace

// The one record of the notice, made on first use by ensure_state. Zero in request, enter_frame or
// scene_watch means that nothing is pending or listening, so the clean-up code can run repeatedly.
struct State : std::enable_shared_from_this<State> {
    State() {
        owner.hold(*this);
    }

    // destroy() leaves this set, so load() starts the notice at most once per record, while init()
    // can start it again.
    bool loaded = false;  // the first load of the run starts the notice
    bool active = false;
    uint64_t request = 0;
    lib_object::BaseObjectPtr notice;
    engine::ListenerId enter_frame = 0, scene_watch = 0;
    std::string scene;
    std::string config_url;
    BannerCalls banner;
    // Declared last, so it is destroyed first: callbacks bound to it end while the fields they use
    // still exist.
    engine::Owner owner{eng()};  // the watches, the config answer and the notice's hook end with the record
};

namespace {

// Looks without creating: null when the globals are gone or nothing has made the record yet. Late
// callbacks and destroy() use it for that reason, while ensure_state needs live globals.
State* state() { return game::has_globals() ? game::G().lib_gdpr_notice.get() : nullptr; }

State& ensure_state() {
    auto& g = game::G();
    if (!g.lib_gdpr_notice) g.lib_gdpr_notice = std::make_shared<State>();
    return *g.lib_gdpr_notice;
}

// A replacement set through set_banner_calls wins over the ad manager; with neither present
// nothing happens. Each hide in create is matched by the show in the strip's destroy hook.
void hide_banner(State& st) {
    if (st.banner.hide_banner) st.banner.hide_banner();
    else if (auto* ads = game::G().lib_ads.get()) ads->hide_banner();
}

void show_banner(State& st) {
    if (st.banner.show_banner) st.banner.show_banner();
    else if (auto* ads = game::G().lib_ads.get()) ads->show_banner();
}

// The configured id wins, even when it is empty. Otherwise it is the part of the sku after the
// last dot: "com.example.puzzle" gives "puzzle", while a sku without a dot or ending in one is
// used whole.
std::string app_name() {
    if (game::setting().more_games_app_id.has_value()) return game::setting().more_games_app_id.value_or("");
    if (game::setting().sku.has_value()) {
        const std::string sku = game::setting().sku.value_or("");
        const size_t dot = sku.rfind('.');
        if (dot == std::string::npos || dot + 1 == sku.size()) return sku;
        return sku.substr(dot + 1);
    }
    say("ERROR: NO APP NAME");
    return "no_name";
}

// Already holds a query string, so notify can append "&action=" directly.
std::string config_url() {
    return game::setting().network_mode.value_or("https://") + kServiceHost + kServicePath +
           "?store=" + engine::url_encode(game::setting().targetPlatform.value_or("")) +
           "&app=" + engine::url_encode(app_name()) + "&bid=" + engine::url_encode(game::setting().sku.value_or("")) +
           "&fv=" + (game::setting().showAds.value_or(false) ? "0" : "1");
}

// A number, or a text that reads wholly as one.
double number(const json& doc, const char* key, double def) {
    auto it = doc.find(key);
    if (it == doc.end()) return def;
    if (it->is_number()) {
        const double v = it->get<double>();
        return std::isfinite(v) ? v : def;
    }
    // The whole text must parse: "5000" gives 5000, but "5000ms" and an empty text give the
    // default. A JSON true is neither number nor text, so it also gives the default.
    if (it->is_string()) {
        const std::string t = it->get<std::string>();
        char* end = nullptr;
        const double v = std::strtod(t.c_str(), &end);
        if (!t.empty() && end == t.c_str() + t.size() && std::isfinite(v)) return v;
    }
    return def;
}

void write_marker() {
    // Can be reached from an HTTP answer that is not bound to the record, so the globals may
    // already be gone.
    if (!game::has_globals()) return;
    if (!utils::saveTable({{"seen", true}}, kMarkerFile)) say("cannot write " + std::string(kMarkerFile));
}

// A request whose answer only matters when it arrives without a transport error.
void notify(const std::string& action, std::function<void()> on_success = nullptr) {
    State* st = state();
    if (!st) return;
    // The request id is not kept, so destroy() does not cancel this request; a "close" message
    // sent while the strip goes down depends on that.
    eng().http().request(
        {.url = st->config_url + "&action=" + engine::url_encode(action), .max_body_bytes = kMaxAnswerBytes},
        [on_success = std::move(on_success)](const engine::HttpResponse& r) {
            if (!r.is_error && on_success) on_success();
        });
}

// During a change, the scene is leaving only if it is the current one and the next is another. If
// init ran while the scene was still coming on, the current name differs but this stays false
// until the change ends.
bool scene_leaving(const State& st) {
    const auto& scenes = eng().scenes();
    if (scenes.changing()) return scenes.current_name() == st.scene && scenes.next_name() != st.scene;
    return scenes.current_name() != st.scene;
}

void remove_listener(engine::ListenerId& id) {
    if (id) eng().events().remove(id);
    id = 0;
}

// Reached only through the strip's own owner, so never for a destroyed strip.
void close(lib_object::BaseObject& strip) {
    // The button and the close timer can both get here, so a running fade is cancelled first and
    // two transitions never work on the same alpha.
    strip.cancel_transition();
    strip.transition = strip.owner.to(
        strip.shared_from_this(),
        {.time = kFadeMs, .alpha = 0, .easing = "outSine", .on_complete = [s = &strip] { s->destroy(); }});
}

void ask_privacy_page(const std::string& url) {
    engine::Engine& e = eng();
    // The confirmation opens only after the parental gate succeeds. The callbacks hold a copy of
    // the address and not the strip, so the strip may close while a dialog is up.
    parental_gate::show_dialog({.success_callback = [&e, url] {
        e.alerts().show("Confirm", "Would you like to visit our Privacy Policy webpage?", {"No", "Yes"},
                        [&e, url](int index) {
                            // The index counts from 1 in the order of the labels, so 2 is "Yes".
                            if (index == 2) e.urls().open(url);
                        });
    }});
}

void create(State& st, const Params& p) {
    hide_banner(st);
    remove_listener(st.enter_frame);
    // Objects put on the stage later would cover the strip, so it is brought to the front every
    // frame.
    st.enter_frame = st.owner.listen("enterFrame", [&st](const engine::Event&) {
        if (st.notice && !st.notice->removed()) st.notice->to_front();
        return false;
    });

    // The separator is a backslash followed by the letter n, two characters, not a line break.
    // Even an empty text gives one piece, so n is at least 1.
    const std::vector<std::string> lines = my_split(p.text, "\\n");
    const double n = static_cast<double>(lines.size());
    const double h = n * kLineStep + 10;
    // One line gives h = 23 and b = 13, so its y below is 6.5 - 6.5 = 0, the strip's centre. Two
    // lines give h = 36 and b = 10, with y at -8 and 5.
    const double b = h < kOneLineHeight ? kBase + (kOneLineHeight - h) : kBase;
    const engine::ScreenFit& fit = eng().screen();
    const double width = fit.actualContentWidth;

    auto strip = lib_object::new_object();
    strip->name = "gdpr_notice";
    strip->x = engine::kContentWidth / 2;
    // The strip is placed by its centre, so half the height is added to keep its top edge at the
    // offset. The pieces inside use coordinates from that centre, which is why the button's y
    // starts at -h / 2.
    strip->y = fit.screenOriginY + p.y_offset + h / 2;
    strip->data["clicked"] = false;
    lib_object::BaseObject* s = strip.get();
    // The pieces' handlers are kept on the strip, so they go through its owner rather than hold it.
    auto clicked = [s] { return s->data.value("clicked", false); };

    auto bg = engine::Rect::make(width, h);
    bg->name = "bg";
    bg->setFillColor(0, 0, 0, 0.6);
    bg->add_touch(strip->owner.bind([clicked, url = p.privacy_url](engine::TouchEvent& ev) {
        if (ev.phase == "ended" && !clicked()) ask_privacy_page(url);
        return true;
    }));
    strip->insert(bg);
    strip->items["bg"] = bg;

    auto close_button = engine::Image::make(eng().resources(), "images/gdpr_notice/cancel.png", 25, 25);
    close_button->name = "close_button";
    close_button->x = width / 2 - kEdge;
    close_button->y = -h / 2 + kEdge;
    close_button->add_touch(strip->owner.bind([s, clicked](engine::TouchEvent& ev) {
        if (ev.phase == "began" && !clicked()) {
            // Set before the fade starts, so during it a second press does nothing and the
            // background no longer opens the privacy page.
            s->data["clicked"] = true;
            close(*s);
        }
        return true;
    }));
    strip->insert(close_button);
    strip->items["close_button"] = close_button;

    std::vector<std::shared_ptr<engine::Text>> texts;
    double widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto t = engine::Text::make(eng().resources(), lines[i], {.size = kFontSize});
        t->name = "text_" + std::to_string(i + 1);
        t->x = 0;
        t->y = b / 2 + (static_cast<double>(i) - n / 2) * kLineStep;
        widest = std::max(widest, t->get_width());
        strip->insert(t);
        strip->items[t->name] = t;
        texts.push_back(t);
    }
    // Every line gets the scale of the widest one, so the letters keep one size: at width 320 the
    // limit is 290, and a widest line of 580 scales all of them by 0.5.
    const double limit = width - 30;
    if (widest > limit && widest > 0)
        for (auto& t : texts) t->xScale = t->yScale = limit / widest;

    // The strip may be destroyed while the run's records are dropped, so the hook goes through the record's owner.
    strip->on_destroy = st.owner.bind([&st, notify_on = p.notify](lib_object::BaseObject& self) {
        remove_listener(st.enter_frame);
        show_banner(st);
        if (notify_on) notify("close");
        // Clears the record only if it still points at this strip, so a different strip stored
        // there would be kept.
        if (st.notice.get() == &self) st.notice.reset();
    });

    eng().stage()->insert(strip);
    st.notice = strip;

    strip->alpha = 0;
    strip->transition = strip->owner.to(strip, {.time = kFadeMs,
                                                .alpha = 1,
                                                .easing = "inSine",
                                                .on_complete = [s, notify_on = p.notify] {
                                                    s->transition = {};
                                                    // The marker waits for the fade-in to complete and,
                                                    // with notify on, also for the "open" answer. If
                                                    // that request fails in transport, no marker is
                                                    // written and a later init asks again.
                                                    if (notify_on) notify("open", write_marker);
                                                    else write_marker();
                                                }});
    if (p.close_time > 0) {
        strip->timer = strip->owner.timer(
            static_cast<int64_t>(std::llround(p.close_time)),
            [s](const engine::TimerEvent&) {
                s->timer = {};
                close(*s);
            },
            1, "lib_gdpr_notice:close");
    }
}

void on_config(State& st, const engine::HttpResponse& r) {
    // The request is over, so its id is dropped before any early return; otherwise destroy() would
    // cancel a finished request.
    st.request = 0;
    if (!st.active) return say("Not initialized on callback");
    if (r.is_error || r.status < 200 || r.status >= 300)
        return say("data download error! " + (r.is_error ? r.error : "status " + std::to_string(r.status)));
    if (!st.scene.empty() && scene_leaving(st)) return destroy();
    auto doc = engine::parse_json(r.body);
    if (!doc || !doc->is_object()) return say("the answer is not a JSON object");
    const auto t = doc->find("t");
    if (t == doc->end() || !(t->is_string() || t->is_number())) return say("no notice text in the answer");
    Params p;
    // A bare number is shown as its JSON text, so 5 becomes "5".
    p.text = t->is_string() ? t->get<std::string>() : engine::dump_json(*t);
    if (p.text == "e") {
        say("Not in EU");
        write_marker();
        return;
    }
    // Checked before any object is made. Empty pieces count as lines, so a trailing separator adds
    // one, and the text size is in bytes.
    if (const size_t lines = my_split(p.text, "\\n").size(); lines > kMaxLines || p.text.size() > kMaxTextBytes)
        return say("notice refused: " + std::to_string(lines) + " lines, " + std::to_string(p.text.size()) +
                   " characters (at most " + std::to_string(kMaxLines) + " and " + std::to_string(kMaxTextBytes) + ")");
    // A server time reaches a timer only within 1 s to 1 hour, so a huge value cannot wrap to nothing.
    p.close_time = number(*doc, "ttc", 0);
    if (p.close_time > 0) p.close_time = std::clamp(p.close_time, kMinCloseMs, kMaxCloseMs);
    p.y_offset = number(*doc, "y", 0);
    auto pp = engine::json_string(*doc, "pp");
    p.privacy_url = pp && !pp->empty() ? *pp : settings::privacy_url(game::setting());
    p.notify = number(*doc, "n", 0) > 0;
    // The old strip must go before create runs: its hook shows the banner and removes the
    // enter_frame listener, which would undo the new strip's set-up if it came later.
    if (st.notice) st.notice->destroy();
    create(st, p);
}

void get_remote_data(State& st) {
    // An earlier request is cancelled, so a repeated init leaves only one answer to arrive.
    if (st.request) eng().http().cancel(st.request);
    st.request = eng().http().request({.url = st.config_url, .max_body_bytes = kMaxAnswerBytes},
                                      st.owner.bind([&st](const engine::HttpResponse& r) { on_config(st, r); }));
}

}  // namespace

void load() {
    State& st = ensure_state();
    if (st.loaded) return;
    st.loaded = true;
    init();
}

void init() {
    State& st = ensure_state();
    st.active = true;
    st.config_url = config_url();
    if (!utils::fileExists(kMarkerFile)) get_remote_data(st);
    const auto& scenes = eng().scenes();
    // During a scene change the notice belongs to the scene coming on, not to the one going away.
    st.scene = scenes.changing() ? scenes.next_name() : scenes.current_name();
    remove_listener(st.scene_watch);
    // Without a scene name there is no watch, but a request sent above still runs and on_config
    // skips its scene check.
    if (st.scene.empty()) return say("ERROR NO SCENE");
    st.scene_watch = st.owner.listen("enterFrame", [&st](const engine::Event&) {
        if (st.active && scene_leaving(st)) destroy();
        return false;
    });
}

void destroy() {
    State* st = state();
    if (!st) return;
    // Cleared first, so an answer that still arrives is turned away in on_config.
    st->active = false;
    if (st->request) eng().http().cancel(st->request);
    st->request = 0;
    // The local copy keeps the strip alive through its own destroy(), whose hook resets
    // st->notice.
    if (auto strip = st->notice) strip->destroy();
    st->notice.reset();
    remove_listener(st->enter_frame);
    remove_listener(st->scene_watch);
}

std::shared_ptr<lib_object::BaseObject> notice() {
    const State* st = state();
    return st ? st->notice : nullptr;
}

// Makes the record if needed, so the calls can be replaced before load() or init().
void set_banner_calls(BannerCalls calls) { ensure_state().banner = std::move(calls); }

}  // namespace game::lib_gdpr_notice
