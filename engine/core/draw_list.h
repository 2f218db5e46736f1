#pragma once
// What a visit of the scene graph produces: a flat list of textured quads in design space.
// Renderers consume it; render-to-texture records it (holding the textures) and draws it later.

#include <vector>

#include "engine/core/texture.h"
#include "engine/core/types.h"

namespace eng {

struct DrawCommand {
    TexturePtr texture;       // null: a solid quad in `color`
    Affine transform;         // node space -> design space
    Rect quad;                // the quad in node space
    Rect uv{{0, 0}, {1, 1}};  // texture sub-rectangle, 0..1, v = 0 at the image's top row
    Color4B color;            // tint and opacity (a = opacity)
    bool additive = false;    // additive blending (particles)
};

using DrawList = std::vector<DrawCommand>;

}  // namespace eng
