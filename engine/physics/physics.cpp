/*
 * Runs a Box2D world in fixed steps from the engine's Physics stage and keeps display objects and
 * their bodies in the same pose. Each run copies poses the game changed into the bodies, steps the
 * world, then copies bodies that moved back to their objects. Contacts seen during a step are only
 * queued as body ids and are dispatched as events in the Contacts stage. Destroying things or
 * changing a body's type during a step waits in deferred_ until the world is unlocked. Callers use
 * content units and degrees, Box2D uses metres and radians, and scale_ converts lengths between
 * them.
 */
#include "engine/physics/physics.hpp"

#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.hpp"

namespace engine {

namespace {

constexpr double kStepMs = 1000.0 / 60.0;
// The same step length as kStepMs, in the unit b2World::Step takes; the two must change together.
constexpr float kStepSeconds = 1.0f / 60.0f;
// Frames of 16 and 17 ms each make one step; a late frame makes up to three.
constexpr double kStepSlackMs = 1.5;
constexpr int kMaxStepsPerFrame = 3;
constexpr int kVelocityIterations = 8, kPositionIterations = 3;
constexpr double kDegPerRad = 180.0 / M_PI;
// Box2D asserts on polygons whose area rounds to nothing; anything smaller than this (in m²) is refused.
constexpr double kMinArea = 1e-5;

void debug_line(const std::string& text) { std::fprintf(stderr, "PHYSICS: %s\n", text.c_str()); }

bool finite(double v) { return std::isfinite(v); }

// Matches the exact lower-case words; anything else gives nothing, so that callers can refuse it
// instead of falling back to a default.
std::optional<b2BodyType> parse_type(const std::string& t) {
    if (t == "dynamic") return b2_dynamicBody;
    if (t == "static") return b2_staticBody;
    if (t == "kinematic") return b2_kinematicBody;
    return std::nullopt;
}

const char* type_name(b2BodyType t) {
    switch (t) {
        case b2_staticBody: return "static";
        case b2_kinematicBody: return "kinematic";
        default: return "dynamic";
    }
}

// The coordinate frame an object's x, y and rotation are given in.
Affine parent_frame(const DisplayObject& o) {
    const Group* p = o.parent();
    if (!p) return {};
    Affine f = p->world_transform();
    // Multiplying on the right applies the offset in the group's own coordinates, before the
    // group's transform.
    if (p->anchorChildren) {
        Vec2 off = p->children_offset();
        f = f * Affine::translate(off.x, off.y);
    }
    return f;
}

// A dynamic body whose fixtures weigh nothing gets 1 kg about its origin and does not turn, so it gives way
// when pushed; Box2D 2.4 would leave it massless, which its solver treats as immovable.
void give_weight(b2Body* body) {
    // SetType makes Box2D recompute the mass, so this has to be called again after it as well as
    // after the fixtures are made.
    if (body->GetType() != b2_dynamicBody || body->GetMass() > 0) return;
    b2MassData m;
    m.mass = 1;
    m.center.SetZero();
    m.I = 0;
    body->SetMassData(&m);
}

// The angle of the frame's x axis, between -180 and 180 degrees: a = 0, b = 1 gives 90.
double frame_rotation(const Affine& f) { return std::atan2(f.b, f.a) * kDegPerRad; }

// Exact comparison on purpose: the smallest change in a group counts as a move, and a NaN never
// equals itself, so such a frame always counts as changed.
bool same_frame(const Affine& a, const Affine& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

bool is_identity(const Affine& f) { return same_frame(f, Affine{}); }

// Twice the signed area of the triangle o, a, b: (0,0), (1,0), (0,1) gives 1, the opposite turn
// gives -1, and points on one line give 0.
double cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Convex hull of the points in metres, or nothing when Box2D would refuse them.
std::optional<std::vector<Vec2>> convex_hull(std::vector<Vec2> pts) {
    // The count is taken before near-duplicates are merged, so those still use up the vertex
    // limit.
    if (pts.size() < 3 || pts.size() > static_cast<size_t>(b2_maxPolygonVertices)) return std::nullopt;
    // b2PolygonShape::Set merges corners closer than this too, so merging first keeps the later
    // count of three honest. With the default slop of 0.005 m it is 0.0025 m.
    const double weld = 0.5 * b2_linearSlop;
    std::vector<Vec2> unique;
    for (Vec2 p : pts) {
        if (!finite(p.x) || !finite(p.y)) return std::nullopt;
        bool dup = std::any_of(unique.begin(), unique.end(),
                               [&](Vec2 q) { return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) < weld * weld; });
        if (!dup) unique.push_back(p);
    }
    if (unique.size() < 3) return std::nullopt;
    // The hull is built by the monotone chain method, which needs the points from left to right,
    // ties ordered by y.
    std::sort(unique.begin(), unique.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> hull(2 * unique.size());
    size_t k = 0;
    // First half of the outline. A point is dropped unless the path turns strictly left at it, so
    // corners in the middle of a straight edge go too: of (0,0), (1,0), (2,0) the middle one is
    // removed.
    for (size_t i = 0; i < unique.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
        hull[k++] = unique[i];
    }
    // Second half, walking back from the last point. The bound t keeps the finished first half
    // from being popped.
    for (size_t i = unique.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], unique[i - 1]) <= 0) --k;
        hull[k++] = unique[i - 1];
    }
    // The walk ends on the point it began with, so the repeated one is cut off. Points all on one
    // line leave just two here and are refused.
    hull.resize(k - 1);
    if (hull.size() < 3) return std::nullopt;
    // Shoelace sum, which yields twice the area; hence the half in the test below.
    double area = 0;
    for (size_t i = 0; i < hull.size(); ++i) {
        Vec2 a = hull[i], b = hull[(i + 1) % hull.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::abs(area) * 0.5 < kMinArea) return std::nullopt;
    return hull;
}

// Holds a circle or a polygon by value, chosen by the circle flag. The pointer from shape() is
// good only while this object lives and stays where it is.
struct ShapeBuild {
    // Box2D leaves a polygon's unused corners unset; copying them is harmless, but the compiler warns of it.
    ShapeBuild() {
        std::fill(std::begin(p.m_vertices), std::end(p.m_vertices), b2Vec2(0, 0));
        std::fill(std::begin(p.m_normals), std::end(p.m_normals), b2Vec2(0, 0));
    }
    bool circle = false;
    b2CircleShape c;
    b2PolygonShape p;
    const b2Shape* shape() const { return circle ? static_cast<const b2Shape*>(&c) : &p; }
};

std::optional<ShapeBuild> box_shape(double cx, double cy, double hx, double hy) {
    if (!finite(cx) || !finite(cy) || !finite(hx) || !finite(hy)) return std::nullopt;
    // Mirrored or negative sizes describe the same box.
    hx = std::abs(hx);
    hy = std::abs(hy);
    // The area alone would let slivers through: half sides of 1 m and 0.001 m give 0.004 m², above
    // the minimum, but the thin side is below the default slop of 0.005 m.
    if (4 * hx * hy < kMinArea || hx < b2_linearSlop || hy < b2_linearSlop) return std::nullopt;
    ShapeBuild s;
    s.p.SetAsBox(static_cast<float>(hx), static_cast<float>(hy), b2Vec2(static_cast<float>(cx), static_cast<float>(cy)), 0);
    return s;
}

// A fixture's shape in metres about the body's origin (the object's anchor).
std::optional<ShapeBuild> make_shape(const FixtureDef& f, const DisplayObject& obj, double scale) {
    // The first form given wins: radius, then polygon, then box, then the object's bounds. A form
    // that is given but unusable is refused; it does not fall through to the next one.
    if (f.radius) {
        double r = *f.radius / scale;
        if (!finite(r) || r <= 0) return std::nullopt;
        ShapeBuild s;
        s.circle = true;
        s.c.m_radius = static_cast<float>(r);
        return s;
    }
    if (!f.shape.empty()) {
        std::vector<Vec2> pts;
        for (Vec2 p : f.shape) pts.push_back({p.x / scale, p.y / scale});
        auto hull = convex_hull(pts);
        if (!hull) return std::nullopt;
        std::vector<b2Vec2> v;
        for (Vec2 p : *hull) v.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
        ShapeBuild s;
        s.p.Set(v.data(), static_cast<int32>(v.size()));
        return s;
    }
    // The box values are half sizes, centred on the anchor. Like the radius and the polygon, they
    // are not multiplied by the object's scale.
    if (f.box) return box_shape(0, 0, f.box->x / scale, f.box->y / scale);
    Bounds b = obj.local_bounds();
    if (b.empty) return std::nullopt;
    // The centre keeps the sign of the scale, so a mirrored object's box lands on the other side
    // of the anchor, while the size uses the absolute value. Bounds 0 to 100 wide with xScale 2
    // and 30 units per metre give a centre and a half width of 3.33 m.
    double sx = std::abs(obj.xScale), sy = std::abs(obj.yScale);
    return box_shape((b.xMin + b.xMax) * 0.5 * obj.xScale / scale, (b.yMin + b.yMax) * 0.5 * obj.yScale / scale,
                     b.width() * 0.5 * sx / scale, b.height() * 0.5 * sy / scale);
}

// Negative, infinite and NaN values all become 0, so a bad density, friction or bounce never
// reaches Box2D.
float clamp_nonneg(double v) { return finite(v) && v > 0 ? static_cast<float>(v) : 0.0f; }

}  // namespace

// Box2D's callbacks and the stepping, with full access to the service.
struct Physics::Detail : b2ContactListener, b2DestructionListener {
    explicit Detail(Physics& p) : physics(p) {}
    Physics& physics;

    // Called by Box2D, possibly in the middle of a step, so it changes nothing in the world. It
    // stores ids and not pointers: a body destroyed before delivery is then simply not found.
    void record(b2Contact* contact, bool began) {
        if (physics.destroying_) return;  // a body on its way out names no event
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Queued q;
        q.began = began;
        q.a = fa->GetBody()->GetUserData().pointer;
        q.b = fb->GetBody()->GetUserData().pointer;
        q.fa = static_cast<int>(fa->GetUserData().pointer);
        q.fb = static_cast<int>(fb->GetUserData().pointer);
        if (q.a == 0 || q.b == 0) return;
        // Sensor contacts carry no manifold points, so their events keep the default point. Solid
        // ones report the first point, turned from metres into content units.
        if (began && contact->GetManifold()->pointCount > 0) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            q.point = Vec2{wm.points[0].x * physics.scale_, wm.points[0].y * physics.scale_};
        }
        physics.queue_.push_back(q);
    }
    void BeginContact(b2Contact* contact) override { record(contact, true); }
    void EndContact(b2Contact* contact) override { record(contact, false); }

    // A joint ends with either of its bodies.
    void SayGoodbye(b2Joint* joint) override {
        // Box2D frees the joint right after this call when a body is destroyed, so the handle must
        // let go of its pointer now.
        auto it = physics.joints_.find(joint->GetUserData().pointer);
        if (it == physics.joints_.end()) return;
        it->second->joint_ = nullptr;
        physics.joints_.erase(it);
    }
    void SayGoodbye(b2Fixture*) override {}

    // The game moved the object (a transition, a set x): the body follows.
    static void sync_in(Physics& p, Body& b, const DisplayObject& obj) {
        Affine f = parent_frame(obj);
        // Compared with the values seen at the last sync, so an object left alone never disturbs
        // its body. The frame is compared too: moving a group carries the bodies of its children
        // along.
        if (obj.x == b.sx_ && obj.y == b.sy_ && obj.rotation == b.srot_ && same_frame(f, b.sframe_)) return;
        Vec2 c = f.apply({obj.x, obj.y});
        double rot = obj.rotation + (is_identity(f) ? 0 : frame_rotation(f));
        b.sx_ = obj.x;
        b.sy_ = obj.y;
        b.srot_ = obj.rotation;
        b.sframe_ = f;
        // A pose that is not finite leaves the body where it was.
        if (!finite(c.x) || !finite(c.y) || !finite(rot)) return;
        b.body_->SetTransform(b2Vec2(static_cast<float>(c.x / p.scale_), static_cast<float>(c.y / p.scale_)),
                              static_cast<float>(rot / kDegPerRad));
        // Read back after the conversion to float, so that sync_out compares like with like and
        // does not take rounding for movement.
        b.bx_ = b.body_->GetPosition().x;
        b.by_ = b.body_->GetPosition().y;
        b.ba_ = b.body_->GetAngle();
    }

    // The world moved the body: the object follows. Untouched values stay exactly as the game left them.
    static void sync_out(Physics& p, Body& b, DisplayObject& obj) {
        b2Vec2 pos = b.body_->GetPosition();
        float angle = b.body_->GetAngle();
        // Position and angle are judged apart: a body that only slid leaves the object's rotation
        // untouched.
        bool moved = pos.x != b.bx_ || pos.y != b.by_, turned = angle != b.ba_;
        if (!moved && !turned) return;
        Affine f = parent_frame(obj);
        bool plain = is_identity(f);
        if (moved) {
            Vec2 c{pos.x * p.scale_, pos.y * p.scale_};
            Vec2 local = plain ? c : f.inverse().apply(c);
            obj.x = local.x;
            obj.y = local.y;
        }
        // The frame's turn is taken off again: a body at 90 degrees in a group turned by 30 gives
        // the object a rotation of 60.
        if (turned) obj.rotation = angle * kDegPerRad - (plain ? 0 : frame_rotation(f));
        // Both sides are remembered, or the next sync_in would take these writes for a move by the
        // game.
        b.sx_ = obj.x;
        b.sy_ = obj.y;
        b.srot_ = obj.rotation;
        b.sframe_ = f;
        b.bx_ = pos.x;
        b.by_ = pos.y;
        b.ba_ = angle;
    }

    // A bullet's pose before the step. The centre of mass is kept beside the transform because
    // Box2D's sweeps move the centre, not the body's origin.
    struct BulletStart {
        Body* body;
        b2Transform xf;
        b2Vec2 centre;
        float angle;
    };

    // Returning true keeps the query going, so it gathers every candidate instead of stopping at
    // the first.
    struct Collect : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    };

    // Repeats the pair rules Box2D applies to its own contacts: one body must be dynamic, and a
    // joint that does not let its bodies collide rules the pair out. Welded bodies therefore
    // report no crossings.
    static bool may_collide(b2Body* a, b2Body* b) {
        if (a == b) return false;
        if (a->GetType() != b2_dynamicBody && b->GetType() != b2_dynamicBody) return false;
        for (b2JointEdge* je = a->GetJointList(); je; je = je->next)
            if (je->other == b && !je->joint->GetCollideConnected()) return false;
        return true;
    }

    // Box2D's continuous collision leaves sensors out, so a fast bullet could cross a thin sensor (or,
    // being a sensor itself, a thin wall) between two steps unseen. Such a crossing is reported as a
    // contact that began and ended within the step. The other body is taken where it ends the step.
    static void sweep_bullets(Physics& p, const std::vector<BulletStart>& starts) {
        // At 30 units per metre, a bullet flying at 3000 units per second covers 50 units in one
        // step and can jump a sensor 10 units wide. The default filter applies the same category,
        // mask and group rules as the step.
        b2ContactFilter filter;
        for (const BulletStart& s : starts) {
            b2Body* body = s.body->body_;
            if (!body) continue;
            const b2Transform& xf1 = body->GetTransform();
            // A bullet that neither moved nor turned cannot have crossed anything.
            if (xf1.p == s.xf.p && xf1.q.s == s.xf.q.s && xf1.q.c == s.xf.q.c) continue;
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                // One box around the start and end poses finds the candidates; the exact test
                // comes after.
                b2AABB a0, a1, sweep;
                f->GetShape()->ComputeAABB(&a0, s.xf, 0);
                f->GetShape()->ComputeAABB(&a1, xf1, 0);
                sweep.Combine(a0, a1);
                Collect hits;
                p.world_->QueryAABB(&hits, sweep);
                for (b2Fixture* g : hits.found) {
                    b2Body* other = g->GetBody();
                    if (!f->IsSensor() && !g->IsSensor()) continue;  // Box2D sweeps solid pairs itself
                    if (!may_collide(body, other) || !filter.ShouldCollide(f, g)) continue;
                    const b2Transform& xfo = other->GetTransform();
                    // Overlap at the start or the end of the step is left to Box2D's own contacts;
                    // queuing it here as well would report it twice.
                    if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, s.xf, xfo)) continue;
                    if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, xf1, xfo)) continue;
                    // The bullet sweeps from its old pose to its new one over the whole step,
                    // times 0 to 1, while the other body has equal start and end values and so
                    // stands still.
                    b2TOIInput in;
                    in.proxyA.Set(f->GetShape(), 0);
                    in.proxyB.Set(g->GetShape(), 0);
                    in.sweepA.localCenter = body->GetLocalCenter();
                    in.sweepA.c0 = s.centre;
                    in.sweepA.c = body->GetWorldCenter();
                    in.sweepA.a0 = s.angle;
                    in.sweepA.a = body->GetAngle();
                    in.sweepA.alpha0 = 0;
                    in.sweepB.localCenter = other->GetLocalCenter();
                    in.sweepB.c0 = in.sweepB.c = other->GetWorldCenter();
                    in.sweepB.a0 = in.sweepB.a = other->GetAngle();
                    in.sweepB.alpha0 = 0;
                    in.tMax = 1;
                    b2TOIOutput out;
                    b2TimeOfImpact(&out, &in);
                    // Only a real touch counts; staying apart or a failed search queues nothing.
                    if (out.state != b2TOIOutput::e_touching) continue;
                    // Two entries, began before ended, so that listeners see a complete contact.
                    // No contact point is worked out for them.
                    Queued q;
                    q.a = body->GetUserData().pointer;
                    q.b = other->GetUserData().pointer;
                    q.fa = static_cast<int>(f->GetUserData().pointer);
                    q.fb = static_cast<int>(g->GetUserData().pointer);
                    p.queue_.push_back(q);
                    q.began = false;
                    p.queue_.push_back(q);
                }
            }
        }
    }

    static void run(Physics& p, int steps) {
        // Collected first and destroyed afterwards, because destroy_body erases from the map being
        // walked.
        std::vector<uint64_t> orphans;
        for (auto& [id, b] : p.bodies_) {
            auto obj = b->object_.lock();
            if (!obj) orphans.push_back(id);
            else sync_in(p, *b, *obj);
        }
        for (uint64_t id : orphans) p.destroy_body(id);
        for (int i = 0; i < steps && p.world_; ++i) {
            // Taken afresh before each step: with several steps in a frame, each sweep must cover
            // its own step alone.
            std::vector<BulletStart> bullets;
            for (auto& [id, b] : p.bodies_) {
                b2Body* body = b->body_;
                if (body->IsBullet() && body->GetType() == b2_dynamicBody && body->IsEnabled())
                    bullets.push_back({b.get(), body->GetTransform(), body->GetWorldCenter(), body->GetAngle()});
            }
            p.world_->Step(kStepSeconds, kVelocityIterations, kPositionIterations);
            sweep_bullets(p, bullets);
            // The world is unlocked again here. The deferred calls run after the sweep, which
            // still uses the body pointers, and from a local list, so that a call may change
            // deferred_ while the loop runs.
            auto later = std::move(p.deferred_);
            p.deferred_.clear();
            for (auto& fn : later) fn();
        }
        if (!p.world_) return;
        for (auto& [id, b] : p.bodies_) {
            // A step never moves a static body, so there is nothing to copy back.
            if (b->body_->GetType() == b2_staticBody) continue;
            if (auto obj = b->object_.lock()) sync_out(p, *b, *obj);
        }
    }
};

// ---- Body

void Body::setLinearVelocity(double vx, double vy) {
    // After removal body_ is null, and the setters do nothing while the getters return zero, false
    // or an empty string. Speeds are content units per second: 300 at a scale of 30 is 10 m/s.
    if (!body_ || !finite(vx) || !finite(vy)) return;
    double s = owner_->scale_;
    body_->SetLinearVelocity(b2Vec2(static_cast<float>(vx / s), static_cast<float>(vy / s)));
}

Vec2 Body::getLinearVelocity() const {
    if (!body_) return {};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x * owner_->scale_, v.y * owner_->scale_};
}

void Body::setAngularVelocity(double dps) {
    if (body_ && finite(dps)) body_->SetAngularVelocity(static_cast<float>(dps / kDegPerRad));
}

double Body::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kDegPerRad : 0; }

// The point is in content coordinates and is scaled to metres; the impulse itself goes to Box2D
// unscaled. Off the centre of mass it also turns the body, unless its rotation is fixed.
void Body::applyLinearImpulse(double ix, double iy, double px, double py) {
    if (!body_ || !finite(ix) || !finite(iy) || !finite(px) || !finite(py)) return;
    double s = owner_->scale_;
    body_->ApplyLinearImpulse(b2Vec2(static_cast<float>(ix), static_cast<float>(iy)),
                              b2Vec2(static_cast<float>(px / s), static_cast<float>(py / s)), true);
}

void Body::applyAngularImpulse(double impulse) {
    if (body_ && finite(impulse)) body_->ApplyAngularImpulse(static_cast<float>(impulse), true);
}

void Body::setBodyType(const std::string& type) {
    if (!body_) return;
    auto t = parse_type(type);
    if (!t) {
        debug_line("unknown body type " + type);
        return;
    }
    // Box2D cannot change a type during a step, so the change may run later, and bodyType() shows
    // the old type until then. The weak handle covers a body destroyed in the meantime.
    std::weak_ptr<Body> self = owner_->find(id_);
    owner_->when_unlocked([self, t] {
        if (auto b = self.lock(); b && b->body_) {
            b->body_->SetType(*t);
            give_weight(b->body_);
        }
    });
}

std::string Body::bodyType() const { return body_ ? type_name(body_->GetType()) : ""; }

// One solid fixture is enough to make the answer false.
bool Body::isSensor() const {
    if (!body_) return false;
    for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor()) return false;
    return true;
}

double Body::gravityScale() const { return body_ ? body_->GetGravityScale() : 0; }

bool Body::isFixedRotation() const { return body_ && body_->IsFixedRotation(); }

bool Body::isBullet() const { return body_ && body_->IsBullet(); }

// Static and kinematic bodies weigh 0; a dynamic one without weight shows the 1 kg from
// give_weight.
double Body::mass() const { return body_ ? body_->GetMass() : 0; }

// destroy_body clears body_, so a second call does nothing.
void Body::remove() {
    if (body_) owner_->destroy_body(id_);
}

void Joint::remove() {
    if (joint_) owner_->destroy_joint(id_);
}

// ---- Physics

Physics::Physics(Engine& engine) : engine_(engine), detail_(std::make_unique<Detail>(*this)) {
    physics_hook_ = engine_.add_stage_hook(Engine::Stage::Physics, [this] { on_physics_stage(); });
    contacts_hook_ = engine_.add_stage_hook(Engine::Stage::Contacts, [this] { deliver(); });
}

Physics::~Physics() {
    // The hooks capture this, so they go before anything is torn down. stop() then empties the
    // handles the game may still hold, which keeps them from using owner_ afterwards.
    engine_.remove_stage_hook(physics_hook_);
    engine_.remove_stage_hook(contacts_hook_);
    stop();
}

void Physics::start() {
    // Starting a running world changes nothing; in particular it does not end a pause.
    if (world_) return;
    world_ = std::make_unique<b2World>(b2Vec2(static_cast<float>(gravity_.x), static_cast<float>(gravity_.y)));
    world_->SetAllowSleeping(false);
    world_->SetContactListener(detail_.get());
    world_->SetDestructionListener(detail_.get());
    paused_ = false;
    // Time that passed before the start must not turn into steps.
    last_ms_ = engine_.now();
    pending_ms_ = 0;
}

void Physics::stop() {
    if (!world_) return;
    // Handles can outlive the world, so each lets go of its pointer before Box2D frees the memory
    // behind it.
    for (auto& [id, b] : bodies_) b->body_ = nullptr;
    for (auto& [id, j] : joints_) j->joint_ = nullptr;
    bodies_.clear();
    by_object_.clear();
    joints_.clear();
    queue_.clear();
    deferred_.clear();
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    world_.reset();
    paused_ = false;
    // Calls still waiting and a delivery in progress compare this number, so they never touch a
    // world started later with pointers or ids from this one.
    ++generation_;
}

// Holds back only the stepping by frames; step_once still works.
void Physics::pause() { paused_ = true; }

void Physics::resume() {
    if (!paused_) return;
    paused_ = false;
    last_ms_ = engine_.now();
    pending_ms_ = 0;
}

// Given in m/s², not content units, and kept without a world so that the next start() uses it.
void Physics::set_gravity(double gx, double gy) {
    if (!finite(gx) || !finite(gy)) return;
    gravity_ = {gx, gy};
    if (world_) world_->SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
}

bool Physics::set_scale(double units_per_metre) {
    if (!finite(units_per_metre) || units_per_metre <= 0) return false;
    // Existing bodies were placed with the old scale: one at 60 units is at 2 m with a scale of
    // 30, and would come back at 120 units with a scale of 60.
    if (!bodies_.empty()) {
        debug_line("set_scale: the world already holds bodies");
        return false;
    }
    scale_ = units_per_metre;
    return true;
}

bool Physics::locked() const { return world_ && world_->IsLocked(); }

// Runs the call at once when no step is under way; otherwise run() makes it after the current
// step, in the order the calls came.
void Physics::when_unlocked(std::function<void()> fn) {
    if (locked()) deferred_.push_back(std::move(fn));
    else fn();
}

BodyPtr Physics::find(uint64_t id) const {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : it->second;
}

BodyPtr Physics::body_of(const DisplayObject* obj) const {
    auto it = by_object_.find(obj);
    if (it == by_object_.end()) return nullptr;
    BodyPtr b = find(it->second);
    // The map is keyed by address, which a new object can reuse after the old one died, so the
    // entry counts only if the body's object is still this one.
    return b && b->object_.lock().get() == obj ? b : nullptr;
}

BodyPtr Physics::add_body(const DisplayPtr& obj, const BodyOptions& o) {
    if (!world_) {
        debug_line("add_body: the world is not started");
        return nullptr;
    }
    if (!obj || obj->removed() || locked()) {
        debug_line("add_body: no object, a removed one, or the world is stepping");
        return nullptr;
    }
    if (auto it = by_object_.find(obj.get()); it != by_object_.end()) {
        if (body_of(obj.get())) {
            debug_line("add_body: " + obj->name + " has a body already");
            return nullptr;
        }
        destroy_body(it->second);  // left by an object that died off the display at the same address
    }
    auto type = parse_type(o.type);
    if (!type) {
        debug_line("add_body: unknown body type " + o.type);
        return nullptr;
    }
    // Without any fixtures given, one default fixture takes its shape from the object's bounds.
    std::vector<FixtureDef> defs = o.fixtures.empty() ? std::vector<FixtureDef>{FixtureDef{}} : o.fixtures;
    // Points into defs, which must stay unchanged until the fixtures are made.
    std::vector<std::pair<ShapeBuild, const FixtureDef*>> shapes;
    for (const FixtureDef& d : defs) {
        if (auto s = make_shape(d, *obj, scale_)) shapes.emplace_back(*s, &d);
        else debug_line("add_body: a fixture of " + obj->name + " has no usable shape");
    }
    if (shapes.empty()) return nullptr;
    // Everything that can be refused is checked before the body is created, so a refusal leaves
    // nothing to undo.
    Affine f = parent_frame(*obj);
    Vec2 c = f.apply({obj->x, obj->y});
    double rot = obj->rotation + (is_identity(f) ? 0 : frame_rotation(f));
    if (!finite(c.x) || !finite(c.y) || !finite(rot)) {
        debug_line("add_body: " + obj->name + " is at no finite place");
        return nullptr;
    }

    auto handle = std::shared_ptr<Body>(new Body());
    handle->owner_ = this;
    handle->id_ = next_id_++;
    handle->object_ = obj;
    // Keeps the address for erasing the by_object_ entry once the object itself is gone.
    handle->key_ = obj.get();

    b2BodyDef bd;
    bd.type = *type;
    bd.position.Set(static_cast<float>(c.x / scale_), static_cast<float>(c.y / scale_));
    bd.angle = static_cast<float>(rot / kDegPerRad);
    bd.fixedRotation = o.isFixedRotation;
    bd.bullet = o.isBullet;
    bd.allowSleep = false;
    bd.gravityScale = finite(o.gravityScale) ? static_cast<float>(o.gravityScale) : 1.0f;
    bd.userData.pointer = handle->id_;
    b2Body* body = world_->CreateBody(&bd);
    // Numbers only the fixtures really made: if the second of three has no usable shape, the third
    // reports itself as 1 in collision events.
    int index = 0;
    for (auto& [shape, def] : shapes) {
        b2FixtureDef fd;
        // CreateFixture makes its own copy of the shape, so the local one may go afterwards.
        fd.shape = shape.shape();
        fd.density = clamp_nonneg(def->density);
        fd.friction = clamp_nonneg(def->friction);
        fd.restitution = clamp_nonneg(def->bounce);
        fd.isSensor = o.isSensor || def->isSensor;
        fd.filter.categoryBits = def->categoryBits;
        fd.filter.maskBits = def->maskBits;
        fd.filter.groupIndex = def->groupIndex;
        fd.userData.pointer = static_cast<uintptr_t>(index++);
        body->CreateFixture(&fd);
    }
    give_weight(body);
    handle->body_ = body;
    // The starting values for both syncs; without them the first run would see a move that never
    // happened.
    handle->sx_ = obj->x;
    handle->sy_ = obj->y;
    handle->srot_ = obj->rotation;
    handle->sframe_ = f;
    handle->bx_ = body->GetPosition().x;
    handle->by_ = body->GetPosition().y;
    handle->ba_ = body->GetAngle();
    bodies_[handle->id_] = handle;
    by_object_[obj.get()] = handle->id_;

    // The object may outlive this service, so its removal hook checks alive_ before it uses this.
    // It holds the id and not the handle, so it does not keep the body alive.
    std::weak_ptr<bool> alive = alive_;
    uint64_t id = handle->id_;
    obj->on_removed.push_back([this, alive, id](DisplayObject&) {
        if (alive.lock()) destroy_body(id);
    });
    return handle;
}

void Physics::destroy_body(uint64_t id) {
    auto it = bodies_.find(id);
    if (it == bodies_.end()) return;
    // Holds the handle through the erasing. From here on find() misses the id, so queued contacts
    // of this body are dropped even if Box2D still has it until the step ends.
    BodyPtr b = it->second;
    bodies_.erase(it);
    by_object_.erase(b->key_);
    b2Body* body = b->body_;
    b->body_ = nullptr;
    if (!body || !world_) return;
    when_unlocked([this, body, gen = generation_] {
        if (!world_ || gen != generation_) return;
        // DestroyBody ends the body's contacts through the listener; the flag keeps those from
        // being queued.
        destroying_ = true;
        world_->DestroyBody(body);
        destroying_ = false;
    });
}

JointPtr Physics::add_weld_joint(const BodyPtr& a, const BodyPtr& b, double ax, double ay, WeldOptions o) {
    if (!world_ || !a || !b || !a->body_ || !b->body_ || a == b || a->owner_ != this || b->owner_ != this ||
        locked() || !finite(ax) || !finite(ay)) {
        debug_line("add_weld_joint: needs two living bodies of this world");
        return nullptr;
    }
    // The game may have moved or turned them since the last step; the weld keeps the pose they have now.
    for (const BodyPtr& x : {a, b})
        if (auto obj = x->object_.lock()) Detail::sync_in(*this, *x, *obj);
    b2WeldJointDef jd;
    // Takes the anchor and the angle between the bodies from their present poses, which is why
    // they are synced first.
    jd.Initialize(a->body_, b->body_, b2Vec2(static_cast<float>(ax / scale_), static_cast<float>(ay / scale_)));
    double freq = finite(o.frequency) ? std::max(0.0, o.frequency) : 0.0;
    double ratio = finite(o.dampingRatio) ? std::max(0.0, o.dampingRatio) : 0.0;
    // Zero stiffness makes the weld rigid. A frequency above 0 makes it springy, with figures
    // worked out from the rotational inertia of the two bodies.
    jd.stiffness = 0;
    jd.damping = 0;
    if (freq > 0)
        b2AngularStiffness(jd.stiffness, jd.damping, static_cast<float>(freq), static_cast<float>(ratio), a->body_, b->body_);
    auto handle = std::shared_ptr<Joint>(new Joint());
    handle->owner_ = this;
    handle->id_ = next_id_++;
    // Must be set before CreateJoint copies the definition, since SayGoodbye finds the handle by
    // this id.
    jd.userData.pointer = handle->id_;
    handle->joint_ = world_->CreateJoint(&jd);
    joints_[handle->id_] = handle;
    return handle;
}

void Physics::destroy_joint(uint64_t id) {
    auto it = joints_.find(id);
    if (it == joints_.end()) return;
    JointPtr j = it->second;
    joints_.erase(it);
    b2Joint* joint = j->joint_;
    j->joint_ = nullptr;
    if (!joint || !world_) return;
    // The handle is already empty; only the Box2D joint waits for the step to end, and it is
    // skipped if its world has been stopped.
    when_unlocked([this, joint, gen = generation_] {
        if (world_ && gen == generation_) world_->DestroyJoint(joint);
    });
}

void Physics::on_physics_stage() {
    int64_t now = engine_.now();
    int64_t dt = std::max<int64_t>(0, now - last_ms_);
    // Updated even while paused or stopped, so that time never piles up.
    last_ms_ = now;
    if (!world_ || paused_) return;
    pending_ms_ += static_cast<double>(dt);
    int steps = 0;
    // The threshold is about 15.17 ms. A 16 ms frame makes a step and leaves -0.67; a 17 ms frame
    // after it brings 16.33, steps again and leaves -0.33. The debt carries over, so the average
    // rate stays right.
    while (pending_ms_ >= kStepMs - kStepSlackMs && steps < kMaxStepsPerFrame) {
        pending_ms_ -= kStepMs;
        ++steps;
    }
    // A 100 ms frame makes three steps and would leave 50 ms, which is thrown away.
    if (pending_ms_ >= kStepMs - kStepSlackMs) pending_ms_ = 0;  // a long stall is dropped, not caught up
    if (steps > 0) Detail::run(*this, steps);
}

// Ignores the pause and the frame clock. Its contacts wait for the next deliver().
void Physics::step_once() {
    if (world_) Detail::run(*this, 1);
}

void Physics::deliver() {
    if (queue_.empty()) return;
    // Taken out first, because a handler may step the world and queue more; those wait for the
    // next delivery.
    std::vector<Queued> batch = std::move(queue_);
    queue_.clear();
    uint64_t gen = generation_;
    for (const Queued& q : batch) {
        if (!world_ || gen != generation_) return;  // a handler stopped the world
        auto a = find(q.a), b = find(q.b);
        if (!a || !b) continue;
        // Holding both objects keeps them alive through all three dispatches, even if a handler
        // removes one.
        auto oa = a->object(), ob = b->object();
        if (!oa || !ob) continue;
        const char* phase = q.began ? "began" : "ended";
        Event global{"collision", {{"phase", phase}, {"fixture1", q.fa}, {"fixture2", q.fb}}};
        global.extra = CollisionEvent{phase, oa, ob, nullptr, q.fa, q.fb, q.point};
        engine_.events().dispatch(global);
        // Checked after each dispatch: once a handler has removed either body, the remaining
        // events of this contact are not sent.
        auto alive = [&] { return world_ && gen == generation_ && find(q.a) && find(q.b); };
        if (!alive()) continue;
        Event own{"collision", {{"phase", phase}, {"fixture1", q.fa}, {"fixture2", q.fb}}};
        own.extra = CollisionEvent{phase, oa, ob, ob, q.fa, q.fb, q.point};
        engine_.guard([&] { oa->dispatch(own); });
        if (!alive()) continue;
        // The second object sees the contact from its own side, with objects and fixture numbers
        // swapped: a pair of 0 and 2 arrives here as fixture1 = 2, fixture2 = 0.
        Event theirs{"collision", {{"phase", phase}, {"fixture1", q.fb}, {"fixture2", q.fa}}};
        theirs.extra = CollisionEvent{phase, ob, oa, oa, q.fb, q.fa, q.point};
        engine_.guard([&] { ob->dispatch(theirs); });
    }
}

}  // namespace engine
