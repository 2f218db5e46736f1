#include "app/hit_test.h"

#include "app/screen.h"

namespace app {

bool parentBoxHolds(const eng::Node* node, eng::Vec2 screenPoint) {
    return node != nullptr && node->boundingBox().containsPoint(screenPoint);
}

bool drawnBoxHolds(const Screen& screen, const eng::Node* node, eng::Vec2 screenPoint) {
    if (node == nullptr) return false;
    const eng::Node* parent = node->parent();
    eng::Vec2 p = screenPoint;
    if (parent != nullptr && parent != &screen) {
        // A container shrunk to nothing (a popup scaled away) leaves nothing under the finger;
        // inverting its transform would map every point onto its origin instead.
        const eng::Affine m = parent->nodeToWorld();
        if (m.a * m.d - m.b * m.c == 0) return false;
        p = parent->toNodeSpace(screen.toWorld(screenPoint));
    }
    return node->boundingBox().containsPoint(p);
}

bool boxHolds(Box which, const Screen& screen, const eng::Node* node, eng::Vec2 screenPoint) {
    return which == Box::Drawn ? drawnBoxHolds(screen, node, screenPoint)
                               : parentBoxHolds(node, screenPoint);
}

bool boxesMeet(const eng::Node* a, const eng::Node* b) {
    return a != nullptr && b != nullptr && a->boundingBox().intersects(b->boundingBox());
}

}  // namespace app
