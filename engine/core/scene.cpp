// The root of a node tree the director can run: window-sized like a layer.

#include "engine/core/scene.h"

#include "engine/core/node_internals.h"

namespace eng {

Scene::Scene() {
    setContentSize(kDesignSize);
    setAnchor({0.5f, 0.5f});
    setIgnoreAnchorForPosition(true);
}

std::string Scene::screenClass() const {
    // A screen's scene holds the screen as its first child (the scene factory adds it first).
    const auto& owned = internals().owned;
    return owned.empty() ? className() : owned.front()->className();
}

}  // namespace eng
