#pragma once
// Layout rows shared by the three cake screens: each screen writes its sprites as a constexpr
// table and builds it with one loop, so the table reads like the picture it makes.

#include <span>

#include "app/screen.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"

namespace cake {

// One sprite of a screen's layout. `scale` multiplies the screen's scale factors (0.9 means
// 0.9 x each factor); `slot` is the screen field that keeps a plain reference to it, if any.
template <class Screen>
struct SpriteRow {
    const char* image;
    eng::Vec2 position;
    float scale = 1;
    int z = 0;
    bool visible = true;
    eng::Sprite* Screen::*slot = nullptr;
};

// Adds the rows to `parent` in table order. Positions are design-space points multiplied by the
// factors, as every screen lays out.
template <class Screen>
void layOut(Screen& screen, eng::Node& parent, std::span<const SpriteRow<Screen>> rows,
            float factorX, float factorY) {
    for (const SpriteRow<Screen>& row : rows) {
        auto* sprite = parent.addChild(eng::Sprite::create(row.image), row.z);
        sprite->setPosition(row.position.x * factorX, row.position.y * factorY);
        sprite->setScale(row.scale * factorX, row.scale * factorY);
        sprite->setVisible(row.visible);
        if (row.slot != nullptr) screen.*row.slot = sprite;
    }
}

// A design-space point of a layout, as the screen places it (times its scale factors).
inline eng::Vec2 scaled(const app::Screen& screen, eng::Vec2 p) {
    return {p.x * screen.scalefactorx, p.y * screen.scalefactory};
}

}  // namespace cake
