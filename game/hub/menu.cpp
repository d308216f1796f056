#include "game/hub/menu.hpp"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/display/text.hpp"
#include "engine/media/sprite.hpp"
#include "engine/widgets/button.hpp"
#include "game/framework/game_scene.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/parental_gate.hpp"
#include "game/framework/settings.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/toggle.hpp"
#include "game/framework/ui_effects.hpp"
#include "game/framework/utils.hpp"
#include "game/hub/lib_characters.hpp"
#include "game/images/sheet_modules.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/promo/crosspromo.hpp"
#include "game/promo/lib_crosspromo_v2.hpp"
#include "game/promo/lib_gdpr_notice.hpp"

namespace game::menu {

namespace {

using nlohmann::json;

constexpr const char* kFolder = "images/menu/";
constexpr int kAmbientStepMs = 1000;
constexpr int kCrossingPauseMs = 3500;  // from a crossing's start to the next ambient step
constexpr int kWaveEveryMs = 3000;
constexpr int kWaveMs = 1600;           // one pass of the sea wave
constexpr int kReadyAgainMs = 100;      // after the start button asked for the reception
constexpr double kDoctorY = 492;        // the content centre + 252
constexpr double kDoctorStep = 125;     // units the doctor walks in

engine::Engine& eng() { return game::G().engine; }

// The chosen cross-promotion view behind one face; the menu passes every option either view reads.
struct CrossPromo {
    const char* lib_version = nullptr;
    void (*init)(const std::shared_ptr<engine::Group>& parent, std::function<void(const json&)> callback,
                 double start_x) = nullptr;
    void (*openDownloadURL)(const json&) = nullptr;
    void (*destroy)() = nullptr;

    bool is_v2() const { return lib_version && std::string(lib_version) == "v2"; }
};

CrossPromo choose_crosspromo() {
    if (game::setting().crosspromo_version.value_or("") == "v2")
        return {lib_crosspromo_v2::lib_version,
                [](const std::shared_ptr<engine::Group>& parent, std::function<void(const json&)> callback, double) {
                    lib_crosspromo_v2::init(
                        {.parent_group = parent, .item_callback = std::move(callback), .title_offset_y = 0});
                },
                lib_crosspromo_v2::openDownloadURL, lib_crosspromo_v2::destroy};
    return {crosspromo::lib_version,
            [](const std::shared_ptr<engine::Group>& parent, std::function<void(const json&)> callback,
               double start_x) {
                crosspromo::init({.parent_group = parent,
                                  .size_x = 58.5,
                                  .size_y = 81,
                                  .start_x = start_x,
                                  .item_callback = std::move(callback)});
            },
            crosspromo::openDownloadURL, crosspromo::destroy};
}

struct Screen {
    double left, right, bottom;
};

Screen visible() {
    const auto& f = eng().screen();
    return {f.screenOriginX, f.screenOriginX + f.actualContentWidth, f.screenOriginY + f.actualContentHeight};
}

using sounds::sfx;

void button_sound() {
    if (auto* s = game::G().sounds.get()) s->buttonSound();
}

std::shared_ptr<engine::Image> image(const std::string& file, double w, double h) {
    return engine::Image::make(eng().resources(), kFolder + file, w, h);
}

// Everything of one visit. Its timers and the handlers of its buttons are bound to the scene's owner, which
// ends as the menu starts to hide: from then on none of them runs.
struct State {
    explicit State(engine::Owner& o) : owner(o) {}
    engine::Owner& owner;
    CrossPromo promo;
    bool ready = false;
    bool hiding = false;
    std::shared_ptr<engine::Group> background, ambient, interface, cross;
    std::shared_ptr<engine::Button> start_button;
    std::shared_ptr<engine::Sprite> wave, seagull;
    std::shared_ptr<engine::Image> boat;
    std::shared_ptr<lib_characters::Character> doctor;
    std::string boat_dir = "ltr", seagull_dir = "ltr";
    engine::TimerHandle ambient_timer, wave_timer, wave_hide_timer, ready_timer;
    engine::TransitionHandle boat_move, seagull_move;
};

void cancel(engine::TimerHandle& h) {
    if (h) eng().timers().cancel(h);
    h = {};
}

void after(State& s, engine::TimerHandle& slot, int ms, std::function<void(State&)> fn) {
    cancel(slot);
    slot = s.owner.timer(ms, [&s, fn = std::move(fn)](const engine::TimerEvent&) { fn(s); });
}

void next_step(State& s);

// The doctor's steps are its own work: the menu destroys it as it starts to hide.
void doctor_visit(State& s) {
    auto& r = eng().random();
    auto doctor = lib_characters::new_character({.id = r.range(9, 10)});
    if (!doctor) return next_step(s);
    doctor->name = "menu_doctor";
    s.ambient->insert(doctor);
    s.doctor = doctor;
    const double start_x = visible().right + doctor->get_width() / 2;
    doctor->x = start_x;
    doctor->y = kDoctorY;
    doctor->set_scale(0.95);

    auto& d = *doctor;
    auto leave = [&s, &d, start_x] {
        d.cancel_transition();
        d.cancel_timer();
        d.transition = d.owner.to(
            d.shared_from_this(), {.time = 300, .x = start_x, .y = kDoctorY, .xScale = 0.95, .yScale = 0.95,
                                   .rotation = 5, .on_complete = [&s, &d] {
                                       if (s.doctor.get() != &d) return;
                                       d.destroy();
                                       s.doctor.reset();
                                       next_step(s);
                                   }});
    };
    // What the doctor does after arriving, by ms since the arrival; 5700 ms after it, it walks off.
    struct Beat {
        int at;
        void (*act)(lib_characters::Character&);
    };
    static const Beat kBeats[] = {
        {2200, [](lib_characters::Character& c) { c.blink_eyes(); }},
        {2500, [](lib_characters::Character& c) { c.wave(); }},
        {4200, [](lib_characters::Character& c) { c.blink_eyes(); }},
        {4500, [](lib_characters::Character& c) { c.wave(); }},
    };
    d.transition = d.owner.to(
        doctor, {.time = 400, .x = start_x - kDoctorStep, .xScale = 1, .yScale = 1, .rotation = -5,
                 .on_complete = [&d, leave] {
                     d.transition = {};
                     d.wave(2);
                     d.blink_eyes();
                     int n = 0;
                     for (const Beat& b : kBeats) {
                         d.timers["menu_beat_" + std::to_string(++n)] =
                             d.owner.timer(b.at, [&d, act = b.act](const engine::TimerEvent&) { act(d); });
                     }
                     d.timer = d.owner.timer(5700, [leave](const engine::TimerEvent&) { leave(); });
                 }});
}

void boat_crossing(State& s) {
    auto& r = eng().random();
    if (!s.boat) {
        s.boat = image("boat.png", 162, 82);
        s.boat->name = "menu_boat";
        s.ambient->insert(s.boat);
    }
    const Screen v = visible();
    const bool ltr = s.boat_dir == "ltr";
    const int lift = r.range(-10, 10);
    const int time = r.range(1500, 2000);
    s.boat->xScale = ltr ? 0.85 : -0.85;
    s.boat->rotation = ltr ? -1 : 1;
    s.boat->x = ltr ? v.left - 100 : v.right + 100;
    s.boat->y = utils::calcY((ltr ? 330 : 320) - lift);
    s.boat_dir = ltr ? "rtl" : "ltr";
    sfx("boat_pass");
    if (s.boat_move) eng().transitions().cancel(s.boat_move);
    s.boat_move = s.owner.to(s.boat, {.time = time, .x = ltr ? v.right + 100 : v.left - 100});
    after(s, s.ambient_timer, kCrossingPauseMs, next_step);
}

void seagull_crossing(State& s) {
    auto& r = eng().random();
    if (!s.seagull) {
        auto& e = eng();
        auto sheet = engine::ImageSheet::make(e.resources(), "images/reception/seagul/seagull_seagull.png",
                                              images::getSpriteSheetData("images.reception.seagul.seagull_seagull"));
        s.seagull = engine::Sprite::make(
            e, sheet, {{.name = "fly", .frames = {1, 2, 3, 4, 5, 6}, .time = 600, .loopCount = 0}});
        s.seagull->name = "menu_seagull";
        s.seagull->xScale = s.seagull->yScale = 0.85;
        s.seagull->play();
        s.ambient->insert(s.seagull);
    }
    const Screen v = visible();
    const bool ltr = s.seagull_dir == "ltr";
    const int r1 = r.range(-30, 30);
    const int r2 = r.range(-30, 30);
    const int time = r.range(2000, 2500);
    s.seagull->xScale = ltr ? -0.85 : 0.85;
    s.seagull->x = ltr ? v.left - 100 : v.right + 100;
    s.seagull->y = utils::calcY(60 - r1);
    s.seagull_dir = ltr ? "rtl" : "ltr";
    sfx("helicopter_pass");
    if (s.seagull_move) eng().transitions().cancel(s.seagull_move);
    s.seagull_move = s.owner.to(
        s.seagull, {.time = time, .x = ltr ? v.right + 100 : v.left - 100, .y = 60.0 - r2});
    after(s, s.ambient_timer, kCrossingPauseMs, next_step);
}

void next_step(State& s) {
    after(s, s.ambient_timer, kAmbientStepMs, [](State& st) {
        st.ambient_timer = {};
        switch (ambient_event(eng().random().range(1, 100))) {
            case Ambient::Doctor: return doctor_visit(st);
            case Ambient::Boat: return boat_crossing(st);
            case Ambient::Seagull: return seagull_crossing(st);
        }
    });
}

void start_pulse(State& s) {
    if (!s.start_button) return;
    ui_effects::bounce(s.start_button, {.times = {2000, 150, 150, 125, 125, 100},
                                        .scales_x = {1, 1.2, 0.9, 1.1, 0.95, 1},
                                        .scales_y = {1, 0.9, 1.2, 0.95, 1.1, 1},
                                        .loop = true});
}

void on_start(State& s) {
    if (!s.ready) return;
    s.ready = false;
    button_sound();
    auto o = ui_effects::press_feedback();
    o.callback = s.owner.bind([&s] {
        auto& g = game::G();
        if (g.lib_ads && g.lib_ads->show_interstitial("play_button")) g.lib_ads->panel_disabled_on_next_show = true;
        g.engine.scenes().go_to("scene_reception", "crossFade", 200);
        after(s, s.ready_timer, kReadyAgainMs, [](State& st) { st.ready = true; });
    });
    ui_effects::bounce(s.start_button, o);
}

void on_privacy() {
    parental_gate::show_dialog({.success_callback = [] {
        eng().alerts().show("Confirm", "Would you like to visit our Privacy Policy webpage?", {"No", "Yes"},
                            [](int index) {
                                if (index == 2) eng().urls().open(settings::privacy_url(game::setting()));
                            });
    }});
}

void on_promo_item(State& s, const json& token) {
    auto open = s.promo.openDownloadURL;
    parental_gate::show_dialog({.success_callback = [open, token] { open(token); }});
}

// The steps of building the menu, in the order create takes them.

// The splash and the sea's wave that rolls over it now and then.
void add_splash(State& s) {
    auto& e = eng();
    auto splash = image("bg_splash_screen.png", 360, 672);
    splash->name = "menu_splash";
    splash->x = 160;
    splash->y = utils::calcY(240);
    s.background->insert(splash);

    auto wave_sheet = engine::ImageSheet::make(e.resources(), "images/6_boat/sprite/wave/sea_wave_sea.png",
                                               images::getSpriteSheetData("images.6_boat.sprite.wave.sea_wave_sea"));
    s.wave = engine::Sprite::make(e, wave_sheet,
                                  {{.name = "wave",
                                    .frames = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                                    .time = 1600.000244,
                                    .loopCount = 1}});
    s.wave->name = "menu_wave";
    s.wave->rotation = -90;
    s.wave->yScale = 2;
    s.wave->x = splash->x + 150;
    s.wave->y = splash->y + 110;
    s.wave->play();
    s.wave->isVisible = false;
    s.background->insert(s.wave);
    s.wave_timer = s.owner.timer(
        kWaveEveryMs,
        [&s](const engine::TimerEvent&) {
            if (!s.wave) return;
            s.wave->isVisible = true;
            s.wave->play();
            after(s, s.wave_hide_timer, kWaveMs, [](State& s2) {
                if (s2.wave) s2.wave->isVisible = false;
            });
        },
        0);
}

void add_privacy_button(State& s) {
    auto privacy = image("privacy.png", 93, 27);
    privacy->name = "privacy_button";
    privacy->anchorY = 1;
    privacy->x = 160;
    privacy->y = utils::calcYBottom(480) - 109;
    auto pressed = s.owner.bind([&s] {
        if (s.ready) on_privacy();
    });
    privacy->add_touch([pressed](engine::TouchEvent& ev) mutable {
        if (ev.phase == "began") pressed();
        return true;  // claimed while the menu hides too, as the button is on the display until the menu goes
    });
    s.interface->insert(privacy);
}

void add_crosspromo(State& s, bool zorvane) {
    const Screen v = visible();
    const double backdrop_bottom = utils::calcYBottom(480);
    auto backdrop = image("crosspromotion_bg.png", 360, 118);
    backdrop->name = "crosspromo_bg";
    backdrop->anchorY = 1;
    backdrop->x = 160;
    backdrop->y = backdrop_bottom;
    s.interface->insert(backdrop);

    if (zorvane) {
        auto other = image("crosspromotion_bg_2.png", 107, 37);
        other->name = "crosspromo_bg_2";
        other->x = 160;
        other->y = backdrop_bottom - 50;
        s.interface->insert(other);
    } else {
        if (s.promo.is_v2()) {
            s.cross->x = 160;
            s.cross->y = v.bottom - 44;
        } else {
            s.cross->y = utils::calcYBottom(455);
        }
        s.promo.init(s.cross, s.owner.bind([&s](const json& token) { on_promo_item(s, token); }), v.left + 29);
        if (!s.promo.is_v2()) {
            auto caption = image("firstscreen_download_more.png", 119, 11);
            caption->name = "crosspromo_caption";
            caption->anchorY = 1;
            caption->x = 160;
            caption->y = backdrop_bottom - 85;
            s.interface->insert(caption);
        }
    }
}

void add_start_button(State& s) {
    const Screen v = visible();
    const std::string start_file = std::string(kFolder) + "button_start.png";
    s.start_button =
        engine::Button::make(eng(), {.id = "start_button",
                                     .x = v.left + 125,
                                     .y = utils::calcYBottom(290),
                                     .width = 97,
                                     .height = 97,
                                     .defaultFile = start_file,
                                     .overFile = start_file,
                                     .onRelease = s.owner.bind([&s](const engine::ButtonEvent&) { on_start(s); })});
    s.interface->insert(s.start_button);
}

void add_music_toggle(State& s) {
    const Screen v = visible();
    auto music = toggle::new_(toggle::Options{.on = std::string(kFolder) + "button_sound_11.png",
                                .off = std::string(kFolder) + "button_sound_12.png",
                                .onWidth = 55,
                                .onHeight = 55,
                                .offWidth = 55,
                                .offHeight = 55,
                                .state = game::G().session.music.value_or(true),
                                .callback = [](toggle::Toggle& t) {
                                    button_sound();
                                    auto o = ui_effects::press_feedback();
                                    // The bounce goes when the toggle leaves the display, so its callback
                                    // may hold the toggle.
                                    o.callback = [tt = std::static_pointer_cast<toggle::Toggle>(t.shared_from_this())] {
                                        if (game::G().sounds) game::G().sounds->toggleMusic(tt->state);
                                    };
                                    ui_effects::bounce(t.shared_from_this(), o);
                                }});
    if (music) {
        music->name = "music_toggle";
        music->x = v.left + 40;
        music->y = utils::calcYBottom(455) - 118;
        s.interface->insert(music);
    }
}

void add_version_text(State& s) {
    const Screen v = visible();
    auto version = engine::Text::make(eng().resources(), version_text(), {.size = 8});
    version->name = "version_text";
    version->color = {1, 1, 1, 1};
    version->anchorX = 0;
    version->anchorY = 1;
    version->x = v.left + 2;
    version->y = v.bottom;
    s.interface->insert(version);
}

class Menu : public game::GameScene {
public:
    explicit Menu(CrossPromo promo) : promo_(promo) {}

    void create() override;
    void show(engine::Phase phase) override;
    void hide(engine::Phase phase) override;
    void destroy() override { teardown(); }

private:
    void teardown();
    CrossPromo promo_;
    std::unique_ptr<State> state_;
};

void Menu::create() {
    state_ = std::make_unique<State>(owner);
    State& s = *state_;
    s.promo = promo_;
    const bool zorvane = game::setting().targetPlatform.value_or("") == "zorvane";

    for (auto* group : {&s.background, &s.ambient, &s.interface, &s.cross}) {
        *group = engine::Group::make();
        view->insert(*group);
    }
    s.cross->name = "crosspromo_group";

    add_splash(s);
    if (!zorvane) add_privacy_button(s);
    add_crosspromo(s, zorvane);
    add_start_button(s);
    add_music_toggle(s);
    add_version_text(s);
}

void Menu::show(engine::Phase phase) {
    if (!state_) return;
    if (phase == engine::Phase::Will) {
        lib_gdpr_notice::load();
        return;
    }
    state_->ready = true;
    start_pulse(*state_);
    next_step(*state_);
    utils::logScreen("menu");
}

void Menu::hide(engine::Phase phase) {
    if (phase == engine::Phase::Will) {
        teardown();
        game::G().engine.transitions().cancel_all();
        return;
    }
    game::G().engine.scenes().remove_scene("menu");
}

void Menu::teardown() {
    if (!state_ || state_->hiding) return;
    State& s = *state_;
    s.hiding = true;
    s.ready = false;
    owner.end();
    if (s.doctor) s.doctor->destroy();
    s.doctor.reset();
    for (auto* t : {&s.boat_move, &s.seagull_move})
        if (*t) eng().transitions().cancel(*t);
    if (s.seagull) s.seagull->remove_self();
    if (s.boat) s.boat->remove_self();
    s.seagull.reset();
    s.boat.reset();
    if (s.start_button) ui_effects::bounce(s.start_button, {.action = "stop"});
    if (s.promo.destroy) s.promo.destroy();
}

}  // namespace

Ambient ambient_event(int roll) {
    if (roll <= 60) return Ambient::Doctor;
    if (roll <= 79) return Ambient::Boat;
    return Ambient::Seagull;
}

std::string version_text() {
    std::string text =
        "v." + game::setting().app_version.value_or("") + game::setting().targetPlatform.value_or("").substr(0, 1);
    if (game::setting().debug.value_or(false)) text += " - " + eng().system().build;
    return text;
}

void register_scene() {
    const CrossPromo promo = choose_crosspromo();
    eng().scenes().register_scene("menu", [promo] { return std::make_unique<Menu>(promo); });
}

}  // namespace game::menu
