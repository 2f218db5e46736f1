// Sprite: one image by file name; its content size is the image's size in design units.

#include "engine/core/sprite.h"

#include "engine/core/director.h"

namespace eng {

Sprite::Sprite(const std::string& image) {
    setAnchor({0.5f, 0.5f});
    if (!image.empty()) setImage(image);
}

void Sprite::setImage(const std::string& image) {
    image_ = image;
    // A missing image has already been reported by the cache; the sprite stays, empty, so the
    // screen goes on working around it.
    texture_ =
        (!image.empty() && Director::exists()) ? Director::get().textures().get(image) : nullptr;
    if (texture_) {
        setContentSize({static_cast<float>(texture_->width), static_cast<float>(texture_->height)});
    } else {
        setContentSize({0, 0});
    }
}

void Sprite::draw(DrawList& out, const Affine& world) const {
    if (!texture_) return;
    const Size s = contentSize();
    // Flips are mirror transforms about the content's middle, so any renderer that draws affine
    // quads draws them right.
    Affine t = world;
    if (flipX_) t = t * Affine{-1, 0, 0, 1, s.width, 0};
    if (flipY_) t = t * Affine{1, 0, 0, -1, 0, s.height};
    DrawCommand cmd;
    cmd.texture = texture_;
    cmd.transform = t;
    cmd.quad = {{0, 0}, s};
    const Color3B c = color();
    cmd.color = {c.r, c.g, c.b, static_cast<uint8_t>(opacity())};
    out.push_back(std::move(cmd));
}

}  // namespace eng
