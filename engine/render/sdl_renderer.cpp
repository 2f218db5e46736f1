#include "engine/render/sdl_renderer.h"
#include "engine/core/log.h"
#include "engine/render/software_renderer.h"

#include <string>

namespace eng::render {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Window* window)
    : renderer_(renderer), window_(window), drawer_(renderer) {
    // The GPU holds every picture drawn: a second copy in our memory would serve only captures,
    // which read the file again instead.
    drawer_.letPixelsGoOnUpload(true);
}

void SdlRenderer::drawFrame(const DrawList& list) {
    int w = 0, h = 0;
    // The output size, not the window size: on a high-density screen they differ.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 && window_) {
        SDL_GetWindowSize(window_, &w, &h);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawer_.draw(list, w, h);
    SDL_RenderPresent(renderer_);
}

bool SdlRenderer::renderToPixels(const DrawList& list, int width, int height, Pixels& out) {
    std::string error;
    if (renderToTarget(drawer_, list, width, height, out, error)) return true;
    eng::log::error("render: %s", error.c_str());
    return false;
}

std::unique_ptr<Renderer> SdlRenderer::makeCaptureRenderer() const {
    return makeCaptureSoftwareRenderer();
}

}  // namespace eng::render
