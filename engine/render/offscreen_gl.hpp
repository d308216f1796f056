#pragma once
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// The window's OpenGL drawing without a display: a hidden window of SDL's offscreen video driver (EGL) with
// an OpenGL renderer. On a machine without one, renderer() is null and why() says what was missing.
class OffscreenGl {
public:
    OffscreenGl(int w, int h);
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    const std::string& why() const { return why_; }

private:
    bool video_ = false;  // this one holds the process's offscreen video driver
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string why_;
};

}  // namespace engine
