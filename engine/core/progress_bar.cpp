// The bar-type progress indicator: a sub-rectangle of its image that grows out from the midpoint.

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/sprite.h"

namespace eng {

namespace {

// The shown span along one axis, as fractions 0..1 of the image: `fraction` long, centred on the
// midpoint, and pushed back inside the image where it would stick out. A midpoint on an edge
// therefore fills from that edge; one in the middle grows both ways.
struct Span {
    float lo, hi;
};

Span shownSpan(float midpoint, float rate, float percent) {
    const float m = std::clamp(midpoint, 0.0f, 1.0f);
    const float r = std::clamp(rate, 0.0f, 1.0f);
    const float f = (1 - r) + r * percent / 100;
    float lo = m - f / 2, hi = m + f / 2;
    if (lo < 0) hi -= lo, lo = 0;
    if (hi > 1) lo -= hi - 1, hi = 1;
    return {std::max(lo, 0.0f), hi};
}

}  // namespace

ProgressBar::ProgressBar(const std::string& image) : image_(image) {
    setAnchor({0.5f, 0.5f});
    // A missing image has already been reported by the cache; the bar stays empty (0 x 0).
    if (!image.empty() && Director::exists()) texture_ = Director::get().textures().get(image);
    if (texture_) {
        setContentSize({static_cast<float>(texture_->width), static_cast<float>(texture_->height)});
    }
}

Rect ProgressBar::shownRect() const {
    const Size size = contentSize();
    const Span x = shownSpan(midpoint_.x, changeRate_.x, percentage_);
    const Span y = shownSpan(midpoint_.y, changeRate_.y, percentage_);
    return {{x.lo * size.width, y.lo * size.height},
            {(x.hi - x.lo) * size.width, (y.hi - y.lo) * size.height}};
}

void ProgressBar::draw(DrawList& out, const Affine& world) const {
    if (!texture_) return;
    const Rect shown = shownRect();
    if (shown.isEmpty()) return;
    const Size size = contentSize();
    // Node space has y up; texture rows run top to bottom, so v flips.
    const float u0 = shown.minX() / size.width, u1 = shown.maxX() / size.width;
    const float v0 = 1 - shown.maxY() / size.height, v1 = 1 - shown.minY() / size.height;
    DrawCommand cmd;
    cmd.texture = texture_;
    cmd.transform = world;
    cmd.quad = shown;
    cmd.uv = {{u0, v0}, {u1 - u0, v1 - v0}};
    const Color3B c = color();
    cmd.color = {c.r, c.g, c.b, static_cast<uint8_t>(opacity())};
    out.push_back(std::move(cmd));
}

}  // namespace eng
