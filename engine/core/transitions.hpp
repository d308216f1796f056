#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"

namespace engine {

struct TransitionHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TransitionHandle&) const = default;
};

// Targets of a tween; absent fields are left alone. Times in ms.
struct TweenParams {
    int time = 500;
    int delay = 0;
    std::optional<double> x, y, xScale, yScale, alpha, rotation, width, height;
    std::optional<double> maskX, maskY, maskScaleX, maskScaleY;
    std::optional<double> x1, y1, x2, y2, x3, y3, x4, y4;  // corner offsets
    std::string easing = "linear";
    bool delta = false;  // targets are added to the current values
    std::string tag;
    std::function<void()> on_start;
    std::function<void()> on_complete;
    // Called each step with the eased progress, for values that are not object fields.
    std::function<void(double)> on_update;
};

// Tweens of display objects. A tween whose object has left the display ends without its callback.
class Transitions {
public:
    TransitionHandle to(const std::shared_ptr<DisplayObject>& obj, TweenParams p);
    // From the given values to the current ones.
    TransitionHandle from(const std::shared_ptr<DisplayObject>& obj, TweenParams p);
    // A tween of no object, driven by on_update alone.
    TransitionHandle run(TweenParams p);
    bool cancel(TransitionHandle h);
    void cancel_object(const DisplayObject* obj);
    bool pause(TransitionHandle h);
    bool resume(TransitionHandle h);
    void cancel_all();
    bool exists(TransitionHandle h) const {
        const Tween* t = find(h.id);
        return t && !t->dead;
    }
    size_t size() const;

    void begin_frame(int64_t now) { now_ = now; }
    void update();
    void set_dispatch(std::function<void(const std::function<void()>&)> guard) { guard_ = std::move(guard); }

private:
    enum Prop { X, Y, XS, YS, A, R, W, H, MX, MY, MSX, MSY, C1X, C1Y, C2X, C2Y, C3X, C3Y, C4X, C4Y, kProps };
    struct Tween {
        uint64_t id = 0;
        std::weak_ptr<DisplayObject> obj;
        bool has_obj = false;
        TweenParams p;
        int64_t start = 0;
        bool started = false;
        bool paused = false;
        int64_t paused_at = 0;
        std::optional<double> from[kProps], target[kProps];
        bool is_from = false;
        bool dead = false;  // cancelled while the update runs; erased after it
        double (*ease)(double) = nullptr;
        struct Anim { int prop; double from, to; };
        std::vector<Anim> anims;  // what begin() found to animate
    };
    static std::optional<double> get(const DisplayObject& o, int prop);
    static void set(DisplayObject& o, int prop, double v);
    static std::optional<double> param(const TweenParams& p, int prop);
    TransitionHandle add(const std::shared_ptr<DisplayObject>& obj, TweenParams p, bool is_from);
    void begin(Tween& t);
    void erase_dead();
    // Marks every live tween that matches as cancelled.
    void cancel_where(const std::function<bool(const Tween&)>& match);
    Tween* find(uint64_t id);
    const Tween* find(uint64_t id) const;
    // Ordered by id (ids only grow, so a new tween goes at the end); a flat list walks fast every frame.
    // Tweens made during an update wait in `added_` so the list never moves under the loop.
    std::vector<std::unique_ptr<Tween>> tweens_, added_;
    bool updating_ = false;
    bool any_dead_ = false;
    uint64_t next_ = 1;
    int64_t now_ = 0;
    std::function<void(const std::function<void()>&)> guard_;
};

}  // namespace engine
