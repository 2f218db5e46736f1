#pragma once
// A step table for screens whose steps each want one tool dragged onto a target:
//
//     using Step = app::DragStep<CakeMakerView>;
//     constexpr Step kSteps[] = {
//         {.step = 2, .tool = &CakeMakerView::waterJug, .home = {252, 347},
//          .onHit = &CakeMakerView::dropWater},
//         {.step = 5, .tool = &CakeMakerView::mixer, .home = {732, 340},
//          .onHit = &CakeMakerView::dropMixer, .onMiss = {.how = app::Return::Stay}},
//     };
//
// The row says which tool the step wants, where a miss sends it (a design-space point, scaled by
// the screen's factors like every layout point) and what a hit does. Steps without a row drag
// nothing.

#include <span>

#include "app/drag.h"
#include "app/sound.h"
#include "engine/core/sprite.h"

namespace app {

template <class S>
struct DragStep {
    int step = 0;
    eng::Sprite* S::*tool = nullptr;
    eng::Vec2 home{};
    void (S::*onHit)() = nullptr;
    HomeReturn onMiss{};
    const char* pickSound = kPickUpSound;
};

// The row of `step`, or null when the step drags nothing.
template <class S>
const DragStep<S>* stepRow(std::span<const DragStep<S>> table, int step) {
    for (const DragStep<S>& row : table)
        if (row.step == step) return &row;
    return nullptr;
}

}  // namespace app
