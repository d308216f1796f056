#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/transitions.hpp"
#include "engine/display/display_object.hpp"
#include "engine/display/shapes.hpp"

namespace engine {

class Engine;
class ScrollView;

struct ScrollViewEvent {
    std::string phase;  // began, moved, ended
    std::shared_ptr<ScrollView> target;
    double x = 0, y = 0;  // the finger, content units
};
using ScrollViewListener = std::function<void(const ScrollViewEvent&)>;

struct ScrollViewOptions {
    std::string id;  // also the object's name when given
    // Top-left corner; when absent, x and y place the centre.
    std::optional<double> left, top;
    double x = 0, y = 0;
    double width = 320, height = 480;
    // The scrolled area, grown to the content's extent; 0 is the content's extent alone.
    double scrollWidth = 0, scrollHeight = 0;
    bool hideBackground = false;  // an invisible background still takes touches
    Color backgroundColor{1, 1, 1, 1};
    bool hideScrollBar = false;
    // Inner margins around the content, units.
    double topPadding = 0, bottomPadding = 0, leftPadding = 0, rightPadding = 0;
    bool horizontalScrollDisabled = false, verticalScrollDisabled = false;
    bool isBounceEnabled = true;
    double friction = 0.972;  // share of the speed kept per 60 fps frame after release
    ScrollViewListener listener;
};

struct ScrollToOptions {
    std::optional<double> x, y;  // absent keeps that axis
    int time = 0;                // ms; 0 jumps at once
    std::function<void()> onComplete;
};

// A clipping window of width x height onto a content group that the finger drags and flings.
// Positions are the content's offset: (-20, 0) shows the content from x 20 on.
// Put children in with insert() (Group::insert through a base pointer would bypass the content).
class ScrollView : public Container {
public:
    static std::shared_ptr<ScrollView> make(Engine& e, ScrollViewOptions opts);

    std::string id;
    static constexpr double kDragThreshold = 5;  // units the finger moves before a direct touch scrolls

    void insert(DisplayPtr child);
    void insert(size_t index, DisplayPtr child);
    const std::shared_ptr<Group>& content() const { return content_; }

    // Programmatic scrolls go where asked, even beyond the scroll area.
    void scrollTo(double x, double y, int time_ms = 0, std::function<void()> on_complete = {});
    void scrollToPosition(ScrollToOptions o);
    Vec2 getContentPosition() const { return pos_; }

    // A child that got a touch hands the running touch over: the view takes the focus and scrolls
    // from this event's point on; the child gets no further phase of that touch.
    void takeFocus(const TouchEvent& ev);

    void setScrollWidth(double w) { opts_.scrollWidth = w; }
    void setScrollHeight(double h) { opts_.scrollHeight = h; }

private:
    ScrollView(Engine& e, ScrollViewOptions opts) : e_(e), opts_(std::move(opts)) {}
    void build();
    bool on_touch(TouchEvent& ev);
    void start_drag(const TouchEvent& ev);
    void drag_to(const TouchEvent& ev);
    void release(const TouchEvent& ev);
    void stop_motion();
    void start_momentum(Vec2 velocity);
    void tick();  // one momentum frame
    void settle();
    void animate_to(Vec2 target, int time_ms, const std::string& easing, std::function<void()> done);
    void set_position(Vec2 p);
    void show_bars(bool on);
    Vec2 min_position() const;  // the far limits; the near limits are 0
    Vec2 clamped(Vec2 p) const;
    bool axis_on(int axis) const {
        return axis == 0 ? !opts_.horizontalScrollDisabled : !opts_.verticalScrollDisabled;
    }
    void notify(const std::string& phase, const TouchEvent& ev);

    Engine& e_;
    ScrollViewOptions opts_;
    std::shared_ptr<Rect> background_;
    std::shared_ptr<Group> content_;
    std::shared_ptr<RoundedRect> hbar_, vbar_;
    Vec2 pos_;
    // The running touch.
    bool tracking_ = false, dragging_ = false;
    Vec2 finger_start_, pos_start_;
    struct Sample { int64_t time; Vec2 pos; };
    std::deque<Sample> samples_;
    // Momentum, units per ms, driven by an EnterFrame hook that exists only while it runs.
    Vec2 velocity_;
    uint64_t hook_ = 0;
    int64_t last_tick_ = 0;
    TransitionHandle tween_;
};

}  // namespace engine
