/*
 * Owns the SDL window and its renderer, and hands the director a view and a renderer built on
 * them. The constructor either gets both or throws, so the other methods can use the two pointers
 * without checking. Sizes, full-screen state and refresh rate are asked of SDL at each call rather
 * than stored, so they follow resizes and moves between displays.
 */
#include "engine/sdl/window.h"

#include <SDL.h>

#include <stdexcept>

#include "engine/core/freed_memory.h"
#include "engine/core/program_names.h"
#include "engine/render/sdl_renderer.h"

namespace eng::sdl {
namespace {

// Holds a reference to the window and asks it for the size each time, so a resize shows at the
// next call.
class WindowView : public View {
  public:
    explicit WindowView(const Window& w) : window_(w) {}
    Size frameSize() const override { return window_.pixelSize(); }

  private:
    const Window& window_;
};

}  // namespace

Window::Window(const WindowOptions& o) {
    // A window's game lives long and its screens' pictures come and go with them.
    setFreedMemoryPolicy(FreedMemory::GiveBackLargeBlocks);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const std::string& title = o.title.empty() ? programNames().windowTitle : o.title;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               o.width, o.height, flags);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    const Uint32 vsyncFlag = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // Tries acceleration first, then whatever driver SDL picks with the same vsync wish, and last
    // the software renderer without vsync.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, vsyncFlag);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        // The message is copied before the window is destroyed, as later SDL calls may replace it.
        // The window must be destroyed by hand: a destructor does not run for an object whose
        // constructor throws.
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw std::runtime_error("cannot draw in the window: " + error);
    }
    SDL_RendererInfo info{};
    // Records what the renderer reports, not what was asked for; if the query fails, vsync_ stays
    // false.
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

Window::~Window() {
    // The renderer draws into the window, so it goes first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

std::unique_ptr<View> Window::makeView() {
    return std::make_unique<WindowView>(*this);
}

std::unique_ptr<Renderer> Window::makeRenderer() {
    return std::make_unique<render::SdlRenderer>(renderer_, window_);
}

void Window::toggleFullscreen() {
    // Desktop full screen keeps the display's own mode: no mode switch, no flicker.
    SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

Size Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// On a high-density display this can exceed windowSize, for example 2048 by 1536 for a 1024 by 768
// window. If the renderer cannot tell, the window size stands in.
Size Window::pixelSize() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // SDL reports a rate of 0 when it is unspecified, which also falls back to 60.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

}  // namespace eng::sdl
