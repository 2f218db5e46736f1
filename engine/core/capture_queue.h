#pragma once
// Internal to the engine: the render-to-texture pipeline behind Director::captureNode.
//
// record() keeps the draw list (and so its textures) as it was at the moment of the call.
// afterDraw() runs in step (5) of the next frame: it hands each recorded list, with a renderer of
// its own, to a worker thread, which draws it into a 1024 x 768 RGBA target and encodes the PNG
// (temporary name, then rename). The textures' pixels the worker reads are immutable buffers it
// holds (Texture::pixelsOrReread), so the main thread may drop the texture or let its pixels go.
// deliverCompleted() runs at the start of every frame on the main thread and calls the callbacks
// of the writes that have finished; with `wait` it first waits for every write started so far,
// so headless runs see the same frames on every machine.

#include <filesystem>
#include <memory>

#include "engine/core/director.h"

namespace eng {

class CaptureQueue {
  public:
    CaptureQueue();
    ~CaptureQueue();  // waits for writes in flight; their callbacks are dropped
    void record(DrawList list, std::filesystem::path path, Director::SaveCallback done);
    void afterDraw(Renderer* renderer);
    void deliverCompleted(bool wait);
    int pending() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
