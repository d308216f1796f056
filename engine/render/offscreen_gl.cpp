#include "engine/render/offscreen_gl.hpp"

#include <SDL.h>

#include <cstring>

namespace engine {

namespace {
// The video driver is one per process and SDL does not count its starts, so the engines that draw offscreen
// share it and the last one gone stops it.
int g_video_users = 0;
}  // namespace

OffscreenGl::OffscreenGl(int w, int h) {
    const char* running = SDL_GetCurrentVideoDriver();
    if (running && std::strcmp(running, "offscreen") != 0) {
        why_ = std::string("the video driver in use is ") + running;
        return;
    }
    if (!running && SDL_VideoInit("offscreen") != 0) {
        why_ = SDL_GetError();
        return;
    }
    video_ = true;
    ++g_video_users;
    window_ = SDL_CreateWindow("offscreen", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
        why_ = SDL_GetError();
        return;
    }
    const int n = SDL_GetNumRenderDrivers();
    for (int i = 0; i < n && !renderer_; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strncmp(info.name, "opengl", 6) == 0)
            renderer_ = SDL_CreateRenderer(window_, i, SDL_RENDERER_ACCELERATED);
    }
    if (!renderer_) why_ = std::string("no OpenGL renderer: ") + SDL_GetError();
}

OffscreenGl::~OffscreenGl() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_ && --g_video_users == 0) SDL_VideoQuit();
}

}  // namespace engine
