/*
 * Pins what one engine frame does and in which order, by logging or counting inside handlers and
 * comparing the result once h.frames or h.advance has run. Handlers capture the test's locals by
 * reference, so the checks read what the handlers wrote. The last test needs no engine and drives
 * a bare EventBus. Each test builds its own harness or bus, so nothing carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/shapes.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testsupport::Harness;

TEST(Frame, StagesRunInOrderAndTimersFireOncePerFrame) {
    Harness h;
    Engine& e = h.engine();
    std::vector<std::string> log;
    auto box = Rect::make(10, 10);
    e.stage()->insert(box);
    box->add_touch([&](TouchEvent& ev) {
        log.push_back("touch:" + ev.phase);
        return true;
    });
    e.events().add("enterFrame", [&](const Event&) {
        log.push_back("enterFrame");
        return false;
    });
    e.add_stage_hook(Engine::Stage::Physics, [&] { log.push_back("physics"); });
    e.add_stage_hook(Engine::Stage::Contacts, [&] { log.push_back("contacts"); });
    e.add_stage_hook(Engine::Stage::Sprites, [&] { log.push_back("sprites"); });
    h.frames(1);
    e.timers().add(0, [&](const TimerEvent&) { log.push_back("timer"); });
    e.transitions().to(box, {.time = 0, .x = 5, .on_complete = [&] { log.push_back("transition"); }});
    e.queue_touch("began", {0, 0});
    // Clearing after the touch is queued drops what the first frame logged, and shows that the
    // touch is delivered inside the next frame, not by queue_touch itself.
    log.clear();
    h.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"touch:began", "timer", "transition", "enterFrame", "physics", "contacts",
                                             "sprites"}));
}

TEST(Frame, ShortTimersFireOnceEachFrameAndNeverInTheFrameThatMadeThem) {
    Harness h;
    Engine& e = h.engine();
    int zero = 0, five = 0, endless = 0;
    e.timers().add(0, [&](const TimerEvent&) { ++zero; });
    e.timers().add(5, [&](const TimerEvent&) { ++five; }, 3);
    auto forever = e.timers().add(1, [&](const TimerEvent&) { ++endless; }, 0);
    // A timer made inside a frame's handler waits for the next frame too.
    e.events().add("enterFrame", [&](const Event&) {
        // The handler runs each frame, so without this condition zero would keep rising; as it is,
        // the timer is made in frame 1 and brings zero to 2 in frame 2.
        if (e.frame() == 1) e.timers().add(0, [&](const TimerEvent&) { ++zero; });
        return false;
    });
    h.frames(1);
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(five, 1);
    h.frames(1);
    EXPECT_EQ(zero, 2);
    // Seven frames in total: the 5 ms timer stops at its count of 3, while the count of 0 repeats
    // without end and reaches 7.
    h.frames(5);
    EXPECT_EQ(zero, 2);
    EXPECT_EQ(five, 3);
    EXPECT_EQ(endless, 7);
    EXPECT_TRUE(e.timers().cancel(forever));
    EXPECT_FALSE(e.timers().cancel(forever));
    EXPECT_EQ(e.timers().size(), 0u);
}

TEST(Frame, PausedTimerKeepsItsRemainingTime) {
    Harness h;
    Engine& e = h.engine();
    int fired = 0;
    auto t = e.timers().add(1000, [&](const TimerEvent&) { ++fired; });
    h.advance(400);
    int64_t left = e.timers().pause(t);
    EXPECT_NEAR(static_cast<double>(left), 600, 20);
    h.advance(5000);
    EXPECT_EQ(fired, 0);
    e.timers().resume(t);
    // About 600 ms are left, give or take 20, so 500 ms must not fire the timer and 700 ms must.
    h.advance(500);
    EXPECT_EQ(fired, 0);
    h.advance(200);
    EXPECT_EQ(fired, 1);
}

TEST(Frame, ExceptionsInHandlersBecomeErrorReports) {
    Harness h;
    Engine& e = h.engine();
    std::vector<std::string> reports;
    e.set_error_handler([&](const std::string& m, const std::string&) { reports.push_back(m); });
    e.timers().add(0, [](const TimerEvent&) { throw std::runtime_error("boom in timer"); });
    int later = 0;
    e.timers().add(0, [&](const TimerEvent&) { ++later; });
    // The second frame would show a second report if the timer that threw were run again.
    h.frames(2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "boom in timer");
    EXPECT_EQ(later, 1);  // the frame went on
}

TEST(EventBus, ListenersAddedOrRemovedDuringDispatch) {
    EventBus bus;
    std::vector<int> heard;
    ListenerId second = 0;
    bus.add("ping", [&](const Event&) {
        heard.push_back(1);
        bus.remove(second);  // removed before its turn: not called
        bus.add("ping", [&](const Event&) { heard.push_back(3); return false; });
        return false;
    });
    second = bus.add("ping", [&](const Event&) { heard.push_back(2); return true; });
    // The second listener would return true, so false also shows that its answer did not count.
    EXPECT_FALSE(bus.dispatch(Event{"ping"}));
    EXPECT_EQ(heard, (std::vector<int>{1}));
    heard.clear();
    bus.dispatch(Event{"ping"});
    // This dispatch adds another listener that pushes 3, but one added during a dispatch waits for
    // the next, so 3 is heard once.
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));
}
