/*
 * Builds and runs the reception: a visit draws a patient and a department, pictures the department
 * in a speech bubble and waits for a tap on a department button. The scene class calls
 * new_scene_reception, which fills the scene's Visit and assembles the scene object in steps that
 * depend on their order. A matching tap hands the visit to the lift; a wrong one makes the speaker
 * shake its head and brings the bubble back. The department bag, the last patient and the weather
 * live in game::G().run, so they carry over between visits.
 */
#include "game/hub/scene_reception.hpp"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/media/sprite.hpp"
#include "engine/particles/particles.hpp"
#include "engine/util/number_text.hpp"
#include "engine/widgets/button.hpp"
#include "game/framework/game_scene.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/ui_effects.hpp"
#include "game/framework/utils.hpp"
#include "game/hub/lib_coins.hpp"
#include "game/hub/lib_interface.hpp"
#include "game/hub/reception_props.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"

namespace game::scene_reception {

namespace {

using departments::Department;
using lib_characters::Character;
using nlohmann::json;

constexpr const char* kFolder = "images/reception/";
constexpr const char* kBubbleFolder = "images/interface/bubbles/";
constexpr int kFirstBubbleMs = 900;  // after the build; the bubble shows 200 ms later
constexpr int kStandingOdds = 80;    // in 100; the rest lie with a doctor by
// Set by the width of the frame: digits 18 wide at x = 8 + 21 * (i - 1) end at 131 of 140 for the
// sixth, while a seventh would run from 134 to 152.
constexpr int kDigits = 6;

engine::Engine& eng() { return game::G().engine; }

void say(const std::string& text) {
    const long secs = static_cast<long>(std::floor(eng().clock().wall_seconds()));
    game::debug_raw("SCENE RECEPTION(" + std::to_string(secs) + "): " + text);
}

std::shared_ptr<engine::Image> image(const std::string& path, double w, double h, double x, double y) {
    auto img = engine::Image::make(eng().resources(), path, w, h);
    img->x = x;
    img->y = y;
    return img;
}

// Null for an unknown name. It uses find because operator[] would leave an empty entry in the map.
std::shared_ptr<engine::Group> layer(lib_object::BaseObject& o, const std::string& name) {
    auto it = o.layers.find(name);
    return it == o.layers.end() ? nullptr : it->second;
}

// Null both when the name is missing and when the item is of another type, so callers test the
// result. refuse relies on this to learn whether a doctor is there.
template <typename T>
std::shared_ptr<T> item(const lib_object::BaseObject& o, const std::string& name) {
    auto it = o.items.find(name);
    return it == o.items.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
}

// The object is recorded in items even when the layer does not exist; it is then just not
// inserted. The insert has to come before the move, which leaves obj empty.
void put(lib_object::BaseObject& o, const std::string& name, const std::string& into, engine::DisplayPtr obj) {
    obj->name = name;
    if (auto l = layer(o, into)) l->insert(obj);
    o.items[name] = std::move(obj);
}

void go(const std::string& scene, const std::string& effect, int time) { eng().scenes().go_to(scene, effect, time); }

// Ten digits of 18 x 22 stacked in one column.
engine::SheetData counter_sheet() {
    engine::SheetData d{.sheetContentWidth = 18, .sheetContentHeight = 220};
    for (int i = 0; i < 10; ++i) d.frames.push_back({0, 22.0 * i, 18, 22});
    return d;
}

// Rate-dialog step: the dialog may come from the second visit of the run on.
void rate_dialog_step() {
    auto& g = game::G();
    // The counter stops at 1: the first visit raises it from 0 to 1 and leaves the flag alone, and
    // later visits find 1 and set the flag. utils::rateDialog is called either way.
    if (!g.run.patient_cnt) g.run.patient_cnt = 0;
    if (*g.run.patient_cnt >= 1) {
        g.run.showRateDialog = true;
    } else {
        ++*g.run.patient_cnt;
    }
    utils::rateDialog();
}

}  // namespace

int select_disease() {
    auto& bag = game::G().run.diseases_to_select;
    if (!bag || bag->empty()) {
        bag.emplace();
        for (const Department& d : departments::reception()) bag->insert(bag->end(), {d.id, d.id});
    }
    // range is used with both ends included, so the 1 is taken off to get an index: with 10
    // entries it gives 1 to 10, which become 0 to 9. The refill above keeps the bag from being
    // empty here.
    const int at = eng().random().range(1, static_cast<int>(bag->size())) - 1;
    const int id = (*bag)[at];
    bag->erase(bag->begin() + at);
    return id;
}

const Department& draw_disease() {
    auto& g = game::G();
    // Copied before the flag is cleared, because the loop below still needs to know that this is
    // the first visit.
    const bool first_visit = g.run.app_reopened;
    if (first_visit) {
        g.run.app_reopened = false;
        say("app_reopened ");
    }
    // An id is turned down if it has no department, if its department has no bubble picture, or if
    // it is barred from the first visit. An emptied bag is refilled by select_disease, so the loop
    // ends as long as one reception department passes all three tests.
    const Department* d = nullptr;
    do d = departments::find(select_disease());
    while (!d || !d->bubble || (first_visit && !d->on_first_visit));
    say("selected disease " + std::to_string(d->id));
    return *d;
}

int draw_patient() {
    auto& g = game::G();
    // Eight candidates on the first draw and seven afterwards, so the list is not empty. After
    // patient 3 it holds 1, 2, 4, 5, 6, 7, 8, and a draw of 3 picks ids[2], which is patient 4.
    // Leaving the last one out beforehand saves drawing again.
    std::vector<int> ids;
    for (int id = 1; id <= 8; ++id)
        if (!g.run.last_patient_id || *g.run.last_patient_id != id) ids.push_back(id);
    const int id = ids[eng().random().range(1, static_cast<int>(ids.size())) - 1];
    g.run.last_patient_id = id;
    return id;
}

// ---- speech bubble

std::shared_ptr<Dialog> new_dialog(int department) {
    const Department* dep = departments::find(department);
    // A department without a bubble picture is refused as well, since the icon's place is read
    // from dep->bubble below.
    if (!dep || !dep->bubble) {
        say("new_dialog: no department " + std::to_string(department));
        return nullptr;
    }
    auto d = std::shared_ptr<Dialog>(new Dialog(eng()));
    d->anchorChildren = true;
    auto cloud = image(std::string(kBubbleFolder) + "c_dialog_cloud.png", 133, 113, 0, 0);
    d->insert(cloud);
    d->items["cloud"] = cloud;
    auto icon = image(std::string(kBubbleFolder) + "bubble_" + std::string(dep->name) + ".png", bubble_w, bubble_h,
                      dep->bubble->x, dep->bubble->y);
    icon->name = "bubble_" + std::string(dep->name);
    d->insert(icon);
    d->items["icon"] = icon;
    d->isVisible = false;
    return d;
}

void Dialog::show(bool flag, int delay) {
    if (destroyed()) return;
    // Both are cancelled before either branch, so a quick hide and show cannot leave an old timer
    // or a half-done bounce working on the same bubble.
    cancel_timer();
    cancel_transition();
    if (!flag) {
        isVisible = false;
        return;
    }
    timer = owner.timer(delay, [this](const engine::TimerEvent&) {
        // The timer has fired, so its handle is cleared and a later show does not cancel a
        // finished timer.
        timer = {};
        isVisible = true;
        if (auto* s = game::G().sounds.get()) s->play_sound("bubble_speach");
        auto o = ui_effects::press_feedback();
        o.name = "transition";
        o.start_scale_x = o.start_scale_y = 0.3;
        // shared_from_this needs the dialog to be held by a shared_ptr, which new_dialog sees to.
        ui_effects::bounce(shared_from_this(), o);
    });
}

// ---- counter

std::shared_ptr<Counter> new_counter() {
    auto& e = eng();
    auto c = std::shared_ptr<Counter>(new Counter(e));
    c->anchorChildren = true;
    auto frame = image(std::string(kFolder) + "bg_counter_1-2.png", 140, 30, 0, 0);
    frame->anchorX = 0;
    c->insert(frame);
    c->items["frame"] = frame;
    auto sheet = engine::ImageSheet::make(e.resources(), std::string(kFolder) + "counter_numbers.png", counter_sheet());
    for (int i = 1; i <= kDigits; ++i) {
        // The sequence lists the sheet's frames from 1, so frame 1 shows 0 and frame 10 shows 9.
        // set_value and shown both depend on this shift of one. The sprite is not played here;
        // set_value picks the frame.
        auto digit = engine::Sprite::make(
            e, sheet, {{.name = "counting", .frames = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, .loopCount = 0}});
        digit->anchorX = 0;
        digit->x = 8 + 21 * (i - 1);
        digit->name = "number_" + std::to_string(i);
        c->insert(digit);
        c->items["number_" + std::to_string(i)] = digit;
    }
    return c;
}

void Counter::set_value(const json& value) {
    // The clamp keeps the number within six digits, so text has a character for each place. 42
    // becomes "000042": place 5 holds '4' and gets frame 5, place 6 holds '2' and gets frame 3.
    const std::string text = engine::zero_padded(lib_coins::clamp_count(value), kDigits);
    for (int i = 1; i <= kDigits; ++i)
        if (auto digit = item<engine::Sprite>(*this, "number_" + std::to_string(i))) digit->setFrame(text[i - 1] - '0' + 1);
}

std::string Counter::shown() const {
    std::string out;
    for (int i = 1; i <= kDigits; ++i)
        if (auto digit = item<engine::Sprite>(*this, "number_" + std::to_string(i)))
            out += static_cast<char>('0' + digit->frame() - 1);
    return out;
}

// ---- patient on the bed

Bedside lay_with_doctor(Character& patient, const std::shared_ptr<engine::Group>& group, int doctor_id, double bed_dy) {
    // Puts the patient to bed first and then adds the doctor. If no character can be made for
    // doctor_id, the bed is still returned with a null doctor, which the caller has to check.
    Bedside out;
    patient.open_eyes(false);
    patient.lay(true);
    const auto& room = patient.record().rooms.reception;
    out.bed = engine::Image::make(eng().resources(), std::string(kFolder) + "bg_bed_1.png", 275, 175);
    out.bed->name = "bed";
    out.bed->anchorX = 0;
    out.bed->anchorY = 1;
    // Without a bed point in the record the bed takes the patient's own position, so this must be
    // read before the patient is moved below.
    out.bed->x = room.bed_x.value_or(patient.x);
    out.bed->y = room.bed_y.value_or(patient.y) + bed_dy;
    if (group) group->insert(out.bed);
    // Scale and rotation are set before the head is measured, because both change where the head
    // ends up relative to the patient's origin.
    if (room.laying_scale) patient.set_scale(*room.laying_scale);
    if (room.laying_rotation) patient.rotation = *room.laying_rotation;
    // Lying shows the head alone, so the head's centre is what lies at the bed's point, turned about itself.
    const engine::Vec2 lie{out.bed->x + room.laying_offset_x.value_or(0),
                           out.bed->y + room.laying_offset_y.value_or(0)};
    patient.x = lie.x;
    patient.y = lie.y;
    // Moves the patient by the distance the head is off. If the bed point is (100, 300) and the
    // head is measured at (110, 260), the patient shifts by -10 and +40, which brings the head
    // onto the point. Without a parent there is no common space to measure in, and the patient's
    // origin stays on the point.
    if (auto head = patient.items.find("head_1"); head != patient.items.end() && patient.parent()) {
        const engine::Vec2 at = engine::position_in(*head->second, patient.parent());
        patient.x += lie.x - at.x;
        patient.y += lie.y - at.y;
    }

    out.doctor = lib_characters::new_character({.id = doctor_id});
    if (!out.doctor) return out;
    out.doctor->name = "doctor";
    const auto& spot = out.doctor->record().rooms.reception;
    out.doctor->set_pos(spot.x, spot.y);
    if (spot.scale) out.doctor->set_scale(*spot.scale);
    if (group) group->insert(out.doctor);
    out.doctor->start_blinking(true);
    out.doctor->start_waving(true);
    out.doctor->wave();
    out.doctor->mute(false);
    return out;
}

// ---- the scene object

namespace {

// The steps of building the reception, in the order new_scene_reception takes them.

// The layers, the sky with its clouds, the room's three backgrounds and the sea's wave; returns the group
// the weather is drawn into.
std::shared_ptr<engine::Group> add_room(const std::shared_ptr<SceneReception>& so) {
    // Later steps look up what is made here: show_night needs the layer "back" and centres its
    // shade on "background_1", and put needs the layers to exist. This step therefore runs before
    // the others.
    const auto& fit = eng().screen();
    const std::string f = kFolder;
    for (const char* name : {"back_sky", "back", "middle", "front", "interface"}) so->add_layer(name);
    put(*so, "sky", "back_sky", image(f + "bg_sky.png", fit.actualContentWidth, fit.actualContentHeight, 160, 240));
    reception_props::new_clouds(so);
    put(*so, "background_1", "back", image(f + "bg_1.png", 360, 249, 160, 155));
    auto weather_group = so->add_group("weather_group", "back");
    auto wave = reception_props::new_wave_sprite(so);
    wave->x = 75;
    wave->y = 124;
    wave->rotation = 90;
    put(*so, "wave1", "back", wave);
    put(*so, "background_2", "back", image(f + "bg_2.png", 360, 410, 160, 105));
    put(*so, "background_3", "front", image(f + "bg_3.png", 360, 294, 160, 430));
    return weather_group;
}

// The run keeps one weather across visits; the first visit makes it.
void add_weather(const std::shared_ptr<SceneReception>& so, const std::shared_ptr<engine::Group>& weather_group) {
    auto& g = game::G();
    weather::init_particles(weather_group);
    so->weather = weather::new_weather({.scene = so, .background = "background_1", .shade_index = 6});
    // An object here is the record of an earlier visit and is applied as it is. Leaving for the
    // menu sets it to null, so the next reception takes the other branch and draws anew.
    if (g.run.current_weather.is_object()) {
        so->weather->set(g.run.current_weather);
    } else {
        so->weather->change();
        g.run.current_weather = so->weather->record();
    }
}

void add_props(const std::shared_ptr<SceneReception>& so) {
    auto doors = reception_props::new_doors(so);
    doors->x = 160;
    doors->y = 93.9;
    put(*so, "doors", "back", doors);
    auto laptop = reception_props::new_computer(so);
    laptop->x = 245;
    laptop->y = 260;
    put(*so, "computer", "front", laptop);
    auto radio = reception_props::new_computer1(so);
    radio->x = 75;
    radio->y = 290;
    put(*so, "cb", "front", radio);
    reception_props::decide_call(so);
}

void add_department_buttons(const std::shared_ptr<SceneReception>& so) {
    const std::string f = kFolder;
    for (const Department& d : departments::reception()) {
        const std::string name(d.name);
        auto button = engine::Button::make(
            eng(), {.id = d.button(),
                    .x = 160 - 60 * (2.5 - d.id) - 30,
                    .y = 380,
                    .width = 56,
                    .height = 56,
                    .defaultFile = f + name + "_off.png",
                    .overFile = f + name + "_on.png",
                    .onRelease = so->owner.bind(
                        [s = so.get(), id = d.id](const engine::ButtonEvent&) { s->department_pressed(id); })});
        put(*so, d.button(), "interface", button);
    }
}

void add_counter(SceneReception& so) {
    auto& g = game::G();
    auto counter = new_counter();
    counter->x = 160;
    counter->y = 440;
    put(so, "counter", "interface", counter);
    counter->set_value(g.session.patient_count.value_or(0));
}

// The patient stands, sad, or lies on the bed with a doctor by; returns the doctor, if any.
std::shared_ptr<Character> place_patient(SceneReception& so, Character& patient, game::Visit& visit) {
    auto& g = game::G();
    auto& e = g.engine;
    std::shared_ptr<Character> doctor;
    if (e.random().range(1, 100) <= kStandingOdds) {
        patient.start_blinking(true);
        patient.mute(false);
        patient.mouth_expression("sad");
    } else {
        // Doctors are characters 9 and 10, outside the 1 to 8 that draw_patient picks from.
        Bedside b = lay_with_doctor(patient, layer(so, "middle"), e.random().range(9, 10));
        // Stored straight into items instead of through put, because lay_with_doctor has already
        // inserted the bed and the doctor into the group.
        so.items["bed"] = b.bed;
        if (b.doctor) {
            so.items["doctor"] = b.doctor;
            // visit.patient must already be set, which is why new_scene_reception fills it before
            // calling this.
            visit.patient->doctor_id = b.doctor->id;
            doctor = b.doctor;
        }
    }
    return doctor;
}

// The bubble with the department's picture, by whoever speaks for the patient.
void add_bubble(SceneReception& so, int disease, const Character& speaker, bool doctor_speaks) {
    auto bubble = new_dialog(disease);
    if (!bubble) return;
    const auto& point = speaker.record().dialog;
    const double top = doctor_speaks ? point.y : point.y - 5;
    // A dialog's position is its centre, so half its size is added to put its top left corner on
    // the speaker's dialog point. With a width of 133 and a point at x = 100 the centre goes to
    // 166.5.
    bubble->x = point.x + bubble->get_width() / 2;
    bubble->y = top + bubble->get_height() / 2;
    put(so, "dialog", "interface", bubble);
    // Kept in the bubble's own timer, so a wrong tap during the first 900 ms cancels it through
    // show(false) and the bubble does not pop up in the middle of the head shake.
    bubble->timer = bubble->owner.timer(kFirstBubbleMs, [&b = *bubble](const engine::TimerEvent&) {
        b.timer = {};
        b.show(true);
    });
}

void add_coins(SceneReception& so) {
    const auto& fit = eng().screen();
    auto coins = lib_coins::new_coins_display(
        {.x = fit.screenOriginX, .y = utils::calcY(20), .update_effect_on_create = false, .update_effect = false});
    put(so, "coins_display", "interface", coins);
}

void on_destroy(lib_object::BaseObject& o) {
    say("Destroy scene reception");
    auto& audio = game::G().engine.audio();
    if (auto it = o.channels.find("ambient_sound"); it != o.channels.end()) audio.fade_out(it->second, 200);
    if (auto it = o.channels.find("rain_ambient"); it != o.channels.end()) {
        audio.fade_out(it->second, 200);
        audio.set_volume(it->second, 1);
    }
    // The cast holds because new_scene_reception sets this hook on a SceneReception only.
    auto& self = static_cast<SceneReception&>(o);
    if (self.weather) self.weather->destroy();
    self.weather.reset();
}

}  // namespace

std::shared_ptr<SceneReception> new_scene_reception(game::Visit& visit) {
    say("new_scene_reception()");
    auto& g = game::G();
    auto so = std::shared_ptr<SceneReception>(new SceneReception(g.engine, visit));
    add_weather(so, add_room(so));
    add_props(so);
    add_department_buttons(so);
    add_counter(*so);

    rate_dialog_step();
    const int patient_id = draw_patient();
    const int disease = draw_disease().id;
    // Replaces the whole visit, so no patient or doctor of an earlier one is left. It is assigned
    // in place, and the scene object's reference sees the new values.
    visit = {.department = disease};

    auto patient = lib_characters::new_character({.id = patient_id});
    // Without a character the scene is returned with its room, buttons and counter; the visit then
    // has a department but no patient.
    if (!patient) return so;
    patient->x = 105;
    patient->y = 363;
    put(*so, "patient", "middle", patient);
    visit.patient = game::Patient{.id = patient->id, .body_id = patient->body_id};
    auto doctor = place_patient(*so, *patient, visit);

    reception_props::start_drive_by(so, true);
    add_bubble(*so, disease, doctor ? *doctor : *patient, doctor != nullptr);

    // The channel is kept so that on_destroy can fade the sound out; with no sound object or no
    // channel there is nothing to keep.
    if (auto* s = g.sounds.get())
        if (auto ch = s->play_sound("amb_reception", std::nullopt, -1)) so->channels["ambient_sound"] = *ch;
    add_coins(*so);
    so->on_destroy = on_destroy;
    return so;
}

void SceneReception::back_button_pressed() {
    say("back button pressed");
    auto& g = game::G();
    g.run.current_weather = nullptr;
    go("menu", g.effect_next, g.effect_time);
}

void SceneReception::department_pressed(int id) {
    if (destroyed()) return;
    auto& g = game::G();
    // With fast_forward on, the tapped department replaces the drawn one, so the test below passes
    // for whichever button was tapped.
    if (game::setting().fast_forward.value_or(false)) visit_.department = id;
    if (visit_.department == id) {
        game::go_to("scene_lift", visit_, g.effect_next, g.effect_time);
        return;
    }
    refuse();
}

void SceneReception::refuse() {
    // The doctor speaks when there is one, since the patient is then lying down; otherwise the
    // patient does. add_bubble picks its speaker by the same rule, so the head that shakes is the
    // one beside the bubble.
    auto doctor = item<Character>(*this, "doctor");
    auto speaker = doctor ? doctor : item<Character>(*this, "patient");
    auto bubble = item<Dialog>(*this, "dialog");
    if (!speaker) return;
    if (bubble) bubble->show(false);
    speaker->open_eyes(false);
    speaker->mute(true);
    if (doctor) doctor->start_waving(true);
    // The callback stays with the speaker's shake, so it holds neither the speaker nor the scene's bubble.
    std::weak_ptr<Dialog> weak_bubble = bubble;
    speaker->shake_head(2, speaker->owner.bind([s = speaker.get(), weak_bubble] {
        s->open_eyes(true);
        if (auto b = weak_bubble.lock()) b->show(true);
        s->mute(false);
    }));
}

// ---- the scene

namespace {

class Reception : public game::GameScene {
public:
    void create() override {
        auto& particles = game::G().engine.service<engine::Particles>();
        // Done before the scene is built, because building it registers this visit's particle
        // types and emitters through init_particles.
        particles.cleanUp();
        particles.startAutoUpdate();
        tear_down();
        scene_ = new_scene_reception(visit);
        view->insert(scene_);
        // tear_down ends the navigation with the scene object, so its action never outlives this scene.
        nav_ = lib_interface::new_navigation(std::vector<lib_interface::NavigationEntry>{
            {.key = "back_button", .action = [this] {
                 if (scene_) scene_->back_button_pressed();
             }}});
        view->insert(nav_);
    }

    void show(engine::Phase phase) override {
        if (phase != engine::Phase::Did) return;
        // Set only once the scene is fully shown, so a back press during the change of scenes is
        // ignored by onBackButtonPressed.
        is_loaded = true;
        utils::logScreen("scene_reception");
        if (auto* ads = game::G().lib_ads.get()) ads->show_panel();
    }

    void hide(engine::Phase phase) override {
        auto& g = game::G();
        // The scene object is taken down in the earlier phase, and the scene itself is removed
        // once it is hidden.
        if (phase == engine::Phase::Did) {
            g.engine.scenes().remove_scene("scene_reception");
            return;
        }
        g.engine.service<engine::Particles>().cleanUp();
        tear_down();
        if (auto* ads = g.lib_ads.get()) ads->hide_panel();
        is_loaded = false;
    }

    void destroy() override { tear_down(); }

    bool has_back_handler() const override { return true; }

    void onBackButtonPressed() override {
        if (!is_loaded || !nav_ || !nav_->is_enabled("back_button")) return;
        // Cleared at once, so a second press while the menu is coming up does nothing.
        is_loaded = false;
        game::G().run.current_weather = nullptr;
        go("menu", "crossFade", 200);
    }

private:
    // Can run repeatedly: create, hide and destroy all call it, and after the first run both
    // pointers are null.
    void tear_down() {
        if (scene_) scene_->destroy();
        if (nav_) nav_->destroy();
        scene_.reset();
        nav_.reset();
    }

    std::shared_ptr<SceneReception> scene_;
    lib_interface::NavigationPtr nav_;
};

}  // namespace

void register_scene() {
    eng().scenes().register_scene("scene_reception", [] { return std::make_unique<Reception>(); });
}

}  // namespace game::scene_reception
