#pragma once
// Draws an engine DrawList with any SDL_Renderer: the GPU renderer of a window, or SDL's software
// renderer on a surface. SDL types are fine here; engine/core never sees them.
//
// Design space (1024 x 768, y up) is stretched to the output size with independent x and y
// factors (the exact-fit policy) and flipped so y runs down as SDL wants.
//
// GPU copies of textures are made on first use and cached per Texture object. The cache holds
// only weak references: a copy whose Texture is gone is destroyed at the next draw. A drawer is
// used by one thread at a time (a window's on the main thread, a capture's on its worker).
//
// NOTE: the drawer's SDL textures belong to its SDL_Renderer. Destroy the drawer (and anything
// owning one, such as SdlRenderer) before the SDL_Renderer.

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/draw_list.h"
#include "engine/core/renderer.h"

namespace eng::render {

class SdlDrawer {
  public:
    explicit SdlDrawer(SDL_Renderer* renderer);
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    // Draws the list onto the renderer's current target, whose size is outW x outH pixels.
    // Does not clear and does not present.
    void draw(const DrawList& list, int outW, int outH);

    // Drops every cached GPU copy (they are made again when next drawn, from the texture's file
    // when its CPU pixels went).
    void clearCache();
    // Lets each texture's CPU pixels go once its copy is made (see Texture::letPixelsGo): for a
    // window, whose copies live in the GPU's memory. A software target's copies are CPU memory
    // anyway, and headless runs keep pixels for their captures, so it is off by default.
    void letPixelsGoOnUpload(bool on) { letPixelsGoOnUpload_ = on; }
    size_t cachedTextures() const { return cache_.size(); }
    SDL_Renderer* renderer() const { return renderer_; }

  private:
    struct Entry {
        std::weak_ptr<const Texture> owner;
        SDL_Texture* texture = nullptr;
    };
    SDL_Texture* textureFor(const TexturePtr& texture);
    void dropExpired();
    void drawOne(const DrawCommand& cmd, float sx, float sy, float outH);

    SDL_Renderer* renderer_;
    std::unordered_map<const Texture*, Entry> cache_;  // texture null: could not be made
    bool letPixelsGoOnUpload_ = false;
};

// Renders `list` into a fresh transparent w x h target of `drawer`'s renderer and reads it back
// as straight-alpha RGBA (SDL's blending onto a transparent target leaves premultiplied colour,
// which is divided out here). Restores the renderer's previous target. False + error on failure.
bool renderToTarget(SdlDrawer& drawer, const DrawList& list, int w, int h, Pixels& out,
                    std::string& error);

// Turns premultiplied RGBA into straight alpha in place.
void unpremultiply(Pixels& pixels);

}  // namespace eng::render
