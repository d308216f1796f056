#include "game/hub/lib_interface.hpp"

#include <algorithm>
#include <utility>

#include "engine/display/shapes.hpp"
#include "engine/input/screen.hpp"
#include "game/framework/utils.hpp"
#include "game/hub/departments.hpp"
#include "game/hub/lib_interface_parts.hpp"

namespace game::lib_interface {

using namespace parts;

namespace {

// Step rows inside the board group: the first at y = 168, each 21 high with 11 between.
constexpr double kFirstRowY = 168, kRowPitch = 32;
constexpr int kRows = 3;
constexpr double kBoardW = 227, kBoardH = 306;
constexpr int kSwingTime = 500;  // ms, in and out
constexpr int kDimTime = 500;    // ms

BoardType board(int n) {
    const std::string k = std::to_string(n);
    return {"board_minigame_icon_" + k + ".png",
            {{"board_step_icon_" + k + "1.png"}, {"board_step_icon_" + k + "2.png"}, {"board_step_icon_" + k + "3.png"}}};
}

}  // namespace

void to_json(nlohmann::json& j, const BoardType& b) {
    j = {{"icon", b.icon}, {"steps", nlohmann::json::array()}};
    for (const auto& s : b.steps) j["steps"].push_back({{"icon", s.icon}});
}

const std::map<std::string, BoardType>& boards() {
    static const std::map<std::string, BoardType> table = [] {
        std::map<std::string, BoardType> t;
        for (const departments::Department& d : departments::all()) t.emplace(d.name, board(d.id));
        return t;
    }();
    return table;
}

ScoreboardPtr new_scoreboard(std::optional<ScoreboardOptions> options) {
    const auto& table = boards();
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
    bg->fill = engine::Paint::solid({0, 0, 0, 0.5});
    bg->x = s.screenOriginX + s.actualContentWidth / 2;
    bg->y = s.screenOriginY + s.actualContentHeight / 2;
    bg->alpha = 0;
    bg->isVisible = false;
    back->insert(bg);
    sb->items["bg"] = bg;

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
    sb->items["hand"]->to_back();

    group->anchorChildren = true;
    group->anchorX = 1;
    group->anchorY = 1;
    group->x = engine::kContentWidth + 100;
    group->y = engine::kContentHeight - 100;
    group->rotation = 180;
    group->isVisible = false;

    auto close = engine::Button::make(
        eng(),
        {.id = "hide_button",
         .x = s.screenOriginX + s.actualContentWidth - 32,
         .y = utils::calcY(42),
         .width = 43,
         .height = 43,
         .defaultFile = std::string(kFolder) + "menu_close_11.png",
         .overFile = std::string(kFolder) + "menu_close_12.png",
         .onRelease = sb->owner.bind([board = sb.get()](const engine::ButtonEvent&) { board->close_pressed(); })});
    close->isVisible = false;
    back->insert(close);
    sb->items["hide_button"] = close;

    if (options->autoshow) sb->show();
    return sb;
}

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
    if (!step || *step < 1 || *step > steps || !group) return;
    const bool done = value.value_or(true);
    clear_step(step);
    const std::string k = std::to_string(*step);
    auto box = items.find("step_checkbox_" + k);
    if (box == items.end()) return;
    auto mark = done ? icon("board_marker_1.png", 30, 23, 0.5, 0.5) : icon("board_marker_2.png", 27, 27, 0.5, 0.5);
    mark->x = box->second->x + 10.5;  // the checkbox's centre; it is 21 square, placed by its top-left corner
    mark->y = box->second->y + 10.5;
    group->insert(mark);
    items["check_mark_" + k] = mark;
    values[*step] = done;
    mark->xScale = mark->yScale = 0.01;
    if (!silent) play("board_checked");
    ui_effects::bounce(mark, {.times = {200, 200, 100, 100, 100, 100}, .scales = {0.01, 1.6, 0.9, 1.3, 0.95, 1}});
}

void Scoreboard::clear_step(std::optional<int> step) {
    if (!step) {
        for (int n = 1; n <= steps; ++n) clear_step(n);
        return;
    }
    if (*step < 1 || *step > steps) return;
    destroy_item("check_mark_" + std::to_string(*step));
    values.erase(*step);
}

void Scoreboard::dim(bool flag, int delay) {
    auto bg = background();
    if (!bg) return;
    if (flag && !is_dimmed) {
        lib_object::cancel_timer_of(*bg);
        lib_object::cancel_transition_of(*bg);
        bg->isVisible = true;
        bg->alpha = 0;
        is_dimmed = true;
        lib_object::keep_timer(*bg, "timer", owner.timer(delay, [this, bg](const engine::TimerEvent&) {
            lib_object::keep_timer(*bg, "timer", {});
            lib_object::keep_transition(*bg, "transition", owner.to(bg, {.time = kDimTime, .alpha = 1.0}));
        }));
    } else if (!flag && is_dimmed) {
        // A fade-in still waiting for its delay would darken the screen again after this one.
        lib_object::cancel_timer_of(*bg);
        lib_object::cancel_transition_of(*bg);
        lib_object::keep_transition(*bg, "transition", owner.to(bg, {.time = kDimTime, .alpha = 0.0,
            .on_complete = [this, bg] {
                lib_object::keep_transition(*bg, "transition", {});
                bg->isVisible = false;
                is_dimmed = false;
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
        if (hide_callback_) bkp_callback = std::move(hide_callback_);
        hide_callback_ = {};
        if (auto bg = background(); bg && is_dimmed) {
            lib_object::cancel_transition_of(*bg);
            bg->isVisible = false;
            is_dimmed = false;
        }
    }
    dim(true, o.dim_delay);
    is_displayed = true;
    lib_object::keep_timer(*group, "timer", owner.timer(o.show_delay, [this, group, callback = std::move(o.callback)](
                                                                           const engine::TimerEvent&) {
        lib_object::keep_timer(*group, "timer", {});
        if (on_before_show) on_before_show();
        if (destroyed()) return;  // on_before_show may have taken the board down
        group->isVisible = true;
        play("board_whoosh");
        auto turn = owner.to(group, {.time = kSwingTime, .rotation = -10.0,
            .easing = "outQuad",
            .on_complete = [this, group, callback] {
                lib_object::keep_transition(*group, "transition", {});
                attach_background_touch();
                if (auto b = hide_button()) {
                    b->isVisible = true;
                    b->setEnabled(true);
                }
                if (callback) callback();
                if (destroyed()) return;  // the callback may have taken the board down
                if (on_after_show) on_after_show();
            }});
        lib_object::keep_transition(*group, "transition", turn);
    }));
}

void Scoreboard::hide(HideOptions o) {
    auto group = board_group();
    if (destroyed() || !group) return;
    if (is_closing) {
        if (o.callback) bkp_callback = std::move(o.callback);
        return;
    }
    detach_background_touch();
    if (auto b = hide_button()) b->isVisible = false;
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
    if (destroyed()) return;  // on_hide may have taken the board down
    const int delay = o.callback_delay;
    lib_object::keep_transition(*group, "transition", owner.to(group, {.time = kSwingTime,
        .rotation = 180.0, .easing = "inQuad",
        .on_complete = [this, group, delay] {
            lib_object::keep_transition(*group, "transition", {});
            say("end hide");
            group->isVisible = false;
            lib_object::keep_timer(*group, "timer", owner.timer(delay, [this, group](const engine::TimerEvent&) {
                lib_object::keep_timer(*group, "timer", {});
                end_hide();
            }));
        }}));
}

void Scoreboard::end_hide() {
    is_closing = false;
    is_displayed = false;
    auto callback = std::move(hide_callback_);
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
    cancel_timer();
    dim(true, o.dim_delay);
    if (!o.condition || o.condition()) {
        show({.callback = o.callback, .show_delay = o.show_delay, .dim_delay = o.dim_delay});
        return;
    }
    const int wait = o.try_delay;
    timer = owner.timer(wait, [this, o = std::move(o)](const engine::TimerEvent&) {
        timer = {};
        try_show(o);
    });
}

void Scoreboard::attach_background_touch() {
    auto bg = background();
    if (!bg || bg_listener_) return;
    bg_listener_ = bg->add_touch(owner.bind([this](engine::TouchEvent& ev) {
        auto& input = game::G().engine.input();
        if (ev.phase == "began") {
            input.set_focus(background());
            bg_focus_ = true;
        } else if (bg_focus_ && (ev.phase == "ended" || ev.phase == "cancelled")) {
            if (input.focus() == background()) input.set_focus(nullptr);
            bg_focus_ = false;
            hide();
        }
        return true;
    }));
}

void Scoreboard::detach_background_touch() {
    bg_focus_ = false;
    if (!bg_listener_) return;
    if (auto bg = background()) bg->remove_touch(bg_listener_);
    bg_listener_ = 0;
}

void Scoreboard::close_pressed() {
    auto b = hide_button();
    if (!b) return;
    b->setEnabled(false);
    if (auto* s = game::G().sounds.get()) s->buttonSound();
    auto feedback = ui_effects::press_feedback();
    feedback.callback = owner.bind([this] { hide(); });
    ui_effects::bounce(b, feedback);
}

void Scoreboard::_dump_values() const {
    const std::string dashes(19, '-');
    say(dashes);
    for (int n = 1; n <= steps; ++n) {
        auto it = values.find(n);
        say("value " + std::to_string(n) + ": " + (it == values.end() ? "none" : it->second ? "true" : "false"));
    }
    say(dashes);
}

}  // namespace game::lib_interface
