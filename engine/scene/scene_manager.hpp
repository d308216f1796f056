#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"

namespace engine {

enum class Phase { Will, Did };

// A screen. Its view is made by the manager before create and removed after destroy.
class Scene {
public:
    virtual ~Scene() = default;
    std::shared_ptr<Group> view;
    std::string name;
    virtual void create() {}
    virtual void show(Phase) {}
    virtual void hide(Phase) {}
    virtual void destroy() {}
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

// Named scenes and the change between them:
// old hide will, new create, new show will, the effect, old hide did, new show did.
class SceneManager {
public:
    explicit SceneManager(std::shared_ptr<Group> layer) : layer_(std::move(layer)) {}
    ~SceneManager();

    void register_scene(const std::string& name, SceneFactory factory);
    bool has_scene(const std::string& name) const { return factories_.count(name) != 0; }
    // False when the scene is unknown or a change is running (the first change wins).
    bool go_to(const std::string& name, const std::string& effect = "", int time_ms = 0);
    // Destroys a scene; one on screen or in a running change is destroyed once it has gone.
    bool remove_scene(const std::string& name);
    bool changing() const { return change_.has_value(); }
    std::string current_name() const { return current_; }
    // The scene a running change leads to; empty when none runs.
    std::string next_name() const { return change_ ? change_->to : std::string(); }
    std::string previous_name() const { return previous_; }
    Scene* current() const;
    Scene* get(const std::string& name) const;

    void begin_frame(int64_t now) { now_ = now; }
    void update();
    void set_dispatch(std::function<void(const std::function<void()>&)> guard) { guard_ = std::move(guard); }
    // Called once a destroyed scene and its view are gone.
    void set_on_destroyed(std::function<void()> fn) { on_destroyed_ = std::move(fn); }

private:
    struct Change {
        std::string from, to, effect;
        int time = 0;
        int64_t start = 0;
        bool started = false;
    };
    void apply_effect(double p);
    void finish();
    void remove_pending();
    std::vector<std::string> pending_remove_;
    void call(const std::function<void()>& fn);
    std::shared_ptr<Group> layer_;
    std::map<std::string, SceneFactory> factories_;
    std::map<std::string, std::unique_ptr<Scene>> live_;
    std::optional<Change> change_;
    std::string current_, previous_;
    int64_t now_ = 0;
    std::function<void(const std::function<void()>&)> guard_;
    std::function<void()> on_destroyed_;
};

}  // namespace engine
