#pragma once
// What the engine needs from a drawing backend. No SDL types here: the SDL renderer (GPU window
// or software surface) lives in engine/render.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/draw_list.h"

namespace eng {

// An RGBA image in memory: straight alpha, rows top to bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Draws a frame to the screen (a window presents it; a headless target keeps it).
    virtual void drawFrame(const DrawList& list) = 0;
    // Draws a list into an off-screen transparent target of the given size and reads it back.
    virtual bool renderToPixels(const DrawList& list, int width, int height, Pixels& out) = 0;
    // A renderer of its own for one capture, made on the main thread and then used (and
    // destroyed) by the capture worker alone, so a picture is drawn away from the frame. Null
    // when this renderer has none to give: its captures fail.
    virtual std::unique_ptr<Renderer> makeCaptureRenderer() const { return nullptr; }
};

// Encodes straight-alpha RGBA as PNG and writes it to `path` through a temporary file renamed
// over it. Safe to call from any thread. Returns false (and fills `error`) on failure.
bool writePng(const Pixels& pixels, const std::string& path, std::string& error);

}  // namespace eng
