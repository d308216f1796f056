/*
 * Runs timed effects on display objects: scale, position and alpha bounces, and two kinds of
 * shake. A bounce becomes a Chain, whose run_step starts one transition and whose step_done picks
 * the next step, loops or ends. shake moves through its phases with tick, driven by a timer beside
 * each transition. The persistent shake keeps a ShakeParams record per object: add_shake_effect
 * has to create it before start_shake does anything. Transitions are kept on the object under a
 * name, so two effects with the same name on one object replace each other.
 */
#include "game/framework/ui_effects.hpp"

#include "engine/core/engine.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/lib_object.hpp"
#include "game/framework/piece_table.hpp"

namespace game::ui_effects {

namespace {

using engine::DisplayObject;
using engine::DisplayPtr;
using engine::TweenParams;

void say(const std::string& text) { game::debug_raw("UI EFFECTS: " + text); }

engine::Engine& eng() { return game::G().engine; }

// A final callback comes on a later frame, as the object's work: it does not come once the object is gone.
void later(DisplayObject& o, std::function<void()> fn, const char* log_line = nullptr) {
    // log_line is kept as a bare pointer until the later frame, so it has to be text that lives
    // that long, such as a literal.
    if (!fn) return;
    lib_object::owner_of(o).after(0, [fn = std::move(fn), log_line] {
        if (log_line) game::print_line(log_line);
        fn();
    });
}

// Steps without an entry run linear. The keys count from 1, while the step index in a chain counts
// from 0.
std::string easing_for(const std::map<int, std::string>& easings, int step) {
    auto it = easings.find(step);
    return it == easings.end() ? "linear" : it->second;
}

// One chain of steps under a handle name; a cancelled handle cuts it off for good. The chain is its object's work
// (lib_object::owner_of), on any object at all: it holds the object weakly so that a looping chain never keeps
// alive an object everybody else let go of without taking it off the display.
struct Chain {
    std::weak_ptr<DisplayObject> obj;
    std::string name;
    std::vector<int> times;
    bool loop = false;
    std::function<void()> callback;
    std::map<int, std::function<void()>> step_callbacks;
    std::map<int, std::string> easings;
    std::function<void(DisplayObject&, size_t, TweenParams&)> targets;  // step index from 0
};
using ChainPtr = std::shared_ptr<Chain>;

void run_step(const ChainPtr& c, const DisplayPtr& o, size_t i);

void step_done(const ChainPtr& c, size_t i) {
    // The object may have gone while the transition was finishing; the chain then ends without its
    // callback.
    auto o = c->obj.lock();
    if (!o) return;
    if (i + 1 < c->times.size()) {
        // Step callbacks run between steps, keyed by the step just finished. With three times,
        // keys 1 and 2 are called; after the third step the chain loops or ends, so key 3 is not.
        if (auto cb = c->step_callbacks.find(static_cast<int>(i) + 1); cb != c->step_callbacks.end() && cb->second)
            cb->second();
        run_step(c, o, i + 1);
    } else if (c->loop) {
        // A looping chain never reaches its final callback; a stop call runs the callback passed
        // to that call.
        run_step(c, o, 0);
    } else {
        lib_object::cancel_transition_of(*o, c->name);
        later(*o, c->callback);
    }
}

void run_step(const ChainPtr& c, const DisplayPtr& o, size_t i) {
    // The transition kept under this name is cancelled first, so starting an effect again takes
    // over from the running one and does not fight it.
    lib_object::cancel_transition_of(*o, c->name);
    TweenParams p{.time = c->times[i], .easing = easing_for(c->easings, static_cast<int>(i) + 1)};
    // Targets are worked out when the step begins, not when the chain is made, so a relative move
    // starts from where the object is now.
    c->targets(*o, i, p);
    // The transition holds the chain through this function, and the chain holds the object weakly,
    // so there is no circle of owners.
    p.on_complete = [c, i] { step_done(c, i); };
    lib_object::keep_transition(*o, c->name, lib_object::owner_of(*o).to(o, std::move(p)));
}

// Copies the settings shared by the three bounces. The caller has to fill in targets before the
// first run_step, which calls it unchecked.
template <typename Opt>
ChainPtr make_chain(const DisplayPtr& object, const Opt& o) {
    auto c = std::make_shared<Chain>();
    c->obj = object;
    c->name = o.name;
    c->times = o.times;
    c->loop = o.loop;
    c->callback = o.callback;
    c->step_callbacks = o.step_callbacks;
    c->easings = o.easings;
    return c;
}

}  // namespace

// Swells to 1.2 and settles in ever smaller swings, 300 ms in all. The last scale is 1, so the
// object ends at its normal size.
BounceOptions press_feedback() {
    return {.times = {100, 50, 50, 50, 50}, .scales = {1.2, 0.9, 1.1, 0.95, 1}};
}

void bounce(const DisplayPtr& object, const BounceOptions& o) {
    if (!object) {
        say("No object!");
        return;
    }
    // An axis without a table of its own uses the shared scales, so scales alone bounces both axes
    // alike.
    const auto& sx = o.scales_x.empty() ? o.scales : o.scales_x;
    const auto& sy = o.scales_y.empty() ? o.scales : o.scales_y;
    if (o.action == "start") {
        if (o.times.empty()) return say("Times table not provided!");
        if (sx.empty()) return say("Scales table (x) not provided!");
        if (sy.empty()) return say("Scales table (y) not provided!");
        // The chain reads both tables at every index of times, so a shorter one would be read past
        // its end.
        if (sx.size() != o.times.size() || sy.size() != o.times.size())
            return say("Lenghts of times and scales tables must match!");
        object->xScale = o.start_scale_x.value_or(object->xScale);
        object->yScale = o.start_scale_y.value_or(object->yScale);
        object->isVisible = true;
        auto c = make_chain(object, o);
        c->targets = [sx, sy, flipped = o.flipped, xf = o.x_fixed, yf = o.y_fixed](DisplayObject&, size_t i,
                                                                                   TweenParams& p) {
            // A fixed axis gets no target, so the transition leaves its scale alone. flipped goes
            // into x only, so a mirrored object keeps its mirroring through the bounce.
            if (!xf) p.xScale = sx[i] * flipped;
            if (!yf) p.yScale = sy[i];
        };
        run_step(c, object, 0);
    } else if (o.action == "stop") {
        lib_object::cancel_transition_of(*object, o.name);
        // The scales are set after the cancel, so no running step can overwrite them.
        object->xScale = o.end_scale_x;
        object->yScale = o.end_scale_y;
        later(*object, o.callback);
    } else {
        say("Undefined action specified");
    }
}

void bouncexy(const DisplayPtr& object, const BouncexyOptions& o) {
    if (!object) {
        say("No object!");
        return;
    }
    if (o.action == "start") {
        if (o.times.empty()) return say("Times table not provided!");
        if (o.offsets_x.empty()) return say("Offsets x table not provided!");
        if (o.offsets_y.empty()) return say("Offsets y table not provided!");
        if (o.offsets_x.size() != o.times.size()) return say("Lenghts of times and x offsets tables must match!");
        if (o.offsets_y.size() != o.times.size()) return say("Lenghts of times and y offsets tables must match!");
        auto c = make_chain(object, o);
        c->targets = [ox = o.offsets_x, oy = o.offsets_y, fixed = o.fixed](DisplayObject& obj, size_t i,
                                                                          TweenParams& p) {
            // Fixed offsets are places; otherwise they add to the place at the start of the step.
            // From x 100, offsets 5 and -5 go to 105 and back to 100. A loop whose offsets do not
            // add up to 0 drifts a little each round.
            p.x = fixed ? ox[i] : obj.x + ox[i];
            p.y = fixed ? oy[i] : obj.y + oy[i];
        };
        run_step(c, object, 0);
    } else if (o.action == "stop") {
        // The object stays where the interrupted step left it, unlike a stopped bounce, which sets
        // its end scales.
        lib_object::cancel_transition_of(*object, o.name);
        later(*object, o.callback, "UI EFFECTS: callback from stop");
    } else {
        say("Undefined action specified");
    }
}

void bounce_alpha(const DisplayPtr& object, const BounceAlphaOptions& o) {
    if (!object) {
        say("No object!");
        return;
    }
    if (o.action == "start") {
        if (o.times.empty()) return say("Times table not provided!");
        if (o.values.empty()) return say("Scales table not provided!");
        if (o.values.size() != o.times.size()) return say("Lenghts of times and scales tables must match!");
        auto c = make_chain(object, o);
        // The values are the alphas to reach, not changes to the present alpha.
        c->targets = [v = o.values](DisplayObject&, size_t i, TweenParams& p) { p.alpha = v[i]; };
        run_step(c, object, 0);
    } else if (o.action == "stop") {
        lib_object::cancel_transition_of(*object, o.name);
        later(*object, o.callback);
    } else {
        say("Undefined action specified");
    }
}

// ---- shake

namespace {

// Ticked by a timer of the engine, which knows nothing of the object: held weakly, as a chain's, so that an
// endless shake ends with an object that nobody holds any more.
struct Shake {
    // The timer's function holds this record strongly, so a strong pointer here would keep the
    // object alive as long as the shake runs.
    std::weak_ptr<DisplayObject> obj;
    ShakeOptions o;
    std::string timer_name;
    double rot0 = 0, ax0 = 0.5, ay0 = 0.5;  // as the call found them
    int phase = 0;
    std::optional<int> cnt;
    int cycle = 0;
    double angle = 0;
};
using ShakePtr = std::shared_ptr<Shake>;

// The transition and the timer go first, so no later tick can turn the object again. An object
// already taken off the display is left as it is.
void full_stop(Shake& s, DisplayObject& o) {
    lib_object::cancel_transition_of(o, s.o.name);
    lib_object::cancel_timer_of(o, s.timer_name);
    if (o.removed()) return;
    o.rotation = 0;
    s.phase = 1;
    o.anchorX = s.ax0;
    o.anchorY = s.ay0;
    o.x -= s.o.xReference_offset;
    o.y -= s.o.yReference_offset;
}

// Without a maximum the cycle always lasts time_min and no random number is drawn.
int draw_cycle(int time_min, std::optional<int> time_max) {
    const int hi = time_max.value_or(time_min);
    return hi != time_min ? eng().random().range(time_min, hi) : time_min;
}

// Moves the anchor and the position by the same distance, so an unrotated object at scale 1 stays
// in place while the point it turns about changes. With a width of 100 and dx 10, anchorX grows by
// 0.1 and x by 10. A size of 0 leaves that anchor alone to avoid dividing by it.
void shift_reference(DisplayObject& o, double dx, double dy) {
    const double w = o.get_width(), h = o.get_height();
    if (w != 0) o.anchorX += dx / w;
    if (h != 0) o.anchorY += dy / h;
    o.x += dx;
    o.y += dy;
}

void tick(const ShakePtr& s, const DisplayPtr& o) {
    // An empty cnt marks the first tick, so the turning point is moved once and not again in each
    // cycle.
    if (!s->cnt) {
        s->cnt = 0;
        shift_reference(*o, s->o.xReference_offset, s->o.yReference_offset);
    }
    // The phases go 1, 2, 3 and back to 1: out to one side, over to the other, back to rest. A
    // cycle is counted when phase 1 comes round again.
    if (s->phase < 3) {
        ++s->phase;
    } else {
        s->phase = 1;
        ++*s->cnt;
    }
    if ((s->phase == 2 || s->phase == 3) && s->o.turn_callback) s->o.turn_callback();
    // With loops at 2, the shake ends as the third cycle would begin. With loops at 0 it ends on
    // the very first tick.
    if (s->o.loops && *s->cnt >= *s->o.loops) {
        full_stop(*s, *o);
        s->cnt.reset();
        if (s->o.callback) s->o.callback();
        return;
    }
    lib_object::cancel_transition_of(*o, s->o.name);
    lib_object::cancel_timer_of(*o, s->timer_name);

    const double keep = 1 - s->o.angle_decrease_factor;
    double target = s->rot0;
    int duration = 0;
    if (s->phase == 1) {
        s->cycle = draw_cycle(s->o.time_min, s->o.time_max);
        target = s->angle;
        // The angle shrinks after each swing. From 10 with a decrease factor of 0.1 the targets
        // are 10, then -9, and the next cycle starts at 8.1.
        s->angle *= keep;
        // The quarters add up to one cycle: at 400 ms the phases take 100, 200 and 100. A half
        // shake has two phases of 200.
        duration = s->o.half_shake ? s->cycle / 2 : s->cycle / 4;
    } else if (s->phase == 2 && !s->o.half_shake) {
        target = -s->angle;
        s->angle *= keep;
        duration = s->cycle / 2;
    } else {
        duration = s->o.half_shake ? s->cycle / 2 : s->cycle / 4;
        // A half shake goes back to rest in its second phase. Marking that as 3 makes the next
        // tick start a new cycle, and its easing is looked up under 3.
        if (s->o.half_shake) s->phase = 3;
    }
    auto easing = s->o.easings.find(s->phase);
    if (easing != s->o.easings.end()) game::print_line("UI EFFECTS: " + easing->second);
    auto& owner = lib_object::owner_of(*o);
    lib_object::keep_transition(
        *o, s->o.name,
        owner.to(o, {.time = duration,
                     .rotation = target,
                     .easing = easing == s->o.easings.end() ? "linear" : easing->second}));
    // The timer runs as long as the transition and starts the next phase. Its function holds the
    // record, which keeps the phase, count and angle between ticks.
    lib_object::keep_timer(*o, s->timer_name, owner.timer(duration, [s](const engine::TimerEvent&) {
        if (auto obj = s->obj.lock()) tick(s, obj);
    }));
}

}  // namespace

void shake(const DisplayPtr& object, const ShakeOptions& options) {
    if (!object) {
        say("No object!");
        return;
    }
    if (options.action != "start" && options.action != "stop") {
        say("Undefined action specified");
        return;
    }
    auto s = std::make_shared<Shake>();
    s->obj = object;
    s->o = options;
    // Start and stop have to agree on this name, or the stop would leave the timer ticking.
    s->timer_name = options.loop_timer_name.empty() ? options.name + "_timer" : options.loop_timer_name;
    s->rot0 = object->rotation;
    s->ax0 = object->anchorX;
    s->ay0 = object->anchorY;
    s->angle = options.angle;
    if (options.action == "stop") {
        full_stop(*s, *object);
        later(*object, options.callback);
        return;
    }
    tick(s, object);
}

// ---- the persistent shake

namespace {
// Per run, as the transitions they name are.
struct Shakes {
    explicit Shakes(engine::Engine&) {}
    lib_object::PieceTable<ShakeParams> table;
};
Shakes& shakes() { return eng().service<Shakes>(); }

// Falls back to a common name when the object has no record, so stop_shake can still cancel a
// shake kept under that name.
std::string shake_name(DisplayObject& object) {
    const auto* p = shake_params(object);
    return p ? p->name : "shake";
}
}  // namespace

ShakeParams* shake_params(DisplayObject& object) { return shakes().table.find(object); }

void add_shake_effect(const DisplayPtr& object, const ShakeEffectOptions& o) {
    if (!object) {
        say("No object!");
        return;
    }
    // Replaces any earlier record, so the step and the loop count begin anew. The present rotation
    // and anchors become the rest position, so the object should be at rest when this is called.
    shakes().table.of(*object) = {.name = o.name,
                                  .angle = o.angle,
                                  .time_min = o.time_min,
                                  .time_max = o.time_max,
                                  .loops = o.loops,
                                  .xReference_offset = o.xReference_offset,
                                  .yReference_offset = o.yReference_offset,
                                  .callback = o.callback,
                                  .orig_angle = object->rotation,
                                  .orig_xReference = object->anchorX,
                                  .orig_yReference = object->anchorY};
}

void start_shake(const DisplayPtr& object) {
    if (!object) return;
    ShakeParams* p = shake_params(*object);
    if (!p) return;
    // An empty loop_cnt means the shake is starting, not continuing, so the turning point is moved
    // just once per run.
    if (!p->loop_cnt) {
        p->loop_cnt = 0;
        shift_reference(*object, p->xReference_offset, p->yReference_offset);
    }
    // Cancels the running transition alone; the anchors, the step and the count are kept for the
    // swing that follows.
    stop_shake(object, true);
    double target = p->orig_angle;
    int duration = 0;
    // Step 1 draws the cycle's length, and steps 2 and 3 reuse it. With 400 ms and angle 8 the
    // object turns to 8 in 100 ms, to -8 in 200 ms and back to rest in 100 ms.
    if (p->step == 1) {
        p->time = draw_cycle(p->time_min, p->time_max);
        target = p->angle;
        duration = p->time / 4;
    } else if (p->step == 2) {
        target = -p->angle;
        duration = p->time / 2;
    } else {
        duration = p->time / 4;
    }
    // Weakly, as a chain holds its object: the shake may have no end.
    std::weak_ptr<DisplayObject> weak = object;
    lib_object::keep_transition(
        *object, shake_name(*object),
        lib_object::owner_of(*object).to(object, {.time = duration, .rotation = target, .on_complete = [weak] {
            auto o = weak.lock();
            if (!o) return;
            // The record is looked up again, since it may have been replaced or removed while the
            // transition ran.
            ShakeParams* p = shake_params(*o);
            if (!p) return;
            if (p->step < 3) {
                ++p->step;
            } else {
                p->step = 1;
                p->loop_cnt = p->loop_cnt.value_or(0) + 1;
            }
            // Without loops the shake goes on until stop_shake is called. With loops at 3, the
            // third return to rest ends it and runs the callback.
            if (p->loops && p->loop_cnt && *p->loop_cnt >= *p->loops) {
                stop_shake(o);
                // stop_shake returns early for an object taken off the display, so the count is
                // cleared here as well.
                p->loop_cnt.reset();
                if (p->callback) p->callback();
            } else {
                start_shake(o);
            }
        }}));
}

void stop_shake(const DisplayPtr& object, bool keep_position) {
    if (!object) return;
    lib_object::cancel_transition_of(*object, shake_name(*object));
    ShakeParams* p = shake_params(*object);
    // keep_position is how start_shake calls this between swings: nothing below may run then, or
    // the shake would begin again from step 1.
    if (keep_position || !p || object->removed()) return;
    object->rotation = p->orig_angle;
    p->step = 1;
    p->loop_cnt.reset();
    object->anchorX = p->orig_xReference;
    object->anchorY = p->orig_yReference;
    object->x -= p->xReference_offset;
    object->y -= p->yReference_offset;
}

}  // namespace game::ui_effects
