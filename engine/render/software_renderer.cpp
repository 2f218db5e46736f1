/*
 * Draws a DrawList on the CPU: an SdlDrawer works through an SDL software renderer whose output is
 * a surface in memory. The constructor builds surface, renderer and drawer in that order, each
 * needing the one before, so the drawer's presence marks the whole chain as usable. drawFrame
 * leaves its picture on the surface, where readFrame fetches it, while renderToPixels uses a
 * target of its own and leaves that picture alone.
 */
#include "engine/render/software_renderer.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"
#include "engine/render/sdl_drawer.h"

namespace eng::render {

// Members stay null from the first step that failed, so the destructor also copes with a
// half-built set.
struct SoftwareRenderer::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawer> drawer;

    ~Impl() {
        drawer.reset();  // its textures go before the renderer that made them
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

SoftwareRenderer::SoftwareRenderer(int width, int height)
    : impl_(std::make_unique<Impl>()), width_(width), height_(height) {
    // Returning early leaves the drawer null: the object exists, but isValid() is false and the
    // drawing calls give up at once.
    if (width <= 0 || height <= 0) {
        eng::log::error("render: bad software frame size %d x %d", width, height);
        return;
    }
    // ARGB8888 matches the textures, which keeps SDL on its fast blending paths.
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // Without a surface the renderer stays null too, so the single check below catches both
    // failures.
    if (impl_->surface) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->renderer) {
        eng::log::error("render: cannot make a software renderer of %d x %d: %s", width, height,
                        SDL_GetError());
        return;
    }
    impl_->drawer = std::make_unique<SdlDrawer>(impl_->renderer);
}

// Defaulted here, where Impl is complete; unique_ptr cannot delete an incomplete type.
SoftwareRenderer::~SoftwareRenderer() = default;

bool SoftwareRenderer::isValid() const {
    return impl_->drawer != nullptr;
}

void SoftwareRenderer::drawFrame(const DrawList& list) {
    if (!isValid()) return;
    SDL_Renderer* r = impl_->renderer;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    impl_->drawer->draw(list, width_, height_);
    // SDL batches draw calls; flush so the surface really holds the frame.
    SDL_RenderFlush(r);
}

bool SoftwareRenderer::renderToPixels(const DrawList& list, int width, int height, Pixels& out) {
    if (!isValid()) return false;
    std::string error;
    if (renderToTarget(*impl_->drawer, list, width, height, out, error)) return true;
    eng::log::error("render: %s", error.c_str());
    return false;
}

std::unique_ptr<Renderer> SoftwareRenderer::makeCaptureRenderer() const {
    return makeCaptureSoftwareRenderer();
}

bool SoftwareRenderer::readFrame(Pixels& out) const {
    if (!isValid()) return false;
    out.width = width_, out.height = height_;
    out.rgba.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    SDL_Surface* s = impl_->surface;
    // Read the surface directly: the renderer's current target is always the surface between
    // calls, and this stays const.
    if (SDL_ConvertPixels(width_, height_, s->format->format, s->pixels, s->pitch,
                          SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width_ * 4) != 0) {
        // Emptied so that a failed read does not leave a zeroed picture of plausible size.
        out = {};
        return false;
    }
    return true;
}

std::unique_ptr<Renderer> makeSoftwareRenderer(int width, int height) {
    auto renderer = std::make_unique<SoftwareRenderer>(width, height);
    if (!renderer->isValid()) return nullptr;
    return renderer;
}

std::unique_ptr<Renderer> makeCaptureSoftwareRenderer() {
    // 1 x 1 is the smallest size the constructor accepts; renderToPixels takes its own width and
    // height.
    return makeSoftwareRenderer(1, 1);
}

}  // namespace eng::render
