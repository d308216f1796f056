/*
 * Runs the scale, position, alpha and rotation effects of game::ui_effects on a small rectangle
 * placed on the harness stage. A test starts an effect, moves the harness clock on by milliseconds
 * or single frames, then reads the object's properties, the debug log or the effect's running
 * handle. Handles are looked up per object by name, "bounce" or "shake", and a second effect
 * started under a running name takes its place. The fixture builds the globals before a test and
 * drops them after it, because both the log and the effect code's settings live there.
 */
#include "game/framework/ui_effects.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/display/shapes.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/lib_object.hpp"
#include "tests/support/harness.hpp"

namespace {

// Members are built before the constructor body runs, so h already has an engine when the globals
// are made from it. The destructor body drops the globals while h and obj still exist.
class UiEffectsTest : public ::testing::Test {
protected:
    UiEffectsTest() {
        auto& g = game::make_globals(h.engine());
        g.kestro_settings.debug = true;
        // With keep_log set, messages stay in debug_state.log, where logged() looks for them.
        g.debug_state.keep_log = true;
        obj = engine::Rect::make(40, 20);
        h.engine().stage()->insert(obj);
    }
    ~UiEffectsTest() override { game::drop_globals(); }

    // Matches a whole log entry, so a message with anything added before or after it does not
    // count.
    bool logged(const std::string& text) const {
        const auto& log = game::G().debug_state.log;
        return std::find(log.begin(), log.end(), text) != log.end();
    }
    // The handle converts to false once no transition runs under that name, which is how the tests
    // tell a finished or stopped chain from a live one.
    bool running(const std::string& name) { return bool(game::lib_object::transition_of(*obj, name)); }

    testsupport::Harness h;
    std::shared_ptr<engine::Rect> obj;
};

TEST_F(UiEffectsTest, BadTablesLeaveTheObjectAlone) {
    struct Case {
        game::ui_effects::BounceOptions o;
        std::string message;
    };
    // Each row breaks one rule. The fourth pairs five times with four scales, and the last has
    // matching tables, so only its unknown action can be refused.
    const std::vector<Case> cases = {
        {{.scales = {1, 2}}, "UI EFFECTS: Times table not provided!"},
        {{.times = {100}}, "UI EFFECTS: Scales table (x) not provided!"},
        {{.times = {100}, .scales_x = {1}}, "UI EFFECTS: Scales table (y) not provided!"},
        {{.times = {100, 50, 50, 50, 50}, .scales = {1.2, 0.9, 1.1, 0.95}},
         "UI EFFECTS: Lenghts of times and scales tables must match!"},
        {{.times = {100}, .scales = {2}, .action = "jump"}, "UI EFFECTS: Undefined action specified"},
    };
    // 0.7 is neither the default scale nor a value in any of the tables, so even a single write by
    // a refused effect would show.
    obj->xScale = 0.7;
    for (const auto& c : cases) {
        game::G().debug_state.log.clear();
        game::ui_effects::bounce(obj, c.o);
        EXPECT_TRUE(logged(c.message)) << c.message;
        EXPECT_DOUBLE_EQ(obj->xScale, 0.7);
        EXPECT_FALSE(running("bounce"));
    }
    // The options are valid here, so the null object alone has to be caught and reported.
    game::ui_effects::bounce(nullptr, game::ui_effects::press_feedback());
    EXPECT_TRUE(logged("UI EFFECTS: No object!"));
}

// Replacing a chain must drop it completely: its callback never fires, not even at the moment of
// replacement, and its remaining steps no longer touch the object.
TEST_F(UiEffectsTest, SameNameReplacesTheRunningChain) {
    int first = 0, second = 0;
    auto o = game::ui_effects::press_feedback();
    o.callback = [&] { ++first; };
    game::ui_effects::bounce(obj, o);
    // Stops while the first chain is still under way; the check that first stays 0 depends on it
    // not having finished by now.
    h.advance(150);
    const double mid = obj->xScale;
    o.callback = [&] { ++second; };
    o.scales = {2};
    o.times = {100};
    game::ui_effects::bounce(obj, o);
    EXPECT_DOUBLE_EQ(obj->xScale, mid);  // starts from where the first one left it
    h.advance(500);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_DOUBLE_EQ(obj->xScale, 2);
    EXPECT_FALSE(running("bounce"));
}

// Covers how the last table entry turns into a final property value under the different option
// flags.
TEST_F(UiEffectsTest, ChainsEndAtTheirLastTargets) {
    struct Case {
        std::string what;
        std::function<void()> start;
        std::function<double()> value;
        double expected;
    };
    const std::vector<Case> cases = {
        {"flipped",
         [&] {
             // The x scale is multiplied by flipped, so the last target is 1 * -1 = -1.
             game::ui_effects::bounce(obj, {.times = {50, 50}, .scales = {1.2, 1}, .flipped = -1});
         },
         [&] { return obj->xScale; }, -1},
        {"press", [&] { game::ui_effects::bounce(obj, game::ui_effects::press_feedback()); },
         [&] { return obj->yScale; }, 1},
        {"relative xy",
         [&] {
             // Without fixed, offsets add up from step to step: 0 + 10 + 10 = 20.
             game::ui_effects::bouncexy(obj, {.times = {50, 50}, .offsets_x = {10, 10}, .offsets_y = {0, 0}});
         },
         [&] { return obj->x; }, 20},
        {"fixed xy",
         [&] {
             // With fixed, an offset is not added to the one before it: the second step ends at
             // 30, not at 10 + 30 = 40.
             game::ui_effects::bouncexy(obj,
                                        {.times = {50, 50}, .offsets_x = {10, 30}, .offsets_y = {0, 5}, .fixed = true});
         },
         [&] { return obj->x; }, 30},
        {"alpha",
         [&] {
             game::ui_effects::bounce_alpha(obj, {.times = {50, 50}, .values = {0.2, 0.6}});
         },
         [&] { return obj->alpha; }, 0.6},
    };
    for (const auto& c : cases) {
        // The cases share one object and each leaves it at its own targets, so the start values
        // are put back before the next one.
        obj->x = 0;
        obj->xScale = obj->yScale = obj->alpha = 1;
        c.start();
        // Well beyond the 100 ms that the two-step chains take, so what is read is the resting
        // value.
        h.advance(400);
        EXPECT_NEAR(c.value(), c.expected, 1e-9) << c.what;
        EXPECT_FALSE(running("bounce")) << c.what;
    }
}

TEST_F(UiEffectsTest, FinalCallbackComesOnALaterFrame) {
    uint64_t done_frame = 0, ended_frame = 0;
    game::ui_effects::bounce(obj,
                             {.times = {50}, .scales = {1.5}, .callback = [&] { done_frame = h.engine().frame(); }});
    // The bound of 20 frames keeps a callback that never comes from hanging the test; done_frame
    // would then stay 0 and the final comparison would fail.
    for (int i = 0; i < 20 && !done_frame; ++i) {
        h.frames(1);
        // Read after the frame has run, so ended_frame is the frame that cleared the handle. A
        // callback fired in that same frame would give two equal numbers and fail the strict
        // comparison.
        if (!ended_frame && !running("bounce")) ended_frame = h.engine().frame();
    }
    ASSERT_NE(ended_frame, 0u);
    EXPECT_GT(done_frame, ended_frame);
}

TEST_F(UiEffectsTest, LoopingNeverCallsBackNorRunsLastStepCallback) {
    int done = 0;
    std::vector<int> steps;
    // One cycle lasts 1000 ms: an immediate jump to 1, a 500 ms fade to 0.25, then a 500 ms hold
    // there. Step callbacks are keyed by step number counted from 1, so key 3 belongs to the last
    // step.
    game::ui_effects::bounce_alpha(obj, {.times = {0, 500, 500},
                                         .values = {1, 0.25, 0.25},
                                         .loop = true,
                                         .callback = [&] { ++done; },
                                         .step_callbacks = {{1, [&] { steps.push_back(1); }},
                                                            {2, [&] { steps.push_back(2); }},
                                                            {3, [&] { steps.push_back(3); }}}});
    // Moves alpha off the first target, so that the zero-length first step has something visible
    // to do within one frame.
    obj->alpha = 0.5;
    h.frames(1);
    EXPECT_DOUBLE_EQ(obj->alpha, 1);
    h.advance(520);
    EXPECT_NEAR(obj->alpha, 0.25, 1e-9);
    // About 920 ms into the cycle, still inside the hold that ends at 1000 ms.
    h.advance(400);
    EXPECT_NEAR(obj->alpha, 0.25, 1e-9);
    h.advance(3000);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 3), 0);
    // Close to 3900 ms have passed, nearly four cycles; asking for three leaves room for steps
    // that end on frame boundaries.
    EXPECT_GE(std::count(steps.begin(), steps.end(), 2), 3);

    // Stopping runs the callback given with the stop request itself, so done goes from 0 to 1
    // although the loop never called its own.
    game::ui_effects::bounce_alpha(obj, {.action = "stop", .callback = [&] { ++done; }});
    EXPECT_FALSE(running("bounce"));
    h.frames(2);
    EXPECT_EQ(done, 1);
}

// A plain object's running effects are its own work: they do not keep it alive, and once it is gone none of their
// tweens, timers or final callbacks is left in the engine.
TEST_F(UiEffectsTest, APlainObjectsEffectsGoWithIt) {
    auto& e = h.engine();
    // The counts are taken before any effect starts, so the end of the test can ask for exactly
    // the same numbers whatever else the engine runs.
    const size_t timers = e.timers().size(), tweens = e.transitions().size();
    int done = 0;
    auto other = engine::Rect::make(10, 10);
    e.stage()->insert(other);
    // At 500 ms a loop, 50 loops would last about 25 seconds, so a shake that outlived its object
    // would still be running after the 1000 ms below.
    game::ui_effects::shake(other, {.loops = 50, .callback = [&] { ++done; }});
    game::ui_effects::bounce(obj, {.times = {50}, .scales = {1.5}, .callback = [&] { ++done; }});
    h.frames(1);
    std::weak_ptr<engine::DisplayObject> gone = other;
    // Both owners have to let go, the stage through remove_self() and the test through reset(),
    // before the object can be destroyed.
    obj->remove_self();
    obj.reset();
    other->remove_self();
    other.reset();
    // Expiry right after the last reset shows that neither the tween nor its callbacks hold an
    // owning pointer to the object.
    EXPECT_TRUE(gone.expired());
    h.advance(1000);
    // Records of gone objects are swept as new ones are made.
    for (int i = 0; i < 100; ++i) game::lib_object::piece(*engine::Rect::make(1, 1));
    h.frames(2);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(e.timers().size(), timers);
    EXPECT_EQ(e.transitions().size(), tweens);
}

// On a base object the name "transition" means the object's own transition field, so no separate
// piece record is made for it.
TEST_F(UiEffectsTest, StopResetsScaleAndHandleOnBaseObjectUsesItsTransition) {
    auto o = game::lib_object::new_object();
    game::ui_effects::bounce(o, {.name = "transition", .times = {100}, .scales = {3}});
    EXPECT_TRUE(o->transition);
    EXPECT_EQ(game::lib_object::find_piece(*o), nullptr);
    h.advance(50);
    // Halfway to 3 both scales are away from 1. Stopping sets x to the given end scale and y,
    // which has none given, back to 1.
    game::ui_effects::bounce(o, {.name = "transition", .end_scale_x = 2, .action = "stop"});
    EXPECT_FALSE(o->transition);
    EXPECT_DOUBLE_EQ(o->xScale, 2);
    EXPECT_DOUBLE_EQ(o->yScale, 1);
}

TEST_F(UiEffectsTest, ShakeCyclesTurnsAndCallsBack) {
    struct Case {
        std::string what;
        bool half;
        int loops;
        int turns;
        int64_t length;  // ms
    };
    // A full loop swings both ways and a half loop one way, each in 500 ms: one full loop gives 2
    // turns, four half loops give 4 turns in 2000 ms.
    for (const Case& c : std::vector<Case>{{"full", false, 1, 2, 500}, {"half", true, 4, 4, 2000}}) {
        obj->rotation = 0;
        int turns = 0, done = 0;
        int64_t done_at = 0;
        const int64_t t0 = h.engine().now();
        game::ui_effects::shake(obj, {.loops = c.loops,
                                      .half_shake = c.half,
                                      .turn_callback = [&] { ++turns; },
                                      .callback =
                                          [&] {
                                              ++done;
                                              done_at = h.engine().now();
                                          }});
        h.advance(3000);
        EXPECT_EQ(turns, c.turns) << c.what;
        EXPECT_EQ(done, 1) << c.what;
        EXPECT_GE(done_at - t0, c.length) << c.what;
        // The 10 % margin accepts a full shake ending before 550 ms and the half one before 2200
        // ms.
        EXPECT_LT(done_at - t0, c.length * 11 / 10) << c.what;  // each step ends on a frame
        EXPECT_DOUBLE_EQ(obj->rotation, 0) << c.what;
        EXPECT_FALSE(running("shake")) << c.what;
    }
}

TEST_F(UiEffectsTest, ShakeAngleDecays) {
    std::vector<double> peaks;
    double peak = 0;
    int sign = 0;
    // Each swing keeps 1 - 0.3 = 0.7 of the one before: 90, -63, 44.1, -30.87. The slow 8000 ms
    // loop makes the per-frame samples fall close to the true peaks.
    game::ui_effects::shake(obj, {.angle = 90, .time_min = 8000, .loops = 2, .angle_decrease_factor = 0.3});
    for (int i = 0; i < 1100; ++i) {
        h.frames(1);
        const double r = obj->rotation;
        // Angles within one degree of zero count as no side, so passing through the middle does
        // not start a new swing.
        const int s = r > 1 ? 1 : (r < -1 ? -1 : 0);
        if (s != 0 && s != sign) {
            // A swing's peak is known only once the other side is reached, and the first swing has
            // no predecessor to store.
            if (sign != 0) peaks.push_back(peak);
            sign = s;
            peak = 0;
        }
        if (std::fabs(r) > std::fabs(peak)) peak = r;
    }
    // No change of side follows the last swing, so its peak is added by hand.
    peaks.push_back(peak);
    const std::vector<double> expected = {90, -63, 44.1, -30.87};
    ASSERT_EQ(peaks.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(peaks[i], expected[i], 1.5) << i;
}

TEST_F(UiEffectsTest, PersistentShakeRunsItsLoopsAndRestores) {
    obj->x = 100;
    obj->rotation = 5;
    int done = 0;
    // The options are kept with the object: start_shake takes none, and the second start below
    // runs without adding the effect again.
    game::ui_effects::add_shake_effect(
        obj, {.angle = 20, .time_min = 400, .loops = 2, .xReference_offset = 10, .callback = [&] { ++done; }});
    game::ui_effects::start_shake(obj);
    // Moving x by 10 and the anchor by 10 / 40 of the width, from 0.5 to 0.75, shifts the turning
    // point while the picture stays where it was.
    EXPECT_DOUBLE_EQ(obj->x, 110);
    EXPECT_DOUBLE_EQ(obj->anchorX, 0.75);
    // Two loops of 400 ms end at 800 ms, so at 790 the callback must still be waiting.
    h.advance(790);
    EXPECT_EQ(done, 0);
    h.advance(210);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(obj->x, 100);
    EXPECT_DOUBLE_EQ(obj->anchorX, 0.5);
    EXPECT_DOUBLE_EQ(obj->rotation, 5);
    EXPECT_FALSE(game::ui_effects::shake_params(*obj)->loop_cnt);

    game::ui_effects::start_shake(obj);
    h.advance(50);
    // An early stop puts rotation, x and anchor back but does not count as completion, so done
    // stays at 1.
    game::ui_effects::stop_shake(obj);
    h.advance(1000);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(obj->rotation, 5);
    EXPECT_DOUBLE_EQ(obj->x, 100);
}

}  // namespace
