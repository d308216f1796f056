#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/event_bus.hpp"
#include "engine/display/display_object.hpp"

namespace engine {

// Routes the one finger (multi-touch is off) to display objects: topmost first, a child before its parent,
// until a listener claims it; a focused object gets every later phase of its touch.
class Input {
public:
    Input(std::shared_ptr<Group> stage, EventBus& bus) : stage_(std::move(stage)), bus_(bus) {}

    // The finger, in content units; phases began, moved, ended, cancelled.
    void touch(const std::string& phase, Vec2 p, int64_t time);
    // Sends an event of the program's own making straight to an object's listeners.
    bool dispatch_to(const DisplayPtr& obj, TouchEvent ev);
    // Focus of the current touch; nullptr releases it.
    void set_focus(const DisplayPtr& obj);
    DisplayPtr focus() const { return focus_.lock(); }
    bool touch_active() const { return active_; }
    // Ends the running touch as "cancelled", as a platform does when a system dialog takes the screen;
    // the finger's later phases are ignored.
    void cancel_touch(int64_t time);

    // Objects under a content point that take the finger, topmost first, each ancestor after its children.
    std::vector<DisplayPtr> hit_list(Vec2 p) const;
    static constexpr double kTapSlop = 10;  // units a tap may move

private:
    void collect(const DisplayPtr& obj, Vec2 p, std::vector<DisplayPtr>& out) const;
    bool route(TouchEvent& ev, const std::vector<DisplayPtr>& targets, bool tap);
    std::shared_ptr<Group> stage_;
    EventBus& bus_;
    std::weak_ptr<DisplayObject> focus_;
    bool active_ = false;
    uint64_t touch_id_ = 0;
    Vec2 start_, last_;
    int64_t start_time_ = 0;
};

}  // namespace engine
