#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event_bus.hpp"
#include "engine/base/geometry2d.hpp"
#include "engine/base/paint.hpp"

namespace engine {

class Group;
class RenderContext;
class DisplayObject;

using DisplayPtr = std::shared_ptr<DisplayObject>;

struct TouchEvent {
    std::string name = "touch";  // "touch" or "tap"
    std::string phase;           // began, moved, ended, cancelled
    double x = 0, y = 0;         // content units
    double xStart = 0, yStart = 0;
    int64_t time = 0;
    uint64_t id = 0;             // one id per finger press
    int numTaps = 1;
    bool synthetic = false;      // made by the program, not the finger
    std::weak_ptr<DisplayObject> target;
};

using TouchListener = std::function<bool(TouchEvent&)>;

// Anchors from the nine named reference points ("TopLeft" ... "BottomRight", "Center").
std::optional<Vec2> anchor_for_reference_point(std::string_view name);

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    std::string name;
    double x = 0, y = 0;
    double rotation = 0;     // degrees, clockwise on screen
    double xScale = 1, yScale = 1;
    double alpha = 1;
    bool isVisible = true;
    bool isHitTestable = false;  // takes touches even when invisible
    double anchorX = 0.5, anchorY = 0.5;
    Color tint{1, 1, 1, 1};
    BlendMode blendMode = BlendMode::Normal;
    std::optional<Mask> mask;
    CornerOffsets path;

    virtual const char* kind() const { return "object"; }
    virtual bool is_group() const { return false; }

    Group* parent() const { return parent_; }
    // Whether it or an ancestor was removed from the display.
    bool removed() const;
    bool on_stage() const;
    void remove_self();

    void set_reference_point(std::string_view name);
    void to_front();
    void to_back();

    // Size in own units before scaling; groups report their bounds.
    virtual double get_width() const { return width_; }
    virtual double get_height() const { return height_; }
    virtual void set_width(double w) { width_ = w; }
    virtual void set_height(double h) { height_ = h; }
    void set_size(double w, double h) { set_width(w); set_height(h); }

    Affine local_transform() const;
    Affine world_transform() const;  // to content coordinates
    Vec2 local_to_content(Vec2 p) const { return world_transform().apply(p); }
    Vec2 content_to_local(Vec2 p) const { return world_transform().inverse().apply(p); }
    // Axis-aligned bounds in content coordinates.
    Bounds content_bounds() const;
    // Bounds in the parent's coordinates.
    Bounds parent_bounds() const;
    // The object's own geometry box, in its local units (anchors applied).
    virtual Bounds local_bounds() const;

    // Touch and tap listeners; true from a listener claims the touch.
    uint64_t add_touch(TouchListener fn);
    uint64_t add_tap(TouchListener fn);
    bool remove_touch(uint64_t id);
    bool has_touch() const { return !touch_.empty(); }
    bool has_tap() const { return !tap_.empty(); }
    // Deliver a touch or tap event to this object's own listeners only.
    bool deliver(TouchEvent& ev);

    // Other named events of the object ("sprite", "collision", "preCollision" ...).
    uint64_t add_listener(const std::string& event, EventListener fn);
    bool dispatch(const Event& ev);
    bool has_listener(const std::string& event) const;

    // Whether a content point lies on the object itself (not its children).
    virtual bool hit_self(Vec2 content_point) const;
    // Visible to the finger: visible and not transparent, or hit-testable.
    bool touchable() const;

    virtual void draw(RenderContext& ctx, const Affine& world, double alpha) const;

    // Called once when removed from the display (physics bodies, emitters hook this).
    std::vector<std::function<void(DisplayObject&)>> on_removed;

protected:
    DisplayObject() = default;
    double width_ = 0, height_ = 0;

private:
    friend class Group;
    Group* parent_ = nullptr;
    bool removed_ = false;
    uint64_t next_listener_ = 1;
    std::vector<std::pair<uint64_t, TouchListener>> touch_, tap_;
    std::map<std::string, std::vector<std::pair<uint64_t, EventListener>>> listeners_;
    void notify_removed();
};

class Group : public DisplayObject {
public:
    static std::shared_ptr<Group> make();
    ~Group() override;
    const char* kind() const override { return "group"; }
    bool is_group() const override { return true; }

    // Children are offset so that the anchor fraction of their bounds sits at the origin.
    bool anchorChildren = false;
    bool is_stage = false;

    void insert(DisplayPtr child);
    void insert(size_t index, DisplayPtr child);  // index 0 is the back; clamped
    // Moves an object into this group keeping where it is on screen.
    void insert_keep_position(DisplayPtr child);
    bool remove(DisplayObject* child);
    void clear();
    size_t num_children() const { return children_.size(); }
    DisplayPtr child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<DisplayPtr>& children() const { return children_; }
    long index_of(const DisplayObject* child) const;
    void move_to_index(DisplayObject* child, size_t index);

    double get_width() const override;
    double get_height() const override;
    void set_width(double) override {}
    void set_height(double) override {}
    Bounds local_bounds() const override;
    // Bounds of the children in this group's own coordinates (before the children offset).
    Bounds children_bounds() const;
    Vec2 children_offset() const;
    bool hit_self(Vec2) const override { return false; }
    void draw(RenderContext& ctx, const Affine& world, double alpha) const override;

protected:
    friend class DisplayObject;
    Group() = default;
    void detach(DisplayObject* child);
    std::vector<DisplayPtr> children_;
};

// A group that clips its children to its own box of width x height around its anchor.
class Container : public Group {
public:
    static std::shared_ptr<Container> make(double w, double h);
    const char* kind() const override { return "container"; }
    double get_width() const override { return width_; }
    double get_height() const override { return height_; }
    void set_width(double w) override { width_ = w; }
    void set_height(double h) override { height_ = h; }
    Bounds local_bounds() const override;
    bool hit_self(Vec2 content_point) const override;
    void draw(RenderContext& ctx, const Affine& world, double alpha) const override;

protected:
    Container() = default;
};

// Where a point of the object (in its own units; its origin by default) lies on screen, in content units,
// or, with `into`, the x and y that put a child of `into` on that spot. Follows the whole chain of
// transforms, the offsets of children-anchored groups included.
Vec2 position_in(const DisplayObject& object, const Group* into = nullptr, Vec2 point = {});

// Finds a descendant by name, depth first; nullptr when none.
DisplayPtr find_by_name(const Group& root, std::string_view name);
// Walks every object below root (root first), front-to-back order not guaranteed.
void walk(const DisplayPtr& root, const std::function<void(const DisplayPtr&)>& fn);

}  // namespace engine
