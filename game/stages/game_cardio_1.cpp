/*
 * Runs a blood-pressure stage: the player drags a pad, which flies to the patient's arm when let
 * go and starts a measurement. Control passes from on_pad_touch to drop, through two chained
 * transitions into HeartRateMonitor::start_measure, and its callback, measured, wins the stage.
 * The steps depend on each other's completion, so a step that returns early ends the chain. One
 * handle, heart_audio_handle, holds whichever heartbeat loop is playing, so the old loop must be
 * stopped before a new one is stored.
 */
#include "game/stages/game_cardio_1.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/media/image_sheet.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/images/sheet_modules.hpp"

namespace game::game_cardio_1 {

namespace {

constexpr const char* kFolder = "images/3_cardio/";
constexpr double kLcdX = -36, kLcdY = -56;

engine::Engine& eng() { return game::G().engine; }

using sounds::sfx;

using stage_template::picture;

// Common set-up for the monitor and the cable. The layers are added here because both makers fetch
// them with layers.at, which throws if the name is missing.
void place(lib_object::BaseObject& o, const PieceOptions& params) {
    // Kept without the parent group: the piece sits in that group, and holding it back would be a cycle.
    PieceOptions kept = params;
    kept.group = nullptr;
    o.params = kept;
    o.x = params.x;
    o.y = params.y;
    o.add_layer("back");
    o.add_layer("front");
}

}  // namespace

// ---- the monitor

MeasureSprite get_mesure_sprite(bool result) {
    auto sheet = engine::ImageSheet::make(eng().resources(), std::string(kFolder) + "sprite/blood_presure_screen.png",
                                          images::getSpriteSheetData("images.3_cardio.sprite.blood_presure_screen"));
    auto data = images::getAnimationSequences(result ? "images.3_cardio.sprite.result" : "images.3_cardio.sprite.mesure");
    // Sequences may come as a list or keyed by name; the keyed ones are used only when the list is
    // empty. The time returned is that of the first sequence, or 0 if there is none.
    std::vector<engine::SequenceData> sequences = data.list;
    if (sequences.empty())
        for (const auto& [name, seq] : data.keyed) sequences.push_back(seq);
    auto sprite = engine::Sprite::make(eng(), sheet, sequences);
    sprite->name = "lcd";
    return {sprite, sequences.empty() ? 0.0 : sequences.front().time};
}

// Null both when nothing is shown yet and when the item is not a sprite.
std::shared_ptr<engine::Sprite> HeartRateMonitor::lcd() const {
    auto it = items.find("lcd");
    return it == items.end() ? nullptr : std::dynamic_pointer_cast<engine::Sprite>(it->second);
}

std::shared_ptr<engine::Sprite> HeartRateMonitor::show_lcd(bool result) {
    auto it = layers.find("front");
    if (it == layers.end()) return nullptr;
    // The old picture goes first, so the measuring and result screens do not lie on top of each
    // other. lcd_time_ is then replaced by the new sprite's time.
    destroy_item("lcd");
    auto [sprite, time] = get_mesure_sprite(result);
    lcd_time_ = time;
    sprite->x = kLcdX;
    sprite->y = kLcdY;
    it->second->insert(sprite);
    items["lcd"] = sprite;
    sprite->play();
    return sprite;
}

// Plays the measuring screen for the length of its sequence, then shows the result and calls back.
// Without a front layer it returns at once and the callback does not run.
void HeartRateMonitor::start_measure(std::function<void()> callback) {
    auto sprite = show_lcd(false);
    if (!sprite) return;
    // Read before the timer fires, because show_lcd(true) overwrites lcd_time_ with the result's
    // time.
    const auto ms = static_cast<int64_t>(std::lround(lcd_time_));
    cancel_timer("mes_time");
    timers["mes_time"] = owner.timer(ms, [this, callback = std::move(callback)](const engine::TimerEvent&) {
        timers.erase("mes_time");
        show_lcd(true);
        if (callback) callback();
    });
}

std::shared_ptr<HeartRateMonitor> Game::new_heart_rate_monitor(const PieceOptions& params) {
    auto m = std::make_shared<HeartRateMonitor>(eng());
    m->name = "hrm";
    place(*m, params);
    for (const auto& [key, file] : {std::pair{"monitor_on", "blood_pressure_metter_on.png"},
                                    std::pair{"monitor_off", "blood_pressure_metter_off.png"}}) {
        auto img = picture(config().image_folder() + file, 146, 194, key);
        m->layers.at("back")->insert(img);
        m->items[key] = img;
    }
    if (params.group) params.group->insert(m);
    return m;
}

// ---- the pad

std::shared_ptr<Cable> Game::new_cable(const PieceOptions& params) {
    auto c = std::make_shared<Cable>(eng());
    c->name = "cable";
    place(*c, params);
    auto back = c->layers.at("back");
    auto cable_b = picture(config().image_folder() + "bloodpressure_cable.png", 44, 536, "cable_b");
    // Hung from its top edge, the cable starts at the object's origin, where the pad sits. Moving
    // the object therefore moves the pad's centre, and drop can aim with that one point.
    cable_b->anchorY = 0;
    back->insert(cable_b);
    c->items["cable_b"] = cable_b;
    auto pad = picture(config().image_folder() + "bloodpressure_pad_1.png", 58, 66, "pad");
    pad->rotation = -25;
    back->insert(pad);
    c->items["pad"] = pad;

    // The listener is on the whole object, so touching the cable drags it as well as touching the
    // pad.
    c->listener = c->add_touch(owner.bind([this](engine::TouchEvent& ev) { return on_pad_touch(ev); }));
    if (params.group) params.group->insert(c);
    return c;
}

bool Game::on_pad_touch(engine::TouchEvent& ev) {
    Cable& c = *cable;
    if (ev.phase == "began") {
        eng().input().set_focus(cable);
        c.touched = true;
        // The finger's distance from the origin is kept through the drag. An origin at (100, 300)
        // touched at (110, 320) gives (10, 20), which is subtracted from each later finger
        // position.
        const engine::Vec2 at = engine::position_in(c);
        c.offset = {ev.x - at.x, ev.y - at.y};
        c.cancel_transition("scale");
        c.transitions["scale"] = c.owner.to(cable, {.time = 200, .xScale = 0.8, .yScale = 0.8, .easing = "inSine"});
    } else if (ev.phase == "moved" && c.touched) {
        // Starts from the present place, so when the finger goes above kTopLimit the height stays
        // as it was while x still follows.
        engine::Vec2 to = engine::position_in(c);
        to.x = ev.x - c.offset.x;
        if (ev.y - c.offset.y > kTopLimit) to.y = ev.y - c.offset.y;
        const engine::Vec2 local = c.parent() ? c.parent()->content_to_local(to) : to;
        c.x = local.x;
        c.y = local.y;
    } else if ((ev.phase == "ended" || ev.phase == "cancelled") && c.touched) {
        eng().input().set_focus(nullptr);
        c.touched = false;
        drop();
    }
    return true;
}

// The pad can be dropped once, wherever the finger lets go: it flies to the arm, tightens, and the
// measurement begins.
void Game::drop() {
    Cable& c = *cable;
    // Removing the listener makes the drop final: the pad cannot be grabbed during the flight or
    // afterwards.
    if (c.listener) c.remove_touch(c.listener);
    c.listener = 0;
    // The pad's own place is the default target. Without a patient or a right arm it stays where
    // it is, yet the transition still completes and the measurement follows.
    engine::Vec2 target = engine::position_in(c);
    if (patient)
        if (auto arm = patient->items.find("arm_right"); arm != patient->items.end()) {
            target = engine::position_in(*arm->second);
            target.x -= 4;
            target.y -= 20;
        }
    // Positions so far are on the screen; the transition moves x and y within the parent, so they
    // are converted last.
    if (c.parent()) target = c.parent()->content_to_local(target);
    c.transitions["to_pos"] = owner.to(cable, {.time = kFlyMs, .x = target.x, .y = target.y,
        .easing = "outSine", .on_complete = [this] {
            // Checked again in each callback, since these run later, when the piece may be gone.
            if (!cable) return;
            sfx("heart_strap_on");
            cable->transitions["to_pos1"] = owner.to(
                cable, {.time = kTightenMs, .xScale = 0.5, .yScale = 0.5, .easing = "inSine",
                        .on_complete = [this] {
                            if (!hrm) return;
                            heart_audio_handle = play_looped("heart_rythm");
                            // The monitor is one of this object's items, which end with it.
                            hrm->start_measure([this] { measured(); });
                        }});
        }});
}

void Game::measured() {
    // Must come before the next line, which overwrites the handle; the first loop could then no
    // longer be stopped.
    stop_heartbeat();
    heart_audio_handle = play_looped("heartbeat_fast_01");
    win();
}

void Game::stop_heartbeat() {
    if (heart_audio_handle) eng().audio().stop(*heart_audio_handle);
    // An empty handle makes a second call do nothing, so clean_up can call this whether or not a
    // loop is playing.
    heart_audio_handle.reset();
}

// ---- the stage

void Game::build() {
    const auto m = stage_template::measures();
    auto chair = picture("images/2_troat/low_chair.png", 277, 184, "chair");
    chair->anchorY = 1;
    chair->x = m.center_x;
    chair->y = m.bottom - 140;
    layer("middle")->insert(0, chair);  // behind the patient
    items["chair"] = chair;

    hrm = new_heart_rate_monitor({.x = m.center_x + 140, .y = m.bottom - 90, .group = layer("front")});
    items["hrm"] = hrm;
    cable = new_cable({.x = m.center_x - 20, .y = m.bottom - 100, .group = layer("front")});
    items["cable"] = cable;

    if (patient) {
        const int id = patient->id;
        // How far below the chair's bottom edge the patient is placed, by id: 90 for 2, 3, 4 and
        // 6, 80 for 5 and 7, otherwise 60. For id 5, y is m.bottom - 140 + 80 = m.bottom - 60.
        const double lift = id == 2 || id == 3 || id == 4 || id == 6 ? 90 : id == 5 || id == 7 ? 80 : 60;
        patient->x = m.center_x;
        patient->y = chair->y + lift;
        patient->set_scale(0.7);
        patient->mouth_expression("sad");
    }
}

// The fast heartbeat started by measured loops on after the win, so it has to be ended here.
void Game::clean_up() { stop_heartbeat(); }

}  // namespace game::game_cardio_1
