/*
 * Keeps the tree of display objects: placement, measuring, hit tests, listeners, removal and
 * drawing. A group owns its children by shared_ptr while each child points back with a raw
 * parent_, so insert(), detach() and the group's destructor must keep the two in step. Transforms
 * and removal state are worked out by climbing parent_, while drawing and removal notices go down
 * through the children. Listener calls hold the object alive and work on a copy of the list,
 * because a listener may change either.
 */
#include "engine/display/display_object.hpp"

#include <algorithm>
#include <array>

#include "engine/render/render_context.hpp"

namespace engine {

// Takes the name with or without its prefix: "referencePointTopRight" and "TopRight" both give (1,
// 0). Any other name gives an empty result.
std::optional<Vec2> anchor_for_reference_point(std::string_view n) {
    struct Ref { std::string_view name; double ax, ay; };
    static constexpr std::array<Ref, 9> refs{{
        {"TopLeft", 0, 0}, {"TopCenter", 0.5, 0}, {"TopRight", 1, 0},
        {"CenterLeft", 0, 0.5}, {"Center", 0.5, 0.5}, {"CenterRight", 1, 0.5},
        {"BottomLeft", 0, 1}, {"BottomCenter", 0.5, 1}, {"BottomRight", 1, 1},
    }};
    std::string_view s = n;
    if (s.rfind("referencePoint", 0) == 0) s.remove_prefix(14);
    for (const auto& r : refs)
        if (r.name == s) return Vec2{r.ax, r.ay};
    return std::nullopt;
}

DisplayObject::~DisplayObject() = default;

// Climbs the parents because removing a group sets the flag on that group alone; its descendants
// count as removed through it.
bool DisplayObject::removed() const {
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (o->removed_) return true;
    return false;
}

bool DisplayObject::on_stage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->is_group() && static_cast<const Group*>(o)->is_stage && !removed();
}

// The hooks are moved out first, so each runs once and one that changes on_removed does not
// disturb the loop. Children are told too, but stay attached to their group.
void DisplayObject::notify_removed() {
    auto hooks = std::move(on_removed);
    on_removed.clear();
    for (auto& h : hooks) h(*this);
    if (is_group())
        for (auto& c : static_cast<Group*>(this)->children()) c->notify_removed();
}

void DisplayObject::remove_self() {
    if (removed_) return;
    auto keep = shared_from_this();  // the parent may hold the last reference
    // Set before detaching and notifying: a hook that calls remove_self() again returns at once,
    // and hooks see the object as removed and without a parent.
    removed_ = true;
    if (parent_) parent_->detach(this);
    notify_removed();
}

// An unknown name leaves the anchors as they are.
void DisplayObject::set_reference_point(std::string_view n) {
    if (auto a = anchor_for_reference_point(n)) {
        anchorX = a->x;
        anchorY = a->y;
    }
}

void DisplayObject::to_front() {
    // The index is one past the last slot once the child is taken out; move_to_index() clamps it.
    // Last in the list is drawn last, so on top.
    if (parent_) parent_->move_to_index(this, parent_->num_children());
}

void DisplayObject::to_back() {
    if (parent_) parent_->move_to_index(this, 0);
}

// Scales first, then rotates, then moves. Under a parent with anchorChildren the parent's shift is
// applied on top of that, in the parent's own coordinates.
Affine DisplayObject::local_transform() const {
    Affine m = Affine::translate(x, y) * Affine::rotate_deg(rotation) * Affine::scale(xScale, yScale);
    if (parent_ && parent_->anchorChildren) {
        Vec2 off = parent_->children_offset();
        m = Affine::translate(off.x, off.y) * m;
    }
    return m;
}

Affine DisplayObject::world_transform() const {
    Affine m = local_transform();
    for (const Group* p = parent_; p; p = p->parent_) m = p->local_transform() * m;
    return m;
}

// The box is laid around the anchor, which is the local origin: width 100 with anchorX 0.5 spans
// -50 to 50, and height 40 with anchorY 1 spans -40 to 0.
Bounds DisplayObject::local_bounds() const {
    double w = get_width(), h = get_height();
    Bounds b;
    b.add(Vec2{-anchorX * w, -anchorY * h});
    b.add(Vec2{(1 - anchorX) * w, (1 - anchorY) * h});
    return b;
}

// All four corners are needed because rotation can make any of them the extreme one. The result is
// the upright box around them, so a 2 by 2 square turned by 45 degrees measures about 2.83 each
// way.
static Bounds transform_bounds(const Affine& m, const Bounds& lb) {
    Bounds out;
    if (lb.empty) return out;
    out.add(m.apply({lb.xMin, lb.yMin}));
    out.add(m.apply({lb.xMax, lb.yMin}));
    out.add(m.apply({lb.xMin, lb.yMax}));
    out.add(m.apply({lb.xMax, lb.yMax}));
    return out;
}

Bounds DisplayObject::content_bounds() const { return transform_bounds(world_transform(), local_bounds()); }
Bounds DisplayObject::parent_bounds() const { return transform_bounds(local_transform(), local_bounds()); }

// Touch, tap and named listeners draw ids from the same counter, so an id is unique within the
// object.
uint64_t DisplayObject::add_touch(TouchListener fn) {
    touch_.emplace_back(next_listener_, std::move(fn));
    return next_listener_++;
}
uint64_t DisplayObject::add_tap(TouchListener fn) {
    tap_.emplace_back(next_listener_, std::move(fn));
    return next_listener_++;
}

template <typename V>
static bool erase_id(V& v, uint64_t id) {
    auto it = std::find_if(v.begin(), v.end(), [&](const auto& p) { return p.first == id; });
    if (it == v.end()) return false;
    v.erase(it);
    return true;
}

bool DisplayObject::remove_touch(uint64_t id) { return erase_id(touch_, id); }

// Stops at the first listener that returns true. A listener added during delivery waits for the
// next event, and one removed by an earlier listener is skipped by the check against the live
// list. The object must be owned by a shared_ptr.
bool DisplayObject::deliver(TouchEvent& ev) {
    auto list = ev.name == "tap" ? tap_ : touch_;  // copy: listeners may change the list
    auto keep = shared_from_this();
    bool claimed = false;
    for (auto& [id, fn] : list) {
        auto& live = ev.name == "tap" ? tap_ : touch_;
        if (std::none_of(live.begin(), live.end(), [&](const auto& p) { return p.first == id; })) continue;
        if (fn(ev)) {
            claimed = true;
            break;
        }
    }
    return claimed;
}

uint64_t DisplayObject::add_listener(const std::string& event, EventListener fn) {
    listeners_[event].emplace_back(next_listener_, std::move(fn));
    return next_listener_++;
}

bool DisplayObject::has_listener(const std::string& event) const {
    auto it = listeners_.find(event);
    return it != listeners_.end() && !it->second.empty();
}

bool DisplayObject::dispatch(const Event& ev) {
    auto it = listeners_.find(ev.name);
    if (it == listeners_.end()) return false;
    auto list = it->second;
    auto keep = shared_from_this();
    bool claimed = false;
    for (auto& [id, fn] : list) {
        // Looked up anew each round, since an earlier listener may have changed listeners_.
        auto& live = listeners_[ev.name];
        if (std::none_of(live.begin(), live.end(), [&](const auto& p) { return p.first == id; })) continue;
        // fn(ev) stands first so that it runs even when the event is already claimed; unlike
        // deliver(), this reaches the later listeners too.
        claimed = fn(ev) || claimed;
    }
    return claimed;
}

// isHitTestable lets a hidden or fully transparent object take touches.
bool DisplayObject::touchable() const {
    if (isHitTestable) return true;
    return isVisible && alpha > 0;
}

// The point is brought into local coordinates, so a rotated object is tested against its real box,
// not the larger upright one. A transform with no inverse, as with a scale of 0, is never hit.
bool DisplayObject::hit_self(Vec2 p) const {
    Affine w = world_transform();
    if (!w.invertible()) return false;
    return local_bounds().contains(w.inverse().apply(p));
}

void DisplayObject::draw(RenderContext&, const Affine&, double) const {}

// ---- Group

std::shared_ptr<Group> Group::make() { return std::shared_ptr<Group>(new Group()); }

// Children may outlive the group through other references, so their raw parent pointers are
// cleared.
Group::~Group() {
    for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(DisplayPtr child) { insert(children_.size(), std::move(child)); }

// Does nothing for a null child, the group itself or one of its ancestors. A child of another
// group changes hands without its on_removed hooks running, since detach() does not call them.
void Group::insert(size_t index, DisplayPtr child) {
    if (!child || child.get() == this) return;
    for (const DisplayObject* p = this; p; p = p->parent_)
        if (p == child.get()) return;  // would make a cycle
    if (child->parent_ == this) {
        move_to_index(child.get(), index);
        return;
    }
    if (child->parent_) child->parent_->detach(child.get());
    // An object removed earlier becomes live again when inserted.
    child->removed_ = false;
    child->parent_ = this;
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<long>(index), std::move(child));
}

// Moves a child into this group while carrying over its place, rotation and scale on screen. The
// old transform must be read before insert() changes the parent.
void Group::insert_keep_position(DisplayPtr child) {
    if (!child) return;
    Affine before = child->world_transform();
    Vec2 origin = before.apply({0, 0});
    // Total rotation and scale on screen, so the object keeps its look, not just its spot.
    double rot_before = std::atan2(before.b, before.a) * 180.0 / M_PI;
    // The determinant carries the sign, so a mirrored object comes out with a negative y scale:
    // xScale -1 reads as rotation 180 with scales 1 and -1, which looks the same.
    double sx_before = std::hypot(before.a, before.b), sy_before = before.det() / (sx_before == 0 ? 1 : sx_before);
    insert(child);
    Affine pw = world_transform();
    Vec2 local = pw.inverse().apply(origin);
    if (anchorChildren) {
        Vec2 off = children_offset();
        local.x -= off.x;
        local.y -= off.y;
    }
    double rot_parent = std::atan2(pw.b, pw.a) * 180.0 / M_PI;
    double spx = std::hypot(pw.a, pw.b), spy = pw.det() / (spx == 0 ? 1 : spx);
    child->x = local.x;
    child->y = local.y;
    // On-screen rotation 30 under a parent at 90 gives -60. Scale divides likewise: 2 on screen
    // under a parent scale of 4 gives 0.5, and a parent scale of 0 leaves the child's own value.
    child->rotation = rot_before - rot_parent;
    if (spx != 0) child->xScale = sx_before / spx;
    if (spy != 0) child->yScale = sy_before / spy;
}

void Group::detach(DisplayObject* child) {
    // From the back: clearing a group removes its newest children first.
    auto it = std::find_if(children_.rbegin(), children_.rend(), [&](const DisplayPtr& c) { return c.get() == child; });
    if (it == children_.rend()) return;
    (*it)->parent_ = nullptr;
    // base() of a reverse iterator points one element further on, hence the step by next(). The
    // erase may destroy the child, so its parent_ is cleared before it.
    children_.erase(std::next(it).base());
}

bool Group::remove(DisplayObject* child) {
    if (!child || child->parent_ != this) return false;
    child->remove_self();
    return true;
}

// remove_self() detaches the child, which shrinks the list and ends the loop. Children that a hook
// inserts meanwhile are removed as well.
void Group::clear() {
    while (!children_.empty()) children_.back()->remove_self();
}

long Group::index_of(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<long>(i);
    return -1;
}

void Group::move_to_index(DisplayObject* child, size_t index) {
    long at = index_of(child);
    if (at < 0) return;
    // Keeps the child alive between the erase and the insert.
    DisplayPtr keep = children_[static_cast<size_t>(at)];
    children_.erase(children_.begin() + at);
    // The index counts in the list without the child: moving A to 1 in A, B, C gives B, A, C.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<long>(index), keep);
}

Bounds Group::children_bounds() const {
    Bounds b;
    for (const auto& c : children_) {
        // Built by hand because local_transform() asks for children_offset() under anchorChildren,
        // which comes back here and would recurse without end.
        Affine m = Affine::translate(c->x, c->y) * Affine::rotate_deg(c->rotation) * Affine::scale(c->xScale, c->yScale);
        b.add(transform_bounds(m, c->local_bounds()));
    }
    return b;
}

// The shift that puts the group's anchor point at its origin. Children spanning x 20 to 120 with
// anchorX 0.5 give -70, so they then span -50 to 50. An empty group has no shift.
Vec2 Group::children_offset() const {
    Bounds b = children_bounds();
    if (b.empty) return {};
    return {-(b.xMin + anchorX * b.width()), -(b.yMin + anchorY * b.height())};
}

Bounds Group::local_bounds() const {
    Bounds b = children_bounds();
    if (anchorChildren && !b.empty) {
        Vec2 off = children_offset();
        b.xMin += off.x; b.xMax += off.x;
        b.yMin += off.y; b.yMax += off.y;
    }
    return b;
}

// Measured in the group's own coordinates, before its scale; hidden children count as well.
double Group::get_width() const { return children_bounds().width(); }
double Group::get_height() const { return children_bounds().height(); }

void Group::draw(RenderContext& ctx, const Affine& world, double a) const {
    // end_mask() must pair with a begin_mask() that returned true, so the result is kept.
    bool masked = mask.has_value() && ctx.begin_mask(*mask, world);
    for (const auto& c : children_) {
        // Fully transparent children are skipped, except while the context is preparing.
        if (!c->isVisible || (c->alpha <= 0 && !ctx.preparing())) continue;
        Affine m = world * c->local_transform();
        // Alpha multiplies down the tree: a group at 0.5 with a child at 0.5 passes 0.25.
        c->draw(ctx, m, a * c->alpha);
    }
    if (masked) ctx.end_mask();
}

// ---- Container

std::shared_ptr<Container> Container::make(double w, double h) {
    auto c = std::shared_ptr<Container>(new Container());
    c->width_ = w;
    c->height_ = h;
    return c;
}

// A container is measured and hit by its own box, not by its children as the group it is.
// NOLINTBEGIN(bugprone-parent-virtual-call)
Bounds Container::local_bounds() const { return DisplayObject::local_bounds(); }

bool Container::hit_self(Vec2 p) const { return DisplayObject::hit_self(p); }
// NOLINTEND(bugprone-parent-virtual-call)

void Container::draw(RenderContext& ctx, const Affine& world, double a) const {
    // The clip is the upright box around the container on screen. It must be pushed before the
    // children draw and popped after them.
    ctx.push_clip(transform_bounds(world, local_bounds()));
    Group::draw(ctx, world, a);
    ctx.pop_clip();
}

// Gives the x and y that a child of into would need to sit at the object's local point; with no
// group the result stays in content coordinates.
Vec2 position_in(const DisplayObject& object, const Group* into, Vec2 point) {
    const Vec2 on_screen = object.local_to_content(point);
    if (!into) return on_screen;
    Vec2 local = into->content_to_local(on_screen);
    if (into->anchorChildren) {
        const Vec2 off = into->children_offset();
        // local_transform() adds this shift to a child's position, so it is taken off here.
        local.x -= off.x;
        local.y -= off.y;
    }
    return local;
}

// Searches depth first and returns the first match, so a name inside an early child wins over a
// later sibling. The root itself is not compared.
DisplayPtr find_by_name(const Group& root, std::string_view n) {
    for (const auto& c : root.children()) {
        if (c->name == n) return c;
        if (c->is_group())
            if (auto f = find_by_name(static_cast<const Group&>(*c), n)) return f;
    }
    return nullptr;
}

// Calls fn on the root and then on its descendants, each parent before its children.
void walk(const DisplayPtr& root, const std::function<void(const DisplayPtr&)>& fn) {
    if (!root) return;
    fn(root);
    if (root->is_group())
        for (const auto& c : static_cast<const Group&>(*root).children()) walk(c, fn);
}

}  // namespace engine
