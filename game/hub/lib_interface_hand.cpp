/*
 * Keeps a hand that swings in and out of view by rotating one group about its origin, and hands
 * other display objects over to that group. The swing runs as the hand's own transition, while an
 * object on its way to the hand moves under its own, so either can stop without the other. An
 * object that has been taken becomes a child of the group and from then on turns with it.
 */
#include "game/hub/lib_interface.hpp"

#include <utility>

#include "game/hub/lib_interface_parts.hpp"

namespace game::lib_interface {

using namespace parts;

AssistantHandPtr new_assistant_hand() {
    auto hand = std::shared_ptr<AssistantHand>(new AssistantHand(eng()));
    hand->add_layer("back");
    hand->add_group("pickup", "back");
    // Anchors of 1, 1 put the image's bottom-right corner on the group's origin, which is the
    // point the group turns about.
    auto img = icon("assistant_hand.png", 147, 157, 1, 1);
    hand->pickup_group()->insert(img);
    hand->items["hand"] = img;
    hand->show(false, false);
    return hand;
}

std::shared_ptr<engine::Group> AssistantHand::pickup_group() const {
    auto it = groups.find("pickup");
    return it == groups.end() ? nullptr : it->second;
}

void AssistantHand::show(bool visible, bool animate, std::function<void()> callback, int time) {
    auto group = pickup_group();
    if (destroyed() || !group) return;
    // A turn still running is stopped first, also on the path without animation, or it would go on
    // changing the rotation set below.
    cancel_transition();
    shown = visible;
    const double angle = visible ? 0 : 90;
    if (!animate) {
        group->rotation = angle;
        if (callback) callback();
        return;
    }
    transition = owner.to(group, {.time = time, .rotation = angle,
        .on_complete = [this, callback = std::move(callback)] {
            // Cleared before the callback runs: a callback that calls show() stores a new
            // transition here, and clearing afterwards would lose it.
            transition = {};
            if (callback) callback();
        }});
}

void AssistantHand::pickup(const engine::DisplayPtr& object, bool animate, std::function<void()> callback,
                           double offset_x, double offset_y, int time) {
    auto group = pickup_group();
    if (!object || destroyed() || !group) return;
    // Any earlier motion of the object has to stop, since it would keep writing x and y against
    // the new placement.
    if (auto* base = dynamic_cast<lib_object::BaseObject*>(object.get())) {
        base->cancel_transition();
    } else {
        lib_object::cancel_transition_of(*object);
    }
    // Measured in the group's frame from the hand's corner: with an offset_x of 5 and no offset_y
    // the place is (-102, -129).
    const engine::Vec2 place{pickup_x + offset_x, pickup_y + offset_y};
    // The object's motion is its own and finishes even when the hand goes first; then nothing takes it.
    auto take = owner.bind([this, place, callback = std::move(callback)](const engine::DisplayPtr& object) {
        pickup_group()->insert(object);
        object->x = place.x;
        object->y = place.y;
        if (callback) callback();
    });
    if (!animate) {
        take(object);
        return;
    }
    // Where the point lies with `pickup` unturned, in the object's parent's frame.
    engine::Vec2 target = local_to_content(place);
    // An object without a parent takes the content coordinates as they are.
    if (auto* parent = object->parent()) target = parent->content_to_local(target);
    // The motion goes when the object leaves the display, so its completion may hold the object.
    auto move = lib_object::owner_of(*object).to(
        object, {.time = time, .x = target.x, .y = target.y, .on_complete = [object, take]() mutable {
                     // The finished motion is forgotten before the object is taken, so that a
                     // motion started by the callback is not the one wiped.
                     lib_object::keep_transition(*object, "transition", {});
                     take(object);
                 }});
    lib_object::keep_transition(*object, "transition", move);
}

}  // namespace game::lib_interface
