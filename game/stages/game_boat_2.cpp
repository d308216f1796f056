/*
 * Runs a stage in which a sensor is dragged onto a lying patient and five counted pushes wake
 * them. build lays out the scene; letting go of the sensor starts a glide whose end,
 * sensor_attached, starts the trace and the marker and creates the push spot. From then on a touch
 * passes through push_touch to Ekg::add_sinus, which calls count_push if the newest piece is flat,
 * and revive after the fifth. Both classes share pushes_done: the game raises it, the trace reads
 * it. A push switches the spot off, and named timers switch it on again.
 */
#include "game/stages/game_boat_2.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/utils.hpp"
#include "game/images/sheet_modules.hpp"

namespace game::game_boat_2 {

namespace {

constexpr const char* kFolder = "images/6_boat/";
constexpr const char* kSpitSequence = "images.6_boat.sprite.new_sprite.spit";
constexpr double kTraceLeft = -90, kTraceY = -10;
constexpr double kWrapAt = -100;              // a piece whose left end passes this moves to the right end
constexpr double kNewestFrom = 30;            // a piece whose left end is right of this is the newest
constexpr double kTickMs = 1000.0 / 60;       // the trace's look is kLineStep units each such time

engine::Engine& eng() { return game::G().engine; }

using sounds::sfx;

// Builds the names under which items, timers and transitions are stored, so key("flat", 3) is
// "flat3"; the code that creates a piece and the code that looks it up must use the same head.
std::string key(const char* head, int i) { return head + std::to_string(i); }

std::shared_ptr<engine::Image> image(const std::string& path, double w, double h, const std::string& name) {
    return stage_template::picture(path, w, h, name);
}

// The spit's sequence time, which the waits for the spit follow.
int spit_ms() {
    // The first sequence's time counts; 750 ms stands in when the sheet gives no sequence, so the
    // timers still get a usable wait.
    const auto seq = images::getAnimationSequences(kSpitSequence).all();
    return seq.empty() ? 750 : static_cast<int>(std::lround(seq.front().time));
}

}  // namespace

// ---- the monitor

engine::DisplayPtr Ekg::flat(int i) const {
    auto it = items.find(key("flat", i));
    return it == items.end() ? nullptr : it->second;
}

engine::DisplayPtr Ekg::sinus(int i) const {
    auto it = items.find(key("sinus", i));
    return it == items.end() ? nullptr : it->second;
}

// Hiding "off" uncovers the lit screen beneath it. The heartbeat pieces stay hidden, as new_ekg
// left them, so the trace begins as one flat line.
void Ekg::start() {
    if (game_) game_->reset_frame_delta();
    if (auto off = items.count("off") ? items.at("off") : nullptr) off->isVisible = false;
    for (int i = 1; i <= kPairs; ++i)
        if (auto f = flat(i)) f->isVisible = true;
    started = true;
    run_measurement();
}

void Ekg::run_measurement() {
    // Cancelling first keeps a second call from leaving two timers running. last_tick_ is set to
    // now so that the first step does not count the time before the start as one big jump.
    cancel_timer("move_line");
    last_tick_ = engine_.now();
    timers["move_line"] = owner.timer(kLineTickMs, [this](const engine::TimerEvent&) { move_line(engine_.now()); }, 0);
}

// The timer fires at most once a frame, so the distance follows the time passed: 0.8 units a 1/60 s.
void Ekg::move_line(int64_t now) {
    // A 50 ms gap is three ticks of 1000/60 ms, so dx = 0.8 * 3 = 2.4 units; the speed stays the
    // same when frames are late.
    const double dx = kLineStep * static_cast<double>(now - last_tick_) / kTickMs;
    last_tick_ = now;
    Game* g = game_;
    // From the fifth push on, pieces re-enter as heartbeats. Before that they re-enter flat, which
    // also wipes a heartbeat drawn by an earlier push once it has crossed the screen.
    const bool beating = g && g->pushes_done >= kPushesNeeded;
    for (int i = 1; i <= kPairs; ++i) {
        auto f = flat(i), s = sinus(i);
        if (!f || !s) continue;
        f->x -= dx;
        // Seven places of 22 units make a loop of 154: a piece at -101 moves to 53, which keeps
        // the spacing to its neighbours. The look changes only here, at the right end, so pieces
        // already on the screen are not redrawn.
        if (f->x < kWrapAt) {
            f->x += kPairs * kPieceWidth;
            f->isVisible = !beating;
            s->isVisible = beating;
        }
        // The heartbeat piece copies the flat one's place even while hidden, so add_sinus can swap
        // the two by visibility alone.
        s->x = f->x;
    }
}

// Decides what a push is worth from the newest piece. Flat with fewer than five pushes: it counts.
// Already a heartbeat and the game not done: it is not counted and the spot is armed again after
// kRetryMs. In both cases the piece ends up as a heartbeat.
void Ekg::add_sinus() {
    Game* g = game_;
    if (!g) return;
    // The spot goes off before anything is judged, so another touch cannot count until a timer
    // arms it again: "spit_delay" after a counted push, "wait_delay" after an uncounted one.
    g->disarm();
    g->debug_print("add sinus");
    // The first place stands in if no piece has its left end right of 30. In the starting layout
    // the match is the seventh, at -90 + 6 * 22 = 42.
    int newest = 1;
    for (int i = 1; i <= kPairs; ++i)
        if (auto s = sinus(i); s && s->x > kNewestFrom) {
            newest = i;
            break;
        }
    auto s = sinus(newest), f = flat(newest);
    if (!s || !f) return;
    // Read before the swap below, which would make the piece look like a heartbeat already.
    const bool flat_now = !s->isVisible;
    if (flat_now && g->pushes_done < kPushesNeeded) {
        g->count_push();
        // count_push has raised the number by now, so this is true for the fifth push. revive must
        // come second: its larger spit then replaces the small one that count_push has just shown.
        if (g->pushes_done == kPushesNeeded) g->revive();
    } else if (!flat_now && !g->done) {
        g->after("wait_delay", kRetryMs, [](Game& game) {
            game.arm();
            eng().input().set_focus(nullptr);
        });
    }
    s->isVisible = true;
    f->isVisible = false;
}

// ---- the marker

void Pain::stop() {
    // Timers are cancelled along with transitions, because a ring whose delayed start is still
    // pending would otherwise appear after the stop.
    cancel_transition("center");
    for (int i = 1; i <= 2; ++i) {
        cancel_timer(key("wave_", i));
        cancel_transition(key("wave_", i));
    }
    for (const std::string k : {"center", "wave_1", "wave_2"})
        if (auto it = items.find(k); it != items.end()) it->second->alpha = 0;
}

// One pulse: the centre grows from 0.3 to full size while fading out over 550 ms, and the rings
// follow from their own timers. The last part ends before the next pulse of loop is due at 750 ms.
void Pain::blink() {
    // Clears what is left of an earlier pulse, so two animations do not pull at the same circle.
    stop();
    if (auto it = items.find("center"); it != items.end()) {
        auto c = it->second;
        c->alpha = 1;
        c->xScale = c->yScale = 0.3;
        transitions["center"] = owner.to(c, {.time = 550, .xScale = 1, .yScale = 1, .alpha = 0});
    }
    for (int i = 1; i <= 2; ++i) {
        const std::string k = key("wave_", i);
        // The first ring starts after 0 ms and the second after 50. k and i are captured by value,
        // since the callback runs after this loop has ended.
        timers[k] = owner.timer((i - 1) * 50, [this, k, i](const engine::TimerEvent&) {
            auto it = items.find(k);
            if (it == items.end()) return;
            auto ring = it->second;
            ring->alpha = 1;
            ring->xScale = ring->yScale = 0.3;
            // The first ring grows to 1, the second to 1 - 0.35 = 0.65, so they end as two
            // separate circles.
            const double to = 1 - (i - 1) * 0.35;
            // The fade stops at 0.3 and on_complete then hides the ring at once.
            transitions[k] = owner.to(
                ring,
                {.time = 300, .xScale = to, .yScale = to, .alpha = 0.3, .on_complete = [ring] { ring->alpha = 0; }});
        });
    }
}

void Pain::loop(bool flag) {
    // A repeated call restarts the rhythm instead of adding a second one.
    cancel_timer("loop");
    if (!flag) {
        stop();
        return;
    }
    timers["loop"] = owner.timer(kPulseMs, [this](const engine::TimerEvent&) { blink(); }, 0);
}

// ---- the game object

void Game::after(const std::string& timer, int ms, std::function<void(Game&)> fn) {
    // A name holds one pending call: asking again under the same name drops the earlier one and
    // restarts the wait. Steps that must both happen therefore need different names.
    cancel_timer(timer);
    timers[timer] = owner.timer(ms, [this, fn](const engine::TimerEvent&) { fn(*this); });
}

// Screen coordinates become front-layer ones, as the sensor, marker, spit and push spot are placed
// there. Without that layer the point is returned unchanged.
engine::Vec2 Game::in_front(engine::Vec2 content) const {
    auto front = layer("front");
    return front ? front->content_to_local(content) : content;
}

// The middle of a rig picture on the screen: the body hangs from its top edge, the chest is its middle.
std::optional<engine::Vec2> Game::rig_point(const std::string& item) const {
    // Gives nothing when there is no patient or the picture is absent or null, which leaves the
    // choice of a substitute to the caller.
    if (!patient) return std::nullopt;
    auto it = patient->items.find(item);
    if (it == patient->items.end() || !it->second) return std::nullopt;
    const engine::Bounds b = it->second->local_bounds();
    return in_front(it->second->local_to_content({(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2}));
}

engine::Vec2 Game::body_point() const {
    const auto m = stage_template::measures();
    return rig_point("body").value_or(in_front({m.center_x, m.center_y}));
}

// Falls back twice: to the body's middle when the mouth picture is missing, and from there to the
// content centre.
engine::Vec2 Game::mouth_point() const { return rig_point("mouth_1_sad").value_or(body_point()); }

// The order matters: the patient is placed and scaled before body_point is read for the marker,
// and the sensor exists before the hand picks it up.
void Game::build() {
    debug_print("RESTART GAME");
    const auto m = stage_template::measures();
    auto back = layer("back"), front = layer("front"), ui = layer("ui");

    auto bg = image(std::string(kFolder) + "boat_bg.png", 360, 672, "bg");
    // Anchored at the bottom edge, so y = m.bottom sets the picture on the lower border of the
    // screen.
    bg->anchorY = 1;
    bg->x = m.center_x;
    bg->y = m.bottom;
    back->insert(bg);
    items["bg"] = bg;
    auto bed = image("images/bed.png", 256, 401, "bed");
    bed->x = m.center_x;
    bed->y = m.center_y;
    back->insert(bed);
    items["bed"] = bed;

    ekg_ = new_ekg({.x = 134, .y = m.bottom - 55, .group = front});
    items["ekg"] = ekg_;

    if (patient) {
        patient->x = m.center_x;
        patient->y = bed->y + 150;
        patient->set_scale(0.7);
        patient->start_blinking(false);  // lying still until revived
        patient->mouth_expression("sad");
        patient->open_eyes(false);
    }

    auto sensor = image(std::string(kFolder) + "ekg_sensor.png", 198, 80, "sensor");
    sensor_ = sensor;
    front->insert(sensor);
    items["sensor"] = sensor;
    sensor_listener_ = sensor->add_touch(owner.bind([this](engine::TouchEvent& ev) { return sensor_touch(ev); }));

    arm_pain_ = new_pain({.color = {1, 0, 0, 1}, .group = front});
    // Measured from the rig as it now stands; the marker does not follow if the patient is moved
    // later.
    const engine::Vec2 body = body_point();
    arm_pain_->x = body.x;
    arm_pain_->y = body.y - 28;
    items["arm_pain"] = arm_pain_;

    assistant_hand_ = lib_interface::new_assistant_hand();
    assistant_hand_->name = "assistant_hand";
    // Without a patient the same spot is worked out from the bed, using the 150 units by which the
    // patient would sit below its centre.
    assistant_hand_->x = (patient ? patient->x : m.center_x) + 204;
    assistant_hand_->y = (patient ? patient->y : bed->y + 150) + 20;
    front->insert(assistant_hand_);
    items["assistant_hand"] = assistant_hand_;
    assistant_hand_->pickup(sensor, false, {}, 80, 35);
    assistant_hand_->show(true, true);

    progress_bar_ = lib_interface::new_progressbar(lib_interface::ProgressbarOptions{.score_needed = kPushesNeeded});
    progress_bar_->name = "progress_bar";
    progress_bar_->x = m.center_x;
    progress_bar_->y = utils::calcY(20);
    ui->insert(progress_bar_);
    items["progress_bar"] = progress_bar_;
    progress_bar_->update();
}

std::shared_ptr<Ekg> Game::new_ekg(const EkgOptions& options) {
    auto ekg = std::make_shared<Ekg>(eng());
    ekg->name = "ekg";
    // A plain pointer back to the stage: add_sinus needs it to count pushes and move_line to read
    // the count.
    ekg->game_ = this;
    ekg->x = options.x;
    ekg->y = options.y;
    if (options.group) options.group->insert(ekg);
    else insert(ekg);
    auto back = ekg->add_layer("back");
    auto front = ekg->add_layer("front");
    // Loads a picture, inserts it into the given layer and files it under k, the name that flat,
    // sinus and start look up later.
    auto put = [&](const std::string& k, const std::string& file, double w, double h,
                   const std::shared_ptr<engine::Group>& into) {
        auto img = image(kFolder + file, w, h, k);
        into->insert(img);
        ekg->items[k] = img;
        return img;
    };
    put("case", "ekg_frame.png", 168, 111, front);
    put("on", "ekg_on.png", 114, 90, back);
    put("off", "ekg_off.png", 114, 90, back);
    auto cable = put("cable", "ekg_cable.png", 94, 30, front);
    cable->x = -110.6;
    cable->y = 31.8;
    for (int i = 1; i <= kPairs; ++i) {
        for (const char* head : {"flat", "sinus"}) {
            auto piece = put(key(head, i), std::string("ekg_") + (head[0] == 'f' ? "flat" : "sinus") + "_line.png",
                             kPieceWidth, 18, back);
            // With the anchor at the left, x is the piece's left end, which is what kWrapAt and
            // kNewestFrom are compared with. The places start at -90, -68 and so on up to 42, and
            // both pieces of a place share one x.
            piece->anchorX = 0;
            piece->x = kTraceLeft + (i - 1) * kPieceWidth;
            piece->y = kTraceY;
            piece->isVisible = false;
        }
    }
    // Only the back layer is masked, so the frame and the cable in front are not cut off at the
    // screen's edge.
    apply_mask(*back, "mask_screen");
    return ekg;
}

std::shared_ptr<Pain> Game::new_pain(const PainOptions& options) {
    auto pain = std::make_shared<Pain>(eng());
    pain->name = "arm_pain";
    auto main = pain->add_layer("main");
    auto center = engine::Circle::make(options.radius / 2);
    center->name = "center";
    center->setFillColor(options.color.r, options.color.g, options.color.b, options.color.a);
    main->insert(center);
    pain->items["center"] = center;
    for (int i = 1; i <= 2; ++i) {
        auto ring = engine::Circle::make(options.radius);
        ring->name = key("wave_", i);
        // A fully transparent fill leaves just the outline visible.
        ring->setFillColor(0, 0, 0, 0);
        ring->setStrokeColor(options.color.r, options.color.g, options.color.b, options.color.a);
        ring->strokeWidth = 5;
        main->insert(ring);
        pain->items[ring->name] = ring;
    }
    // Hidden and small, the state from which blink starts, so nothing shows before the first
    // pulse.
    for (const std::string k : {"center", "wave_1", "wave_2"}) {
        auto& o = pain->items.at(k);
        o->xScale = o->yScale = 0.3;
        o->alpha = 0;
    }
    if (options.group) options.group->insert(pain);
    else insert(pain);
    return pain;
}

std::shared_ptr<engine::Sprite> Game::new_spit_sprite() {
    // Uses the same sequence that spit_ms measures, so the waits match what is played.
    auto spit = images::new_sprite(eng(), std::string(kFolder) + "sprite/new_sprite/water_spit_water.png",
                                   "images.6_boat.sprite.new_sprite.water_spit_water", kSpitSequence);
    spit->name = "spit";
    return spit;
}

// ---- the sensor

bool Game::sensor_touch(engine::TouchEvent& ev) {
    auto sensor = sensor_;
    if (!sensor) return true;
    auto& input = eng().input();
    const auto m = stage_template::measures();
    if (ev.phase == "began") {
        input.set_focus(sensor);
        sensor_focused_ = true;
        // grab_ is the finger's distance from the sensor's origin, which keeps the picture from
        // jumping under the finger. With the origin at (290, 210) and a touch at (300, 200) it is
        // (10, -10); a finger at (320, 200) then puts the origin at (310, 210).
        const engine::Vec2 on_screen = sensor->local_to_content({0, 0});
        grab_ = {ev.x - on_screen.x, ev.y - on_screen.y};
        if (auto front = layer("front")) {
            // The place is worked out before the sensor moves into the front layer, where its
            // coordinates have another origin; setting them afterwards keeps it at the same point
            // on the screen.
            const engine::Vec2 p = front->content_to_local(on_screen);
            sensor->rotation = 0;
            front->insert(sensor);
            sensor->x = p.x;
            sensor->y = p.y;
        }
        if (assistant_hand_) assistant_hand_->show(false);
        return true;
    }
    // Later phases count only after a "began" that this sensor received.
    if (!sensor_focused_) return true;
    if (ev.phase == "moved") {
        const engine::Vec2 p = in_front({ev.x - grab_.x, ev.y - grab_.y});
        sensor->y = p.y;
        // Height follows the finger freely, but x is taken only while right of the resting place
        // at centre + 90, so the sensor cannot be pulled past it to the left.
        if (p.x > m.center_x + 90) sensor->x = p.x;
    } else if (ev.phase == "ended" || ev.phase == "cancelled") {
        input.set_focus(nullptr);
        sensor_focused_ = false;
        // The listener goes before the glide starts, so the sensor can be let go once and cannot
        // be caught in flight.
        sensor->remove_touch(sensor_listener_);
        sensor_listener_ = 0;
        transitions["sensor"] = owner.to(sensor, {.time = kGlideMs, .x = m.center_x + 90, .y = body_point().y - 35,
                                                  .easing = "inSine", .on_complete = [this] { sensor_attached(); }});
    }
    return true;
}

void Game::sensor_attached() {
    // The trace is started before the push spot exists, since a push is judged by the pieces on
    // the screen.
    if (ekg_) ekg_->start();
    if (arm_pain_) arm_pain_->loop();
    new_tap_rect();
}

// ---- the pushes

void Game::new_tap_rect() {
    if (tap_rect_) return;
    auto rect = engine::Rect::make(70, 70);
    rect->name = "tap_rect";
    rect->isVisible = false;
    // An invisible rectangle would normally take no touches; this flag lets it catch them without
    // being drawn.
    rect->isHitTestable = true;
    // The place is copied from the marker, so the spot stays put when the first push destroys the
    // marker.
    const engine::Vec2 at = arm_pain_ ? engine::Vec2{arm_pain_->x, arm_pain_->y} : body_point();
    rect->x = at.x;
    rect->y = at.y;
    if (auto front = layer("front")) front->insert(rect);
    items["tap_rect"] = rect;
    tap_rect_ = rect;
    arm();
}

void Game::arm() {
    // A non-zero push_listener_ means armed. Testing it makes repeated calls harmless, so a touch
    // is not handled by two listeners.
    if (!tap_rect_ || push_listener_) return;
    push_listener_ = tap_rect_->add_touch(owner.bind([this](engine::TouchEvent& ev) { return push_touch(ev); }));
}

void Game::disarm() {
    if (tap_rect_ && push_listener_) tap_rect_->remove_touch(push_listener_);
    // Zero is what arm looks for; left set, it would keep the spot from being armed again. Focus
    // is dropped as well, because the listener that would have released it is gone.
    push_listener_ = 0;
    eng().input().set_focus(nullptr);
    spot_focused_ = false;
}

// A push acts on "began", so holding the finger down adds nothing.
bool Game::push_touch(engine::TouchEvent& ev) {
    auto& input = eng().input();
    if (ev.phase == "began") {
        input.set_focus(tap_rect_);
        spot_focused_ = true;
        if (arm_pain_) {
            // The first push ends the marker for good. The item and the pointer are cleared too,
            // so later pushes and clean_up pass over it.
            arm_pain_->destroy();
            items.erase("arm_pain");
            arm_pain_.reset();
        }
        debug_print("revive touch");
        if (ekg_) ekg_->add_sinus();
    } else if ((ev.phase == "ended" || ev.phase == "cancelled") && spot_focused_) {
        input.set_focus(nullptr);
        spot_focused_ = false;
    }
    return true;
}

void Game::count_push() {
    // The count is still the old one here: pushes one to four see 0 to 3 and play the sound, the
    // fifth sees 4 and leaves it to the loop that revive starts.
    if (pushes_done < kPushesNeeded - 1) sfx("heartbeat_fast");
    after("reanim_timer", kSoundDelay, [](Game&) { sfx("reanimation"); });
    ++pushes_done;
    if (progress_bar_) progress_bar_->update(pushes_done);
    show_spit(0.5);
    if (patient)
        if (auto it = patient->items.find("mouth_1_sad"); it != patient->items.end() && it->second)
            it->second->xScale = it->second->yScale = 0.5;
    // When the spit has played, the mouth returns to full size and the spot is armed again, unless
    // this was the fifth push. The spit's length thus sets the shortest time between counted
    // pushes.
    after("spit_delay", spit_ms(), [](Game& g) {
        if (g.spit_) g.spit_->isVisible = false;
        if (g.patient)
            if (auto it = g.patient->items.find("mouth_1_sad"); it != g.patient->items.end() && it->second)
                it->second->xScale = it->second->yScale = 1;
        eng().input().set_focus(nullptr);
        if (g.pushes_done < kPushesNeeded) g.arm();
    });
}

void Game::show_spit(double scale) {
    // Made on first use and kept; later pushes move, scale and replay the same sprite.
    if (!spit_) {
        spit_ = new_spit_sprite();
        if (auto front = layer("front")) front->insert(spit_);
        items["spit"] = spit_;
    }
    const engine::Vec2 at = mouth_point();
    spit_->x = at.x;
    spit_->y = at.y;
    spit_->xScale = spit_->yScale = scale;
    spit_->isVisible = true;
    // Back to the first frame, so a sprite that has already run plays from its beginning.
    spit_->setFrame(1);
    spit_->play();
}

void Game::revive() {
    eng().input().set_focus(nullptr);
    after("heart_timer", kSoundDelay, [](Game& g) {
        g.audio_handle = g.play_looped("heartbeat_fast");
        // Remembers which playback got the channel, since the channel number alone does not tell
        // whether another sound has taken it over since.
        g.heart_playback_ = g.audio_handle ? eng().audio().playback_on(*g.audio_handle) : 0;
    });
    debug_print("done");
    show_spit(1.5);
    // Waking waits for the spit to end, and the smile for another kSmileMs: with a 750 ms spit it
    // comes 1450 ms after the fifth push.
    after("happy_again", spit_ms(), [](Game& g) {
        if (g.spit_) g.spit_->isVisible = false;
        if (!g.patient) return;
        g.patient->tremble(false, 50);
        g.patient->open_eyes(true);
        g.patient->mouth_expression("sad");
        g.patient->start_blinking(true);
        g.after("happy_again1", kSmileMs, [](Game& game) {
            if (game.patient) game.patient->mouth_expression("smile");
            eng().input().set_focus(nullptr);
        });
    });
    // win is called at once, not after the timers above, and the flag limits it to one call. done
    // also stops add_sinus from arming the spot again.
    if (!done) {
        done = true;
        win();
    }
}

void Game::clean_up() {
    // The channel is stopped only if it still carries the heartbeat started here; otherwise a
    // sound that has since taken the same channel would be cut off.
    if (audio_handle && heart_playback_ && eng().audio().playback_on(*audio_handle) == heart_playback_)
        eng().audio().stop(*audio_handle);
    audio_handle.reset();
    heart_playback_ = 0;
    if (ekg_) ekg_->destroy();
    if (arm_pain_) arm_pain_->destroy();
    if (assistant_hand_) assistant_hand_->destroy();
    if (progress_bar_) progress_bar_->destroy();
    ekg_.reset();
    arm_pain_.reset();
    assistant_hand_.reset();
    progress_bar_.reset();
    sensor_.reset();
    tap_rect_.reset();
    spit_.reset();
}

}  // namespace game::game_boat_2
