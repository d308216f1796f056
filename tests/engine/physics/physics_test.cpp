/*
 * Checks the physics service through the display objects that its bodies are attached to. A test
 * builds a World, adds bodies to objects on the stage and lets the harness run frames; body
 * movement then shows in the objects' position and rotation, and moving an object moves its body
 * in turn. Collisions arrive as "collision" events on the engine's bus and on the objects
 * involved, with the details carried in the event's extra value, and Log collects those from the
 * bus. Lengths are content units at 30 to the metre, with y pointing down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/display/shapes.hpp"
#include "engine/physics/physics.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testsupport::Harness;

namespace {

// Starts a world without gravity unless told otherwise, so that bodies move only as a test makes
// them. The members are initialised in declared order before the constructor's body runs, which is
// why it can already use the service.
struct World {
    explicit World(double gx = 0, double gy = 0) {
        physics.set_gravity(gx, gy);
        physics.start();
    }
    Harness h;
    Engine& e = h.engine();
    Physics& physics = e.service<Physics>();

    // The position is the rectangle's centre: one at y 300 with height 20 has its top edge at 290.
    // The name is what the collision checks identify it by.
    std::shared_ptr<Rect> rect(const std::string& name, double x, double y, double w, double hgt) {
        auto r = Rect::make(w, hgt);
        r->name = name;
        r->x = x;
        r->y = y;
        e.stage()->insert(r);
        return r;
    }
};

// Every collision delivered on the bus.
struct Log {
    // The listener keeps a pointer to this Log, so a Log must not be copied or moved, and no
    // collision may be delivered after it ends. Declared after the World, it is destroyed first.
    explicit Log(Engine& e) {
        e.events().add("collision", [this](const Event& ev) {
            auto* c = std::any_cast<CollisionEvent>(&ev.extra);
            if (!c) return false;
            EXPECT_EQ(ev.data.value("phase", ""), c->phase);
            events.push_back(*c);
            // Returning false leaves the event for other listeners, which the tests that add a
            // second handler depend on.
            return false;
        });
    }
    std::vector<CollisionEvent> events;
};

// Which body comes as object1 is not something the tests rely on, so the names are sorted: a
// contact of wall and shot reads "shot+wall" either way round.
std::string sorted_pair(const CollisionEvent& c) {
    std::string a = c.object1->name, b = c.object2->name;
    return c.phase + " " + std::min(a, b) + "+" + std::max(a, b);
}

}  // namespace

TEST(Physics, FastBulletCrossingAThinSensorBetweenStepsIsSeen) {
    struct Case {
        bool bullet_is_sensor, wall_is_sensor;
    };
    // Box2D's continuous collision passes over pairs with a sensor in them, so isBullet alone
    // would not report these crossings, whichever side is the sensor.
    for (Case c : {Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "bullet sensor " << c.bullet_is_sensor << ", wall sensor " << c.wall_is_sensor);
        World w;
        Log log(w.e);
        // 1200 units/s is 20 units a step: from y 410 the shot is at 210, then 190, never over the wall.
        auto wall = w.rect("wall", 160, 200, 100, 2);
        ASSERT_TRUE(w.physics.add_body(wall, {.type = "static", .isSensor = c.wall_is_sensor}));
        auto shot = Circle::make(2);
        shot->name = "shot";
        shot->x = 160;
        shot->y = 410;
        w.e.stage()->insert(shot);
        auto body = w.physics.add_body(shot, {.fixtures = {{.radius = 2}}, .isBullet = true, .isSensor = c.bullet_is_sensor,
                                              .gravityScale = 0});
        ASSERT_TRUE(body);
        body->setLinearVelocity(0, -1200);
        w.h.advance(500);
        // In 500 ms the shot covers about 600 units, from 410 to about -190, which shows that the
        // sensor did not stop or slow it.
        EXPECT_LT(shot->y, 0);
        std::vector<std::string> seen;
        for (auto& ev : log.events) seen.push_back(sorted_pair(ev));
        // Exact equality also demands the order and that neither phase is repeated, although both
        // belong to one crossing.
        EXPECT_EQ(seen, (std::vector<std::string>{"began shot+wall", "ended shot+wall"}));
    }
}

TEST(Physics, AContactFiresOncePerFixturePairAndPhaseOnTheBusAndOnBothObjects) {
    World w(0, 9.8);
    Log log(w.e);
    auto band = w.rect("band", 160, 200, 300, 20);
    ASSERT_TRUE(w.physics.add_body(band, {.type = "static", .isSensor = true}));
    // Two squares side by side, both crossing the band.
    auto pair = w.rect("pair", 160, 100, 40, 20);
    // Fixtures are numbered in the order given: 0 is the left square and 1 the right one.
    ASSERT_TRUE(w.physics.add_body(pair, {.fixtures = {{.shape = {{-20, -10}, {0, -10}, {0, 10}, {-20, 10}}},
                                                       {.shape = {{0, -10}, {20, -10}, {20, 10}, {0, 10}}}}}));
    std::vector<std::string> own;
    for (DisplayObject* obj : {static_cast<DisplayObject*>(band.get()), static_cast<DisplayObject*>(pair.get())})
        obj->add_listener("collision", [&own, obj](const Event& ev) {
            auto* c = std::any_cast<CollisionEvent>(&ev.extra);
            // On an object's own listener the event is turned round so that object1 is the
            // receiver and object2 the other party.
            EXPECT_EQ(c->object1.get(), obj);
            EXPECT_EQ(c->other, c->object2);
            // Hence the pair's fixture is fixture1 when the pair is listening and fixture2 when
            // the band is.
            int pair_fixture = obj->name == "pair" ? c->fixture1 : c->fixture2;
            own.push_back(obj->name + " " + c->phase + " with " + c->other->name + " fixture " +
                          std::to_string(pair_fixture));
            return false;
        });
    w.h.advance(2000);
    ASSERT_GT(pair->y, 260);  // fell through the band and out of it
    // Both squares meet the band at the same height, so their order within a step is left open. A
    // multiset ignores order but still counts duplicates.
    std::multiset<std::string> bus;
    for (auto& ev : log.events) bus.insert(sorted_pair(ev) + " " + std::to_string(ev.object1 == pair ? ev.fixture1 : ev.fixture2));
    EXPECT_EQ(bus, (std::multiset<std::string>{"began band+pair 0", "began band+pair 1", "ended band+pair 0",
                                                "ended band+pair 1"}));
    ASSERT_EQ(log.events.size(), 4u);
    EXPECT_EQ(log.events[0].phase, "began");
    EXPECT_EQ(log.events[3].phase, "ended");
    // Two fixtures times two phases make four contacts events on the bus, and each is heard by
    // both objects, which makes eight here.
    EXPECT_EQ(std::multiset<std::string>(own.begin(), own.end()),
              (std::multiset<std::string>{"band began with pair fixture 0", "band began with pair fixture 1",
                                          "band ended with pair fixture 0", "band ended with pair fixture 1",
                                          "pair began with band fixture 0", "pair began with band fixture 1",
                                          "pair ended with band fixture 0", "pair ended with band fixture 1"}));
}

TEST(Physics, HandlersMayDestroyAndChangeBodiesAndLaterEventsNamingThemAreDropped) {
    World w;
    Log log(w.e);
    auto zone = w.rect("zone", 160, 240, 100, 100);
    ASSERT_TRUE(w.physics.add_body(zone, {.type = "static", .isSensor = true}));
    std::vector<std::shared_ptr<Rect>> germs;
    // The germs stand at x 130, 150, 170 and 190, all within the zone's span of 110 to 210, so
    // four contacts begin in the same step and wait for delivery together.
    for (int i = 0; i < 4; ++i) {
        germs.push_back(w.rect("germ" + std::to_string(i), 130 + 20 * i, 240, 10, 10));
        ASSERT_TRUE(w.physics.add_body(germs.back(), {.isSensor = true}));
    }
    int handled = 0;
    w.e.events().add("collision", [&](const Event& ev) {
        auto* c = std::any_cast<CollisionEvent>(&ev.extra);
        ++handled;
        // The copied pointer keeps the germ alive while its body is being removed.
        DisplayPtr germ = c->object1 == zone ? c->object2 : c->object1;
        // Destroy the germ's body, change another, then take the zone (and its body) off the display.
        w.physics.body_of(germ.get())->remove();
        // The germ just handled no longer has a body, so body_of returns null for it and the loop
        // changes the other three.
        for (auto& g : germs)
            if (auto b = w.physics.body_of(g.get())) {
                b->setBodyType("kinematic");
                b->setLinearVelocity(0, 30);
            }
        zone->remove_self();
        return false;
    });
    w.h.advance(500);
    // The first event removes the zone, and the other three also name the zone, so none of them is
    // delivered.
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_FALSE(w.physics.body_of(zone.get()));
    // Five bodies less one germ and the zone leaves three.
    EXPECT_EQ(w.physics.body_count(), 3u);
    for (auto& g : germs)
        if (auto b = w.physics.body_of(g.get())) {
            EXPECT_EQ(b->bodyType(), "kinematic");
            // At 30 units a second for nearly half a second the germs go from 240 to about 255.
            EXPECT_GT(g->y, 250);
        }
}

TEST(Physics, GravityPullsDynamicBodiesDownOnly) {
    struct Case {
        std::string type;
        double gravity_scale;
        bool falls;
    };
    for (const Case& c : {Case{"dynamic", 1, true}, Case{"dynamic", 0, false}, Case{"static", 1, false},
                          Case{"kinematic", 1, false}}) {
        SCOPED_TRACE(c.type + " " + std::to_string(c.gravity_scale));
        // Uses a bare Harness because World sets gravity itself, and the service's default of 9.8
        // is part of this test.
        Harness h;
        Physics& physics = h.engine().service<Physics>();
        EXPECT_DOUBLE_EQ(physics.gravity().y, 9.8);
        physics.start();
        auto box = Rect::make(20, 20);
        box->y = 100;
        h.engine().stage()->insert(box);
        ASSERT_TRUE(physics.add_body(box, {.type = c.type, .gravityScale = c.gravity_scale}));
        h.advance(1000);
        // Half of g t² is 4.9 m, 147 units, in one second.
        if (c.falls) EXPECT_NEAR(box->y, 100 + 147, 10);
        else EXPECT_EQ(box->y, 100);
    }
}

TEST(Physics, MovingAnObjectMovesItsBody) {
    for (bool by_transition : {true, false}) {
        SCOPED_TRACE(by_transition ? "transition" : "set x");
        World w;
        Log log(w.e);
        auto mover = w.rect("mover", 50, 240, 20, 20);
        auto target = w.rect("target", 250, 240, 20, 20);
        // Both are sensors so that the overlap is reported without the bodies pushing each other,
        // which lets the mover come to rest at exactly 250.
        ASSERT_TRUE(w.physics.add_body(mover, {.isSensor = true}));
        ASSERT_TRUE(w.physics.add_body(target, {.type = "static", .isSensor = true}));
        // Gives the body some frames at its starting place, so that what follows is a move of an
        // existing body and not its first placement.
        w.h.advance(100);
        if (by_transition) w.e.transitions().to(mover, {.time = 300, .x = 250});
        else mover->x = 250;
        w.h.advance(500);
        EXPECT_EQ(mover->x, 250);
        std::vector<std::string> seen;
        for (auto& ev : log.events) seen.push_back(sorted_pair(ev));
        // One "began" and no "ended", because the mover stops on top of the target.
        EXPECT_EQ(seen, std::vector<std::string>{"began mover+target"});
    }
}

TEST(Physics, UnitsAreContentUnitsDegreesAndNewtonSeconds) {
    World w;
    auto box = w.rect("box", 100, 100, 30, 30);  // one square metre: 1 kg at density 1
    auto body = w.physics.add_body(box);
    ASSERT_TRUE(body);
    EXPECT_NEAR(body->mass(), 1, 1e-4);
    body->setLinearVelocity(60, 0);
    body->setAngularVelocity(90);
    EXPECT_NEAR(body->getLinearVelocity().x, 60, 1e-3);
    w.h.advance(1000);
    EXPECT_NEAR(box->x, 160, 1);
    EXPECT_NEAR(box->rotation, 90, 1);
    // Both speeds are cleared first so that the impulse alone accounts for the speed read next. It
    // acts at the centre and so adds no spin.
    body->setAngularVelocity(0);
    body->setLinearVelocity(0, 0);
    body->applyLinearImpulse(0, 2, box->x, box->y);  // 2 N s on 1 kg: 2 m/s
    // Read before another step runs: an impulse changes the speed at once. 2 m/s is 60 units a
    // second.
    EXPECT_NEAR(body->getLinearVelocity().y, 60, 1e-3);
}

// A weightless dynamic body (density 0) weighs 1 kg, so a heavy body that the game moves into it every
// frame pushes it aside instead of being stopped by it.
TEST(Physics, AWeightlessDynamicBodyWeighsOneKilogramAndGivesWay) {
    World w;
    auto heavy = w.rect("heavy", 100, 100, 60, 60);
    auto light = w.rect("light", 100, 40, 20, 20);
    // 60 by 60 units is 4 square metres, so at density 1000 this body weighs 4000 kg against the
    // light one's 1 kg.
    auto hb = w.physics.add_body(heavy, {.fixtures = {{.density = 1000}}});
    auto lb = w.physics.add_body(light, {.fixtures = {{.density = 0, .friction = 0, .bounce = 2}}});
    ASSERT_TRUE(hb && lb);
    EXPECT_NEAR(lb->mass(), 1, 1e-6);
    // Changing the type makes Box2D work out the mass again from the fixtures, whose density is 0,
    // so the 1 kg has to hold after this round trip as well.
    lb->setBodyType("static");
    w.h.frames(1);
    lb->setBodyType("dynamic");
    w.h.frames(1);
    EXPECT_NEAR(lb->mass(), 1, 1e-6);
    // Thirty moves of 2 units would take the light body from y 40 to 100, the heavy one's centre,
    // if nothing held it back.
    for (int i = 0; i < 30; ++i) {
        light->y += 2;  // the game drives it down onto the heavy one
        heavy->x = 100;
        heavy->y = 100;
        w.h.frames(1);
    }
    EXPECT_NEAR(heavy->y, 100, 0.5);
    // The heavy one's top edge is at 70 and the light one reaches 10 below its centre, so 60 is
    // the limit, with 1 unit of slack.
    EXPECT_LT(light->y, 100 - 30 - 10 + 1);  // held outside the heavy one's edge
    EXPECT_TRUE(std::isfinite(light->x));
}

TEST(Physics, WeldJointKeepsTwoBodiesTogetherUntilRemoved) {
    World w(0, 9.8);
    auto a = w.rect("a", 100, 100, 20, 20);
    auto b = w.rect("b", 130, 100, 20, 20);
    auto ba = w.physics.add_body(a), bb = w.physics.add_body(b);
    // Turned by the game just before the weld: the weld keeps that pose.
    a->rotation = 45;
    // The rotation was set on the object after its body was made and no frame has run since, so
    // the joint must take the object's present pose, not the body's earlier one.
    auto joint = w.physics.add_weld_joint(ba, bb, 115, 100);
    ASSERT_TRUE(joint && joint->valid());
    // Applied 10 units above the centre of a, so the welded pair spins as well as moving sideways,
    // which puts strain on the joint.
    ba->applyLinearImpulse(3, 0, 100, 90);
    w.h.advance(1000);
    EXPECT_GT(a->y, 150);
    EXPECT_NEAR(std::hypot(a->x - b->x, a->y - b->y), 30, 0.5);
    EXPECT_NEAR(a->rotation - b->rotation, 45, 1);

    joint->remove();
    EXPECT_FALSE(joint->valid());
    double before = std::hypot(a->x - b->x, a->y - b->y);
    // The pair has turned while falling, so the direction from a to b is worked out afresh as a
    // unit vector and the two are driven apart along it.
    double ux = (b->x - a->x) / before, uy = (b->y - a->y) / before;
    ba->setLinearVelocity(-100 * ux, -100 * uy);
    bb->setLinearVelocity(100 * ux, 100 * uy);
    w.h.advance(200);
    // They part at 200 units a second, about 40 units in 200 ms; a joint still in force would hold
    // the distance.
    EXPECT_GT(std::hypot(a->x - b->x, a->y - b->y), before + 20);
}

TEST(Physics, CollisionFiltersDecideWhetherABallLandsOnTheGround) {
    struct Case {
        const char* what;
        uint16_t ball_cat, ball_mask, ground_cat, ground_mask;
        int16_t ball_group, ground_group;
        bool lands;
    };
    // Equal groups other than 0 decide alone: positive collides, negative does not. Otherwise each
    // side's category must be in the other's mask. For "walls and fleas" the ball's mask 6
    // contains the ground's category 2, and the ground's mask 3 contains the ball's category 1, so
    // it lands; with mask 6 against category 1 it does not.
    const Case cases[] = {
        {"defaults", 1, 0xFFFF, 1, 0xFFFF, 0, 0, true},
        {"ball's mask leaves the ground out", 1, 6, 1, 0xFFFF, 0, 0, false},
        {"ground's mask leaves the ball out", 1, 0xFFFF, 2, 2, 0, 0, false},
        {"walls and fleas", 1, 6, 2, 3, 0, 0, true},
        {"same negative group", 1, 0xFFFF, 1, 0xFFFF, -1, -1, false},
        {"same positive group beats masks", 1, 6, 1, 6, 3, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w(0, 9.8);
        auto ground = w.rect("ground", 160, 300, 300, 20);
        ASSERT_TRUE(w.physics.add_body(
            ground, {.type = "static",
                     .fixtures = {{.bounce = 0,
                                   .categoryBits = c.ground_cat, .maskBits = c.ground_mask, .groupIndex = c.ground_group}}}));
        auto ball = Circle::make(10);
        ball->y = 200;
        ball->x = 160;
        w.e.stage()->insert(ball);
        ASSERT_TRUE(w.physics.add_body(
            ball, {.fixtures = {{.bounce = 0, .radius = 10, .categoryBits = c.ball_cat, .maskBits = c.ball_mask,
                                 .groupIndex = c.ball_group}}}));
        w.h.advance(1500);
        // The ground's top is at 290 and the ball's radius is 10, so it rests at 280. A ball that
        // passes through has dropped about 330 units by now, well beyond 320.
        if (c.lands) EXPECT_NEAR(ball->y, 280, 1.5);
        else EXPECT_GT(ball->y, 320);
    }
}

TEST(Physics, BodiesEndWithTheirObjectsAndTheWorldAndAFreshWorldStartsEmpty) {
    World w;
    Log log(w.e);
    // Three squares of width 20, set 5 apart, all overlap one another, which gives the three
    // contacts used further down.
    auto a = w.rect("a", 100, 100, 20, 20);
    auto b = w.rect("b", 105, 100, 20, 20);
    auto d = w.rect("d", 110, 100, 20, 20);
    auto group = Group::make();
    w.e.stage()->insert(group);
    auto c = Rect::make(10, 10);
    group->insert(c);
    auto ba = w.physics.add_body(a, {.isSensor = true});
    ASSERT_TRUE(w.physics.add_body(b, {.isSensor = true}));
    ASSERT_TRUE(w.physics.add_body(d, {.isSensor = true}));
    auto bc = w.physics.add_body(c);
    EXPECT_FALSE(w.physics.add_body(a)) << "one body per object";
    group->remove_self();  // the child's body goes with its group
    // The handle outlives the body and can still be asked whether it is valid.
    EXPECT_FALSE(bc->valid());
    EXPECT_EQ(w.physics.body_count(), 3u);

    // Three contacts begin in one step; a handler that stops the world drops the rest of the frame's contacts.
    w.e.events().add("collision", [&](const Event&) {
        w.physics.stop();
        return false;
    });
    w.h.advance(100);
    // The log hears the first contact along with the handler that stops the world; the two
    // remaining contacts are never delivered.
    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_FALSE(w.physics.started());
    EXPECT_FALSE(ba->valid());
    ba->setLinearVelocity(10, 10);  // a handle outliving its body does nothing
    EXPECT_TRUE(a->on_stage());
    EXPECT_FALSE(w.physics.add_body(a)) << "no world";

    w.physics.start();
    // The objects stayed on the stage throughout, but a restart does not bring their old bodies
    // back; each has to be added again.
    EXPECT_EQ(w.physics.body_count(), 0u);
    EXPECT_FALSE(w.physics.body_of(a.get()));
    EXPECT_TRUE(w.physics.add_body(a));
}

TEST(Physics, FixturesThatBox2DWouldRefuseAreSkippedWithoutACrash) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In order: zero radius, a radius that is not a number, two points, three points on one line,
    // a triangle too small to use, nine corners where Box2D allows eight, and a box without width.
    const std::vector<FixtureDef> bad = {
        {.radius = 0},
        {.radius = nan},
        {.shape = {{0, 0}, {10, 0}}},
        {.shape = {{0, 0}, {10, 0}, {20, 0}}},
        {.shape = {{0, 0}, {0.001, 0}, {0, 0.001}}},
        {.shape = {{0, 0}, {1, 0}, {2, 1}, {3, 3}, {2, 5}, {0, 6}, {-2, 5}, {-3, 3}, {-2, 1}}},
        {.box = Vec2{0, 10}},
    };
    World w;
    for (const FixtureDef& f : bad) {
        auto r = w.rect("r", 100, 100, 10, 10);
        // When the only fixture is skipped no body is made, so the object is left without one.
        EXPECT_FALSE(w.physics.add_body(r, {.fixtures = {f}}));
    }
    auto empty = Group::make();
    w.e.stage()->insert(empty);
    EXPECT_FALSE(w.physics.add_body(empty)) << "no size, no default box";
    auto r = w.rect("r", 100, 100, 10, 10);
    // An unknown type is refused and leaves nothing attached to r, so the next call can still give
    // the same object a body.
    EXPECT_FALSE(w.physics.add_body(r, {.type = "floating"}));
    // A bad fixture does not spoil the good one beside it: the body is made with the circle alone.
    auto ok = w.physics.add_body(r, {.fixtures = {bad[2], {.radius = 5}}});
    ASSERT_TRUE(ok);
    ok->setLinearVelocity(nan, 0);
    w.h.advance(50);
    // The speed that is not a number was ignored; had it reached the world, the position would no
    // longer be a number either.
    EXPECT_EQ(r->x, 100);
}
