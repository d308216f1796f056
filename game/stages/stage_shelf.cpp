/*
 * Builds a strip of slots that scrolls sideways and turns a pull up or down on a slot into a copy
 * that follows the finger. Control passes from slot_touch through pull_out to copy_touch, which
 * hands the released copy to the deriving stage's deliver(). The slot listeners are taken off
 * before deliver() runs, so a stage has to call attach_slot_touch, directly or through
 * end_delivery, before another copy can be pulled.
 */
#include "game/stages/stage_shelf.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/particles/particles.hpp"
#include "game/framework/globals.hpp"

namespace game::stage_shelf {

namespace {

constexpr double kViewHeight = 200;
constexpr double kScrollWidth = 360, kScrollHeight = 100;
constexpr double kRightPadding = 40;

std::shared_ptr<engine::Image> make_picture(engine::Engine& e, const Picture& p) {
    auto img = engine::Image::make(e.resources(), p.file, p.width, p.height);
    img->x = p.x;
    img->y = p.y;
    img->xScale = p.scale_x;
    img->yScale = p.scale_y;
    return img;
}

}  // namespace

const ShelfRow* row(std::string_view scene) {
    for (const auto& r : rows())
        if (r.scene == scene) return &r;
    return nullptr;
}

int ShelfGame::id_of(const engine::DisplayObject& object) const {
    const int* id = ids_.find(object);
    return id ? *id : 0;
}

std::shared_ptr<engine::ScrollView> ShelfGame::icecream_menu() const {
    auto it = groups.find("icecream_menu");
    return it == groups.end() ? nullptr : std::dynamic_pointer_cast<engine::ScrollView>(it->second);
}

std::shared_ptr<engine::Group> ShelfGame::slot(int i) const {
    auto it = groups.find("ic_group" + std::to_string(i));
    return it == groups.end() ? nullptr : it->second;
}

engine::DisplayPtr ShelfGame::copy() const {
    auto it = items.find("c");
    return it == items.end() ? nullptr : it->second;
}

const ShelfRow* ShelfGame::shelf_row() const { return row(config().scene); }

void ShelfGame::create_backdrop() {
    StageGame::create_backdrop();
    build_shelf();
}

void ShelfGame::build_shelf() {
    // Stays null for a scene without a shelf. attach_slot_touch and remove_copy test it, but
    // shelf() dereferences it, so shelf() needs a scene that has a row.
    row_ = shelf_row();
    if (!row_) {
        debug_print("no shelf for " + config().scene);
        return;
    }
    const ShelfRow& r = *row_;
    const stage_template::Measures m = stage_template::measures();
    auto view = engine::ScrollView::make(engine_, {.id = "clothes_menu",
                                                   .x = m.center_x,
                                                   .y = m.bottom - r.above_bottom,
                                                   .width = m.width,
                                                   .height = kViewHeight,
                                                   .scrollWidth = kScrollWidth,
                                                   .scrollHeight = kScrollHeight,
                                                   .hideBackground = true,
                                                   .hideScrollBar = true,
                                                   .leftPadding = 0,
                                                   .rightPadding = kRightPadding,
                                                   .horizontalScrollDisabled = false,
                                                   .verticalScrollDisabled = true});
    if (auto front = layer("front")) front->insert(view);
    else insert(view);
    groups["icecream_menu"] = view;

    for (int i = 1; i <= r.slots(); ++i) {
        const std::string k = std::to_string(i);
        auto group = engine::Group::make();
        group->name = "ic_group" + k;
        group->x = r.slot_x[i - 1];
        group->y = r.slot_y;
        ids_.of(*group) = i;
        view->insert(group);
        groups[group->name] = group;
        // Slots count from 1 and the vectors from 0. With three slots and two pictures, slot 3
        // becomes an empty group that still gets a touch listener; a shadow is made just for slots
        // that have a picture.
        if (static_cast<size_t>(i) <= r.pictures.size()) {
            auto picture = make_picture(engine_, r.pictures[i - 1]);
            picture->name = "icecream" + k;
            ids_.of(*picture) = i;
            group->insert(picture);
            items[picture->name] = picture;
            if (static_cast<size_t>(i) <= r.shadows.size()) {
                auto shadow = make_picture(engine_, r.shadows[i - 1]);
                shadow->name = "shadow" + k;
                group->insert(shadow);
                items[shadow->name] = shadow;
            }
            if (r.picture_in_front) picture->to_front();
        }
    }
    attach_slot_touch();

    // A scroll of no time lands at once; the opening glide to the resting place starts from there.
    view->scrollToPosition({.x = r.start_offset, .time = 0});
    view->scrollToPosition({.x = r.rest_offset, .time = kOpeningMs});
}

// Can be called repeatedly: a slot that already has a listener is skipped, so no slot reacts twice
// to one touch.
void ShelfGame::attach_slot_touch() {
    if (!row_) return;
    for (int i = 1; i <= row_->slots(); ++i) {
        auto group = slot(i);
        if (!group || slot_listeners_.count(i)) continue;
        slot_listeners_[i] =
            group->add_touch(owner.bind([this, i](engine::TouchEvent& ev) { return slot_touch(i, ev); }));
    }
}

void ShelfGame::detach_slot_touch() {
    for (const auto& [i, id] : slot_listeners_)
        if (auto group = slot(i)) group->remove_touch(id);
    slot_listeners_.clear();
    held_slot_ = 0;
}

// Decides what a touch on a slot becomes. The vertical test comes first and both limits are
// strict: a move of 25 sideways and 12 down pulls a copy out, 25 sideways and 10 down scrolls the
// shelf, and 15 sideways and 5 down leaves the touch undecided.
bool ShelfGame::slot_touch(int i, engine::TouchEvent& ev) {
    auto group = slot(i);
    if (!group) return true;
    auto& input = engine_.input();
    if (ev.phase == "began") {
        input.set_focus(group);
        held_slot_ = i;
        on_slot_began(*group);
        return true;
    }
    if (held_slot_ != i) return true;
    if (ev.phase == "moved") {
        if (std::abs(ev.y - ev.yStart) > kPullY) {
            input.set_focus(nullptr);
            held_slot_ = 0;
            pull_out(i, ev);
        } else if (std::abs(ev.x - ev.xStart) > kScrollX) {
            held_slot_ = 0;
            if (auto view = icecream_menu()) view->takeFocus(ev);
        }
        return true;
    }
    if (ev.phase == "ended" || ev.phase == "cancelled") {
        held_slot_ = 0;
        input.set_focus(nullptr);
    }
    return true;
}

void ShelfGame::pull_out(int i, engine::TouchEvent& ev) {
    // A slot without a copy picture yields nothing. Leaving before the slot is hidden keeps it on
    // the shelf.
    if (static_cast<size_t>(i) > row_->copies.size()) return;
    if (row_->hide_slot)
        if (auto group = slot(i)) group->isVisible = false;
    auto front = layer("front");
    auto c = make_picture(engine_, row_->copies[i - 1]);
    c->name = "c";
    ids_.of(*c) = i;
    // Touch positions are in content coordinates while the copy lives in the front layer, so they
    // are converted; the result replaces the x and y from the row.
    const engine::Vec2 p = front ? front->content_to_local({ev.x, ev.y}) : engine::Vec2{ev.x, ev.y};
    c->x = p.x;
    c->y = p.y;
    if (front) front->insert(c);
    else insert(c);
    items["c"] = c;

    copy_listener_ = c->add_touch(owner.bind([this](engine::TouchEvent& e) { return copy_touch(e); }));
    // The finger is already down, so the copy would get no began of its own. One is built from the
    // current move and sent after the listener is in place; copy_touch then takes the focus and
    // marks the copy as held.
    engine::TouchEvent began = ev;
    began.phase = "began";
    began.name = "touch";
    began.id = 0;
    engine_.input().dispatch_to(c, began);
}

bool ShelfGame::copy_touch(engine::TouchEvent& ev) {
    auto c = ev.target.lock();
    if (!c) return true;
    auto& input = engine_.input();
    if (ev.phase == "began") {
        input.set_focus(c);
        copy_held_ = true;
        on_grab(c);
        return true;
    }
    if (!copy_held_) return true;
    if (ev.phase == "moved") {
        auto front = layer("front");
        const engine::Vec2 p = front ? front->content_to_local({ev.x, ev.y}) : engine::Vec2{ev.x, ev.y};
        c->x = p.x;
        c->y = p.y;
        return true;
    }
    if (ev.phase == "ended" || ev.phase == "cancelled") {
        // The order matters. Focus and listeners go first so that neither the copy nor a slot can
        // be grabbed during the delivery, and the sparkle is made before deliver() can move it.
        // The local c keeps the copy alive even if deliver() removes it.
        copy_held_ = false;
        input.set_focus(nullptr);
        ensure_sparkle();
        detach_slot_touch();
        c->remove_touch(copy_listener_);
        copy_listener_ = 0;
        deliver(c);
    }
    return true;
}

// In a first delivery call this before complete(); once completed is set it moves the emitter
// without starting it or playing the sound.
void ShelfGame::sparkle_at(double x, double y) {
    if (!completed) {
        play_sparkle(x, y);
        return;
    }
    auto emitter = ensure_sparkle();
    emitter->x = x;
    emitter->y = y;
}

void ShelfGame::remove_copy() {
    auto c = copy();
    if (!c) return;
    if (row_ && row_->hide_slot)
        if (auto group = slot(id_of(*c))) group->isVisible = true;
    destroy_item("c");
}

void ShelfGame::complete() {
    if (completed) return;
    completed = true;
    win();
}

void ShelfGame::end_delivery() {
    // The slots listen again last, once the old copy is gone and the name c is free for the next
    // one.
    remove_copy();
    complete();
    attach_slot_touch();
}

}  // namespace game::stage_shelf
