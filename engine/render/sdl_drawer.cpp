#include "engine/render/sdl_drawer.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng::render {

namespace {

// ARGB8888 is the format SDL's software blitters have fast paths for; the GPU renderers take it
// natively too. Textures are uploaded in it whatever the renderer.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_Color toSdl(Color4B c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlDrawer::~SdlDrawer() {
    clearCache();
}

void SdlDrawer::clearCache() {
    for (auto& [key, entry] : cache_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    cache_.clear();
}

void SdlDrawer::dropExpired() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* SdlDrawer::textureFor(const TexturePtr& texture) {
    auto it = cache_.find(texture.get());
    // An expired entry at this address belonged to an earlier Texture that was freed and whose
    // memory now holds this one: never reuse its pixels.
    if (it != cache_.end() && !it->second.owner.expired()) return it->second.texture;
    if (it != cache_.end()) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        cache_.erase(it);
    }
    const int w = texture->width, h = texture->height;
    if (w <= 0 || h <= 0) return nullptr;
    std::string why;
    const PixelBuffer pixels = texture->pixelsOrReread(why);
    if (!pixels || pixels->size() < texture->pixelBytes()) {
        if (pixels) why = "fewer pixels than its size";
        eng::log::error("render: cannot upload %s: %s", texture->name.c_str(), why.c_str());
        // Remembered as unusable while the texture lives: no new attempt (and message) a frame.
        cache_[texture.get()] = {texture, nullptr};
        return nullptr;
    }

    SDL_Texture* made =
        SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!made) {
        eng::log::error("render: cannot upload %s (%d x %d): %s", texture->name.c_str(), w, h,
                        SDL_GetError());
        return nullptr;
    }
    std::vector<uint8_t> converted(static_cast<size_t>(w) * h * 4);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, pixels->data(), w * 4, kTextureFormat,
                      converted.data(), w * 4);
    SDL_UpdateTexture(made, nullptr, converted.data(), w * 4);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    cache_[texture.get()] = {texture, made};
    if (letPixelsGoOnUpload_) texture->letPixelsGo();
    return made;
}

void SdlDrawer::draw(const DrawList& list, int outW, int outH) {
    dropExpired();
    const float sx = static_cast<float>(outW) / kDesignSize.width;
    const float sy = static_cast<float>(outH) / kDesignSize.height;
    for (const DrawCommand& cmd : list) drawOne(cmd, sx, sy, static_cast<float>(outH));
}

void SdlDrawer::drawOne(const DrawCommand& cmd, float sx, float sy, float outH) {
    if (cmd.color.a == 0 || cmd.quad.size.width == 0 || cmd.quad.size.height == 0) return;
    SDL_Texture* tex = nullptr;
    int texW = 0, texH = 0;
    if (cmd.texture) {
        tex = textureFor(cmd.texture);
        if (!tex) return;  // an empty or unusable image draws nothing, like an empty sprite
        texW = cmd.texture->width, texH = cmd.texture->height;
    }
    const SDL_BlendMode blend = cmd.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;

    // Corners in node space: bottom-left, bottom-right, top-right, top-left (y up). The top row of
    // the image (v0) sits at the quad's top edge.
    const Rect& q = cmd.quad;
    const Vec2 corners[4] = {
        {q.minX(), q.minY()}, {q.maxX(), q.minY()}, {q.maxX(), q.maxY()}, {q.minX(), q.maxY()}};
    const float u0 = cmd.uv.minX(), u1 = cmd.uv.maxX(), v0 = cmd.uv.minY(), v1 = cmd.uv.maxY();
    const SDL_FPoint uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    SDL_FPoint px[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 w = cmd.transform.apply(corners[i]);
        px[i] = {w.x * sx, outH - w.y * sy};
    }

    // Upright (allowing the float dust of a 180 degree turn, which is a double mirror): a plain
    // copy, many times faster than geometry in software.
    const Affine& t = cmd.transform;
    if (t.a * t.d - t.b * t.c == 0) return;  // scaled to nothing on some axis
    const float dust = 1e-6f * (std::fabs(t.a) + std::fabs(t.d));
    if (std::fabs(t.b) <= dust && std::fabs(t.c) <= dust && t.a != 0 && t.d != 0) {
        // Mirroring (negative scale, or a flipped uv rectangle) becomes SDL's flip flags.
        const float x0 = std::min(px[0].x, px[2].x), x1 = std::max(px[0].x, px[2].x);
        const float y0 = std::min(px[0].y, px[2].y), y1 = std::max(px[0].y, px[2].y);
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        if (!tex) {
            SDL_SetRenderDrawBlendMode(renderer_, blend);
            SDL_SetRenderDrawColor(renderer_, cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        const bool flipH = (px[1].x < px[0].x) != (u1 < u0);
        const bool flipV = (px[3].y > px[0].y) != (v1 < v0);
        const float su = std::min(u0, u1) * texW, sv = std::min(v0, v1) * texH;
        const float sw = std::fabs(u1 - u0) * texW, sh = std::fabs(v1 - v0) * texH;
        SDL_Rect src{static_cast<int>(std::lround(su)), static_cast<int>(std::lround(sv)),
                     static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
        if (src.w <= 0 || src.h <= 0) return;
        SDL_SetTextureBlendMode(tex, blend);
        SDL_SetTextureColorMod(tex, cmd.color.r, cmd.color.g, cmd.color.b);
        SDL_SetTextureAlphaMod(tex, cmd.color.a);
        const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0) {
            SDL_RenderCopyF(renderer_, tex, &src, &dst);
        } else {
            SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }

    // Rotated or skewed: two triangles, each with its own three vertices. SDL 2.26's software
    // renderer turns two triangles that share two vertex indices and span an upright rectangle
    // into a plain copy, which loses the texture's turn (a quad turned by 90 degrees drew
    // unturned, and its rectangle test misfires on other shapes too). Distinct indices never
    // match, so the triangles are always rasterised as given. The tint rides on the vertex
    // colours, so the texture's own modulation must be neutral.
    const SDL_Color color = toSdl(cmd.color);
    static const int kCorner[6] = {0, 1, 2, 0, 2, 3};
    static const int kIndices[6] = {0, 1, 2, 3, 4, 5};
    SDL_Vertex verts[6];
    for (int i = 0; i < 6; ++i) verts[i] = {px[kCorner[i]], color, uvs[kCorner[i]]};
    if (tex) {
        SDL_SetTextureBlendMode(tex, blend);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
    }
    SDL_RenderGeometry(renderer_, tex, verts, 6, kIndices, 6);
}

void unpremultiply(Pixels& pixels) {
    uint8_t* p = pixels.rgba.data();
    const size_t n = pixels.rgba.size() / 4;
    for (size_t i = 0; i < n; ++i, p += 4) {
        const unsigned a = p[3];
        if (a == 255) continue;
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            p[c] = static_cast<uint8_t>(std::min(255u, (p[c] * 255u + a / 2) / a));
        }
    }
}

bool renderToTarget(SdlDrawer& drawer, const DrawList& list, int w, int h, Pixels& out,
                    std::string& error) {
    SDL_Renderer* r = drawer.renderer();
    if (w <= 0 || h <= 0) {
        error = "bad target size " + std::to_string(w) + " x " + std::to_string(h);
        return false;
    }
    if (!SDL_RenderTargetSupported(r)) {
        error = "this renderer cannot draw into textures";
        return false;
    }
    SDL_Texture* target =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) {
        error = std::string("cannot make a render target: ") + SDL_GetError();
        return false;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    bool ok = SDL_SetRenderTarget(r, target) == 0;
    if (ok) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        drawer.draw(list, w, h);
        out.width = w, out.height = h;
        out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
        ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) == 0;
    }
    if (!ok) error = std::string("drawing into a texture failed: ") + SDL_GetError();
    SDL_SetRenderTarget(r, previous);
    SDL_DestroyTexture(target);
    if (!ok) {
        out = {};
        return false;
    }
    unpremultiply(out);
    return true;
}

}  // namespace eng::render
