/*
 * Builds a button for each listed key that has a style, and runs the entry's action or opens its
 * scene once the press feedback has ended. A finger's release comes in through the inner widget
 * and a replayed one through the button's touch listener; both reach press(). That disables the
 * button, starts the bounce, and in the bounce's callback enables the button again before acting.
 * Lookups, hiding and showing go through the items map by style key.
 */
#include "game/hub/lib_interface.hpp"

#include <utility>

#include "engine/input/screen.hpp"
#include "game/hub/lib_interface_parts.hpp"

namespace game::lib_interface {

using namespace parts;

std::map<std::string, ButtonStyle> button_styles() {
    // The visible area may start left of or above zero, so the edges are worked out from its
    // origin. With screenOriginX -40 and actualContentWidth 560, left is -40 and right is 520,
    // which puts the back button at x -30 and the next button at x 510.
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

// Handles only touches dispatched by code; a finger's touch returns false here and is left to the
// widget. An accepted "began" is remembered, and later phases count only after one.
bool NavigationButton::on_replay(engine::TouchEvent& ev) {
    if (!ev.synthetic || ev.name != "touch") return false;
    if (ev.phase == "began") {
        replay_began_ = takes_touches();
        return replay_began_;
    }
    if (!replay_began_) return false;
    if (ev.phase == "ended") {
        replay_began_ = false;
        // Checked a second time because the button may have been hidden or disabled since "began";
        // the release then does nothing.
        if (!takes_touches()) return false;
        if (on_release) on_release();
        return true;
    }
    // After a cancel, a late "ended" no longer counts as a press. Other phases, such as a move,
    // are taken without effect.
    if (ev.phase == "cancelled") replay_began_ = false;
    return true;
}

// ---- navigation

NavigationPtr new_navigation(std::optional<std::vector<NavigationEntry>> list) {
    if (!list) return nullptr;
    auto nav = std::shared_ptr<Navigation>(new Navigation(eng()));
    // Kept for the navigation's whole life, because press() looks up the action or scene here when
    // the feedback ends.
    nav->entries_ = *list;
    nav->params = *list;
    nav->on_destroy = [](lib_object::BaseObject&) { say("destroying UI"); };

    say("Creating buttons");
    const auto styles = button_styles();
    for (const auto& entry : *list) {
        auto it = styles.find(entry.key);
        if (it == styles.end()) {
            say("no button style " + entry.key);
            // An unknown key is logged and skipped, so button() gives null for it although
            // entries() still lists it.
            continue;
        }
        const ButtonStyle& style = it->second;
        auto b = std::shared_ptr<NavigationButton>(new NavigationButton());
        b->key = entry.key;
        b->style = style;
        b->name = entry.key;
        // The navigation holds the button and the button holds this function, so it captures a
        // plain pointer; a shared one would form a cycle that keeps the navigation alive.
        b->on_release = nav->owner.bind([n = nav.get(), key = entry.key] { n->press(key); });
        b->widget = engine::Button::make(eng(), {.id = style.name,
                                                 .width = style.image_width,
                                                 .height = style.image_height,
                                                 .defaultFile = kFolder + style.default_image,
                                                 .overFile = kFolder + style.over_image,
                                                 .onRelease = [release = b->on_release](const engine::ButtonEvent&) {
                                                     release();
                                                 }});
        b->insert(b->widget);
        // Makes the group's anchors apply to its contents, so that x and y place the corner named
        // by ref_point.
        b->anchorChildren = true;
        if (auto a = engine::anchor_for_reference_point(style.ref_point)) {
            b->anchorX = a->x;
            b->anchorY = a->y;
        }
        b->x = style.x;
        b->y = style.y;
        // The listener is stored on the button itself, hence a plain pointer here as well.
        NavigationButton* raw = b.get();
        b->add_touch([raw](engine::TouchEvent& ev) { return raw->on_replay(ev); });
        nav->insert(b);
        nav->items[entry.key] = b;
    }
    return nav;
}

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

// Works through visibility and leaves the enabled flag to press(). Hiding and showing a button
// during its feedback therefore does not make it pressable early.
void Navigation::disable_button(const std::string& key) {
    if (auto b = button(key)) b->isVisible = false;
}

void Navigation::enable_button(const std::string& key) {
    if (auto b = button(key)) b->isVisible = true;
}

// Does not touch the enabled flag, so unlike press() it does not lock the button while the motion
// runs.
void Navigation::bounce(const std::string& key) {
    if (auto b = button(key)) ui_effects::bounce(b, press_bounce());
}

void Navigation::press(const std::string& key) {
    if (destroyed()) return;
    auto b = button(key);
    if (!b) return;
    // Records the style's name, not the key: a press on "next_button" is stored as "button_next".
    game::G().run.last_button_pressed = b->style.name;
    if (auto* s = game::G().sounds.get()) s->play_sound("button_sound");
    // Stays off until the feedback's callback, so a second tap in between cannot start the action
    // twice.
    b->setEnabled(false);
    // A navigation destroyed during the feedback runs no action. The feedback goes when the button leaves the
    // display, so its callback may hold the button.
    auto pressed = owner.bind([this, b, key] {
        // Does nothing if the key no longer leads to the button that was pressed.
        if (button(key) != b) return;
        // Has to come before the action, which may destroy the navigation; nothing after the
        // action uses its members.
        b->setEnabled(true);
        for (const auto& entry : entries_) {
            if (entry.key != key) continue;
            if (b->style.has_callback) {
                auto action = entry.action;  // the action may destroy the navigation and its list
                if (action) action();
            } else if (!entry.scene.empty()) {
                auto& g = game::G();
                g.engine.scenes().go_to(entry.scene, g.effect_back, g.effect_time);
            }
            // The first entry with the key decides, and the loop must not go on over a list the
            // action may have destroyed.
            return;
        }
    });
    ui_effects::bounce(b, press_bounce(std::move(pressed)));
}

}  // namespace game::lib_interface
