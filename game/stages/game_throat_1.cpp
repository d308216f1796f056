/*
 * Builds the patient, the swab and the sore spot, then turns dragging the swab into progress. A
 * touch uncaps the swab, each move goes to rub, and letting go caps it again. Rubbing compares the
 * tip with a hidden circle on the spot, in content units, and adds the same small amount to the
 * swab's stain and to the bar until the swab is full and the stage is won. The trembling patient
 * and the wiping sound are side effects whose state is kept on the swab, so that the end of a
 * touch can stop both.
 */
#include "game/stages/game_throat_1.hpp"

#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/utils.hpp"

namespace game::game_throat_1 {

namespace {

constexpr int kMoveMs = 100;  // each half of the open and close animations
constexpr double kHold = 35;  // the stick's end lies this far right of and above the tip's line to the finger
// The transition names open and close use between them. cancel_moves goes through this list, so a
// tween added under another name would run on against the opposite animation.
constexpr const char* kMoves[] = {"t1", "t12", "t2", "t21", "t3", "t4"};
constexpr const char* kWipes[] = {"troat_wipe_01", "troat_wipe_02", "troat_wipe_03"};

engine::Engine& eng() { return game::G().engine; }

using stage_template::picture;

}  // namespace

// ---- the swab

std::shared_ptr<engine::Group> Swab::stick_group() const {
    auto it = groups.find("stick");
    return it == groups.end() ? nullptr : it->second;
}

engine::DisplayPtr Swab::item(const std::string& key) const {
    auto it = items.find(key);
    return it == items.end() ? nullptr : it->second;
}

// Taken from the hidden circle in the stick group, so it follows the group's shift and tilt. At
// -45 degrees the circle's x of -40 puts the tip about 28 left of and 28 below the group's origin.
engine::Vec2 Swab::tip() const {
    auto c = item("circle");
    return c ? engine::position_in(*c) : engine::Vec2{x, y};
}

void Swab::cancel_moves() {
    for (const char* t : kMoves) cancel_transition(t);
}

// Runs in two halves of 100 ms: the cap and shadow slide left while the stick slides right, and
// then the stick goes to the finger. If a piece is missing nothing moves.
void Swab::open() {
    auto shadow = item("shadow"), cap = item("cap");
    auto group = stick_group();
    if (!shadow || !cap || !group) return;
    cancel_moves();
    transitions["t1"] = owner.to(shadow, {.time = kMoveMs, .x = -135.0, .xScale = 1.8, .easing = "inSine"});
    transitions["t2"] = owner.to(cap, {.time = kMoveMs, .x = -80.0, .easing = "inSine"});
    transitions["t3"] = owner.to(group, {.time = kMoveMs, .x = 20.0, .easing = "inSine", .on_complete = [this] {
        auto group = stick_group();
        if (!group) return;
        // The stick is raised only once it has slid clear, so until then the cap still covers it.
        group->to_front();
        // finger_pos was taken from the stick's origin when the touch began. A finger at (10, 5)
        // sends the stick to (-25, 40), left of and below the finger.
        transitions["t4"] = owner.to(
            group, {.time = kMoveMs, .x = finger_pos.x - kHold, .y = finger_pos.y + kHold, .rotation = -45.0});
    }});
}

// The targets are fixed positions, the same ones new_swab_stick starts with, so a swab let go
// halfway through opening still ends up properly capped. A change to the resting layout has to be
// made in both places.
void Swab::close() {
    auto shadow = item("shadow"), cap = item("cap");
    auto group = stick_group();
    if (!shadow || !cap || !group) return;
    cancel_moves();
    transitions["t3"] = owner.to(
        group, {.time = kMoveMs, .x = 50.0, .y = 0.0, .rotation = 0.0, .easing = "inSine", .on_complete = [this] {
            auto group = stick_group();
            auto shadow = item("shadow"), cap = item("cap");
            if (!group || !shadow || !cap) return;
            transitions["t4"] = owner.to(group, {.time = kMoveMs, .x = 0.0});
            transitions["t12"] = owner.to(shadow, {.time = kMoveMs, .x = -70.0, .xScale = 2.3});
            // The cap goes back over the stick before it slides home, or it would pass behind it.
            cap->to_front();
            transitions["t21"] = owner.to(cap, {.time = kMoveMs, .x = -15.0});
        }});
}

SwabPtr Game::new_swab_stick(const SwabOptions& params) {
    auto s = std::make_shared<Swab>(eng());
    s->name = "swab";
    SwabOptions kept = params;
    kept.group = nullptr;  // the swab sits in that group: holding it back would be a cycle
    s->params = kept;
    s->x = params.x;
    s->y = params.y;
    s->add_layer("back");
    auto front = s->add_layer("front");
    const std::string folder = config().image_folder();

    auto shadow = picture(folder + "shadow.png", 59, 33, "shadow");
    shadow->anchorX = 0;
    shadow->x = -70;
    shadow->y = 7;
    shadow->xScale = 2.3;
    shadow->yScale = 0.5;
    front->insert(shadow);
    s->items["shadow"] = shadow;

    auto group = s->add_group("stick", "front");
    group->name = "stick_group";
    auto body = picture(folder + "swab_stick.png", 91, 17, "stick");
    group->insert(body);
    s->items["stick"] = body;
    auto stain = picture(folder + "swab_stick_used.png", 17, 10, "stick_top");
    stain->x = -38;
    // Starts practically invisible; rub then sets the alpha to the swab's distance, so the stain
    // darkens as the swab fills.
    stain->alpha = 0.0001;
    group->insert(stain);
    s->items["stick_top"] = stain;
    auto circle = engine::Circle::make(1);
    circle->name = "tip";
    circle->fill = engine::Paint::solid({1, 0, 0, 1});
    circle->x = -40;
    // Hidden because it serves only as a measuring point for tip.
    circle->isVisible = false;
    group->insert(circle);
    s->items["circle"] = circle;

    auto cap = picture(folder + "swab_stick_cap.png", 75, 16, "cap");
    cap->x = -15;
    front->insert(cap);
    s->items["cap"] = cap;

    s->add_touch(owner.bind([this](engine::TouchEvent& ev) { return on_swab_touch(ev); }));
    if (params.group) params.group->insert(s);
    return s;
}

// ---- the stage

engine::Vec2 Game::sore_spot() const {
    auto it = items.find("circle");
    return it == items.end() ? engine::Vec2{} : engine::position_in(*it->second);
}

// The order matters: the chair's place sets the patient's, the patient's sets the mouth's, the
// mouth's sets the glow's, and the glow's sets the sore spot's.
void Game::build() {
    const auto m = stage_template::measures();
    const std::string folder = config().image_folder();

    auto chair = picture(folder + "low_chair.png", 277, 184, "chair");
    chair->x = m.center_x;
    chair->y = m.bottom - 110;
    layer("middle")->insert(0, chair);  // behind the patient
    items["chair"] = chair;

    stick = new_swab_stick({.x = m.center_x, .y = m.bottom - 90, .group = layer("tools")});
    items["stick"] = stick;

    engine::Vec2 mouth_at{m.center_x, chair->y};
    if (patient) {
        const int id = patient->id;
        patient->x = m.center_x + 5;
        patient->y = chair->y + (id == 2 || id == 3 || id == 6 ? 205 : 165);
        patient->set_scale(1);
        patient->mouth_expression("sad");
        // Read after the patient has been moved, scaled and given the sad face, since the rig's
        // position depends on these. Without a patient or a "mouth_2" item the mouth is drawn at
        // the chair's centre.
        if (auto rig = patient->items.find("mouth_2"); rig != patient->items.end())
            mouth_at = engine::position_in(*rig->second);
    }

    auto mouth = picture(folder + "mouth.png", 165, 88, "mouth");
    mouth->x = mouth_at.x;
    mouth->y = mouth_at.y;
    mouth->isVisible = false;
    layer("front")->insert(mouth);
    items["mouth"] = mouth;
    auto glow = picture(folder + "troat_glow-15.png", 27, 20, "glow");
    glow->x = mouth->x + 2;
    glow->y = mouth->y - 4;
    glow->isVisible = false;
    layer("front")->insert(glow);
    items["glow"] = glow;
    pulse_glow();

    auto spot = engine::Circle::make(10);
    spot->name = "sore_spot";
    spot->fill = engine::Paint::solid({1, 0, 0, 1});
    spot->x = glow->x;
    spot->y = glow->y;
    spot->isVisible = false;
    layer("front")->insert(spot);
    items["circle"] = spot;

    // The mouth picture and the glow appear together with the patient's opening mouth. The glow
    // has been pulsing unseen until then.
    timers["open_delay"] = owner.timer(kOpenDelayMs, [this](const engine::TimerEvent&) {
        timers.erase("open_delay");
        if (patient) patient->open_mouth(true);
        for (const char* key : {"mouth", "glow"})
            if (auto it = items.find(key); it != items.end()) it->second->isVisible = true;
    });

    prog_bar = ambulance_progress_bar::new_ambulance_progress_bar({.floor = config().bar_floor.value_or(0.01)});
    prog_bar->x = m.center_x;
    prog_bar->y = utils::calcY(20);
    layer("ui")->insert(prog_bar);
    items["prog_bar"] = prog_bar;
}

// Down to alpha 0.1, then up to 1 while growing to 1.2 times, a second each, for as long as the stage lasts.
void Game::pulse_glow() {
    auto it = items.find("glow");
    if (it == items.end()) return;
    auto glow = it->second;
    transitions["throat_glow"] = owner.to(glow, {.time = 1000, .alpha = 0.1, .easing = "inSine",
        .on_complete = [this, glow] {
            transitions["throat_glow"] = owner.to(
                glow, {.time = 1000, .xScale = 1.2, .yScale = 1.2, .alpha = 1.0, .easing = "inSine",
                       .on_complete = [this] { pulse_glow(); }});
        }});
}

// Works on the member stick, which build sets. Taking the focus keeps the moves coming here after
// the finger has left the swab's picture, and touched makes moves and releases without a start do
// nothing.
bool Game::on_swab_touch(engine::TouchEvent& ev) {
    Swab& s = *stick;
    if (ev.phase == "began") {
        eng().input().set_focus(stick);
        s.touched = true;
        if (auto group = s.stick_group()) {
            const engine::Vec2 origin = group->local_to_content({0, 0});
            s.finger_pos = {ev.x - origin.x, ev.y - origin.y};
        }
        s.open();
    } else if (ev.phase == "moved" && s.touched) {
        rub(ev);
    } else if ((ev.phase == "ended" || ev.phase == "cancelled") && s.touched) {
        eng().input().set_focus(nullptr);
        s.touched = false;
        // Ends the trembling at once. A "blink" timer still waiting then finds tremble false in
        // stop_trembling and does nothing.
        if (patient) patient->tremble(false);
        s.close();
        s.tremble = false;
        stop_wipe();
    }
    return true;
}

void Game::rub(engine::TouchEvent& ev) {
    Swab& s = *stick;
    // At most one follow tween runs at a time. Moves that arrive before it ends don't shift the
    // stick, but they still count below for the rubbing.
    if (auto group = s.stick_group(); group && !s.follow_pending) {
        s.follow_pending = true;
        // Subtracting the swab's content position turns the finger's position into the swab's own
        // coordinates, in which the stick group is placed.
        const engine::Vec2 at = engine::position_in(s);
        s.transitions["follow_pos"] = s.owner.to(
            group, {.time = 1, .x = ev.x - at.x - kHold, .y = ev.y - at.y + kHold, .on_complete = [swab = &s] {
                        swab->follow_pending = false;
                    }});
    }

    const engine::Vec2 tip = s.tip(), spot = sore_spot();
    const bool in_spot = std::hypot(tip.x - spot.x, tip.y - spot.y) < kSpotRadius;
    if (!in_spot) {
        // Each move outside the spot starts the wait afresh, so the trembling ends 500 ms after
        // the last such move.
        cancel_timer("blink");
        timers["blink"] = owner.timer(kTrembleEndMs, [this](const engine::TimerEvent&) {
            timers.erase("blink");
            stop_trembling();
        });
        return;
    }

    if (!s.tremble) {
        if (patient) patient->tremble(true);
        s.tremble = true;
    }
    // One wiping sound plays at a time; the next is picked at random from the three when a rub
    // finds no channel held.
    if (!s.wipe_channel) {
        if (auto* sounds = game::G().sounds.get()) {
            const char* name = kWipes[eng().random().range(0, 2)];
            s.wipe_channel =
                sounds->play_sound(name, std::nullopt, 0, std::nullopt,
                                   {.onComplete = s.owner.bind([swab = &s](const engine::AudioCompletion& done) {
                                       // A late completion of an earlier sound carries another
                                       // playback number and must not clear the channel of the one
                                       // now playing.
                                       if (swab->wipe_playback == done.playback) {
                                           swab->wipe_channel.reset();
                                           swab->wipe_playback = 0;
                                       }
                                   })});
            s.wipe_playback = s.wipe_channel ? eng().audio().playback_on(*s.wipe_channel) : 0;
        }
    }
    // At 0.008 a rub the swab needs about 125 rubs to reach 1. The first rub that finds it past 1
    // adds nothing and asks for the win, and completed keeps later rubs from asking again.
    if (s.distance <= 1) {
        s.distance += kRub;
        if (auto stain = s.item("stick_top")) stain->alpha = s.distance;
        if (prog_bar) prog_bar->update(kRub);
    } else if (!s.completed) {
        debug_print("done1");
        s.completed = true;
        win();
    }
}

void Game::stop_trembling() {
    if (!stick || !stick->tremble) return;
    if (patient) patient->tremble(false);
    stick->tremble = false;
}

void Game::stop_wipe() {
    if (!stick || !stick->wipe_channel) return;
    const int channel = *stick->wipe_channel;
    const uint64_t playback = stick->wipe_playback;
    // The fields are cleared before the stop, so a completion that the stop sets off finds nothing
    // of its own to clear.
    stick->wipe_channel.reset();
    stick->wipe_playback = 0;
    // The channel may have passed to another sound meanwhile, so it is stopped only while it still
    // carries this playback.
    if (eng().audio().playback_on(channel) == playback) eng().audio().stop(channel);
}

}  // namespace game::game_throat_1
