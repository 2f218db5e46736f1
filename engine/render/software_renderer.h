#pragma once
// SDL's software renderer on an in-memory surface: needs no SDL_Init, no window and no video
// driver, so headless runs, tests and tools can draw. No SDL types in this header.

#include <memory>

#include "engine/core/renderer.h"

namespace eng::render {

class SoftwareRenderer : public Renderer {
  public:
    // The frame size in pixels; design space is stretched to it (exact fit).
    SoftwareRenderer(int width, int height);
    ~SoftwareRenderer() override;

    // True when the surface and renderer could be made; a failed one draws nothing and says why
    // on stderr once.
    bool isValid() const;
    int width() const { return width_; }
    int height() const { return height_; }

    // Clears to opaque black and draws; the frame stays on the surface until the next one.
    void drawFrame(const DrawList& list) override;
    // Draws into a separate transparent target and reads it back (straight alpha).
    bool renderToPixels(const DrawList& list, int width, int height, Pixels& out) override;
    // Another software renderer, for a capture drawn on the worker while this one draws frames.
    std::unique_ptr<Renderer> makeCaptureRenderer() const override;
    // The last frame drawn (opaque RGBA, width() x height()).
    bool readFrame(Pixels& out) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_, height_;
};

// A software renderer of that frame size, or null (after a message on stderr) if SDL cannot make
// one; a director with no renderer draws nothing and its captures fail cleanly.
std::unique_ptr<Renderer> makeSoftwareRenderer(int width, int height);
// The one a capture draws with: it draws only into its 1024 x 768 target, so its own surface is
// a single pixel.
std::unique_ptr<Renderer> makeCaptureSoftwareRenderer();

}  // namespace eng::render
