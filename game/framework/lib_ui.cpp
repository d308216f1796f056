/*
 * Makes a button from two stacked images and runs its callback after a completed press.
 * new_next_button wires the touch listener; on_touch then takes the input focus on "began", tracks
 * whether the touch is within the circle, and on release either plays a bounce that leads to the
 * callback or just lets go of the focus.
 */
#include "game/framework/lib_ui.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/ui_effects.hpp"

namespace game::lib_ui {

namespace {

constexpr const char* kFolder = "images/ui/";
constexpr double kSize = 57;

engine::Engine& eng() { return game::G().engine; }

}  // namespace

NextButtonPtr new_next_button(NextButtonParams params) {
    auto b = std::shared_ptr<NextButton>(new NextButton(eng()));
    auto kept = params;
    kept.group.reset();  // the group owns the button; holding it back would keep both alive for ever
    b->params = kept;
    b->callback = params.callback;
    b->btn = engine::Image::make(eng().resources(), std::string(kFolder) + "button_next_11.png", kSize, kSize);
    b->btn2 = engine::Image::make(eng().resources(), std::string(kFolder) + "button_next_12.png", kSize, kSize);
    b->insert(b->btn);
    b->insert(b->btn2);
    b->items["btn"] = b->btn;
    b->items["btn2"] = b->btn2;
    // A shared pointer in the listener would make the button own itself; the raw one will do
    // because the binding ends with the button's owner.
    NextButton* raw = b.get();
    b->add_touch(b->owner.bind([raw](engine::TouchEvent& ev) { return raw->on_touch(ev); }));
    b->x = params.x;
    b->y = params.y;
    if (params.group) params.group->insert(b);
    return b;
}

void NextButton::release_focus() {
    isFocus = false;
    auto& input = eng().input();
    // Focus that has moved to another object is left alone.
    if (input.focus().get() == this) input.set_focus(nullptr);
}

bool NextButton::on_touch(engine::TouchEvent& ev) {
    auto self = std::static_pointer_cast<NextButton>(shared_from_this());
    if (ev.phase == "began") {
        eng().input().set_focus(self);
        isFocus = true;
        if (auto* s = game::G().sounds.get()) s->buttonSound();
        ui_effects::bounce(self, {.action = "stop"});
        inCircle = true;
        btn2->isVisible = false;
        return true;
    }
    if (!isFocus) return true;
    if (ev.phase == "moved") {
        const engine::Vec2 c = local_to_content({0, 0});
        // Half the width is the radius: at width 57 a point 20 right and 20 down is 28.3 away,
        // inside 28.5.
        inCircle = std::hypot(ev.x - c.x, ev.y - c.y) < get_width() / 2;
        btn2->isVisible = !inCircle;
    } else if (ev.phase == "ended" || ev.phase == "cancelled") {
        if (inCircle) {
            btn2->isVisible = true;
            auto done = owner.bind([this] {
                release_focus();
                // Works on a copy, so the callback may replace or clear `callback` while it runs.
                if (auto cb = callback) cb();
            });
            ui_effects::bounce(self, {.times = {70, 70, 70, 40, 40}, .scales = {1, 0.9, 1, 0.95, 1}, .callback = done});
        } else {
            set_scale(1);
            release_focus();
        }
    }
    return true;
}

}  // namespace game::lib_ui
