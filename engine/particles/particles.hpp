#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/particles/particle_layer.hpp"
#include "engine/particles/particle_type.hpp"

namespace engine {

class Engine;

// An emitter on the display. Its position, rotation (its direction: 0 points up, clockwise) and scale,
// taken through its groups, place, aim and size the particles it emits. Removing it from the display
// deletes it from the package. Made by Particles::newEmitter.
class ParticleEmitter : public DisplayObject {
public:
    const char* kind() const override { return "emitter"; }
    Bounds local_bounds() const override { return {}; }
    bool hit_self(Vec2) const override { return false; }
    // A small marker, shown only when the emitter was made visible.
    void draw(RenderContext& ctx, const Affine& world, double alpha) const override;

private:
    friend class Particles;
    ParticleEmitter() = default;
};

// A particle of the emitter came to its natural end (its lifetime, or faded or shrunk to nothing).
struct ParticleEndEvent {
    std::string emitterName;
    double x = 0, y = 0;  // in the units of the group it was drawn into
    double scale = 1;     // as drawn, the emitter's scale included
};
using ParticleListener = std::function<void(const ParticleEndEvent&)>;

// Particle types and emitters by name, reached as engine.service<Particles>(). Particles are drawn by
// one layer per group they go into, placed on top of that group when its first particle is born and
// taken out when its last one ends. Randomness comes from the engine's seeded generator.
// Operations naming an unknown type or emitter return false and print one debug line; queries only answer.
class Particles {
public:
    explicit Particles(Engine& engine);
    ~Particles();
    Particles(const Particles&) = delete;
    Particles& operator=(const Particles&) = delete;

    // Making a type or an emitter under a name in use replaces the old one; deleting one leaves the
    // particles it made to end their lives.
    bool newParticleType(const std::string& name, ParticleTypeSettings settings);
    bool hasParticleType(const std::string& name) const;
    bool deleteParticleType(const std::string& name);
    // One setting by its field name, e.g. ("scaleStart", 0.5) or ("colorStart", Color{1, 0.8, 0.5}).
    bool setParticleProperty(const std::string& type, const std::string& key, const ParticleValue& value);

    // Direction in degrees becomes the emitter's rotation. A looping emitter repeats its run until stopped.
    std::shared_ptr<ParticleEmitter> newEmitter(const std::string& name, double x, double y, double direction = 0,
                                                bool visible = false, bool loop = true);
    std::shared_ptr<ParticleEmitter> getEmitter(const std::string& name) const;
    bool deleteEmitter(const std::string& name);

    // rate: particles per second, emitted from delay ms after the start for duration ms; the run lasts
    // until the last attached type is done. Attaching a type again changes its figures.
    bool attachParticleType(const std::string& emitter, const std::string& type, double rate, double duration,
                            double delay = 0);
    bool isAttached(const std::string& emitter, const std::string& type) const;
    bool changeEmissionRate(const std::string& emitter, const std::string& type, double rate);

    // Plain: emits over time, as attached. Single run: the same as emitterBurst.
    bool startEmitter(const std::string& emitter, bool singleRun = false);
    // Fires one run's particles at once: rate x duration of every attached type (rate itself when the
    // duration is 0, at least one when the rate is above 0), ignoring delays. Leaves a running emitter running.
    bool emitterBurst(const std::string& emitter);
    bool stopEmitter(const std::string& emitter);
    // Started and its run not over (a looping emitter until stopped).
    bool emitterIsActive(const std::string& emitter) const;
    // Takes away the living particles it emitted.
    bool clearParticles(const std::string& emitter);
    // Every frame the emitter moves to the object's origin plus the offsets (content units); a null
    // object, or the object leaving the display, ends the following.
    bool followObject(const std::string& emitter, const DisplayPtr& obj, double offsetX = 0, double offsetY = 0);
    // Called after the frame's update for each of its particles that came to its natural end; null removes it.
    bool setEmitterListener(const std::string& emitter, ParticleListener fn);

    // Deletes every type, emitter and particle. The automatic update is left as it is.
    void cleanUp();
    // The update runs in every frame's enterFrame stage; it starts when the package is made.
    void startAutoUpdate();
    void stopAutoUpdate();
    bool autoUpdating() const { return hook_ != 0; }

    size_t particleCount() const;
    size_t emitterCount() const { return emitters_.size(); }
    size_t particleCount(const std::string& emitter) const;

private:
    struct Attachment;
    struct EmitterRec;
    struct LayerRec {
        std::weak_ptr<Group> group;
        std::shared_ptr<ParticleLayer> layer;
    };
    struct Ended {
        uint32_t emitter;
        double x, y, scale;
    };

    void tick();
    void update(double ms);
    void follow(EmitterRec& e);
    void step_layer(ParticleLayer& layer, double ms);
    void run_schedule(EmitterRec& e, double ms);
    void spawn(EmitterRec& e, const std::shared_ptr<ParticleTypeState>& type, int count);
    ParticleLayer& layer_for(const std::shared_ptr<Group>& g);
    void drop_dead_layers(bool empty_too);
    void forget_emitter(uint32_t id);
    EmitterRec* find(const std::string& emitter, const char* what) const;

    Engine& engine_;
    std::shared_ptr<char> alive_;  // removal hooks on emitters outliving the package check it
    std::map<std::string, std::shared_ptr<ParticleTypeState>> types_;
    std::map<std::string, std::unique_ptr<EmitterRec>> emitters_;
    std::unordered_map<uint32_t, EmitterRec*> by_id_;
    std::vector<LayerRec> layers_;
    std::vector<Ended> ended_;
    uint32_t next_id_ = 1;
    uint64_t hook_ = 0;
    int64_t last_ms_ = 0;
};

}  // namespace engine
