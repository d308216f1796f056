/*
 * Drives an injection in two stages on one syringe group, each with its own touch listener. The
 * first drag ends in a glide to the mark on the patient, wherever the syringe is let go;
 * glide_ended() then attaches the listener for pushing. Holding the syringe empties it, letting go
 * early freezes it together with its sound, and letting go once it is empty wins. Both listeners
 * share held_, which is safe to share because the first is removed before the second is added.
 */
#include "game/stages/game_infection_1.hpp"

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/ui_effects.hpp"

namespace game::game_infection_1 {

namespace {

constexpr const char* kFolder = "images/5_infection/";

engine::Engine& eng() { return game::G().engine; }

std::optional<int> sfx(const std::string& name) {
    if (auto* s = game::G().sounds.get()) return s->play_sound(name);
    return std::nullopt;
}

}  // namespace

engine::DisplayPtr Game::part(const std::string& name) const {
    auto it = items.find(name);
    return it == items.end() ? nullptr : it->second;
}

void Game::build() {
    const auto m = stage_template::measures();
    if (patient) {
        patient->x = m.center_x;
        patient->y = m.center_y + 200;
        patient->set_scale(0.8);
        patient->mouth_expression("sad");
        patient->add_needle_mark();
        // Hidden until the syringe is first picked up; drag_small_injection() makes it pop up
        // then.
        if (auto it = patient->items.find("infusion_mark"); it != patient->items.end()) it->second->isVisible = false;
    }
    auto group = add_small_injection();
    group->x = m.center_x;
    group->y = m.bottom - 100;
    group->rotation = 80;
    // The handle is kept because the release has to remove this listener.
    drag_listener_ = group->add_touch(owner.bind([this](engine::TouchEvent& ev) { return drag_small_injection(ev); }));
}

std::shared_ptr<engine::Group> Game::add_small_injection() {
    auto& res = eng().resources();
    auto group = engine::Group::make();
    group->name = "small_injection_group";
    groups["small_injection_group"] = group;
    if (auto front = layer("front")) front->insert(group);

    auto add = [&](const std::string& key, const std::string& file, double w, double h,
                   const std::shared_ptr<engine::Group>& into) {
        auto img = engine::Image::make(res, kFolder + file, w, h);
        img->name = key;
        into->insert(img);
        items[key] = img;
        return img;
    };
    add("small_injection_back", "small_injection_1.png", 27, 107, group);
    add("small_injection_handle", "small_injection_2.png", 27, 107, group)->y = kHandleStart;
    auto fill_group = engine::Group::make();
    fill_group->name = "small_fill_group";
    fill_group->y = 30;
    group->insert(fill_group);
    groups["small_fill_group"] = fill_group;
    apply_mask(*fill_group, std::string(kFolder) + "small_injection_mask");
    if (fill_group->mask) fill_group->mask->y = -18.5;
    auto fill = add("small_injection_fill", "small_injection_3_fill.png", 14, 35, fill_group);
    // With its origin at the bottom edge, shrinking yScale lowers the top of the fluid: at 0.5 the
    // 35 high picture still ends at the same bottom but is 17.5 high.
    fill->anchorY = 1;
    add("small_injection_needle", "small_injection_4.png", 27, 107, group);
    return group;
}

bool Game::drag_small_injection(engine::TouchEvent& ev) {
    auto group = syringe();
    if (!group) return true;
    auto& input = eng().input();
    auto front = layer("front");
    // The finger is converted to the layer's coordinates, the same ones as the group's x and y, so
    // the two can be subtracted.
    const engine::Vec2 p = front ? front->content_to_local({ev.x, ev.y}) : engine::Vec2{ev.x, ev.y};
    if (ev.phase == "began") {
        input.set_focus(group);
        held_ = true;
        if (front) front->insert(group);
        if (patient) {
            if (auto it = patient->items.find("infusion_mark"); it != patient->items.end()) {
                auto mark = it->second;
                if (!mark->isVisible) {
                    // Begins tiny so that the bounce makes it pop up; a mark already in view keeps
                    // its size.
                    mark->xScale = mark->yScale = 0.001;
                    mark->isVisible = true;
                }
                ui_effects::bounce(mark, {.name = "transition", .times = {125, 125, 125, 125},
                                          .scales = {1.25, 1, 1.25, 1}});
            }
        }
        // Keeps the grip where the finger landed. With the group at x 300 and the finger at 280
        // the offset is 20, and a finger at 350 puts the group at 370 without a jump.
        offset_ = {group->x - p.x, group->y - p.y};
        sfx("button_sound");
    } else if (ev.phase == "moved" && held_) {
        group->x = p.x + offset_.x;
        group->y = p.y + offset_.y;
    } else if ((ev.phase == "ended" || ev.phase == "cancelled") && held_) {
        held_ = false;
        input.set_focus(nullptr);
        // There is one drag only: no touch listener of this stage is on the syringe during the 650
        // ms glide, so it can't be caught on the way.
        group->remove_touch(drag_listener_);
        drag_listener_ = 0;
        // Without a patient or a mark the syringe settles where it was dropped.
        engine::Vec2 target{group->x, group->y};
        if (patient) {
            if (auto it = patient->items.find("infusion_mark"); it != patient->items.end()) {
                const engine::Vec2 mark = it->second->local_to_content({0, 0});
                const engine::Vec2 local = front ? front->content_to_local(mark) : mark;
                target = {local.x + 52, local.y - 9};
            }
        }
        // Moves in two legs, first 3 right of and 2 above the target, then onto it; the push
        // becomes possible when the second leg completes.
        lib_object::keep_transition(
            *group, "transition",
            owner.to(group, {.time = 350,
                             .x = target.x + 3,
                             .y = target.y - 2,
                             .easing = "inOutSine",
                             .on_complete = [this, group, target] {
                                 lib_object::keep_transition(
                                     *group, "transition",
                                     owner.to(group, {.time = 300,
                                                      .x = target.x,
                                                      .y = target.y,
                                                      .easing = "inOutSine",
                                                      .on_complete = [this] { glide_ended(); }}));
                             }}));
    }
    return true;
}

void Game::glide_ended() {
    auto group = syringe();
    if (!group) return;
    push_listener_ = group->add_touch(owner.bind([this](engine::TouchEvent& ev) { return push_small_injection(ev); }));
    step_hint(true, 2000);
    sfx("au");
    if (patient) patient->open_mouth(true);
    timers["char_anim"] = owner.timer(500, [this](const engine::TimerEvent&) {
        if (patient) patient->open_mouth(false);
    });
}

// Keeps itself going: the callback calls it again without a delay, so the first swell comes after
// 2000 ms and later rounds wait 4000 ms. Switching it off cancels the transition that would have
// made that call.
void Game::step_hint(bool on, std::optional<int> first_delay) {
    auto handle = part("small_injection_handle");
    if (!handle) return;
    lib_object::cancel_transition_of(*handle, "transition");
    if (!on) {
        handle->xScale = handle->yScale = 1;  // a press during a swell must not leave it swollen
        return;
    }
    ui_effects::bounce(handle, {.name = "transition",
                                .times = {first_delay.value_or(4000), 125, 125, 125, 125},
                                .scales = {1, 1.1, 1, 1.1, 1},
                                .callback = owner.bind([this] { step_hint(true); })});
}

bool Game::push_small_injection(engine::TouchEvent& ev) {
    auto group = syringe();
    auto fill = part("small_injection_fill");
    auto handle = part("small_injection_handle");
    if (!group || !fill || !handle) return true;
    auto& input = eng().input();
    if (ev.phase == "began") {
        input.set_focus(group);
        held_ = true;
        // The time shrinks with the fluid left, so a resumed push keeps about the same pace: at
        // yScale 0.5 it takes half of kFullPushMs. Fluid and handle share the time and arrive
        // together.
        const int t = static_cast<int>(kFullPushMs * fill->yScale);
        transitions["injection_decrease"] = owner.to(fill, {.time = t, .yScale = kFillEmpty});
        transitions["handle_decrease"] = owner.to(
            handle, {.time = t, .y = kHandleEnd, .on_complete = [this] {
                         if (auto g = syringe())
                             ui_effects::bounce(g, {.name = "transition", .times = {125, 125, 125, 125},
                                                    .scales = {1.1, 1, 1.1, 1}});
                         sfx("success_all");
                         if (patient) {
                             patient->open_eyes(true);
                             patient->start_blinking(true);
                         }
                     }});
        if (patient) {
            patient->open_eyes(false);
            patient->start_blinking(false);
        }
        if (!injection_started_) {
            injection_started_ = true;
            injection_sound = sfx("stomach_injection");
            // Remembers which playback this is, since the channel may carry another sound by the
            // next press; 0 stands for none.
            injection_playback_ = injection_sound ? eng().audio().playback_on(*injection_sound) : 0;
            step_hint(false);
        } else if (injection_sound_held()) {
            eng().audio().resume(*injection_sound);
        }
        return true;
    }
    // Moves are ignored, and so is a release without a press that began here.
    if ((ev.phase != "ended" && ev.phase != "cancelled") || !held_) return true;
    held_ = false;
    input.set_focus(nullptr);
    // Cancelling leaves fluid and handle where they are, which is what the next press continues
    // from.
    cancel_transition("injection_decrease");
    cancel_transition("handle_decrease");
    if (patient) {
        patient->open_eyes(true);
        patient->start_blinking(true);
    }
    // The handle's position decides whether the push was finished. The win comes after 500 ms,
    // while the syringe is still on its 1000 ms way out.
    if (handle->y >= kHandleEnd) {
        group->remove_touch(push_listener_);
        push_listener_ = 0;
        const auto m = stage_template::measures();
        transitions["out"] = owner.to(group, {.time = 1000, .x = m.right + 200, .easing = "inOutSine"});
        if (patient) patient->mouth_expression("smile");
        timers["show_scoreboard_delay"] = owner.timer(500, [this](const engine::TimerEvent&) { win(); });
    } else if (injection_sound_held()) {
        eng().audio().pause(*injection_sound);
    }
    return true;
}

bool Game::injection_sound_held() const {
    // Guards resume, pause and stop, so that they never act on a different sound that has taken
    // over the channel.
    return injection_sound && injection_playback_ != 0 &&
           eng().audio().playback_on(*injection_sound) == injection_playback_;
}

// A push paused by an early release would otherwise keep its channel, paused, after the stage has gone.
void Game::clean_up() {
    if (injection_sound_held()) eng().audio().stop(*injection_sound);
    // Once emptied, injection_sound_held() answers false.
    injection_sound.reset();
    injection_playback_ = 0;
}

}  // namespace game::game_infection_1
