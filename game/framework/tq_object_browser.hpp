#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "engine/media/image_sheet.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "game/framework/lib_object.hpp"

namespace engine {
class Engine;
}

// The developer's object browser of debug builds: a panel that slides in from the right edge over every scene
// and shows a live tree of objects, one row per field, opened and closed level by level by taps.
namespace game::tq_object_browser {

// A live value as the browser shows it. A table's fields are read afresh each time a row opens, so the tree
// shows the object as it is at that moment.
struct Value {
    std::string kind = "nil";  // "table", "function", "string", "number", "boolean", "nil"
    std::string text = "nil";  // its text form
    std::function<std::vector<std::pair<std::string, Value>>()> fields;  // tables only, in their own order
    bool is_table() const { return kind == "table"; }
};

Value of_json(const nlohmann::json& value);
// A display object: its place, look and size, its parent, and a group's children numbered from 1.
Value of_display(const engine::DisplayPtr& object);
// The root: the engine's event bus (each event name with its listeners), then the stage, the running
// timers, the settings record and the session.
Value runtime(engine::Engine& e);

// Colours, components 0..255 and an optional opacity.
namespace blue {
inline const nlohmann::json bg = {0, 0, 128, 192};
inline const nlohmann::json stroke = {0, 0, 200};
inline const nlohmann::json logo = {0, 0, 128};
inline const nlohmann::json handle = {0, 0, 192, 128};
inline const nlohmann::json text = {255, 255, 0};
inline const nlohmann::json text_table = {255, 255, 0};
inline const nlohmann::json text_func = {255, 0, 255};
inline const nlohmann::json text_over = {0, 0, 255};
}  // namespace blue

// The handle's art, written out to the documents folder at start; nothing reads it back.
struct Asset {
    std::string_view filename;
    std::string_view base64;
};
extern const Asset slider_sheet;
engine::SheetData slider_sheet_data();

class Browser;

struct RowParams {
    std::optional<std::string> title;      // default: the value's text form
    std::shared_ptr<engine::Group> group;  // the row or the list it goes into
    double x = 0, y = 0;                   // the title's place
};

class Row : public lib_object::BaseObject {
public:
    Value object_handle;
    std::string kind;
    std::shared_ptr<engine::Text> title;
    std::vector<std::string> rows;  // "row_<n>", each held in items
    bool expanded = false;
    std::weak_ptr<Row> parent_row;

    static constexpr size_t kMaxChildren = 100;
    static constexpr double kIndent = 20;
    static constexpr double kScrollSlop = 15;  // units of vertical travel that hand a touch to the list

    void expand();
    void collapse();
    void reposition();
    bool touch(engine::TouchEvent& event);

private:
    friend std::shared_ptr<Row> new_row(const Value& object, const RowParams& params);
    explicit Row(engine::Engine& e) : BaseObject(e) {}
};

std::shared_ptr<Row> new_row(const Value& object, const RowParams& params = {});

class Browser : public lib_object::BaseObject {
public:
    double W = 0, H = 0;
    double shown_x = 0, hidden_x = 0;
    bool shown = false;
    std::shared_ptr<engine::RoundedRect> frame;
    std::shared_ptr<engine::Group> handle;
    engine::Vec2 handle_rest{-2, 60};
    std::shared_ptr<engine::ScrollView> list;
    std::shared_ptr<Row> root;

    static constexpr double kSpeed = 0.75;  // units per ms of a slide
    static constexpr double kPull = 50;     // units of a pull that decides by its direction
    static constexpr double kTap = 2;       // units a tap may move

    void show(bool shown, bool at_once = false);
    bool touch(engine::TouchEvent& event);
    void load_menu();
    void reposition();
    void take_focus(const engine::TouchEvent& event);

private:
    friend Browser& init();
    explicit Browser(engine::Engine& e) : BaseObject(e) {}
    engine::TransitionHandle handle_slide_;
    double grab_ = 0;
};

// Runs when the module is first loaded: white background, the asset written out when missing, and the panel
// made hidden when there is none. Its lines print whenever the module is loaded.
Browser& init();
// Loads the module once per run (start-up calls it in debug builds only).
Browser& load();

}  // namespace game::tq_object_browser
