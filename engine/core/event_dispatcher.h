#pragma once
// Private to the engine: delivers touch and key-released events to the listeners of one scene,
// topmost node first (reverse drawing order), with no swallowing.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/event.h"

namespace eng {

class Node;
class Scene;

class EventDispatcher {
  public:
    // The listeners are the ones present when the dispatch starts: one added or set anew by a
    // handler waits for the next event; one cleared, replaced or whose node leaves the scene gets
    // nothing more.
    void dispatchTouches(Scene& scene, TouchPhase phase, const Touches& touches);
    void dispatchKeyReleased(Scene& scene, int keyCode);

    // Nodes with a listener of the kind, topmost first (exposed for tests and the driver).
    static std::vector<Node*> touchOrder(const Scene& scene);
    static std::vector<Node*> keyOrder(const Scene& scene);

  private:
    // The last listener orders walked, kept until the tree's listener layout changes (see
    // listenerLayoutGeneration): most events meet an unchanged tree, and a walk per event grows
    // with the whole tree rather than with its listeners.
    struct CachedOrder {
        const Scene* scene = nullptr;
        uint64_t generation = 0;
        std::vector<Node*> nodes;
    };
    const std::vector<Node*>& cached(CachedOrder& cache, const Scene& scene, bool touch);
    CachedOrder touchCache_, keyCache_;
    std::vector<std::pair<Node*, std::shared_ptr<TouchListener>>> touchScratch_;
};

}  // namespace eng
