#pragma once
// Private to the engine: steps (2) to (4) of the frame. Only nodes of the running scene are
// listed here; a node joins the lists when it becomes running (or gets something to run while
// running) and leaves them when it stops running or dies. Lists keep their order of joining, so
// every run steps nodes in the same order.

#include <cstdint>
#include <vector>

#include "engine/core/node_internals.h"

namespace eng {

class Scheduler {
  public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Called by the director around the frame so that work started inside a frame counts from
    // that frame's time and work started between frames from the next frame's.
    void beginFrame(double now, double dt) { now_ = now, dt_ = dt, inFrame_ = true; }
    void endFrame() { inFrame_ = false; }
    CountStart countFromNow() const { return inFrame_ ? CountStart{false, now_} : CountStart{}; }

    // Membership: add is idempotent; remove clears every slot of the node.
    void listActions(Node* n);
    void listUpdate(Node* n);
    void listTimers(Node* n);
    void listEngineStep(Node* n);
    void unlistUpdate(Node* n);
    void unlistAll(Node* n);

    // Step (2): actions, then engine steps (particles).
    void stepActions();
    // Step (3): per-frame steps.
    void stepUpdates();
    // Step (4): due timers.
    void fireTimers();

    // Erases the dead action entries of a node when nothing of it is being stepped.
    static void sweepActions(Node::Internals& in);

    size_t listedActionNodes() const { return actionNodes_.size(); }

  private:
    static void compact(std::vector<Node*>& list, int Node::Internals::*slot);
    void stepNodeActions(Node* n);

    std::vector<Node*> actionNodes_;
    std::vector<Node*> updateNodes_;
    std::vector<Node*> timerNodes_;
    std::vector<Node*> engineNodes_;
    bool actionHoles_ = false, updateHoles_ = false, timerHoles_ = false, engineHoles_ = false;
    double now_ = 0, dt_ = 0;
    bool inFrame_ = false;
};

}  // namespace eng
