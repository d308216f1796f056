#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/widgets/button.hpp"
#include "game/framework/lib_object.hpp"

// The interface pieces of the stage screens. The navigation: the corner buttons `back_button` (bottom left)
// and `next_button` (bottom right), each running its action when its 300 ms press feedback has ended.
namespace lib_interface {

struct ButtonStyle {
    // True: the entry's action is called; false: the entry's scene is opened with effect_back.
    bool has_callback = true;
    std::string name;  // written to last_button_pressed on release
    std::string default_image, over_image;  // in "images/interface/"
    double image_width = 0, image_height = 0;
    std::string ref_point;  // the corner placed at x, y: "BottomLeft" or "BottomRight"
    double x = 0, y = 0;    // content units, 10 units in from the visible area's corner
};

// The styles by key, placed against the visible area as it is now.
std::map<std::string, ButtonStyle> button_styles();

// One pair of the caller's list: a style key and the button's action (or, for a style without a
// callback, the scene to open).
struct NavigationEntry {
    std::string key;
    std::function<void()> action;
    std::string scene;
};

class Navigation;

// A navigation button: the engine's two-image push button, placed by a corner of the style. Hidden, it takes
// no touch; while its press feedback runs it is not enabled and takes no touch either. A "began" then
// "ended" dispatched by code to it (engine Input::dispatch_to, no coordinates needed) is a press that
// ended on it, under the same two rules.
class NavigationButton : public engine::Group {
public:
    std::string key;
    ButtonStyle style;
    std::shared_ptr<engine::Button> widget;

    bool isEnabled() const { return widget && widget->isEnabled(); }
    void setEnabled(bool on) {
        if (widget) widget->setEnabled(on);
    }
    // Visible, enabled and on the display.
    bool takes_touches() const;

private:
    friend class Navigation;
    friend std::shared_ptr<Navigation> new_navigation(std::optional<std::vector<NavigationEntry>> list);
    NavigationButton() = default;
    bool on_replay(engine::TouchEvent& ev);
    std::function<void()> on_release;
    bool replay_began_ = false;
};

using NavigationButtonPtr = std::shared_ptr<NavigationButton>;

class Navigation : public lib_object::BaseObject {
public:
    // The button of a style key, or null.
    NavigationButtonPtr button(const std::string& key) const;
    // False for a key without a button, and while its press feedback runs.
    bool is_enabled(const std::string& key) const;
    bool is_visible(const std::string& key) const;

    // Hides the button: it takes no touches, neither a finger's nor a replayed one.
    void disable_button(const std::string& key);
    // Shows it again; it works at once unless its feedback is still running.
    void enable_button(const std::string& key);
    void disable_all();
    void enable_all();
    // The standard press bounce on the button, without an action.
    void bounce(const std::string& key);

    const std::vector<NavigationEntry>& entries() const { return entries_; }

private:
    friend std::shared_ptr<Navigation> new_navigation(std::optional<std::vector<NavigationEntry>> list);
    explicit Navigation(engine::Engine& e) : BaseObject(e) {}
    void press(const std::string& key);
    std::vector<NavigationEntry> entries_;
};

using NavigationPtr = std::shared_ptr<Navigation>;

// One button per entry, in list order, stored as items under the style keys. Null without a list.
NavigationPtr new_navigation(std::optional<std::vector<NavigationEntry>> list);

}  // namespace lib_interface
