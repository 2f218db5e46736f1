#pragma once
// eng::Renderer over an SDL_Renderer that belongs to a window (the desktop backend's GPU
// renderer). It does not own the window or the SDL_Renderer: destroy it first, then them.

#include <SDL.h>

#include "engine/core/renderer.h"
#include "engine/render/sdl_drawer.h"

namespace eng::render {

class SdlRenderer : public Renderer {
  public:
    SdlRenderer(SDL_Renderer* renderer, SDL_Window* window);

    // Clears to black, draws the list stretched to the window's output size, presents.
    void drawFrame(const DrawList& list) override;
    // Draws into a transparent target texture and reads it back (straight alpha).
    bool renderToPixels(const DrawList& list, int width, int height, Pixels& out) override;
    // A software renderer: the GPU renderer belongs to the main thread.
    std::unique_ptr<Renderer> makeCaptureRenderer() const override;

    SdlDrawer& drawer() { return drawer_; }

  private:
    SDL_Renderer* renderer_;
    SDL_Window* window_;
    SdlDrawer drawer_;
};

}  // namespace eng::render
