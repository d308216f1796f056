#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/geometry2d.hpp"
#include "engine/display/display_object.hpp"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class Engine;
class Physics;

// One fixture of a body. Lengths are content units of the object, measured from its anchor point
// (y down) and not scaled by the object's xScale/yScale: a body keeps its shape while its picture
// grows or shrinks. The first of radius, shape, box that is given wins; none gives a box of the
// object's current size (its bounds, scale applied).
struct FixtureDef {
    double density = 1;   // kg per square metre
    double friction = 0.3;
    double bounce = 0.2;  // restitution; above 1 gains energy
    bool isSensor = false;
    std::optional<double> radius;  // a circle about the anchor
    std::vector<Vec2> shape;       // a convex polygon of 3 to 8 points, either winding
    std::optional<Vec2> box;       // half width and half height, about the anchor
    uint16_t categoryBits = 1, maskBits = 0xFFFF;
    int16_t groupIndex = 0;
};

struct BodyOptions {
    std::string type = "dynamic";  // "static", "kinematic"
    std::vector<FixtureDef> fixtures;  // empty: one default fixture
    bool isFixedRotation = false;
    bool isBullet = false;  // continuous collision, also against sensors
    bool isSensor = false;  // every fixture only reports contacts
    double gravityScale = 1;
};

struct WeldOptions {
    double dampingRatio = 0;
    double frequency = 0;  // Hz; 0 is a rigid weld
};

// A contact that began or ended. On the bus ("collision", extra = CollisionEvent) object1 and object2 are
// the two bodies' objects; on an object's own "collision" listener object1 is that object and other the
// second one. Fixture indices count the body's fixtures from 0 in the order they were given.
struct CollisionEvent {
    std::string phase;  // "began" or "ended"
    DisplayPtr object1, object2;
    DisplayPtr other;
    int fixture1 = 0, fixture2 = 0;
    std::optional<Vec2> point;  // content coordinates, for a beginning contact of two solid fixtures
};

// The handle of one body. It outlives the body: once the body is gone (removed, its object removed,
// the world stopped) every call does nothing and getters return zero.
// Units: positions in content units, velocities in units per second, angles in degrees (clockwise on
// screen), forces in newtons and impulses in newton-seconds (kg m/s) or kg m²/s, passed to the world
// unscaled, so a body's response follows its mass (density × area in square metres).
class Body {
public:
    bool valid() const { return body_ != nullptr; }
    DisplayPtr object() const { return object_.lock(); }

    void setLinearVelocity(double vx, double vy);
    Vec2 getLinearVelocity() const;
    void setAngularVelocity(double degrees_per_second);
    double angularVelocity() const;
    // At a point in content coordinates.
    void applyLinearImpulse(double ix, double iy, double px, double py);
    void applyAngularImpulse(double impulse);

    void setBodyType(const std::string& type);
    std::string bodyType() const;
    bool isSensor() const;
    double gravityScale() const;
    bool isFixedRotation() const;
    bool isBullet() const;
    double mass() const;  // kg

    void remove();

private:
    friend class Physics;
    Physics* owner_ = nullptr;
    uint64_t id_ = 0;
    b2Body* body_ = nullptr;
    std::weak_ptr<DisplayObject> object_;
    const DisplayObject* key_ = nullptr;
    // What the last sync saw, to tell the game's moves from the world's.
    double sx_ = 0, sy_ = 0, srot_ = 0;
    Affine sframe_;
    float bx_ = 0, by_ = 0, ba_ = 0;
};
using BodyPtr = std::shared_ptr<Body>;

class Joint {
public:
    bool valid() const { return joint_ != nullptr; }
    void remove();

private:
    friend class Physics;
    Physics* owner_ = nullptr;
    uint64_t id_ = 0;
    b2Joint* joint_ = nullptr;
};
using JointPtr = std::shared_ptr<Joint>;

// The 2D physics of a run: one world at a time, started by a scene and stopped when it goes.
// y grows downwards; 30 content units make a metre unless set_scale says otherwise. The world steps in
// fixed 1/60 s steps during the frame's physics stage; contacts found during a step are delivered after
// it, in the contacts stage, and handlers may add, change and remove bodies freely.
// Bodies sit on objects whose parent groups are not turned or scaled; otherwise the parent's transform
// is taken into account through content coordinates, but the body's shape is not scaled with it.
class Physics {
public:
    explicit Physics(Engine& engine);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // A fresh world with the current gravity; does nothing when one runs.
    void start();
    // Ends the world and every body and joint; the objects stay on the display.
    void stop();
    void pause();
    void resume();
    bool started() const { return world_ != nullptr; }
    bool paused() const { return paused_; }

    // m/s², y down; kept across stop and start.
    void set_gravity(double gx, double gy);
    Vec2 gravity() const { return gravity_; }
    // Content units per metre; only while the world holds no body.
    bool set_scale(double units_per_metre);
    double scale() const { return scale_; }
    // Debug drawing is not offered; every mode draws nothing.
    void set_draw_mode(const std::string&) {}

    // A fixture without a usable shape is skipped with a debug line. nullptr without a world, for a
    // removed object or one that has a body already, or when no fixture could be made.
    BodyPtr add_body(const DisplayPtr& obj, const BodyOptions& options = {});
    BodyPtr body_of(const DisplayObject* obj) const;
    size_t body_count() const { return bodies_.size(); }

    // Anchor in content coordinates.
    JointPtr add_weld_joint(const BodyPtr& a, const BodyPtr& b, double anchor_x, double anchor_y,
                            WeldOptions options = {});

    // One fixed step of the world with the syncs around it (the frame does this on its own).
    void step_once();

private:
    friend class Body;
    friend class Joint;
    struct Detail;
    struct Queued {
        bool began = true;
        uint64_t a = 0, b = 0;
        int fa = 0, fb = 0;
        std::optional<Vec2> point;
    };

    void on_physics_stage();
    void deliver();
    void destroy_body(uint64_t id);
    void destroy_joint(uint64_t id);
    bool locked() const;
    // Box2D forbids changing the world while it steps; such changes wait for the step to end.
    void when_unlocked(std::function<void()> fn);
    BodyPtr find(uint64_t id) const;

    Engine& engine_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Detail> detail_;
    Vec2 gravity_{0, 9.8};
    double scale_ = 30;
    bool paused_ = false;
    bool destroying_ = false;
    int64_t last_ms_ = 0;
    double pending_ms_ = 0;
    uint64_t next_id_ = 1;
    uint64_t generation_ = 0;  // one per world, so a stopped world's leftovers are told apart
    std::map<uint64_t, BodyPtr> bodies_;
    std::unordered_map<const DisplayObject*, uint64_t> by_object_;
    std::map<uint64_t, JointPtr> joints_;
    std::vector<Queued> queue_;
    std::vector<std::function<void()>> deferred_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    uint64_t physics_hook_ = 0, contacts_hook_ = 0;
};

}  // namespace engine
