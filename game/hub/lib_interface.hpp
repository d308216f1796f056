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
#include "game/hub/lib_characters.hpp"

// The interface pieces of the stage screens. The navigation: the corner buttons `back_button` (bottom left)
// and `next_button` (bottom right), each running its action when its 300 ms press feedback has ended. The
// scoreboard: the department clipboard that swings in over a dimmed screen when a stage is won. The progress
// bar: a row of lamps counting the child's actions. The assistant hand: a hand holding a tool out to the child.
namespace game::lib_interface {

struct ButtonStyle {
    // True: the entry's action is called; false: the entry's scene is opened with effect_back.
    bool has_callback = true;
    std::string name;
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

// ---- scoreboard

// One board of the board table: the room icon and one icon per step row, all in "images/interface/icons/".
struct BoardType {
    std::string icon;
    struct Step {
        std::string icon;
    };
    std::vector<Step> steps;
};
void to_json(nlohmann::json& j, const BoardType& b);

// The board table by type: one board per department, under its name.
const std::map<std::string, BoardType>& boards();

struct ScoreboardOptions {
    std::optional<std::string> type;  // a key of the board table
    // The patient's photo, a file of "images/interface/icons/"; absent: no photo and no clip.
    std::optional<lib_characters::Photo> patient_image;
    std::function<void()> on_before_show;  // as the board starts to swing in
    std::function<void()> on_after_show;   // once it has swung in, after the show's callback
    std::function<void()> on_hide;         // as it starts to swing out
    bool autoshow = false;
};

struct ShowOptions {
    std::function<void()> callback;  // once the board has swung in
    int show_delay = 0;              // ms before it starts to swing in
    int dim_delay = 0;               // ms before the dark background fades in
};

struct HideOptions {
    std::function<void()> callback;
    int callback_delay = 250;  // ms from the end of the swing-out to the callback
};

struct TryShowOptions {
    std::function<void()> callback;
    int show_delay = 0, dim_delay = 0;
    std::function<bool()> condition;  // absent: shown at once
    int try_delay = 500;              // ms between tests
};

// The clipboard: layers "back" (the dark background `bg`, then the close button `hide_button`) and "front"
// (the group `board`, placed by its bottom-right corner at (420, 380) and turned about it: 180 degrees is
// out of view below right, -10 degrees stands on screen). Its timers and transitions are its own, kept by name
// on the board group and the background, so destroying it stops them and no pending callback runs.
class Scoreboard : public lib_object::BaseObject {
public:
    std::string type;
    int steps = 0;  // step rows; 3 for every type
    std::function<void()> on_before_show, on_after_show, on_hide;
    std::optional<lib_characters::Photo> patient_image;
    std::map<int, bool> values;  // step -> done (true) or failed (false); absent: no mark
    bool is_displayed = false;   // from show until a hide has finished
    bool is_closing = false;     // while a hide runs
    bool is_dimmed = false;
    std::function<void()> bkp_callback;  // of a hide asked while another ran

    std::shared_ptr<engine::Group> board_group() const;
    std::shared_ptr<engine::Button> hide_button() const;
    // The dark background: its fill is 50 % black, its alpha runs 0 to 1.
    engine::DisplayPtr background() const;

    // Steps from 1; a step past `steps` or none does nothing. Any `silent`, false included, keeps the
    // "board_checked" sound quiet; the mark pops in whether or not the board is up.
    void check_step(std::optional<int> step, std::optional<bool> value = std::nullopt,
                    std::optional<bool> silent = std::nullopt);
    // Without a step, every step.
    void clear_step(std::optional<int> step = std::nullopt);
    // A show during a hide ends that hide: the board comes back and the hide's callback waits for the next
    // hide that brings none of its own.
    void show(ShowOptions options = {});
    // A board that is down calls the callback at once; during another hide the callback is kept for the
    // end of that hide, unless that hide has one of its own.
    void hide(HideOptions options = {});
    void try_show(TryShowOptions options = {});
    void dim(bool flag, int delay = 0);
    void _dump_values() const;

private:
    friend std::shared_ptr<Scoreboard> new_scoreboard(std::optional<ScoreboardOptions> options);
    explicit Scoreboard(engine::Engine& e) : BaseObject(e) {}
    void attach_background_touch();
    void detach_background_touch();
    void end_hide();
    void close_pressed();
    uint64_t bg_listener_ = 0;
    bool bg_focus_ = false;
    // The callback of the hide now running.
    std::function<void()> hide_callback_;
};

using ScoreboardPtr = std::shared_ptr<Scoreboard>;

// Null, with the debug line "ERROR - BAD BOARD TYPE!", when the type is missing or unknown.
ScoreboardPtr new_scoreboard(std::optional<ScoreboardOptions> options);

// ---- progress bar

struct ProgressbarOptions {
    int score_needed = 10;  // indicators
};

// Indicators 15 wide, 16 apart, in groups "progress_1".. of the layer "back"; placed by its top centre.
class Progressbar : public lib_object::BaseObject {
public:
    int score_needed = 10;
    int score = 0;  // last shown
    // Clamped to 0..score_needed (absent: 0); true when the bar is full.
    bool update(std::optional<int> value = std::nullopt);

private:
    friend std::shared_ptr<Progressbar> new_progressbar(std::optional<ProgressbarOptions> options);
    explicit Progressbar(engine::Engine& e) : BaseObject(e) {}
};

using ProgressbarPtr = std::shared_ptr<Progressbar>;

// Every indicator off.
ProgressbarPtr new_progressbar(std::optional<ProgressbarOptions> options = std::nullopt);

// ---- assistant hand

// The hand's bottom-right corner is the object's origin; the group `pickup` (layer "back") carries the hand
// and what it holds and turns about that corner: 0 degrees in view, 90 a quarter turn clockwise, out of
// view for a hand at the screen's right edge.
class AssistantHand : public lib_object::BaseObject {
public:
    double pickup_x = -107, pickup_y = -129;  // the holding point inside `pickup`
    bool shown = false;

    std::shared_ptr<engine::Group> pickup_group() const;

    // Turns in (true) or away; without animation at once, else over `time` ms at an even pace. The callback
    // follows the turn.
    void show(bool visible, bool animate = true, std::function<void()> callback = {}, int time = 500);
    // Stops the object's own motion and puts it into `pickup` at the holding point plus the offsets; with
    // animation it first moves there over `time` ms as its own transition, to where the point lies with the
    // hand unturned.
    void pickup(const engine::DisplayPtr& object, bool animate = false, std::function<void()> callback = {},
                double offset_x = 0, double offset_y = 0, int time = 500);

private:
    friend std::shared_ptr<AssistantHand> new_assistant_hand();
    explicit AssistantHand(engine::Engine& e) : BaseObject(e) {}
};

using AssistantHandPtr = std::shared_ptr<AssistantHand>;

// Turned away.
AssistantHandPtr new_assistant_hand();

}  // namespace game::lib_interface
