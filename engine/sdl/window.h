#pragma once
// The desktop window: a resizable SDL window with a renderer that presents in step with the
// display where it can. The design space is stretched to fill it (exact fit, x and y apart).
//
// NOTE: the director's renderer (makeRenderer) and view (makeView) refer to this window's SDL
// objects: destroy the director before the window.

#include <memory>
#include <string>

#include "engine/core/director.h"
#include "engine/core/renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng::sdl {

struct WindowOptions {
    // Empty: the program's own title (ProgramNames).
    std::string title;
    int width = 1024, height = 768;
    bool fullscreen = false;
    bool vsync = true;
};

class Window {
  public:
    // SDL's video subsystem must be up. Throws std::runtime_error when no window can be made.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // A View for the director: the drawing surface's size in pixels.
    std::unique_ptr<View> makeView();
    // The director's renderer: draws a frame stretched to the window and presents it.
    std::unique_ptr<Renderer> makeRenderer();

    void toggleFullscreen();
    bool isFullscreen() const;
    // The window in window coordinates (what mouse positions are given in).
    Size windowSize() const;
    // The drawing surface in pixels.
    Size pixelSize() const;
    // Whether the renderer waits for the display's refresh when it presents.
    bool hasVsync() const { return vsync_; }
    // The display's refresh rate in Hz (60 when SDL cannot tell).
    int refreshRate() const;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
};

}  // namespace eng::sdl
