/*
 * Builds the hub's interface pieces: navigation buttons, the scoreboard, a progress bar and the
 * assistant's hand. Factory functions assemble display objects, register them by name in items and
 * groups, and the methods find them again through those names. Animated steps run on engine timers
 * and transitions whose callbacks hold weak pointers and give up when the owner is gone or
 * destroyed. The scoreboard is the most stateful piece: is_displayed, is_closing and is_dimmed
 * decide what show, hide and dim may do, and two callback slots carry what has to run after a
 * hide.
 */
#include "game/hub/lib_interface.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/input/screen.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/ui_effects.hpp"
#include "game/framework/utils.hpp"

namespace lib_interface {

namespace {

constexpr const char* kFolder = "images/interface/";
constexpr const char* kIcons = "images/interface/icons/";

void say(const std::string& text) { game::debug("NAVIGATION", text); }

engine::Engine& eng() { return game::G().engine; }

ui_effects::BounceOptions press_bounce(std::function<void()> callback = {}) {
    auto o = ui_effects::press_feedback();
    o.name = "transition";
    o.callback = std::move(callback);
    return o;
}

// Without a sound player this does nothing, so callers need no check of their own.
void play(const std::string& name) {
    if (auto* s = game::G().sounds.get()) s->play_sound(name);
}

// Anchored at the top-left corner unless told otherwise, so the board's layout numbers are
// corners. Pieces that turn or bounce about their middle pass 0.5.
std::shared_ptr<engine::Image> icon(const std::string& file, double w, double h, double anchor_x = 0,
                                    double anchor_y = 0) {
    auto img = engine::Image::make(eng().resources(), kIcons + file, w, h);
    img->anchorX = anchor_x;
    img->anchorY = anchor_y;
    return img;
}

}  // namespace

// Computed anew on each call from the current screen, whose origin can lie outside 0. With an
// origin of -40 and a width of 560 the right edge is 520, and the next button's right side sits at
// 510.
std::map<std::string, ButtonStyle> button_styles() {
    const auto& s = eng().screen();
    const double left = s.screenOriginX, right = s.screenOriginX + s.actualContentWidth;
    const double bottom = s.screenOriginY + s.actualContentHeight;
    return {
        {"next_button",
         {.has_callback = true,
          .name = "button_next",
          .default_image = "button_next_11.png",
          .over_image = "button_next_12.png",
          .image_width = 57,
          .image_height = 57,
          .ref_point = "BottomRight",
          .x = right - 10,
          .y = bottom - 10}},
        {"back_button",
         {.has_callback = true,
          .name = "back_button",
          .default_image = "button_back_11.png",
          .over_image = "button_back_12.png",
          .image_width = 57,
          .image_height = 57,
          .ref_point = "BottomLeft",
          .x = left + 10,
          .y = bottom - 10}},
    };
}

// ---- button

bool NavigationButton::takes_touches() const { return isVisible && !removed() && isEnabled(); }

// Answers synthetic touches; real ones return false here and reach the action through the widget's
// own onRelease. A press counts when the button took touches both at "began" and at "ended", so
// one hidden or disabled in between does not fire.
bool NavigationButton::on_replay(engine::TouchEvent& ev) {
    if (!ev.synthetic || ev.name != "touch") return false;
    if (ev.phase == "began") {
        replay_began_ = takes_touches();
        return replay_began_;
    }
    // The sequence began elsewhere, or while the button took no touches, so its later phases are
    // ignored.
    if (!replay_began_) return false;
    if (ev.phase == "ended") {
        // Cleared before on_release runs, so the state is ready for a new sequence whatever the
        // handler does.
        replay_began_ = false;
        if (!takes_touches()) return false;
        if (on_release) on_release();
        return true;
    }
    if (ev.phase == "cancelled") replay_began_ = false;
    return true;
}

// ---- navigation

NavigationPtr new_navigation(std::optional<std::vector<NavigationEntry>> list) {
    // No list means no navigation, while an empty list gives a navigation without buttons.
    if (!list) return nullptr;
    auto nav = std::shared_ptr<Navigation>(new Navigation(eng()));
    nav->entries_ = *list;
    nav->params = *list;
    nav->on_destroy = [](lib_object::BaseObject&) { say("destroying UI"); };

    say("Creating buttons");
    const auto styles = button_styles();
    // The navigation owns its buttons and they own these handlers; a strong pointer in them would
    // form a cycle that keeps everything alive.
    std::weak_ptr<Navigation> weak = nav;
    for (const auto& entry : *list) {
        auto it = styles.find(entry.key);
        // An entry with an unknown key gets no button, and the remaining entries are still built.
        if (it == styles.end()) {
            say("no button style " + entry.key);
            continue;
        }
        const ButtonStyle& style = it->second;
        auto b = std::shared_ptr<NavigationButton>(new NavigationButton());
        b->key = entry.key;
        b->style = style;
        b->name = entry.key;
        b->on_release = [weak, key = entry.key] {
            if (auto n = weak.lock()) n->press(key);
        };
        // The widget receives a copy of on_release, so real and synthetic touches both end in
        // Navigation::press with the same key.
        b->widget = engine::Button::make(eng(), {.id = style.name,
                                                 .width = style.image_width,
                                                 .height = style.image_height,
                                                 .defaultFile = kFolder + style.default_image,
                                                 .overFile = kFolder + style.over_image,
                                                 .onRelease = [release = b->on_release](const engine::ButtonEvent&) {
                                                     release();
                                                 }});
        b->insert(b->widget);
        b->anchorChildren = true;
        // The anchor matches the screen corner named in the style, so x and y place the button's
        // outer corner and the margin of 10 does not depend on its size.
        if (auto a = engine::anchor_for_reference_point(style.ref_point)) {
            b->anchorX = a->x;
            b->anchorY = a->y;
        }
        b->x = style.x;
        b->y = style.y;
        // A shared pointer captured here would make the button own itself through its own
        // listener.
        NavigationButton* raw = b.get();
        b->add_touch([raw](engine::TouchEvent& ev) { return raw->on_replay(ev); });
        nav->insert(b);
        nav->items[entry.key] = b;
    }
    return nav;
}

// Null for an unknown key or an item of another type; the methods below depend on that to ignore
// such keys.
NavigationButtonPtr Navigation::button(const std::string& key) const {
    auto it = items.find(key);
    return it == items.end() ? nullptr : std::dynamic_pointer_cast<NavigationButton>(it->second);
}

bool Navigation::is_enabled(const std::string& key) const {
    auto b = button(key);
    return b && b->isEnabled();
}

bool Navigation::is_visible(const std::string& key) const {
    auto b = button(key);
    return b && b->isVisible;
}

// Changes visibility alone. The enabled flag stays as it was, so is_enabled can still be true for
// a button hidden here.
void Navigation::disable_button(const std::string& key) {
    if (auto b = button(key)) b->isVisible = false;
}

void Navigation::enable_button(const std::string& key) {
    if (auto b = button(key)) b->isVisible = true;
}

// Plays the press feedback with no callback, so it draws attention without running the button's
// action.
void Navigation::bounce(const std::string& key) {
    if (auto b = button(key)) ui_effects::bounce(b, press_bounce());
}

void Navigation::press(const std::string& key) {
    if (destroyed()) return;
    auto b = button(key);
    if (!b) return;
    // Records the style's name, not the key: pressing "next_button" stores "button_next".
    game::G().run.last_button_pressed = b->style.name;
    if (auto* s = game::G().sounds.get()) s->play_sound("button_sound");
    // Disabled until the feedback ends, so a second tap meanwhile cannot start the action twice.
    b->setEnabled(false);
    // The action waits for the bounce to finish, by which time the navigation or the button may be
    // gone; weak pointers let the callback notice this.
    std::weak_ptr<Navigation> weak = std::static_pointer_cast<Navigation>(shared_from_this());
    std::weak_ptr<NavigationButton> weak_button = b;
    ui_effects::bounce(b, press_bounce([weak, weak_button, key] {
        auto n = weak.lock();
        auto button = weak_button.lock();
        // A navigation destroyed during the feedback runs no action.
        if (!n || !button || n->destroyed() || n->button(key) != button) return;
        // Enabled before the action runs, since the action may destroy the navigation and there is
        // no later point to do it.
        button->setEnabled(true);
        for (const auto& entry : n->entries_) {
            if (entry.key != key) continue;
            // The style decides: with has_callback the entry's action runs, if it has one;
            // otherwise a non-empty scene name changes the scene. The first entry with the key
            // wins.
            if (button->style.has_callback) {
                auto action = entry.action;  // the action may destroy the navigation and its list
                if (action) action();
            } else if (!entry.scene.empty()) {
                auto& g = game::G();
                g.engine.scenes().go_to(entry.scene, g.effect_back, g.effect_time);
            }
            return;
        }
    }));
}

// ---- scoreboard

namespace {

// Step rows inside the board group: the first at y = 168, each 21 high with 11 between.
constexpr double kFirstRowY = 168, kRowPitch = 32;
// Rows on the board, whatever the number of steps; a board with fewer steps fills the upper rows
// with blank lines.
constexpr int kRows = 3;
constexpr double kBoardW = 227, kBoardH = 306;
constexpr int kSwingTime = 500;  // ms, in and out
constexpr int kDimTime = 500;    // ms

// File names follow the board number, then the step number: board(2) takes
// "board_minigame_icon_2.png" and "board_step_icon_21.png" to "board_step_icon_23.png".
BoardType board(int n) {
    const std::string k = std::to_string(n);
    return {"board_minigame_icon_" + k + ".png",
            {{"board_step_icon_" + k + "1.png"}, {"board_step_icon_" + k + "2.png"}, {"board_step_icon_" + k + "3.png"}}};
}

}  // namespace

// nlohmann::json finds this overload by argument-dependent lookup, so its name and signature must
// stay as they are. Steps become an array of objects with one "icon" each.
void to_json(nlohmann::json& j, const BoardType& b) {
    j = {{"icon", b.icon}, {"steps", nlohmann::json::array()}};
    for (const auto& s : b.steps) j["steps"].push_back({{"icon", s.icon}});
}

// Built on the first call and kept until the program ends, so references and iterators into it
// stay valid.
const std::map<std::string, BoardType>& boards() {
    static const std::map<std::string, BoardType> table = {
        {"respiration", board(1)}, {"throat", board(2)}, {"cardio", board(3)},
        {"lice", board(4)},        {"infection", board(5)}, {"boat", board(6)},
    };
    return table;
}

ScoreboardPtr new_scoreboard(std::optional<ScoreboardOptions> options) {
    const auto& table = boards();
    // Absent options, an absent type and an unknown type all end as end() and so as a null
    // scoreboard. Past the check below, options is known to hold a value.
    auto row = options && options->type ? table.find(*options->type) : table.end();
    if (row == table.end()) {
        say("ERROR - BAD BOARD TYPE!");
        return nullptr;
    }
    auto sb = std::shared_ptr<Scoreboard>(new Scoreboard(eng()));
    sb->type = row->first;
    sb->data = row->second;
    sb->steps = static_cast<int>(row->second.steps.size());
    sb->on_before_show = options->on_before_show;
    sb->on_after_show = options->on_after_show;
    sb->on_hide = options->on_hide;
    sb->patient_image = options->patient_image;

    auto back = sb->add_layer("back");
    sb->add_layer("front");
    auto group = sb->add_group("board", "front");

    const auto& s = eng().screen();
    auto bg = engine::Rect::make(s.actualContentWidth, s.actualContentHeight);
    // Half-opaque black, while alpha fades the whole rectangle: at alpha 1 the screen is darkened
    // by half, at 0 not at all.
    bg->fill = engine::Paint::solid({0, 0, 0, 0.5});
    bg->x = s.screenOriginX + s.actualContentWidth / 2;
    bg->y = s.screenOriginY + s.actualContentHeight / 2;
    bg->alpha = 0;
    bg->isVisible = false;
    back->insert(bg);
    sb->items["bg"] = bg;

    // Places an object in the board group and registers it by name. The coordinates are local to
    // the group, so the pieces swing with the board.
    auto put = [&](const std::string& name, engine::DisplayPtr obj, double x, double y) {
        obj->x = x;
        obj->y = y;
        group->insert(obj);
        sb->items[name] = obj;
        return obj;
    };
    put("board", icon("board_file.png", kBoardW, kBoardH), 0, 0);
    put("room", icon(row->second.icon, 67, 67), 29, 87);
    if (const auto& photo = sb->patient_image) {
        put("patient", icon(photo->image, photo->width, photo->height, 0.5, 0.5), 173, 98)->rotation = 10;
        put("clip", icon("board_clip.png", 24, 20, 0.5, 0.5), 198, 123);
    }
    // Steps occupy the lowest rows. Three steps need no filler and start at y = 168; with two
    // steps there is one filler at 168, and the steps go to 200 and 232.
    const int fillers = std::max(0, kRows - sb->steps);
    for (int r = 1; r <= fillers; ++r)
        put("text_line_" + std::to_string(r), icon("board_checkbox_1.png", 164, 21), 30.5,
            kFirstRowY + (r - 1) * kRowPitch);
    for (int n = 1; n <= sb->steps; ++n) {
        const double y = kFirstRowY + (fillers + n - 1) * kRowPitch;
        const std::string k = std::to_string(n);
        put("step_icon_" + k, icon(row->second.steps[n - 1].icon, 21, 21), 30.5, y);
        put("step_text_" + k, icon("board_checkbox_2.png", 110, 21), 58.5, y);
        put("step_checkbox_" + k, icon("board_checkbox_3.png", 21, 21), 174.5, y);
    }
    put("hand", icon("assistant_hand.png", 147, 157), kBoardW - 68, kBoardH * 0.57)->rotation = -15;
    // Inserted last, the hand would cover the board; at the back it appears to hold it from
    // behind.
    sb->items["hand"]->to_back();

    // The group turns about its bottom-right corner, which is placed 100 units beyond the
    // content's right edge. At 180 degrees the board extends right and down from there, out of the
    // content area, and show swings it in to -10.
    group->anchorChildren = true;
    group->anchorX = 1;
    group->anchorY = 1;
    group->x = engine::kContentWidth + 100;
    group->y = engine::kContentHeight - 100;
    group->rotation = 180;
    group->isVisible = false;

    // The close button belongs to the scoreboard, so a strong pointer in its handler would keep
    // both alive.
    std::weak_ptr<Scoreboard> weak = sb;
    auto close = engine::Button::make(eng(), {.id = "hide_button",
                                              .x = s.screenOriginX + s.actualContentWidth - 32,
                                              .y = utils::calcY(42),
                                              .width = 43,
                                              .height = 43,
                                              .defaultFile = std::string(kFolder) + "menu_close_11.png",
                                              .overFile = std::string(kFolder) + "menu_close_12.png",
                                              .onRelease = [weak](const engine::ButtonEvent&) {
                                                  if (auto sb = weak.lock()) sb->close_pressed();
                                              }});
    close->isVisible = false;
    back->insert(close);
    sb->items["hide_button"] = close;

    // Comes last because show needs the board group, the background and the handlers copied above.
    if (options->autoshow) sb->show();
    return sb;
}

std::weak_ptr<Scoreboard> Scoreboard::weak() { return std::static_pointer_cast<Scoreboard>(shared_from_this()); }

std::shared_ptr<engine::Group> Scoreboard::board_group() const {
    auto it = groups.find("board");
    return it == groups.end() ? nullptr : it->second;
}

std::shared_ptr<engine::Button> Scoreboard::hide_button() const {
    auto it = items.find("hide_button");
    return it == items.end() ? nullptr : std::dynamic_pointer_cast<engine::Button>(it->second);
}

engine::DisplayPtr Scoreboard::background() const {
    auto it = items.find("bg");
    return it == items.end() ? nullptr : it->second;
}

void Scoreboard::check_step(std::optional<int> step, std::optional<bool> value, std::optional<bool> silent) {
    auto group = board_group();
    // An absent or out-of-range step is ignored, so valid steps run from 1 to steps.
    if (!step || *step < 1 || *step > steps || !group) return;
    const bool done = value.value_or(true);
    // Removes an earlier mark and its value, so a step changed from done to failed shows one mark.
    clear_step(step);
    const std::string k = std::to_string(*step);
    auto box = items.find("step_checkbox_" + k);
    if (box == items.end()) return;
    auto mark = done ? icon("board_marker_1.png", 30, 23, 0.5, 0.5) : icon("board_marker_2.png", 27, 27, 0.5, 0.5);
    // For the first of three steps the checkbox lies at (174.5, 168), which puts the mark's centre
    // at (185, 178.5).
    mark->x = box->second->x + 10.5;  // the checkbox's centre; it is 21 square, placed by its top-left corner
    mark->y = box->second->y + 10.5;
    group->insert(mark);
    items["check_mark_" + k] = mark;
    values[*step] = done;
    // Starts almost invisible, at the first scale of the bounce below, so the mark does not flash
    // at full size.
    mark->xScale = mark->yScale = 0.01;
    if (!silent) play("board_checked");
    ui_effects::bounce(mark, {.times = {200, 200, 100, 100, 100, 100}, .scales = {0.01, 1.6, 0.9, 1.3, 0.95, 1}});
}

void Scoreboard::clear_step(std::optional<int> step) {
    // Without a step, clears them one by one through the same function.
    if (!step) {
        for (int n = 1; n <= steps; ++n) clear_step(n);
        return;
    }
    if (*step < 1 || *step > steps) return;
    destroy_item("check_mark_" + std::to_string(*step));
    values.erase(*step);
}

// is_dimmed turns true as soon as a fade-in is requested, so a repeated dim(true) neither restarts
// the fade nor changes its delay. It turns false when the fade-out has finished, so a dim(true)
// during the fade-out does nothing; show resets the background itself for that case.
void Scoreboard::dim(bool flag, int delay) {
    auto bg = background();
    if (!bg) return;
    auto& e = eng();
    if (flag && !is_dimmed) {
        lib_object::cancel_timer_of(*bg);
        lib_object::cancel_transition_of(*bg);
        bg->isVisible = true;
        bg->alpha = 0;
        is_dimmed = true;
        std::weak_ptr<engine::DisplayObject> weak_bg = bg;
        lib_object::keep_timer(*bg, "timer", e.timers().add(delay, [weak_bg](const engine::TimerEvent&) {
            auto bg = weak_bg.lock();
            if (!bg) return;
            // The timer has fired, so its stored handle is dropped before the fade takes over.
            lib_object::keep_timer(*bg, "timer", {});
            lib_object::keep_transition(*bg, "transition",
                                        game::G().engine.transitions().to(bg, {.time = kDimTime, .alpha = 1.0}));
        }));
    } else if (!flag && is_dimmed) {
        // A fade-in still waiting for its delay would darken the screen again after this one.
        lib_object::cancel_timer_of(*bg);
        lib_object::cancel_transition_of(*bg);
        auto w = weak();
        lib_object::keep_transition(*bg, "transition", e.transitions().to(bg, {.time = kDimTime, .alpha = 0.0,
            .on_complete = [w] {
                auto sb = w.lock();
                if (!sb || sb->destroyed()) return;
                auto bg = sb->background();
                lib_object::keep_transition(*bg, "transition", {});
                bg->isVisible = false;
                sb->is_dimmed = false;
            }}));
    }
}

void Scoreboard::show(ShowOptions o) {
    auto group = board_group();
    if (destroyed() || !group) return;
    lib_object::cancel_transition_of(*group);
    lib_object::cancel_timer_of(*group);
    if (is_closing) {
        // The hide ends here, so later hides work again; a callback it carried is kept like one asked
        // during it, and the screen darkens anew.
        is_closing = false;
        // Moved to the backup slot, where a later hide without a callback of its own will run it.
        if (hide_callback_) bkp_callback = std::move(hide_callback_);
        hide_callback_ = {};
        // is_dimmed is still true while the fade-out runs, and dim(true) below would then do
        // nothing.
        if (auto bg = background(); bg && is_dimmed) {
            lib_object::cancel_transition_of(*bg);
            bg->isVisible = false;
            is_dimmed = false;
        }
    }
    dim(true, o.dim_delay);
    // Set before the delay has passed, so a hide during the wait goes through the full closing
    // path, which cancels the timer.
    is_displayed = true;
    auto w = weak();
    auto& e = eng();
    lib_object::keep_timer(*group, "timer", e.timers().add(o.show_delay, [w, callback = std::move(o.callback)](
                                                                           const engine::TimerEvent&) {
        auto sb = w.lock();
        if (!sb || sb->destroyed()) return;
        auto group = sb->board_group();
        lib_object::keep_timer(*group, "timer", {});
        if (sb->on_before_show) sb->on_before_show();
        // on_before_show may destroy the scoreboard; the local shared pointer keeps the object in
        // memory long enough to check.
        if (sb->destroyed()) return;
        group->isVisible = true;
        play("board_whoosh");
        auto turn = game::G().engine.transitions().to(group, {.time = kSwingTime, .rotation = -10.0,
            .easing = "outQuad",
            .on_complete = [w, callback] {
                auto sb = w.lock();
                if (!sb || sb->destroyed()) return;
                lib_object::keep_transition(*sb->board_group(), "transition", {});
                // Touches and the close button start working when the swing is complete, so the
                // board cannot be closed by them while it is still coming in.
                sb->attach_background_touch();
                if (auto b = sb->hide_button()) {
                    b->isVisible = true;
                    b->setEnabled(true);
                }
                // The callback of this show runs before on_after_show, and the check between them
                // covers a callback that destroys the board.
                if (callback) callback();
                if (sb->destroyed()) return;
                if (sb->on_after_show) sb->on_after_show();
            }});
        lib_object::keep_transition(*group, "transition", turn);
    }));
}

void Scoreboard::hide(HideOptions o) {
    auto group = board_group();
    if (destroyed() || !group) return;
    // A second hide during the closing does not restart it. Its callback replaces the one in the
    // backup slot, and end_hide uses that when the first hide brought none.
    if (is_closing) {
        if (o.callback) bkp_callback = std::move(o.callback);
        return;
    }
    detach_background_touch();
    if (auto b = hide_button()) b->isVisible = false;
    // Nothing is on screen, so the callback runs at once, without animation or callback_delay.
    if (!is_displayed) {
        if (o.callback) o.callback();
        return;
    }
    is_closing = true;
    lib_object::cancel_transition_of(*group);
    lib_object::cancel_timer_of(*group);
    hide_callback_ = std::move(o.callback);
    dim(false);
    play("board_whoosh");
    if (on_hide) on_hide();
    // on_hide may have destroyed the scoreboard, and then no swing must start.
    if (destroyed()) return;
    auto w = weak();
    const int delay = o.callback_delay;
    // Swings back to 180 degrees, hides the group, then waits callback_delay before end_hide.
    // is_closing stays true through that wait, so a hide during it still goes to the backup slot.
    lib_object::keep_transition(*group, "transition", eng().transitions().to(group, {.time = kSwingTime,
        .rotation = 180.0, .easing = "inQuad",
        .on_complete = [w, delay] {
            auto sb = w.lock();
            if (!sb || sb->destroyed()) return;
            auto group = sb->board_group();
            lib_object::keep_transition(*group, "transition", {});
            say("end hide");
            group->isVisible = false;
            lib_object::keep_timer(*group, "timer", game::G().engine.timers().add(delay, [w](const engine::TimerEvent&) {
                auto sb = w.lock();
                if (!sb || sb->destroyed()) return;
                lib_object::keep_timer(*sb->board_group(), "timer", {});
                sb->end_hide();
            }));
        }}));
}

// The flags are reset and the callback is moved out before it runs, so it can call show or hide
// again and store a new one without being overwritten here. The hide's own callback takes
// precedence over the backup.
void Scoreboard::end_hide() {
    is_closing = false;
    is_displayed = false;
    auto callback = std::move(hide_callback_);
    // A moved-from std::function has an unspecified state, so the slot is emptied explicitly.
    hide_callback_ = {};
    if (callback) {
        say("main callback");
        callback();
    } else if (bkp_callback) {
        say("backup callback");
        auto backup = std::move(bkp_callback);
        bkp_callback = {};
        backup();
    }
}

void Scoreboard::try_show(TryShowOptions o) {
    if (destroyed()) return;
    // Drops a retry still waiting from an earlier call, so one chain of attempts runs at a time.
    cancel_timer();
    // Darkens at the first attempt, even if the board has to wait. Later attempts and the show
    // below find is_dimmed set and leave the fade alone.
    dim(true, o.dim_delay);
    // No condition counts as met. Otherwise the same options are tried again after try_delay, for
    // as long as the condition stays false.
    if (!o.condition || o.condition()) {
        show({.callback = o.callback, .show_delay = o.show_delay, .dim_delay = o.dim_delay});
        return;
    }
    auto w = weak();
    const int wait = o.try_delay;
    timer = eng().timers().add(wait, [w, o = std::move(o)](const engine::TimerEvent&) {
        auto sb = w.lock();
        if (!sb || sb->destroyed()) return;
        sb->timer = {};
        sb->try_show(o);
    });
}

void Scoreboard::attach_background_touch() {
    auto bg = background();
    // A listener id of 0 means none is attached; this check prevents a second one.
    if (!bg || bg_listener_) return;
    auto w = weak();
    bg_listener_ = bg->add_touch([w](engine::TouchEvent& ev) {
        auto sb = w.lock();
        if (!sb || sb->destroyed()) return true;
        auto& input = game::G().engine.input();
        if (ev.phase == "began") {
            // Focus lets the background receive the end of the touch even if the finger has moved
            // elsewhere.
            input.set_focus(sb->background());
            sb->bg_focus_ = true;
        } else if (sb->bg_focus_ && (ev.phase == "ended" || ev.phase == "cancelled")) {
            // Released if the background still holds it, so focus taken by something else
            // meanwhile is left alone. A cancelled touch closes the board just as an ended one
            // does.
            if (input.focus() == sb->background()) input.set_focus(nullptr);
            sb->bg_focus_ = false;
            sb->hide();
        }
        return true;
    });
}

void Scoreboard::detach_background_touch() {
    // Forgets a touch in progress, so its end cannot trigger a hide after the next show attaches a
    // listener.
    bg_focus_ = false;
    if (!bg_listener_) return;
    if (auto bg = background()) bg->remove_touch(bg_listener_);
    bg_listener_ = 0;
}

void Scoreboard::close_pressed() {
    auto b = hide_button();
    if (destroyed() || !b) return;
    // Stays disabled until the next show enables it at the end of its swing, so repeated taps
    // start one hide.
    b->setEnabled(false);
    if (auto* s = game::G().sounds.get()) s->buttonSound();
    auto feedback = ui_effects::press_feedback();
    auto w = weak();
    feedback.callback = [w] {
        auto sb = w.lock();
        if (sb && !sb->destroyed()) sb->hide();
    };
    ui_effects::bounce(b, feedback);
}

void Scoreboard::_dump_values() const {
    const std::string dashes(19, '-');
    say(dashes);
    for (int n = 1; n <= steps; ++n) {
        auto it = values.find(n);
        // A step without a mark has no entry in values and prints "none", which differs from a
        // step marked false.
        say("value " + std::to_string(n) + ": " + (it == values.end() ? "none" : it->second ? "true" : "false"));
    }
    say(dashes);
}

// ---- progress bar

ProgressbarPtr new_progressbar(std::optional<ProgressbarOptions> options) {
    auto bar = std::shared_ptr<Progressbar>(new Progressbar(eng()));
    bar->score_needed = options.value_or(ProgressbarOptions{}).score_needed;
    bar->add_layer("back");
    // Both images of an indicator are created here and update switches between them. Indicators
    // are 15 wide and 16 apart, so the third starts at x = 32, with a gap of 1 before it.
    for (int i = 1; i <= bar->score_needed; ++i) {
        const std::string k = "progress_" + std::to_string(i);
        auto g = bar->add_group(k, "back");
        g->x = (i - 1) * 16;
        for (bool on : {false, true}) {
            auto img = engine::Image::make(
                eng().resources(), std::string(kFolder) + (on ? "progressbar_indicator_12.png" : "progressbar_indicator_11.png"),
                15, 25);
            img->isVisible = !on;
            g->insert(img);
            bar->items[k + (on ? "_on" : "_off")] = img;
        }
    }
    bar->anchorChildren = true;
    bar->anchorX = 0.5;
    bar->anchorY = 0;
    return bar;
}

bool Progressbar::update(std::optional<int> value) {
    // std::clamp requires its upper bound not to be below the lower one, hence the max for a
    // negative score_needed. With 5 needed, a value of 7 becomes 5 and returns true; 3 lights the
    // first three and returns false.
    const int v = std::clamp(value.value_or(0), 0, std::max(0, score_needed));
    score = v;
    for (int i = 1; i <= score_needed; ++i) {
        const std::string k = "progress_" + std::to_string(i);
        auto on = items.find(k + "_on"), off = items.find(k + "_off");
        if (on != items.end()) on->second->isVisible = i <= v;
        if (off != items.end()) off->second->isVisible = i > v;
    }
    return v >= score_needed;
}

// ---- assistant hand

AssistantHandPtr new_assistant_hand() {
    auto hand = std::shared_ptr<AssistantHand>(new AssistantHand(eng()));
    hand->add_layer("back");
    hand->add_group("pickup", "back");
    // The bottom-right corner sits on the group's origin, so turning the group swings the hand
    // about that corner.
    auto img = icon("assistant_hand.png", 147, 157, 1, 1);
    hand->pickup_group()->insert(img);
    hand->items["hand"] = img;
    // Starts in the hidden position, without animation.
    hand->show(false, false);
    return hand;
}

std::shared_ptr<engine::Group> AssistantHand::pickup_group() const {
    auto it = groups.find("pickup");
    return it == groups.end() ? nullptr : it->second;
}

void AssistantHand::show(bool visible, bool animate, std::function<void()> callback, int time) {
    auto group = pickup_group();
    if (destroyed() || !group) return;
    cancel_transition();
    shown = visible;
    // Hidden means turned by 90 degrees about the group's origin; visibility is not touched, and
    // objects picked up turn along with the hand.
    const double angle = visible ? 0 : 90;
    if (!animate) {
        group->rotation = angle;
        // Without animation the callback runs before show returns; with it, after the turn and if
        // the hand still exists.
        if (callback) callback();
        return;
    }
    std::weak_ptr<AssistantHand> w = std::static_pointer_cast<AssistantHand>(shared_from_this());
    transition = eng().transitions().to(group, {.time = time, .rotation = angle,
        .on_complete = [w, callback = std::move(callback)] {
            auto hand = w.lock();
            if (!hand || hand->destroyed()) return;
            // Cleared before the callback, which may start another turn and store its own handle.
            hand->transition = {};
            if (callback) callback();
        }});
}

void AssistantHand::pickup(const engine::DisplayPtr& object, bool animate, std::function<void()> callback,
                           double offset_x, double offset_y, int time) {
    auto group = pickup_group();
    if (!object || destroyed() || !group) return;
    // A transition still moving the object would compete with the pickup. A BaseObject is
    // cancelled through its own method, other display objects through the helper.
    if (auto* base = dynamic_cast<lib_object::BaseObject*>(object.get())) {
        base->cancel_transition();
    } else {
        lib_object::cancel_transition_of(*object);
    }
    const engine::Vec2 place{pickup_x + offset_x, pickup_y + offset_y};
    std::weak_ptr<AssistantHand> w = std::static_pointer_cast<AssistantHand>(shared_from_this());
    // Shared by both paths: puts the object into the pickup group at the given place, so from then
    // on it follows the hand. If the hand has gone, the object stays where it is and the callback
    // does not run.
    auto take = [w, place, callback = std::move(callback)](const engine::DisplayPtr& object) {
        auto hand = w.lock();
        if (!hand || hand->destroyed()) return;
        hand->pickup_group()->insert(object);
        object->x = place.x;
        object->y = place.y;
        if (callback) callback();
    };
    if (!animate) {
        take(object);
        return;
    }
    // Where the point lies with `pickup` unturned, in the object's parent's frame.
    engine::Vec2 target = local_to_content(place);
    // The object keeps its old parent during the move and changes parent on arrival, so the target
    // has to be in the old parent's frame. With the hand unturned, the change of parent then
    // causes no jump in position.
    if (auto* parent = object->parent()) target = parent->content_to_local(target);
    // An object that disappears on the way ends the pickup without a callback.
    std::weak_ptr<engine::DisplayObject> weak_object = object;
    auto move = eng().transitions().to(object, {.time = time, .x = target.x, .y = target.y,
        .on_complete = [weak_object, take] {
            auto object = weak_object.lock();
            if (!object) return;
            lib_object::keep_transition(*object, "transition", {});
            take(object);
        }});
    lib_object::keep_transition(*object, "transition", move);
}

}  // namespace lib_interface
