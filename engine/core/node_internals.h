#pragma once
// Private to the engine: the per-node state behind Node (children, actions, timers, step,
// listeners) and the bookkeeping the scheduler and dispatcher keep on each node.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"

namespace eng {

class Scheduler;

// When something (an action, a timer, an engine step) starts counting. Between frames the next
// frame's time is not known yet, so "from the next frame" is a flag rather than a number.
struct CountStart {
    bool fromNextFrame = true;
    double t0 = 0;
    // Elapsed time at frame time `now`.
    double elapsedAt(double now) const { return fromNextFrame ? 0 : now - t0; }
};

// Bumped by every change that can change which nodes listen and in what order (a node added,
// removed, destroyed or given another z-order, a listener set or cleared), so the dispatcher can
// keep its listener order between events instead of walking the whole tree for each one.
inline uint64_t& listenerLayoutGeneration() {
    static uint64_t generation = 1;
    return generation;
}
inline void listenerLayoutChanged() {
    ++listenerLayoutGeneration();
}

// Arming order of one-shot timers, engine-wide: due timers of one frame fire in this order (after
// their due time), and timers armed while timers fire wait for the next frame.
inline uint64_t& timerSeqCounter() {
    static uint64_t counter = 1;
    return counter;
}
inline uint64_t nextTimerSeq() {
    return timerSeqCounter()++;
}

struct ActionEntry {
    ActionPtr action;
    CountStart count;
    bool started = false;
    // Finished or stopped. Dead entries are erased only when no step of this node is on the
    // stack, so an action may stop its own node's actions from inside its callback.
    bool dead = false;
};

struct TimerEntry {
    std::string key;
    double delay = 0;
    std::shared_ptr<std::function<void()>> fn;
    CountStart count;
    uint64_t seq = 0;  // arming order, engine-wide
};

struct Node::Internals {
    // Owned children in order of adding, and the drawing order (z, then arrival).
    std::vector<std::unique_ptr<Node>> owned;
    mutable std::vector<Node*> ordered;
    mutable bool orderDirty = false;
    uint64_t arrival = 0;

    std::vector<ActionEntry> actions;
    int steppingDepth = 0;  // > 0 while the scheduler steps this node's actions

    std::shared_ptr<std::function<void(double)>> update;
    std::vector<TimerEntry> timers;
    bool wantsEngineStep = false;
    CountStart engineCount;
    bool engineStarted = false;

    std::shared_ptr<TouchListener> touch;
    std::shared_ptr<KeyListener> key;

    // Slots in the scheduler's lists (-1: not listed). Only running nodes are listed.
    Scheduler* scheduler = nullptr;
    int actionSlot = -1;
    int updateSlot = -1;
    int timerSlot = -1;
    int engineSlot = -1;

    void sortChildren() const;
};

}  // namespace eng
