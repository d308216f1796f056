/*
 * Runs the particle service inside a test engine and checks what comes out. A test builds a
 * Fixture, which registers a particle type, places an emitter in a group and attaches the type to
 * it by name; nothing is emitted until the test bursts or starts that emitter. The harness then
 * moves time on in milliseconds, and the results are read back either as counts from the service
 * or as copies of the particles in the group's ParticleLayer. Particles live in a layer under a
 * group, not in the emitter, so the tests look for them among the group's children.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/display/shapes.hpp"
#include "engine/particles/particles.hpp"
#include "engine/render/render_context.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testsupport::Harness;

namespace {

// A slow, long-lived dot: only what a test sets moves it or ends it.
ParticleTypeSettings dot() {
    // The life of 60000 ms is far longer than the longest wait here, 4000 ms, so unless a test
    // shortens it no count falls through age.
    return {.imagePath = "images/test/dot.png", .imageWidth = 4, .imageHeight = 4, .lifeTime = 60000};
}

// Looks only at direct children and returns the first layer found, or null when there is none. The
// group owns the layer, so the pointer is good only while the layer stays in it.
ParticleLayer* layer_in(const Group& g) {
    for (const auto& c : g.children())
        if (auto* l = dynamic_cast<ParticleLayer*>(c.get())) return l;
    return nullptr;
}

// Returns copies, so a snapshot taken before time advances can be compared with a later one.
// Without a layer the result is empty.
std::vector<Particle> particles_in(const Group& g) {
    std::vector<Particle> out;
    if (ParticleLayer* l = layer_in(g))
        for (const auto& b : l->buckets) out.insert(out.end(), b.particles.begin(), b.particles.end());
    return out;
}

// Member order matters: the engine reference needs the harness, and the service reference needs
// the engine, so they must be declared in this sequence.
struct Fixture {
    Harness h;
    Engine& e = h.engine();
    Particles& ps = e.service<Particles>();
    std::shared_ptr<Group> g = Group::make();
    Fixture() { e.stage()->insert(g); }

    // Names the emitter "E_" plus the type's name and puts it at (160, 240) in the group. The type
    // and the emitter are created first because attaching refers to both by name. The emitter is
    // returned idle.
    std::shared_ptr<ParticleEmitter> emitter(const std::string& type, ParticleTypeSettings s, double rate,
                                             double duration, bool loop = false, double delay = 0) {
        ps.newParticleType(type, std::move(s));
        auto em = ps.newEmitter("E_" + type, 160, 240, 0, false, loop);
        g->insert(em);
        ps.attachParticleType("E_" + type, type, rate, duration, delay);
        return em;
    }
};

}  // namespace

TEST(Particles, EndAtTheirLifetime) {
    Fixture f;
    auto s = dot();
    s.lifeTime = 500;
    f.emitter("P", s, 10, 1000);
    f.ps.emitterBurst("E_P");
    EXPECT_EQ(f.ps.particleCount(), 10u);
    // The burst made all 10 (10 a second for 1 s) at one moment, so they share an age: 480 ms is
    // just short of their 500 ms life, and 520 ms is just past it.
    f.h.advance(480);
    EXPECT_EQ(f.ps.particleCount(), 10u);
    f.h.advance(40);
    EXPECT_EQ(f.ps.particleCount(), 0u);
    EXPECT_EQ(layer_in(*f.g), nullptr);  // the empty layer leaves its group
}

TEST(Particles, OffScreenParticlesAreRemovedOnlyWhenAsked) {
    struct Case { bool kill; std::optional<ParticleArea> area; size_t left; };
    // After 500 ms at 1000 units a second the dots have risen from y 240 to about -260. That is
    // off the screen but inside the last area, which reaches from y -1000 to 1480.
    const Case cases[] = {
        {true, std::nullopt, 0},                       // the visible area
        {false, std::nullopt, 5},
        {true, ParticleArea{-1000, -1000, 2320, 2480}, 5},  // a wider area takes the screen's place
    };
    for (const Case& c : cases) {
        Fixture f;
        auto s = dot();
        s.velocityStart = 1000;  // straight up, off the top in about a quarter second
        s.killOutsideScreen = c.kill;
        s.drawArea = c.area;
        f.emitter("P", s, 5, 1000);
        f.ps.emitterBurst("E_P");
        f.h.advance(500);
        EXPECT_EQ(f.ps.particleCount(), c.left) << c.kill;
    }
}

TEST(Particles, RateTimesDurationGivesTheCount) {
    // Rate is per second while duration, delay and wait are in milliseconds: 80 a second for 300
    // ms gives 24. In the last row emission runs from 500 to 1000 ms, so 10 a second gives 5 by
    // 1200 ms.
    struct Case { double rate, duration, delay; int wait; size_t count; };
    const Case cases[] = {
        {50, 1000, 0, 1500, 50},
        {80, 300, 0, 500, 24},
        {10, 500, 500, 400, 0},   // still in its delay
        {10, 500, 500, 1200, 5},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.emitter("P", dot(), c.rate, c.duration, false, c.delay);
        f.ps.startEmitter("E_P");
        f.h.advance(c.wait);
        EXPECT_EQ(f.ps.particleCount(), c.count) << c.rate << " " << c.duration << " " << c.wait;
    }
}

TEST(Particles, TheSameSeedGivesTheSameParticles) {
    // Each run builds a new engine, so the random sequence starts afresh; two runs inside one
    // engine would draw different numbers.
    auto run = [] {
        Fixture f;
        auto s = dot();
        s.velocityStart = 50;
        s.velocityVariation = 40;
        s.directionVariation = 360;
        s.emissionShape = 3;
        s.emissionRadius = 30;
        f.emitter("P", s, 40, 1000);
        f.ps.startEmitter("E_P");
        f.h.advance(700);
        return particles_in(*f.g);
    };
    auto a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i) {
        // Compared exactly, without a tolerance, since equal seeds and equal frames must repeat
        // the same arithmetic.
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
    }
    // Rules out an empty success: if the variation were ignored and the dots all sat on one spot,
    // the comparisons above would still pass.
    EXPECT_NE(a.front().x, a.back().x);
}

TEST(Particles, RunsEndByThemselvesUnlessTheyLoop) {
    Fixture f;
    f.emitter("P", dot(), 20, 500);
    f.ps.startEmitter("E_P");
    EXPECT_TRUE(f.ps.emitterIsActive("E_P"));
    f.h.advance(600);
    EXPECT_FALSE(f.ps.emitterIsActive("E_P"));
    EXPECT_EQ(f.ps.particleCount(), 10u);

    f.emitter("L", dot(), 20, 500, true);
    f.ps.startEmitter("E_L");
    // Two and a half runs of 500 ms at 20 a second make 25. The count is asked for by emitter
    // because the 10 dots of the first one are still alive.
    f.h.advance(1250);
    EXPECT_TRUE(f.ps.emitterIsActive("E_L"));
    EXPECT_EQ(f.ps.particleCount("E_L"), 25u);
    f.ps.stopEmitter("E_L");
    f.h.advance(500);
    // Stopping ends emission only: no dot is added in the next 500 ms, and those already out live
    // on.
    EXPECT_EQ(f.ps.particleCount("E_L"), 25u);
}

TEST(Particles, ASingleRunFiresItsParticlesAtOnce) {
    Fixture f;
    f.emitter("P", dot(), 10, 3000, true);
    // Attaching P again must not add a second share. P gives 10 a second for 3 s, which is 30, and
    // Q gives 15, so the total is 45 and not 75.
    f.ps.attachParticleType("E_P", "P", 10, 3000);
    f.ps.newParticleType("Q", dot());
    f.ps.attachParticleType("E_P", "Q", 15, 0);  // no duration: the rate itself
    // The second argument asks for a single run, which overrides the emitter's loop setting: all
    // dots appear within this call and the emitter is idle straight after it.
    EXPECT_TRUE(f.ps.startEmitter("E_P", true));
    EXPECT_EQ(f.ps.particleCount(), 45u);
    EXPECT_FALSE(f.ps.emitterIsActive("E_P"));
    f.h.advance(4000);
    EXPECT_EQ(f.ps.particleCount(), 45u);
}

TEST(Particles, EmittersFollowObjectsWithOffsets) {
    Fixture f;
    f.emitter("P", dot(), 10, 1000);
    f.g->x = 40;  // the emitter's group is moved, the target's is not
    auto target = Rect::make(10, 10);
    f.e.stage()->insert(target);
    target->x = 100;
    target->y = 200;
    f.ps.followObject("E_P", target, 5, -10);
    f.e.transitions().to(target, {.time = 100, .x = 150});
    // The transition takes 100 ms, so by 200 ms the target rests at (150, 200). With the offset
    // (5, -10) the emitter belongs at (155, 190) in content units, which is x 115 inside a group
    // shifted by 40.
    f.h.advance(200);
    auto em = f.ps.getEmitter("E_P");
    EXPECT_NEAR(em->local_to_content({0, 0}).x, 155, 1e-9);
    EXPECT_NEAR(em->local_to_content({0, 0}).y, 190, 1e-9);
    f.ps.emitterBurst("E_P");
    for (const Particle& p : particles_in(*f.g)) EXPECT_NEAR(p.x, 115, 1e-9);  // in the group's units

    target->remove_self();  // following ends where it stood
    f.h.advance(50);
    EXPECT_NEAR(em->x, 115, 1e-9);
}

TEST(Particles, ABounceAreaKeepsParticlesInside) {
    Fixture f;
    auto s = dot();
    s.velocityStart = 400;
    s.directionVariation = 360;
    s.weight = 0.5;
    // The area is left, top, width and height, so it spans x 100 to 220 and y 200 to 280, with the
    // emitter at its centre.
    s.drawArea = ParticleArea{100, 200, 120, 80};
    s.bounceX = s.bounceY = true;
    f.emitter("P", s, 30, 1000);
    f.ps.emitterBurst("E_P");
    // Checked after each frame, since a dot that slipped out and came back would not show in a
    // single look at the end.
    for (int i = 0; i < 120; ++i) {
        f.h.frames(1);
        for (const Particle& p : particles_in(*f.g)) {
            ASSERT_GE(p.x, 100);
            ASSERT_LE(p.x, 220);
            ASSERT_GE(p.y, 200);
            ASSERT_LE(p.y, 280);
        }
    }
    EXPECT_EQ(f.ps.particleCount(), 30u);
}

TEST(Particles, SetParticlePropertyReachesNewParticles) {
    Fixture f;
    // Rate 1 with no duration makes one dot per burst, so the older dot comes first in the
    // snapshot and the newer one second.
    f.emitter("P", dot(), 1, 0);
    f.ps.emitterBurst("E_P");
    EXPECT_TRUE(f.ps.setParticleProperty("P", "scaleStart", 3));
    EXPECT_TRUE(f.ps.setParticleProperty("P", "colorStart", Color{1, 0.5, 0.25}));
    f.ps.emitterBurst("E_P");
    auto ps = particles_in(*f.g);
    ASSERT_EQ(ps.size(), 2u);
    // The first dot keeps the look it was born with: changing a type does not touch dots already
    // out.
    EXPECT_EQ(ps[0].scale, 1);
    EXPECT_EQ(ps[0].color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(ps[1].scale, 3);
    EXPECT_EQ(ps[1].color, (Color{1, 0.5, 0.25, 1}));

    // A misspelt property, a value of the wrong kind, an unknown blend mode and an unknown type
    // are each refused with false.
    EXPECT_FALSE(f.ps.setParticleProperty("P", "scaleStrat", 3));
    EXPECT_FALSE(f.ps.setParticleProperty("P", "scaleStart", "big"));
    EXPECT_FALSE(f.ps.setParticleProperty("P", "blendMode", "glow"));
    EXPECT_FALSE(f.ps.setParticleProperty("missing", "scaleStart", 3));
}

TEST(Particles, ListenersHearOfNaturalEndsOnly) {
    Fixture f;
    auto s = dot();
    s.lifeTime = 300;
    f.emitter("P", s, 3, 0);
    auto kill = dot();
    kill.velocityStart = 2000;
    kill.killOutsideScreen = true;
    f.ps.newParticleType("K", kill);
    // These two dots fly off the top well before 400 ms and are removed for that, not for age.
    // They must not be reported, so only the three of P are heard.
    f.ps.attachParticleType("E_P", "K", 2, 0);
    f.ps.getEmitter("E_P")->xScale = f.ps.getEmitter("E_P")->yScale = 0.5;
    std::vector<ParticleEndEvent> heard;
    f.ps.setEmitterListener("E_P", [&](const ParticleEndEvent& ev) { heard.push_back(ev); });
    f.ps.emitterBurst("E_P");
    f.h.advance(400);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].emitterName, "E_P");
    EXPECT_DOUBLE_EQ(heard[0].x, 160);
    EXPECT_DOUBLE_EQ(heard[0].y, 240);
    // The emitter's scale of 0.5 carries over to its dots, whose own scale is 1.
    EXPECT_DOUBLE_EQ(heard[0].scale, 0.5);
}

TEST(Particles, RemovingAnEmitterDeletesIt) {
    Fixture f;
    // The local pointer keeps the emitter object alive, so it is leaving the stage, not being
    // freed, that makes the service forget it.
    auto em = f.emitter("P", dot(), 10, 1000, true);
    f.ps.startEmitter("E_P");
    f.h.advance(200);
    // Taken before the removal to prove that there were dots to lose.
    size_t n = f.ps.particleCount();
    f.g->remove_self();  // with its group
    EXPECT_EQ(f.ps.getEmitter("E_P"), nullptr);
    EXPECT_FALSE(f.ps.emitterIsActive("E_P"));
    f.h.advance(100);
    EXPECT_EQ(f.ps.particleCount(), 0u);  // its layer went with the group
    EXPECT_GT(n, 0u);
}

TEST(Particles, CleanUpLeavesNothing) {
    Fixture f;
    f.emitter("P", dot(), 10, 1000, true);
    f.emitter("Q", dot(), 10, 1000, true);
    auto other = Group::make();
    f.e.stage()->insert(other);
    // Sends Q's dots to a second group, so cleaning up has to find layers outside the group that
    // holds the emitters.
    f.ps.setParticleProperty("Q", "group", other);
    f.ps.startEmitter("E_P");
    f.ps.startEmitter("E_Q");
    f.h.advance(300);
    ASSERT_NE(layer_in(*other), nullptr);
    EXPECT_EQ(f.ps.emitterCount(), 2u);
    f.ps.cleanUp();
    EXPECT_EQ(f.ps.emitterCount(), 0u);
    EXPECT_EQ(f.ps.particleCount(), 0u);
    EXPECT_TRUE(f.g->children().empty());
    EXPECT_TRUE(other->children().empty());
    EXPECT_FALSE(f.ps.hasParticleType("P"));
    EXPECT_EQ(f.ps.getEmitter("E_Q"), nullptr);
    // Both emitters were looping, so a run that survived the clean-up would produce new dots in
    // this time.
    f.h.advance(300);
    EXPECT_EQ(f.ps.particleCount(), 0u);
    EXPECT_TRUE(f.ps.autoUpdating());
}

TEST(Particles, StopAutoUpdateFreezesThem) {
    Fixture f;
    auto s = dot();
    s.velocityStart = 100;
    // Shorter than the 2000 ms pause below: if age went on while updates are stopped, the dots
    // would be gone afterwards.
    s.lifeTime = 1000;
    f.emitter("P", s, 20, 1000, true);
    f.ps.startEmitter("E_P");
    f.h.advance(300);
    f.ps.stopAutoUpdate();
    auto before = particles_in(*f.g);
    f.h.advance(2000);
    auto after = particles_in(*f.g);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.back().y, before.back().y);
    f.ps.startAutoUpdate();
    f.h.frames(1);
    after = particles_in(*f.g);
    EXPECT_NEAR(after.front().y, before.front().y - 100 * 0.016, 0.2);  // one frame on, not two seconds
}

TEST(Particles, OneBatchDrawsAllParticlesOfAType) {
    Fixture f;
    auto s = dot();
    s.imageWidth = s.imageHeight = 12;
    s.emissionShape = 3;
    s.emissionRadius = 100;
    // With no duration the rate is the count, so 500 dots have to fit in one batch.
    f.emitter("P", s, 500, 0);
    f.ps.emitterBurst("E_P");
    f.g->insert(f.ps.newEmitter("hidden", 0, 0));  // an emitter without a marker draws nothing
    f.e.render();
    EXPECT_EQ(f.e.render_context()->batches(), 1);
    // The group is unmoved and unscaled, so the dot's position in it is also its place on the
    // screen.
    Particle p = particles_in(*f.g).front();
    Color c = f.h.pixel(p.x, p.y);
    EXPECT_GT(c.r + c.g + c.b, 0);  // the missing image's placeholder
}
