#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/base/event_bus.hpp"
#include "engine/core/alerts.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/timers.hpp"
#include "engine/core/transitions.hpp"
#include "engine/display/display_object.hpp"
#include "engine/effects/fill_effects.hpp"
#include "engine/input/input.hpp"
#include "engine/input/screen.hpp"
#include "engine/net/http.hpp"
#include "engine/render/resources.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/util/files.hpp"
#include "engine/util/random.hpp"
#include "engine/util/system_info.hpp"
#include "engine/util/url_opener.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class RenderContext;
class OffscreenGl;

struct EngineOptions {
    bool windowed = false;          // a real window and the real clock; otherwise headless and virtual
    bool real_audio = false;        // SDL_mixer; otherwise the recording fake mixer
    int window_w = 360, window_h = 570;
    std::filesystem::path resources = "resources";
    std::vector<std::filesystem::path> more_resources;  // looked in after `resources`, in order (rendered art)
    std::optional<Directories> dirs;  // default: desktop folders when windowed, a fresh temporary tree otherwise
    DeviceProfile profile;          // the device the run pretends to be
    uint64_t seed = 1;
    bool render_headless = false;   // draw every headless frame (screenshots draw on demand anyway)
    // Headless frames through OpenGL on SDL's offscreen video driver, as the window draws, where the machine
    // has it; the software surface otherwise.
    bool headless_gl = false;
    // Requests only to this machine (Http::set_loopback_only): always headless, where tests, tools and
    // benchmarks run; a window only when asked, as its smoke test does.
    bool loopback_only = false;
};

// Everything of one run: clock, events, timers, transitions, display, scenes, input, audio, network,
// alerts, URL opener, system info and directories. Single-threaded; other threads only post().
class Engine {
public:
    explicit Engine(EngineOptions opts = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Clock& clock() { return clock_; }
    int64_t now() const { return clock_.now_ms(); }
    uint64_t frame() const { return frame_; }
    EventBus& events() { return bus_; }
    Timers& timers() { return timers_; }
    Transitions& transitions() { return transitions_; }
    // Expires when the engine has wound down, for records that outlive it (the game's, dropped after it).
    std::weak_ptr<const void> lifetime() const { return alive_; }
    SceneManager& scenes() { return *scenes_; }
    Input& input() { return *input_; }
    Audio& audio() { return *audio_; }
    Http& http() { return http_; }
    Alerts& alerts() { return *alerts_; }
    UrlOpener& urls() { return urls_; }
    Random& random() { return random_; }
    const DeviceProfile& system() const { return profile_; }
    DeviceProfile& system() { return profile_; }
    const Directories& dirs() const { return dirs_; }
    const std::shared_ptr<Resources>& resources() const { return resources_; }
    // The named fill effects the game defines, and the filtered images fills are drawn from.
    FillEffects& fill_effects() { return fill_effects_; }
    const ScreenFit& screen() const { return fit_; }
    bool windowed() const { return opts_.windowed; }

    // Display layers: the stage holds the scenes' layer, then the overlay layer above every scene.
    const std::shared_ptr<Group>& stage() const { return stage_; }
    const std::shared_ptr<Group>& scene_layer() const { return scene_layer_; }
    const std::shared_ptr<Group>& overlay() const { return overlay_; }

    // One frame: input, timers, transitions, enterFrame, physics, contacts, sprites, render.
    void step();
    // Virtual clock: steps 60 fps frames until ms have passed.
    void advance(int64_t ms);
    // The window's loop; returns when the window closes.
    int run();
    void quit() { quit_ = true; }

    // Queue input for the next frame (the window's events, the harness).
    void queue_touch(const std::string& phase, Vec2 content_point);
    // Keys go out at once as the "key" event; true when a listener claimed it.
    bool key(const std::string& name, const std::string& phase);
    void system_event(const std::string& type);  // applicationStart, applicationSuspend, applicationResume, applicationExit

    // Runs fn on the main thread at the next frame; safe from any thread.
    void post(std::function<void()> fn);

    // Every handler the engine runs goes through here: an escaping exception becomes an error report.
    void guard(const std::function<void()>& fn);
    bool guard_bool(const std::function<bool()>& fn);
    using ErrorHandler = std::function<void(const std::string& message, const std::string& trace)>;
    void set_error_handler(ErrorHandler h) { error_handler_ = std::move(h); }
    int errors_reported() const { return errors_; }

    // Hooks of the frame's later stages, for physics, contacts and sprites.
    enum class Stage { EnterFrame, Physics, Contacts, Sprites };
    uint64_t add_stage_hook(Stage s, std::function<void()> fn);
    void remove_stage_hook(uint64_t id);

    // Services made on first use and owned by the run (physics, particles, sprites...). T is made as
    // T(Engine&) and destroyed, newest first, before the engine's own parts.
    template <typename T>
    T& service() {
        auto key = std::type_index(typeid(T));
        auto it = service_index_.find(key);
        if (it != service_index_.end()) return *static_cast<T*>(services_[it->second].get());
        auto owned = std::shared_ptr<T>(new T(*this));
        T& ref = *owned;
        service_index_[key] = services_.size();
        services_.push_back(std::move(owned));
        return ref;
    }
    template <typename T>
    T* find_service() {
        auto it = service_index_.find(std::type_index(typeid(T)));
        return it == service_index_.end() ? nullptr : static_cast<T*>(services_[it->second].get());
    }

    // Rendering: headless frames go to an off-screen surface.
    void resize(int px_w, int px_h);
    // What a frame is cleared to before the stage is drawn; black unless set.
    void set_background(Color c) { background_ = c; }
    Color background() const { return background_; }
    void render();
    bool screenshot(const std::filesystem::path& png);
    // The software surface headless frames are drawn on; null while they go through OpenGL.
    SDL_Surface* headless_surface() const { return surface_; }
    RenderContext* render_context() { return ctx_.get(); }
    // The SDL renderer frames are drawn by ("opengl", "software"...), once one is made.
    std::string renderer_name() const;

    static constexpr int64_t kFrameMs = 1000 / 60;

private:
    void ensure_renderer();
    void draw_frame();
    void prepare_incoming();
    void refit();
    EngineOptions opts_;
    std::shared_ptr<const void> alive_ = std::make_shared<char>();
    Clock clock_;
    EventBus bus_;
    Timers timers_;
    Transitions transitions_;
    Directories dirs_;
    DeviceProfile profile_;
    Random random_;
    UrlOpener urls_;
    Http http_;
    std::shared_ptr<Resources> resources_;
    FillEffects fill_effects_{[this](const std::function<void()>& fn) { guard(fn); }};
    std::unique_ptr<Audio> audio_;
    std::shared_ptr<Group> stage_, scene_layer_, overlay_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Alerts> alerts_;
    ScreenFit fit_;
    uint64_t frame_ = 0;
    int64_t last_frame_ms_ = 0;
    int64_t virtual_remainder_ = 0;
    bool quit_ = false;
    Color background_{0, 0, 0, 1};
    ErrorHandler error_handler_;
    int errors_ = 0;
    struct Hook { uint64_t id; Stage stage; std::function<void()> fn; };
    std::vector<Hook> hooks_;
    uint64_t next_hook_ = 1;
    struct QueuedTouch { std::string phase; Vec2 p; };
    std::deque<QueuedTouch> touches_;
    std::mutex post_mutex_;
    std::vector<std::function<void()>> posted_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<OffscreenGl> offscreen_;
    bool offscreen_tried_ = false;
    std::unique_ptr<RenderContext> ctx_;
    std::weak_ptr<Group> incoming_, prepared_;  // the view of the scene on its way in, and the last one prepared
    bool owns_dirs_ = false;
    bool release_images_ = false;  // a scene went: its images go once a frame has drawn what replaced it
    std::unordered_map<std::type_index, size_t> service_index_;
    std::vector<std::shared_ptr<void>> services_;
};

}  // namespace engine
