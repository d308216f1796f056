/*
 * Runs the particle system: emitters bear particles of the types attached to them, an update
 * moves, fades and ends those particles, and layers inserted into display groups draw them. An
 * update first places following emitters, then steps living particles and only then emits, so a
 * newborn is first drawn where it was born. End events are queued during the step and reach the
 * listeners last. Callers know an emitter by name, its particles know it by number, and they live
 * on when it is deleted.
 */
#include "engine/particles/particles.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.hpp"
#include "engine/render/render_context.hpp"
#include "engine/util/printable.hpp"

namespace engine {

namespace {

// Pull and speed change are given per frame of 30 fps.
constexpr double kFramesPerSecond = 30;
constexpr double kMaxStepMs = 100;  // a stalled frame does not fling particles across the screen

constexpr double deg(double rad) { return rad * 180.0 / M_PI; }
constexpr double rad(double deg) { return deg * M_PI / 180.0; }

void say(const char* what, const std::string& name) {
    std::fprintf(stderr, "particles: %s \"%s\"\n", what, printable(name).c_str());
}

}  // namespace

// A marker of a 10 by 10 square with a thin bar on its negative y side, because direction 0 points
// up.
void ParticleEmitter::draw(RenderContext& ctx, const Affine& world, double alpha) const {
    Color c{1, 0.45, 0.2, 0.8 * alpha};
    ctx.draw_quad(nullptr, world, Bounds{-5, -5, 5, 5, false}, c, BlendMode::Normal);
    ctx.draw_quad(nullptr, world, Bounds{-1, -14, 1, -5, false}, c, BlendMode::Normal);  // where it points
}

// One type attached to an emitter. The rate is in particles per second; duration and delay are in
// ms, the delay counted from the start of a run.
struct Particles::Attachment {
    std::string type;
    double rate = 0, duration = 0, delay = 0;
    // At rate 10, a 16 ms step owes 0.16 of a particle. Without the carry no step would ever reach
    // a whole one; with it the seventh step reaches 1.12, bears one and keeps 0.12.
    double carry = 0;  // particles owed but not yet whole
};

struct Particles::EmitterRec {
    uint32_t id = 0;
    std::string name;
    std::shared_ptr<ParticleEmitter> obj;
    bool loop = true;
    bool running = false;
    double time = 0;  // ms into the current run
    std::vector<Attachment> attached;
    std::weak_ptr<DisplayObject> follow;
    double offsetX = 0, offsetY = 0;
    ParticleListener listener;

    // Null when the type is not attached. The pointer holds only until the list of attachments
    // changes.
    Attachment* attachment(const std::string& type) {
        for (auto& a : attached)
            if (a.type == type) return &a;
        return nullptr;
    }
};

Particles::Particles(Engine& engine) : engine_(engine), alive_(std::make_shared<char>(0)) { startAutoUpdate(); }

Particles::~Particles() {
    // The token goes first, so a removal callback that runs from here on, even long after on an
    // emitter a caller still holds, finds it expired and leaves this object alone.
    alive_.reset();
    stopAutoUpdate();
    cleanUp();
}

// ---- types

bool Particles::newParticleType(const std::string& name, ParticleTypeSettings settings) {
    // Reusing a name makes a new state instead of overwriting the old one, which living particles
    // still share through their bucket. Attachments go by name, so emitters use the new settings
    // from their next emission.
    auto t = std::make_shared<ParticleTypeState>();
    t->name = name;
    t->settings = std::move(settings);
    types_[name] = std::move(t);
    return true;
}

bool Particles::hasParticleType(const std::string& name) const { return types_.count(name) != 0; }

// Attachments to the name stay: they emit nothing while the type is missing and resume if one of
// that name is made again.
bool Particles::deleteParticleType(const std::string& name) {
    if (types_.erase(name) == 0) {
        say("no particle type", name);
        return false;
    }
    return true;
}

bool Particles::setParticleProperty(const std::string& type, const std::string& key, const ParticleValue& value) {
    auto it = types_.find(type);
    if (it == types_.end()) {
        say("no particle type", type);
        return false;
    }
    // The state is shared with the buckets, so a change is seen by living particles at the next
    // step or draw.
    if (!set_particle_setting(it->second->settings, key, value)) {
        say("unknown setting or wrong value for", key);
        return false;
    }
    return true;
}

// ---- emitters

std::shared_ptr<ParticleEmitter> Particles::newEmitter(const std::string& name, double x, double y, double direction,
                                                       bool visible, bool loop) {
    if (emitters_.count(name)) deleteEmitter(name);
    auto rec = std::make_unique<EmitterRec>();
    // A fresh number keeps particles of an earlier emitter of this name from being counted,
    // cleared or reported as this one's.
    rec->id = next_id_++;
    rec->name = name;
    rec->loop = loop;
    rec->obj = std::shared_ptr<ParticleEmitter>(new ParticleEmitter());
    rec->obj->name = name;
    rec->obj->x = x;
    rec->obj->y = y;
    rec->obj->rotation = direction;
    rec->obj->isVisible = visible;
    // The display object can outlive both its record and this system, so the callback holds a
    // number and a weak token, not a pointer to the record.
    std::weak_ptr<char> alive = alive_;
    uint32_t id = rec->id;
    rec->obj->on_removed.push_back([this, alive, id](DisplayObject&) {
        if (alive.lock()) forget_emitter(id);
    });
    auto obj = rec->obj;
    // A plain pointer beside the owning map: it stays good when the unique_ptr moves, but the
    // entry must go whenever the record does.
    by_id_[id] = rec.get();
    emitters_[name] = std::move(rec);
    return obj;
}

std::shared_ptr<ParticleEmitter> Particles::getEmitter(const std::string& name) const {
    auto it = emitters_.find(name);
    return it == emitters_.end() ? nullptr : it->second->obj;
}

// With a null "what" a failed lookup is silent, as the query methods need.
Particles::EmitterRec* Particles::find(const std::string& emitter, const char* what) const {
    auto it = emitters_.find(emitter);
    if (it != emitters_.end()) return it->second.get();
    if (what) say(what, emitter);
    return nullptr;
}

void Particles::forget_emitter(uint32_t id) {
    auto it = by_id_.find(id);
    if (it == by_id_.end()) return;
    // Copied because the original belongs to the record that the second erase destroys.
    std::string name = it->second->name;
    by_id_.erase(it);
    emitters_.erase(name);
}

bool Particles::deleteEmitter(const std::string& name) {
    auto it = emitters_.find(name);
    if (it == emitters_.end()) {
        say("no emitter", name);
        return false;
    }
    // The record leaves both maps before the object leaves its parent, so the removal callback
    // finds no such number and does nothing. Holding the record here keeps the object alive until
    // then.
    std::unique_ptr<EmitterRec> rec = std::move(it->second);
    emitters_.erase(it);
    by_id_.erase(rec->id);
    // Particles already born live out their time, but their end reaches no listener, since their
    // number is no longer known.
    if (rec->obj->parent()) rec->obj->remove_self();
    return true;
}

bool Particles::attachParticleType(const std::string& emitter, const std::string& type, double rate,
                                   double duration, double delay) {
    EmitterRec* e = find(emitter, "no emitter");
    if (!e) return false;
    if (!types_.count(type)) {
        say("no particle type", type);
        return false;
    }
    // Attaching a type again updates its numbers and keeps the fraction already owed.
    Attachment* a = e->attachment(type);
    if (!a) {
        e->attached.push_back({type});
        a = &e->attached.back();
    }
    // Negative input counts as 0, which for the rate means no emission.
    a->rate = std::max(0.0, rate);
    a->duration = std::max(0.0, duration);
    a->delay = std::max(0.0, delay);
    return true;
}

bool Particles::isAttached(const std::string& emitter, const std::string& type) const {
    EmitterRec* e = find(emitter, nullptr);
    return e && e->attachment(type);
}

bool Particles::changeEmissionRate(const std::string& emitter, const std::string& type, double rate) {
    EmitterRec* e = find(emitter, "no emitter");
    if (!e) return false;
    Attachment* a = e->attachment(type);
    if (!a) {
        say("type not attached", type);
        return false;
    }
    a->rate = std::max(0.0, rate);
    return true;
}

bool Particles::startEmitter(const std::string& emitter, bool singleRun) {
    // A single run is a burst and leaves the running state and the clock as they are.
    if (singleRun) return emitterBurst(emitter);
    EmitterRec* e = find(emitter, "no emitter");
    if (!e) return false;
    e->running = true;
    // Starting an emitter that already runs begins its run again, with nothing owed from before.
    e->time = 0;
    for (auto& a : e->attached) a.carry = 0;
    return true;
}

// Bears a whole run's particles at once; delays are ignored and the emitter need not be running.
bool Particles::emitterBurst(const std::string& emitter) {
    EmitterRec* e = find(emitter, "no emitter");
    if (!e) return false;
    for (const auto& a : e->attached) {
        auto t = types_.find(a.type);
        if (t == types_.end() || a.rate <= 0) continue;
        // Rate 20 for 500 ms gives 10 particles; without a duration it gives one second's worth,
        // 20. Rate 1 for 100 ms rounds to 0 and is raised to 1 below.
        double n = a.duration > 0 ? a.rate * a.duration / 1000.0 : a.rate;
        spawn(*e, t->second, std::max(1, static_cast<int>(std::lround(n))));
    }
    return true;
}

bool Particles::stopEmitter(const std::string& emitter) {
    EmitterRec* e = find(emitter, "no emitter");
    if (!e) return false;
    // Only emission stops; living particles carry on.
    e->running = false;
    return true;
}

bool Particles::emitterIsActive(const std::string& emitter) const {
    EmitterRec* e = find(emitter, nullptr);
    return e && e->running;
}

bool Particles::clearParticles(const std::string& emitter) {
    EmitterRec* e = find(emitter, "no emitter");
    if (!e) return false;
    for (auto& l : layers_)
        for (auto& b : l.layer->buckets)
            std::erase_if(b.particles, [id = e->id](const Particle& p) { return p.emitter == id; });
    // Cleared particles send no end event, and any still queued for this emitter are dropped too.
    std::erase_if(ended_, [id = e->id](const Ended& x) { return x.emitter == id; });
    return true;
}

bool Particles::followObject(const std::string& emitter, const DisplayPtr& obj, double offsetX, double offsetY) {
    EmitterRec* e = find(emitter, "no emitter");
    if (!e) return false;
    // Held weakly, so following does not keep the object alive. A null object ends the following
    // and leaves the emitter where it is.
    e->follow = obj;
    e->offsetX = offsetX;
    e->offsetY = offsetY;
    // Placed at once, so that a burst fired right after this call starts from the new position.
    follow(*e);
    return true;
}

bool Particles::setEmitterListener(const std::string& emitter, ParticleListener fn) {
    EmitterRec* e = find(emitter, "no emitter");
    if (!e) return false;
    e->listener = std::move(fn);
    return true;
}

void Particles::cleanUp() {
    // The containers are emptied before any object is removed, because a removal callback comes
    // back through forget_emitter and would otherwise erase from the map this loop walks.
    auto emitters = std::move(emitters_);
    auto layers = std::move(layers_);
    emitters_.clear();
    layers_.clear();
    by_id_.clear();
    types_.clear();
    ended_.clear();
    for (auto& [name, e] : emitters)
        if (e->obj->parent()) e->obj->remove_self();
    for (auto& l : layers) {
        l.layer->buckets.clear();
        if (l.layer->parent()) l.layer->remove_self();
    }
}

void Particles::startAutoUpdate() {
    // The clock restarts even when the hook is already in place, so time spent stopped is not
    // counted as one long frame.
    last_ms_ = engine_.now();
    if (hook_) return;
    hook_ = engine_.add_stage_hook(Engine::Stage::EnterFrame, [this] { tick(); });
}

void Particles::stopAutoUpdate() {
    if (!hook_) return;
    engine_.remove_stage_hook(hook_);
    hook_ = 0;
}

size_t Particles::particleCount() const {
    size_t n = 0;
    for (const auto& l : layers_) n += l.layer->count();
    return n;
}

size_t Particles::particleCount(const std::string& emitter) const {
    EmitterRec* e = find(emitter, nullptr);
    if (!e) return 0;
    size_t n = 0;
    for (const auto& l : layers_)
        for (const auto& b : l.layer->buckets)
            n += static_cast<size_t>(std::count_if(b.particles.begin(), b.particles.end(),
                                                   [id = e->id](const Particle& p) { return p.emitter == id; }));
    return n;
}

// ---- the frame's update

void Particles::tick() {
    int64_t now = engine_.now();
    double ms = static_cast<double>(now - last_ms_);
    last_ms_ = now;
    update(ms);
}

void Particles::update(double ms) {
    if (ms <= 0) return;
    // A gap of 2000 ms moves particles and schedules on by 100 ms; the rest is dropped, not caught
    // up.
    ms = std::min(ms, kMaxStepMs);
    // Layers whose group is gone or that were taken out go before the step, which needs their
    // place in the display tree.
    drop_dead_layers(false);
    for (auto& [name, e] : emitters_) follow(*e);
    for (auto& l : layers_) step_layer(*l.layer, ms);
    for (auto& [name, e] : emitters_) run_schedule(*e, ms);
    // Empty layers go only after emission, so one that has just lost its last particle and gained
    // new ones is not taken out and inserted again.
    drop_dead_layers(true);

    // Listeners may make, move, fire or delete emitters, so they run once the update is done.
    std::vector<Ended> ended;
    // Taking the queue out lets a listener cause new end events without disturbing this loop.
    ended.swap(ended_);
    for (const Ended& x : ended) {
        // Looked up anew for each event, since an earlier listener may have deleted the emitter.
        auto it = by_id_.find(x.emitter);
        if (it == by_id_.end() || !it->second->listener) continue;
        // A copy, so a listener that replaces itself or deletes its emitter does not destroy the
        // function being run.
        ParticleListener fn = it->second->listener;
        ParticleEndEvent ev{it->second->name, x.x, x.y, x.scale};
        engine_.guard([&] { fn(ev); });
    }
}

void Particles::follow(EmitterRec& e) {
    if (e.follow.expired()) return;
    DisplayPtr target = e.follow.lock();
    // Once the target is removed it is forgotten, and the emitter stays where it was last placed.
    if (!target || target->removed()) {
        e.follow.reset();
        return;
    }
    // The target's origin goes to content units, where the offset is added, and then into the
    // units of the emitter's parent. The offset therefore does not turn or scale with the target.
    Vec2 at = target->local_to_content({0, 0});
    at.x += e.offsetX;
    at.y += e.offsetY;
    if (Group* parent = e.obj->parent()) {
        at = parent->content_to_local(at);
        if (parent->anchorChildren) {
            Vec2 off = parent->children_offset();
            // The emitter's x and y are counted without the children's offset of such a group, so
            // it is taken off.
            at.x -= off.x;
            at.y -= off.y;
        }
    }
    e.obj->x = at.x;
    e.obj->y = at.y;
}

void Particles::drop_dead_layers(bool empty_too) {
    for (size_t i = 0; i < layers_.size();) {
        LayerRec& l = layers_[i];
        auto group = l.group.lock();
        // A layer also counts as dead when it was moved to another parent: it must sit in the
        // group it was made for.
        bool dead = !group || l.layer->parent() != group.get() || l.layer->removed();
        if (!dead && !(empty_too && l.layer->count() == 0)) {
            ++i;
            continue;
        }
        // Holding the layer here keeps it alive after its entry is erased, and the list is already
        // in order when the removal runs. The index stays put, as the next entry has moved into
        // this place.
        auto layer = std::move(l.layer);
        layers_.erase(layers_.begin() + static_cast<long>(i));
        layer->buckets.clear();
        if (Group* p = layer->parent()) p->remove(layer.get());
    }
}

ParticleLayer& Particles::layer_for(const std::shared_ptr<Group>& g) {
    for (auto& l : layers_)
        if (l.group.lock() == g && l.layer->parent() == g.get()) return *l.layer;
    auto layer = ParticleLayer::make();
    g->insert(layer);
    layers_.push_back({g, layer});
    return *layer;
}

void Particles::step_layer(ParticleLayer& layer, double ms) {
    const double dt = ms / 1000.0;
    const ScreenFit& fit = engine_.screen();
    const Bounds screen{fit.screenOriginX, fit.screenOriginY, fit.screenOriginX + fit.actualContentWidth,
                        fit.screenOriginY + fit.actualContentHeight, false};
    const Affine world = layer.world_transform();
    const double world_scale = std::sqrt(std::abs(world.det()));

    for (auto& b : layer.buckets) {
        const ParticleTypeSettings& s = b.type->settings;
        // With weight 1 a step of 16 ms adds 14.4 units per second downwards.
        const double pull = s.weight * kFramesPerSecond * kFramesPerSecond * dt;
        // A velocityChange of 2 adds 60 units per second over one second.
        const double speed_change = s.velocityChange * kFramesPerSecond * dt;
        const double half = std::max(std::abs(s.imageWidth), std::abs(s.imageHeight)) / 2;
        const double fade_out = std::abs(s.fadeOutSpeed) * dt, fade_in = s.fadeInSpeed * dt;
        const double shrink = std::abs(s.scaleOutSpeed) * dt, grow = s.scaleInSpeed * dt;
        const bool bounce = s.drawArea && (s.bounceX || s.bounceY);

        // Survivors are packed to the front in their old order. The write position never passes
        // the read position, and p is a copy, so nothing unread is overwritten.
        size_t kept = 0;
        for (size_t i = 0; i < b.particles.size(); ++i) {
            Particle p = b.particles[i];
            p.age += ms;
            // A particle that reaches its age limit is not moved again, so its end event gives the
            // place where it was last drawn.
            bool ended = p.age >= p.life;
            bool killed = false;
            if (!ended) {
                if (speed_change != 0) {
                    double v = std::hypot(p.vx, p.vy);
                    if (v > 0) {
                        // Braking stops at rest and does not reverse: speed 10 with a change of
                        // -15 gives a factor of 0. A particle at rest has no direction to gain
                        // speed along, hence the check above.
                        double k = std::max(0.0, v + speed_change) / v;
                        p.vx *= k;
                        p.vy *= k;
                    }
                }
                p.vy += pull;
                p.x += p.vx * dt;
                p.y += p.vy * dt;
                if (bounce) {
                    const ParticleArea& a = *s.drawArea;
                    const double k = s.bounciness;
                    if (s.bounceX) {
                        // The overshoot is mirrored and damped: with the edge at 0, bounciness 0.5
                        // and x at -4, x becomes 2, and a speed of -100 becomes 50.
                        if (p.x < a.x) { p.x = a.x + (a.x - p.x) * k; p.vx = -p.vx * k; }
                        else if (p.x > a.x + a.w) { p.x = a.x + a.w - (p.x - a.x - a.w) * k; p.vx = -p.vx * k; }
                    }
                    if (s.bounceY) {
                        if (p.y < a.y) { p.y = a.y + (a.y - p.y) * k; p.vy = -p.vy * k; }
                        else if (p.y > a.y + a.h) { p.y = a.y + a.h - (p.y - a.y - a.h) * k; p.vy = -p.vy * k; }
                    }
                }
                if (s.autoOrientation) {
                    // Measured clockwise from up with y growing downwards: straight up gives 0, to
                    // the right 90. At rest the last rotation is kept.
                    if (p.vx != 0 || p.vy != 0) p.rotation = deg(std::atan2(p.vx, -p.vy));
                } else {
                    p.rotation += s.rotationChange * dt;
                }
                // From this age on the fade-in never runs again. With the default delay of 0, any
                // fade-out speed rules out fading in altogether.
                if (s.fadeOutSpeed != 0 && p.age >= s.fadeOutDelay) {
                    p.alpha -= fade_out;
                    ended = p.alpha <= 0;
                } else if (fade_in > 0 && p.alpha < 1) {
                    p.alpha = std::min(1.0, p.alpha + fade_in);
                }
                if (s.scaleOutSpeed != 0 && p.age >= s.scaleOutDelay) {
                    p.scale -= shrink;
                    // Joined with the earlier result, so that a particle already faded out is not
                    // brought back.
                    ended = ended || p.scale <= 0;
                } else if (grow != 0) {
                    p.scale = std::max(0.0, p.scale + grow);
                    // A particle born above the limit keeps its birth scale: with scaleMax 1, one
                    // born at 1.5 stays at 1.5. One born at 0.5 stops at 1, or drops back to 0.5
                    // when looping.
                    double cap = std::max(s.scaleMax, p.bornScale);
                    if (s.scaleMax > 0 && p.scale > cap)
                        p.scale = (s.scaleLoop && p.bornScale < s.scaleMax) ? p.bornScale : cap;
                }
            }
            if (!ended && s.killOutsideScreen) {
                double m = half * p.scale * p.size;
                if (s.drawArea) {
                    const ParticleArea& a = *s.drawArea;
                    killed = p.x + m < a.x || p.x - m > a.x + a.w || p.y + m < a.y || p.y - m > a.y + a.h;
                } else {
                    // Without a draw area the test is against the visible screen, so the centre
                    // and the margin are first taken from layer units to world units.
                    Vec2 c = world.apply({p.x, p.y});
                    m *= world_scale;
                    killed = c.x + m < screen.xMin || c.x - m > screen.xMax || c.y + m < screen.yMin ||
                             c.y - m > screen.yMax;
                }
            }
            if (ended) {
                // Only a particle that ended by age, fade or shrinking is reported; one killed
                // outside the area leaves silently.
                auto it = by_id_.find(p.emitter);
                if (it != by_id_.end() && it->second->listener)
                    ended_.push_back({p.emitter, p.x, p.y, std::max(0.0, p.scale) * p.size});
                continue;
            }
            if (killed) continue;
            b.particles[kept++] = p;
        }
        b.particles.resize(kept);
    }
    // Dropping empty buckets also lets go of the state of a type that was deleted or replaced.
    std::erase_if(layer.buckets, [](const ParticleBucket& b) { return b.particles.empty(); });
}

void Particles::run_schedule(EmitterRec& e, double ms) {
    if (!e.running) return;
    double run = 0;
    // A run lasts until its last attachment is done: 200 ms delay with 300 ms duration beside 0
    // with 400 makes 500 ms.
    for (const auto& a : e.attached) run = std::max(run, a.delay + a.duration);
    if (run <= 0) {
        // With nothing timed to emit, a looping emitter stays running and begins once a timed type
        // is attached.
        if (!e.loop) e.running = false;
        return;
    }
    // At least 1 ms, so that a tiny run does not make the loop below turn countless times in one
    // step.
    run = std::max(run, 1.0);
    double left = ms;
    while (left > 0 && e.running) {
        // A step is cut at the end of a run: 40 ms into a run of 50, a step of 30 does 10 ms there
        // and 20 ms in the next run if the emitter loops.
        double step = std::min(left, run - e.time);
        double t0 = e.time, t1 = e.time + step;
        for (auto& a : e.attached) {
            // Only the overlap with the attachment's own window counts: a step from 190 to 220
            // with a delay of 200 covers 20 ms, which at rate 100 makes 2 particles.
            double lo = std::max(t0, a.delay), hi = std::min(t1, a.delay + a.duration);
            if (hi <= lo || a.rate <= 0) continue;
            auto t = types_.find(a.type);
            if (t == types_.end()) continue;
            a.carry += a.rate * (hi - lo) / 1000.0;
            // The small addend lets a sum that rounding left just under a whole number count as
            // whole.
            int n = static_cast<int>(std::floor(a.carry + 1e-9));
            if (n <= 0) continue;
            a.carry -= n;
            spawn(e, t->second, n);
        }
        e.time = t1;
        left -= step;
        if (e.time >= run - 1e-9) {
            // The carry is not reset here, so a looping emitter takes its fraction into the next
            // run.
            e.time = 0;
            if (!e.loop) e.running = false;
        }
    }
}

void Particles::spawn(EmitterRec& e, const std::shared_ptr<ParticleTypeState>& type, int count) {
    const ParticleTypeSettings& s = type->settings;
    std::shared_ptr<Group> g = s.group.lock();
    if (!g) {
        // The parent comes as a plain pointer, so its shared owner is fetched from the object
        // itself.
        if (Group* parent = e.obj->parent()) g = std::static_pointer_cast<Group>(parent->shared_from_this());
        else g = engine_.stage();
    }
    if (!g || g->removed()) return;
    ParticleLayer& layer = layer_for(g);
    // The reference stays good through the loop below, which adds particles but no buckets.
    ParticleBucket& bucket = layer.bucket_for(type);

    // The emitter's frame in the layer's units: its origin, where its up points, and its size.
    const Affine m = layer.world_transform().inverse() * e.obj->world_transform();
    const double size = std::sqrt(std::abs(m.det()));
    // Up is (0, -1), which the matrix carries to (-c, -d); its angle clockwise from up is the
    // arctangent of -c over d.
    const double heading = deg(std::atan2(-m.c, m.d));
    const size_t images = std::max<size_t>(1, s.imagePaths.size());
    const double line = s.emissionLineLength > 0 ? s.emissionLineLength : 2 * s.emissionRadius;

    Random& rnd = engine_.random();
    // A width of 40 gives -20 to 20. A width of 0 draws no random number.
    auto spread = [&](double width) { return width == 0 ? 0.0 : width * (rnd.unit() - 0.5); };
    for (int i = 0; i < count; ++i) {
        Vec2 local{0, 0};
        switch (s.emissionShape) {
            // Along the local x axis, since the emitter points along negative y.
            case 1: local.x = line * (rnd.unit() - 0.5); break;
            case 2: {
                double a = rnd.unit() * 2 * M_PI;
                local = {s.emissionRadius * std::cos(a), s.emissionRadius * std::sin(a)};
                break;
            }
            case 3: {
                // The square root spreads points evenly over the area. A plain random radius would
                // put half of them within half the radius, which holds only a quarter of the disc.
                double a = rnd.unit() * 2 * M_PI, r = s.emissionRadius * std::sqrt(rnd.unit());
                local = {r * std::cos(a), r * std::sin(a)};
                break;
            }
            default: break;
        }
        Particle p;
        Vec2 at = m.apply(local);
        p.x = at.x;
        p.y = at.y;
        double dir = rad(heading + spread(s.directionVariation));
        // Scaled with the emitter, so one twice as large throws its particles twice as fast.
        double speed = (s.velocityStart + spread(s.velocityVariation)) * size;
        p.vx = speed * std::sin(dir);
        p.vy = -speed * std::cos(dir);
        p.alpha = std::clamp(s.alphaStart + spread(s.alphaVariation), 0.0, 1.0);
        // The birth scale is kept because looping growth returns to it and the growth limit never
        // falls below it.
        p.scale = p.bornScale = std::max(0.0, s.scaleStart + spread(s.scaleVariation));
        p.size = size;
        p.rotation = s.rotationStart + spread(s.rotationVariation) + (s.emissionInDirection ? heading : 0);
        // Turned along its path from the first draw, before any step has run; this replaces the
        // start rotation.
        if (s.autoOrientation && speed != 0) p.rotation = deg(std::atan2(p.vx, -p.vy));
        p.life = std::max(0.0, s.lifeTime);
        p.color = s.colorStart;
        p.emitter = e.id;
        // The cap keeps the index within the list should the product round up to the number of
        // images.
        p.image = images > 1 ? static_cast<uint32_t>(std::min(images - 1, static_cast<size_t>(rnd.unit() * images))) : 0;
        bucket.particles.push_back(p);
    }
}

}  // namespace engine
