#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "game/framework/piece_table.hpp"
#include "game/stages/stage_template.hpp"

// The shelf of the third stages: a strip above the table that scrolls sideways only. Pulling a thing up or
// down out of it makes a copy under the finger, which the child drags and lets go anywhere; the stage then
// delivers the copy to the patient. The first delivery completes the stage. A shelf stage derives its game
// object from ShelfGame and writes deliver(); the shelf is built right after the background and the table.
namespace game::stage_shelf {

// A picture inside a slot (or the copy, whose place is the finger's): position from the slot's point.
struct Picture {
    std::string file;  // resource path
    double width = 0, height = 0;
    double x = 0, y = 0;
    double scale_x = 1, scale_y = 1;
};

// One shelf stage's values. Slots count from 1; the vectors hold slot 1 first.
struct ShelfRow {
    std::string scene;
    double above_bottom = 120;   // the view's centre, units above the bottom of the visible area
    std::vector<double> slot_x;  // x of each slot from the content's left edge
    double slot_y = 0;           // from the content's top edge
    std::vector<Picture> pictures, shadows, copies;
    bool picture_in_front = true;  // false: the shadow is drawn over the picture
    double start_offset = 0, rest_offset = 0;  // content x at once, then over 2000 ms
    bool hide_slot = false;        // the slot is hidden while its copy is out
    int slots() const { return static_cast<int>(slot_x.size()); }
};

// The six shelf stages.
const std::vector<ShelfRow>& rows();
// Null for a scene without a shelf.
const ShelfRow* row(std::string_view scene);

inline constexpr double kPullY = 10;   // units up or down that pull a copy out
inline constexpr double kScrollX = 20;  // units sideways that hand the touch to the shelf
inline constexpr int kOpeningMs = 2000;

// The game object of a shelf stage. Its items: "icecream" + i and "shadow" + i for each slot, "c" the copy
// pulled out last; its groups: "icecream_menu" (the scroll view) and "ic_group" + i. Slots, pictures and
// the copy carry the field "id" (int) = the slot number.
class ShelfGame : public stage_template::StageGame {
public:
    // Set at the end of the first delivery; while false a delivery ends with sparkle, "success" and board.
    bool completed = false;

    const ShelfRow& shelf() const { return *row_; }
    std::shared_ptr<engine::ScrollView> icecream_menu() const;
    std::shared_ptr<engine::Group> slot(int i) const;
    engine::DisplayPtr copy() const;
    // The slot number (from 1) of a slot's group, its picture or the copy pulled out of it; 0 for anything else.
    int id_of(const engine::DisplayObject& object) const;

    // Whether the slots take touches (false while a copy is delivered).
    bool slots_listening() const { return !slot_listeners_.empty(); }
    void attach_slot_touch();
    void detach_slot_touch();

    // The completion steps of a delivery; each stage calls them in its own order.
    // The sparkle moves to (x, y) of the front layer; before the first completion it starts, with "success".
    void sparkle_at(double x, double y);
    // Shows the copy's slot again where the row hides it, then removes the copy.
    void remove_copy();
    // Before the first completion: completed, and the board swings in (win()).
    void complete();
    // remove_copy, complete, attach_slot_touch: how most deliveries end.
    void end_delivery();

protected:
    void create_backdrop() override;
    // The row the shelf is built from; by default the one of the stage's scene.
    virtual const ShelfRow* shelf_row() const;
    // Makes the scroll view, the slots and the opening scroll.
    void build_shelf();

    // A touch began on a slot.
    virtual void on_slot_began(engine::Group&) {}
    // The copy is touched (also as the pull hands the touch to it).
    virtual void on_grab(const engine::DisplayPtr&) {}
    // The copy was let go: the sparkle exists, the slots and the copy take no touches.
    virtual void deliver(const engine::DisplayPtr& copy) = 0;

private:
    bool slot_touch(int i, engine::TouchEvent& ev);
    bool copy_touch(engine::TouchEvent& ev);
    void pull_out(int i, engine::TouchEvent& ev);

    const ShelfRow* row_ = nullptr;
    std::map<int, uint64_t> slot_listeners_;
    uint64_t copy_listener_ = 0;
    int held_slot_ = 0;       // the slot marked as holding the touch
    bool copy_held_ = false;  // the copy marked as holding the touch
    lib_object::PieceTable<int> ids_;
};

}  // namespace game::stage_shelf
