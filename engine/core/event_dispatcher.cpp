// Step (1) of the frame: touch and key-released events to every listener of the running scene,
// topmost first. No listener swallows an event.

#include "engine/core/event_dispatcher.h"

#include <memory>
#include <utility>

#include "engine/core/node.h"
#include "engine/core/node_internals.h"
#include "engine/core/scene.h"

namespace eng {

namespace {

// Drawing order (negative z-order children before their parent), reversed afterwards. Invisible
// nodes keep their listeners: an invisible sprite still answers.
template <class Has>
void collect(const Node* n, std::vector<Node*>& out, Has has) {
    const auto& kids = n->children();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->zOrder() < 0; ++i) collect(kids[i], out, has);
    if (has(n)) out.push_back(const_cast<Node*>(n));
    for (; i < kids.size(); ++i) collect(kids[i], out, has);
}

template <class Has>
std::vector<Node*> topmostFirst(const Scene& scene, Has has) {
    std::vector<Node*> out;
    collect(&scene, out, has);
    return {out.rbegin(), out.rend()};
}

// Still attached to this scene? A node removed by an earlier listener of this event is detached
// (not running) but not destroyed before the frame ends, so the pointer is still good to ask.
bool stillIn(const Node* n, const Scene& scene) {
    return n->isRunning() && n->root() == &scene;
}

}  // namespace

std::vector<Node*> EventDispatcher::touchOrder(const Scene& scene) {
    return topmostFirst(scene, [](const Node* n) { return n->hasTouchListener(); });
}

std::vector<Node*> EventDispatcher::keyOrder(const Scene& scene) {
    return topmostFirst(scene, [](const Node* n) { return n->hasKeyListener(); });
}

const std::vector<Node*>& EventDispatcher::cached(CachedOrder& cache, const Scene& scene,
                                                  bool touch) {
    const uint64_t now = listenerLayoutGeneration();
    if (cache.scene != &scene || cache.generation != now) {
        cache.nodes = touch ? touchOrder(scene) : keyOrder(scene);
        cache.scene = &scene;
        cache.generation = now;
    }
    return cache.nodes;
}

void EventDispatcher::dispatchTouches(Scene& scene, TouchPhase phase, const Touches& touches) {
    // The listeners themselves are taken now, not just their nodes: one set during this dispatch
    // (even on a node that had another) waits for the next event, and one cleared or replaced by an
    // earlier handler gets nothing more. The copies keep each listener alive while it runs.
    // The list's buffer is kept from event to event (a busy screen would otherwise allocate it
    // anew for every move); a dispatch started from a handler gets a fresh one.
    auto present = std::move(touchScratch_);
    present.clear();
    for (Node* n : cached(touchCache_, scene, true)) present.emplace_back(n, n->internals().touch);
    for (const auto& [n, l] : present) {
        if (!stillIn(n, scene) || n->internals().touch != l) continue;
        const std::function<void(const Touches&)>* f = nullptr;
        switch (phase) {
            case TouchPhase::Began:
                f = &l->began;
                break;
            case TouchPhase::Moved:
                f = &l->moved;
                break;
            case TouchPhase::Ended:
                f = &l->ended;
                break;
            case TouchPhase::Cancelled:
                f = &l->cancelled;
                break;
        }
        if (f && *f) (*f)(touches);
    }
    present.clear();  // lets the listeners go now, as a list of this call would
    touchScratch_ = std::move(present);
}

void EventDispatcher::dispatchKeyReleased(Scene& scene, int keyCode) {
    std::vector<std::pair<Node*, std::shared_ptr<KeyListener>>> present;
    for (Node* n : cached(keyCache_, scene, false)) present.emplace_back(n, n->internals().key);
    for (const auto& [n, l] : present) {
        if (!stillIn(n, scene) || n->internals().key != l) continue;
        if (l && *l) (*l)(keyCode);
    }
}

}  // namespace eng
