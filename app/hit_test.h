#pragma once
// Hit tests that say which box they mean. Every test takes the touch point in the screen's
// coordinates (Screen::firstTouch).
//
// - InParent: the node's bounding box, which lies in its parent's coordinates, tested with the
//   screen point as it stands. This is what most screens ask for. For a node directly on the
//   screen it is where the node is drawn; inside a panel moved to (dx, dy) it answers (dx, dy)
//   away from the drawing, and a node at scale 0 answers nowhere.
// - Drawn: the box where the node is drawn on the screen: the point is carried into the
//   parent's coordinates first. A parent shrunk to nothing holds nothing.

#include "engine/core/node.h"
#include "engine/core/types.h"

namespace app {

class Screen;

enum class Box { InParent, Drawn };

bool parentBoxHolds(const eng::Node* node, eng::Vec2 screenPoint);
bool drawnBoxHolds(const Screen& screen, const eng::Node* node, eng::Vec2 screenPoint);
bool boxHolds(Box which, const Screen& screen, const eng::Node* node, eng::Vec2 screenPoint);

// Whether the two nodes' bounding boxes meet, each in its own parent's coordinates: the drop
// test of screens that drop a dragged thing as soon as it touches its target. A box at scale 0
// is the single point of the node's position, so it meets a box that covers that point.
bool boxesMeet(const eng::Node* a, const eng::Node* b);

}  // namespace app
