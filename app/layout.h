#pragma once
// One layout row for every screen. A screen writes its sprites as a constexpr table, one row per
// line with designated initialisers, and builds it with app::layOut; the table reads like the
// picture it makes:
//
//     using Row = app::SpriteRow<PizzaView>;
//     constexpr Row kLayout[] = {
//         {.image = "PizzaView_Bg.png", .at = {512, 384}, .slot = &PizzaView::bgSprite},
//         {.image = "Pizza_Roti.png", .at = {483, 423}, .scale = 0.6f, .visible = false},
//         {.image = "Pizza_DecorBowl%d.png", .number = 1, .at = {1800, 638}, .rawX = true,
//          .slotAt = app::element<&PizzaView::bowlSprites>},
//     };
//     app::layOut<PizzaView>(*this, kLayout);
//
// Positions are design-space points multiplied by the screen's factors (x by scalefactorx, y by
// scalefactory) unless rawX / rawY keep that coordinate in engine units. Rows are added in table
// order, so later rows draw on top at equal z.

#include <optional>
#include <span>
#include <string>
#include <type_traits>

#include "app/screen.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"

namespace app {

// How a row's `scale` is applied.
enum class ScaleBy {
    Factors,  // scale x scalefactorx, scale x scalefactory (the usual)
    Mean,     // scale x scalefactor on both axes
    Absolute  // scale as it stands
};

template <class S>
struct SpriteRow {
    // The image; with a `number`, a "%d" pattern filled with it ("Pizza_Veg%d_1.png", 3).
    const char* image = nullptr;
    int number = 0;
    eng::Vec2 at{};
    bool rawX = false;
    bool rawY = false;
    // Engine units added after scaling (a popup's buttons set off from the centre line).
    eng::Vec2 nudge{};
    // Uniform scale, or per axis where scaleX / scaleY are set (0 included: flat on that axis).
    float scale = 1;
    std::optional<float> scaleX = std::nullopt;
    std::optional<float> scaleY = std::nullopt;
    ScaleBy scaleBy = ScaleBy::Factors;
    eng::Vec2 anchor{0.5f, 0.5f};
    // Degrees, positive clockwise (an up arrow turned 90 points right).
    float rotation = 0;
    int z = 0;
    bool visible = true;
    int opacity = 255;
    // The layer it goes into (a field of the screen, already built); null: the screen itself.
    eng::Layer* S::*parent = nullptr;
    // Where the screen keeps it: a field, or an element of a numbered field (by `number`).
    eng::Sprite* S::*slot = nullptr;
    eng::Sprite*& (*slotAt)(S&, int) = nullptr;
};

namespace detail {
template <class M>
struct ClassOfMember;
template <class C, class T>
struct ClassOfMember<T C::*> {
    using type = C;
};
}  // namespace detail

// The slot function of a numbered field: `.slotAt = app::element<&PizzaView::bowlSprites>`
// keeps the sprite of row number n in bowlSprites[n].
template <auto Array>
eng::Sprite*& element(typename detail::ClassOfMember<decltype(Array)>::type& screen, int n) {
    return (screen.*Array)[static_cast<size_t>(n)];
}

// The row's image name.
template <class S>
std::string imageOf(const SpriteRow<S>& row) {
    return row.number != 0 ? numbered(row.image, row.number) : std::string(row.image);
}

// A design-space point as the screen places it (times its factors).
inline eng::Vec2 scaled(const Screen& screen, eng::Vec2 p) {
    return {p.x * screen.scalefactorx, p.y * screen.scalefactory};
}

// Builds one row and returns the sprite (also kept in its slot).
template <class S>
eng::Sprite* layOutRow(S& screen, const SpriteRow<S>& row) {
    eng::Node* parent = row.parent != nullptr ? static_cast<eng::Node*>(screen.*row.parent)
                                              : static_cast<eng::Node*>(&screen);
    auto* sprite = parent->addChild(eng::Sprite::create(imageOf(row)), row.z);
    sprite->setAnchor(row.anchor);
    sprite->setPosition((row.rawX ? row.at.x : row.at.x * screen.scalefactorx) + row.nudge.x,
                        (row.rawY ? row.at.y : row.at.y * screen.scalefactory) + row.nudge.y);
    const float sx = row.scaleX.value_or(row.scale);
    const float sy = row.scaleY.value_or(row.scale);
    switch (row.scaleBy) {
        case ScaleBy::Factors:
            sprite->setScale(sx * screen.scalefactorx, sy * screen.scalefactory);
            break;
        case ScaleBy::Mean:
            sprite->setScale(sx * screen.scalefactor, sy * screen.scalefactor);
            break;
        case ScaleBy::Absolute:
            sprite->setScale(sx, sy);
            break;
    }
    sprite->setRotation(row.rotation);
    sprite->setVisible(row.visible);
    sprite->setOpacity(row.opacity);
    if (row.slot != nullptr) screen.*row.slot = sprite;
    if (row.slotAt != nullptr) row.slotAt(screen, row.number) = sprite;
    return sprite;
}

// Builds the rows in table order.
template <class S>
void layOut(S& screen, std::span<const SpriteRow<S>> rows) {
    for (const SpriteRow<S>& row : rows) layOutRow(screen, row);
}

}  // namespace app
