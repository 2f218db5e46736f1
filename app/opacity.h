#pragma once
// Opacity as a state. Screens mark what a child may touch by its opacity and compare it exactly;
// the steps between these values are invisible and serve only as flags. One name per value, so
// every screen reads the same.

#include "engine/core/node.h"

namespace app {

enum class Opacity : int {
    Active = 255,    // may be touched: a tool at rest, an icon, an arrow
    Placed = 254,    // on its target, where a tap works it (the knife on the vegetable)
    Used = 250,      // pressed, used or busy: waits for its timer or is done with
    Lock = 200,      // the lock over a locked activity
    Disabled = 180,  // shown dimmed, not available (an arrow at the end of its pages)
    UsedUp = 150,    // emptied (a topping bowl after its last piece)
    Faded = 100,     // shown faint and inert (the next button of the last activity)
};

inline void setOpacity(eng::Node* node, Opacity state) {
    if (node != nullptr) node->setOpacity(static_cast<int>(state));
}
// Exactly at that state; a null node is in none.
inline bool hasOpacity(const eng::Node* node, Opacity state) {
    return node != nullptr && node->opacity() == static_cast<int>(state);
}
inline bool isActive(const eng::Node* node) {
    return hasOpacity(node, Opacity::Active);
}

}  // namespace app
