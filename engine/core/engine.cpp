/*
 * Wires one run together and drives it frame by frame. The constructor makes the parts and hands
 * many of them guard() as their dispatcher, so a throwing handler becomes an error report. step()
 * is the single frame: it reads the clock once, runs posted work and input, then timers,
 * transitions and scenes, then the enterFrame event and the stage hooks, and may draw. Headless
 * runs reach it through advance() on virtual time, the window through run() on real time. Headless
 * renderers are made by the first frame that draws and dropped by resize().
 */
#include "engine/core/engine.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <thread>

#include "engine/audio/fake_mixer_backend.hpp"
#include "engine/audio/sdl_mixer_backend.hpp"
#include "engine/render/offscreen_gl.hpp"
#include "engine/render/render_context.hpp"
#include "engine/util/file_writer.hpp"

namespace engine {

namespace {
std::unique_ptr<MixerBackend> make_backend(bool real) {
    if (real) return SdlMixerBackend::open_or_fake();
    return std::make_unique<FakeMixerBackend>();
}
}  // namespace

// The clock is virtual exactly when there is no window. A profile with an empty platform counts as
// not given and is replaced by the desktop one.
Engine::Engine(EngineOptions opts)
    : opts_(std::move(opts)),
      clock_(!opts_.windowed),
      profile_(opts_.profile.platform.empty() ? device_profile("desktop").value_or(DeviceProfile{}) : opts_.profile),
      random_(opts_.seed) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_InitSubSystem(opts_.windowed ? (SDL_INIT_VIDEO | SDL_INIT_EVENTS) : 0);
    if (opts_.dirs) {
        dirs_ = *opts_.dirs;
    } else if (opts_.windowed) {
        dirs_ = Directories::for_desktop(opts_.resources);
    } else {
        dirs_ = Directories::for_test(opts_.resources);
        // Only a tree made here is deleted by the destructor; directories passed in through the
        // options are left on the disk.
        owns_dirs_ = true;
    }
    // Directories passed in may leave the resource folder empty, and then the option's own path
    // fills it.
    if (dirs_.resources.empty()) dirs_.resources = opts_.resources;
    resources_ = std::make_shared<Resources>(dirs_.resources, dirs_.documents, dirs_.temporary, dirs_.caches);
    for (const auto& root : opts_.more_resources) resources_->add_resource_root(root);
    audio_ = std::make_unique<Audio>(make_backend(opts_.real_audio));

    auto g = [this](const std::function<void()>& fn) { guard(fn); };
    timers_.set_dispatch(g);
    transitions_.set_dispatch(g);
    http_.set_dispatch(g);
    http_.set_loopback_only(opts_.loopback_only || !opts_.windowed);
    audio_->set_dispatch(g);
    // The bus needs the listener's answer back, so it gets the variant of the guard that returns a
    // bool.
    bus_.set_dispatch([this](const std::function<bool()>& fn) { return guard_bool(fn); });

    stage_ = Group::make();
    stage_->name = "stage";
    stage_->is_stage = true;
    stage_->anchorX = stage_->anchorY = 0;
    scene_layer_ = Group::make();
    scene_layer_->name = "scenes";
    overlay_ = Group::make();
    overlay_->name = "overlay";
    // Insertion order is drawing order: the overlay goes in second so that alerts cover the
    // scenes.
    stage_->insert(scene_layer_);
    stage_->insert(overlay_);
    scenes_ = std::make_unique<SceneManager>(scene_layer_);
    scenes_->set_dispatch(g);
    // Only raises a flag, so several scenes destroyed before the next frame cost one release.
    scenes_->set_on_destroyed([this] { release_images_ = true; });
    // Made before any run ends, so it outlives every engine, even one kept in a static.
    file_writer();
    input_ = std::make_unique<Input>(stage_, bus_);
    alerts_ = std::make_unique<Alerts>(overlay_, resources_);
    alerts_->set_dispatch(g);
    // Deferred to the next frame: the alert may open inside the very touch handler it would cancel.
    alerts_->set_on_open([this] { post([this] { input_->cancel_touch(now()); }); });

    if (opts_.windowed) {
        window_ = SDL_CreateWindow("Medlings 3", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts_.window_w,
                                   opts_.window_h, SDL_WINDOW_RESIZABLE);
        if (window_) {
            // An accelerated renderer synced to the display is tried first, then a software one.
            // If both fail the window stays open without a renderer, and draw_frame() has to find
            // another or draw nothing.
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) std::fprintf(stderr, "ENGINE: no window: %s\n", SDL_GetError());
        int w = opts_.window_w, h = opts_.window_h;
        if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
        fit_ = fit_screen(w, h);
    } else {
        fit_ = fit_screen(opts_.window_w, opts_.window_h);
    }
    // Needs both resources_ and alerts_, so it comes after they are made and after fit_ is set.
    refit();
}

// Scenes go first, then the display tree, then the services from the newest back, all while
// timers, transitions and the bus still exist for their handlers. The render context goes before
// the renderer it was built on, and the renderer before its window or surface.
Engine::~Engine() {
    scenes_.reset();  // scenes' destroy handlers may still use the other services
    stage_->clear();
    while (!services_.empty()) services_.pop_back();
    service_index_.clear();
    // The last saves (destroy handlers save too) must be on the disk before the run's folders may go.
    file_writer().flush();
    http_.cancel_all();
    ctx_.reset();
    if (offscreen_) renderer_ = nullptr;  // the offscreen window owns its renderer
    offscreen_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    audio_.reset();
    if (opts_.windowed) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (owns_dirs_) remove_tree_quietly(dirs_.root);
    // Expires after the teardown above. An Owner ended by a scene's destroy handler can therefore
    // still cancel its work here, while one that ends later only forgets its handles.
    alive_.reset();
}

// Passes the current fit on to the parts that depend on it; to be called after each change of
// fit_.
void Engine::refit() {
    resources_->set_hd(fit_.hd);
    alerts_->layout(fit_.screenOriginX, fit_.screenOriginY, fit_.actualContentWidth, fit_.actualContentHeight);
}

// A window keeps its renderer and context and only gets a new fit. Headless targets have a fixed
// pixel size, so they are thrown away, and clearing offscreen_tried_ allows OpenGL another attempt
// at the new size.
void Engine::resize(int px_w, int px_h) {
    fit_ = fit_screen(px_w, px_h);
    if (!opts_.windowed && (surface_ || offscreen_)) {
        // Made again at the new size by the next frame drawn.
        ctx_.reset();
        if (offscreen_) renderer_ = nullptr;
        offscreen_.reset();
        offscreen_tried_ = false;
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    refit();
}

void Engine::guard(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ++errors_;
        if (error_handler_) error_handler_(e.what(), "engine dispatch");
        else std::fprintf(stderr, "ENGINE: unhandled error: %s\n", e.what());
    } catch (...) {
        ++errors_;
        if (error_handler_) error_handler_("unknown error", "engine dispatch");
        else std::fprintf(stderr, "ENGINE: unhandled error of unknown type\n");
    }
}

// A handler that throws counts as answering false, so for a key event it has claimed nothing.
bool Engine::guard_bool(const std::function<bool()>& fn) {
    bool r = false;
    guard([&] { r = fn(); });
    return r;
}

void Engine::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(post_mutex_);
    posted_.push_back(std::move(fn));
}

void Engine::queue_touch(const std::string& phase, Vec2 p) { touches_.push_back({phase, p}); }

bool Engine::key(const std::string& name, const std::string& phase) {
    Event e{"key"};
    e.data = {{"keyName", name}, {"phase", phase}};
    return bus_.dispatch(e);
}

void Engine::system_event(const std::string& type) {
    Event e{"system"};
    e.data = {{"type", type}};
    bus_.dispatch(e);
}

uint64_t Engine::add_stage_hook(Stage s, std::function<void()> fn) {
    hooks_.push_back({next_hook_, s, std::move(fn)});
    // Ids start at 1 and are not reused, so 0 can stand for no hook, and removing an id twice does
    // nothing.
    return next_hook_++;
}

void Engine::remove_stage_hook(uint64_t id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; }), hooks_.end());
}

// Main thread only. The order is what handlers rely on: input arrives before timers and
// transitions move, and hooks run after the enterFrame listeners, stage by stage, before the
// picture is drawn.
void Engine::step() {
    // A frame after a scene went, the scene that replaced it has drawn and holds its images: the rest go.
    if (release_images_) {
        release_images_ = false;
        resources_->release_unused();
    }
    ++frame_;
    // Read once, so the parts that are handed this value agree on the time even if the real clock
    // moves on during the frame.
    int64_t now = clock_.now_ms();
    timers_.begin_frame(frame_, now);
    transitions_.begin_frame(now);
    scenes_->begin_frame(now);

    // The list is swapped out under the lock and run outside it. A posted function can then call
    // post() itself without deadlock, and what it posts waits for the next frame.
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard<std::mutex> lock(post_mutex_);
        posted.swap(posted_);
    }
    for (auto& fn : posted) guard(fn);
    guard([] { file_writer().poll(); });
    // Runs until the queue is empty, so a touch queued by a touch handler is delivered in this
    // same frame. Each entry is copied out before its slot is popped.
    while (!touches_.empty()) {
        QueuedTouch t = touches_.front();
        touches_.pop_front();
        guard([&] { input_->touch(t.phase, t.p, now); });
    }
    http_.poll();
    audio_->update(now);

    timers_.update();
    transitions_.update();
    scenes_->update();

    Event ef{"enterFrame"};
    ef.data = {{"time", now}, {"frame", frame_}};
    bus_.dispatch(ef);
    for (Stage s : {Stage::EnterFrame, Stage::Physics, Stage::Contacts, Stage::Sprites}) {
        // The functions are copied before any runs, so a hook may add or remove hooks without
        // upsetting the loop. One removed by an earlier hook of the same stage still runs this
        // frame; one added to a later stage already does.
        std::vector<std::function<void()>> fns;
        for (const auto& h : hooks_)
            if (h.stage == s) fns.push_back(h.fn);
        for (auto& fn : fns) guard(fn);
    }
    last_frame_ms_ = now;
    if (opts_.windowed || opts_.render_headless) render();
}

// Does nothing on a real clock. The remainder carries the fraction of a millisecond between
// frames: from zero it yields 16, 17 and 17 ms, or 50 ms for three frames. The last frame is cut
// to what is left, so advance(40) steps 16, 17 and 7.
void Engine::advance(int64_t ms) {
    if (!clock_.is_virtual()) return;
    // Frames of 16 and 17 ms keep 60 per second on average.
    int64_t left = ms;
    while (left > 0) {
        virtual_remainder_ += 1000;
        int64_t dt = virtual_remainder_ / 60;
        virtual_remainder_ %= 60;
        dt = std::min(dt, left);
        clock_.advance(dt);
        left -= dt;
        step();
    }
}

// Returns at once when both renderer and context exist. A window arrives with its renderer and
// only needs a context; a headless run tries OpenGL if asked, then falls back to a software
// surface. When nothing works ctx_ stays null, which callers must check.
void Engine::ensure_renderer() {
    if (renderer_ && ctx_) return;
    if (!renderer_ && opts_.headless_gl && !offscreen_tried_) {
        // Set before the attempt, so a machine without offscreen OpenGL is asked, and complained
        // about, once per size and not on each frame.
        offscreen_tried_ = true;
        auto gl = std::make_unique<OffscreenGl>(fit_.px_w, fit_.px_h);
        if (gl->renderer()) {
            renderer_ = gl->renderer();
            offscreen_ = std::move(gl);
        } else {
            std::fprintf(stderr, "ENGINE: headless frames on the software surface: no offscreen OpenGL (%s)\n",
                         gl->why().c_str());
        }
    }
    if (!renderer_) {
        if (!surface_) surface_ = SDL_CreateRGBSurfaceWithFormat(0, fit_.px_w, fit_.px_h, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    if (!renderer_) return;
    ctx_ = std::make_unique<RenderContext>(renderer_, *resources_);
    ctx_->warm_up();
    // Pictures are decoded ahead of their first draw once something draws them; a run that never draws
    // decodes nothing.
    resources_->set_decode_ahead(true);
}

std::string Engine::renderer_name() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "";
    return info.name;
}

void Engine::render() {
    draw_frame();
    // The software surface already holds the finished pixels, so only a window or the offscreen
    // OpenGL target is presented.
    if (ctx_ && (window_ || offscreen_)) SDL_RenderPresent(renderer_);
}

// Draws without presenting, which lets screenshot() read the pixels first. Leaves early, with
// nothing drawn, when no renderer could be made.
void Engine::draw_frame() {
    ensure_renderer();
    if (!ctx_) return;
    ctx_->set_view(fit_.content_to_px(), fit_.scale);
    ctx_->set_effects(&fill_effects(), now());
    prepare_incoming();
    ctx_->begin_frame(background_);
    // The visible area in content coordinates, given as left, top, right and bottom, hence the
    // origin plus the size.
    Bounds visible{fit_.screenOriginX, fit_.screenOriginY, fit_.screenOriginX + fit_.actualContentWidth,
                   fit_.screenOriginY + fit_.actualContentHeight, false};
    ctx_->push_clip(visible);  // black bars outside the design area
    stage_->draw(*ctx_, stage_->local_transform(), stage_->alpha);
    ctx_->pop_clip();
    ctx_->end_frame();
}

// A scene on its way in is still hidden or transparent on the frame after its creation: its textures are
// made then, so the frames it shows on draw without uploading (its creation has the frame before).
void Engine::prepare_incoming() {
    Scene* next = scenes_->changing() ? scenes_->get(scenes_->next_name()) : nullptr;
    std::shared_ptr<Group> view = next ? next->view : nullptr;
    if (!view || view == prepared_.lock()) return;
    // The first frame that sees a view only notes it; the next one prepares it, and the check
    // against prepared_ stops it from being done again.
    if (view != incoming_.lock()) {
        incoming_ = view;
        return;
    }
    prepared_ = view;
    // At rest: the change's effect may have it shrunk or moved for now.
    const Affine at_rest = stage_->local_transform() * scene_layer_->local_transform();
    // Drawn with full alpha and the transforms of its parents alone, leaving out the stage's own
    // alpha.
    ctx_->prepare([&] { view->draw(*ctx_, at_rest, 1); });
}

// Draws the current state without stepping, so no time passes and no handlers of the frame run.
// False means that no finished picture was put at the path.
bool Engine::screenshot(const std::filesystem::path& png) {
    draw_frame();
    if (!ctx_) return false;
    // The software surface can be saved directly and stays the engine's; only a copy read back
    // from a renderer is freed here.
    SDL_Surface* shot = surface_;
    SDL_Surface* owned = nullptr;
    if (!surface_) {
        // Read before the present, while the frame is still in the buffer drawn to.
        owned = SDL_CreateRGBSurfaceWithFormat(0, fit_.px_w, fit_.px_h, 32, SDL_PIXELFORMAT_RGBA32);
        bool read = owned && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, owned->pixels, owned->pitch) == 0;
        SDL_RenderPresent(renderer_);
        if (!read) {
            if (owned) SDL_FreeSurface(owned);
            return false;
        }
        shot = owned;
    }
    if (!shot) return false;
    // Written beside the target and renamed, so a reader never sees half a picture.
    auto tmp = png;
    tmp += ".tmp";
    bool ok = IMG_SavePNG(shot, tmp.c_str()) == 0;
    if (owned) SDL_FreeSurface(owned);
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, png, ec);
    if (!ok || ec) {
        // Reached when saving or renaming failed; the leftover temporary file is removed, and
        // failing at that too changes nothing in the result.
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

// Each turn drains the window's events, steps one frame and sleeps off the rest of its time.
// Returns 1 without sending any system event if the window could not be made, and 0 after a normal
// close.
int Engine::run() {
    if (!window_) return 1;
    system_event("applicationStart");
    const bool simulator = profile_.environment != "device";
    bool mouse_down = false;
    while (!quit_) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        int w = 0, h = 0;
                        // Asks for the output size in pixels, which can differ from the window's
                        // size on high-density displays.
                        SDL_GetRendererOutputSize(renderer_, &w, &h);
                        resize(w, h);
                    } else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                        system_event("applicationSuspend");
                    } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED) {
                        system_event("applicationResume");
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                case SDL_MOUSEMOTION: {
                    // The mouse plays a finger, so moving it with no button held is not a touch.
                    if (ev.type == SDL_MOUSEMOTION && !mouse_down) break;
                    int wx = ev.type == SDL_MOUSEMOTION ? ev.motion.x : ev.button.x;
                    int wy = ev.type == SDL_MOUSEMOTION ? ev.motion.y : ev.button.y;
                    int ww = 1, wh = 1;
                    SDL_GetWindowSize(window_, &ww, &wh);
                    // Mouse positions are in window units and the fit works in pixels. With a
                    // window 360 wide and 720 pixels across, x 90 becomes 180 before it is turned
                    // into content coordinates.
                    Vec2 px{wx * static_cast<double>(fit_.px_w) / ww, wy * static_cast<double>(fit_.px_h) / wh};
                    const char* phase = ev.type == SDL_MOUSEBUTTONDOWN ? "began" : ev.type == SDL_MOUSEBUTTONUP ? "ended" : "moved";
                    // A motion gets here only while the button is held and keeps the flag set; a
                    // release clears it.
                    mouse_down = ev.type != SDL_MOUSEBUTTONUP && (ev.type == SDL_MOUSEBUTTONDOWN || mouse_down);
                    queue_touch(phase, fit_.px_to_content(px));
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    // The system's auto-repeat is dropped, so holding a key gives one "down" and
                    // later one "up".
                    if (ev.key.repeat) break;
                    std::string name = SDL_GetKeyName(ev.key.keysym.sym);
                    // Lowercased so that SDL's "Escape" matches the names below. The character is
                    // taken as unsigned because tolower is undefined for negative values.
                    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
                    // The desktop is the simulator, whose back key is "q"; an Android device profile has "back".
                    if (name == "q" || name == "escape" || name == "ac back") name = simulator ? "q" : "back";
                    key(name, ev.type == SDL_KEYDOWN ? "down" : "up");
                    break;
                }
                default:
                    break;
            }
        }
        int64_t before = clock_.now_ms();
        step();
        int64_t spent = clock_.now_ms() - before;
        // kFrameMs is 16, so a step that took 5 ms is followed by 11 ms of sleep. A present that
        // waited for the display counts as time spent and shortens the sleep.
        if (spent < kFrameMs) SDL_Delay(static_cast<Uint32>(kFrameMs - spent));
    }
    system_event("applicationExit");
    // Closing the window must not cost the player the saves of its last frames.
    file_writer().flush();
    return 0;
}

}  // namespace engine
