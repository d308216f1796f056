#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/owner.hpp"
#include "engine/display/shapes.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testsupport::Harness;

namespace {

// An owner's timers, tweens, listeners and a callback bound to it for someone else to call, each counting
// its calls.
struct Work {
    int timer = 0, tween = 0, heard = 0, answered = 0;
    std::function<int(int)> answer;
    void make(Owner& o, const DisplayPtr& box) {
        o.timer(10, [this](const TimerEvent&) { ++timer; }, 0);
        o.to(box, {.time = 100, .x = 50, .on_complete = [this] { ++tween; }});
        o.listen("ping", [this](const Event&) { ++heard; return false; });
        answer = o.bind([this](int x) { ++answered; return x + 1; });
    }
};

}  // namespace

TEST(Owner, EndingStopsEverythingItMadeAndRefusesMore) {
    Harness h;
    Engine& e = h.engine();
    auto box = Rect::make(10, 10);
    e.stage()->insert(box);
    const size_t timers = e.timers().size(), tweens = e.transitions().size();
    for (const char* how : {"end", "destroy", "removal"}) {
        SCOPED_TRACE(how);
        Work w;
        auto o = std::make_unique<Owner>(e);
        auto target = Rect::make(5, 5);
        e.stage()->insert(target);
        o->end_with(*target);
        w.make(*o, box);
        h.advance(50);
        e.events().dispatch(Event("ping"));
        EXPECT_GT(w.timer, 0);
        EXPECT_EQ(w.heard, 1);
        EXPECT_EQ(w.answer(1), 2);
        if (std::string(how) == "end") o->end();
        if (std::string(how) == "destroy") o.reset();
        if (std::string(how) == "removal") target->remove_self();
        const int fired = w.timer;
        h.advance(500);
        e.events().dispatch(Event("ping"));
        EXPECT_EQ(w.timer, fired);
        EXPECT_EQ(w.tween, 0);
        EXPECT_EQ(w.heard, 1);
        EXPECT_EQ(w.answer(1), 0);
        EXPECT_EQ(w.answered, 1);
        EXPECT_EQ(e.timers().size(), timers);
        EXPECT_EQ(e.transitions().size(), tweens);
        EXPECT_FALSE(e.events().has_listeners("ping"));
        if (o) {
            EXPECT_TRUE(o->ended());
            EXPECT_FALSE(o->after(0, [&] { ++w.timer; }));
            h.advance(50);
            EXPECT_EQ(w.timer, fired);
        }
    }
}

// A callback may remove the last reference to the object that owns it; the object stays alive until the call
// returns (the sanitizer build sees a use after free otherwise).
TEST(Owner, HoldsItsObjectWhileACallbackRemovesIt) {
    Harness h;
    Engine& e = h.engine();
    struct Germ {
        explicit Germ(Engine& e) : owner(e) {}
        Owner owner;
        int pops = 0;
    };
    std::shared_ptr<Germ> germ = std::make_shared<Germ>(e);
    std::weak_ptr<Germ> seen = germ;
    germ->owner.hold_with([seen] { return std::shared_ptr<const void>(seen.lock()); });
    Germ* raw = germ.get();
    int after = -1;
    germ->owner.after(10, [&, raw] {
        germ.reset();
        raw->pops++;
        after = raw->pops;
    });
    h.advance(50);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(seen.expired());

    // The same for a callback bound to the owner and called by someone else.
    germ = std::make_shared<Germ>(e);
    seen = germ;
    germ->owner.hold_with([seen] { return std::shared_ptr<const void>(seen.lock()); });
    raw = germ.get();
    auto touched = germ->owner.bind([&, raw] {
        germ.reset();
        return ++raw->pops;
    });
    EXPECT_EQ(touched(), 1);
    EXPECT_TRUE(seen.expired());
    EXPECT_EQ(touched(), 0);
}

TEST(Owner, PausesAndResumesItsWorkAndForgetsFinishedHandles) {
    Harness h;
    Engine& e = h.engine();
    Owner o(e);
    int fired = 0;
    o.after(100, [&] { ++fired; });
    h.advance(50);
    o.pause();
    h.advance(500);
    EXPECT_EQ(fired, 0);
    o.resume();
    h.advance(100);
    EXPECT_EQ(fired, 1);
    for (int i = 0; i < 1000; ++i) {
        o.after(0, [&] { ++fired; });
        h.frames(2);
    }
    EXPECT_EQ(fired, 1001);
    EXPECT_EQ(o.live_work(), 0u);
}

// The game's records are dropped after the engine: an owner among them must not reach back into it.
TEST(Owner, OutlivingTheEngineIsQuiet) {
    auto h = std::make_unique<Harness>();
    auto o = std::make_unique<Owner>(h->engine());
    o->after(1000, [] {});
    o->listen("ping", [](const Event&) { return false; });
    h.reset();
    EXPECT_FALSE(o->after(0, [] {}));
    o->pause();
    o.reset();
}
