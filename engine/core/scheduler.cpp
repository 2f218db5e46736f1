// Steps (2) to (4) of the frame: actions and engine steps, per-frame steps, due timers.
//
// NOTE on re-entrancy: every callback stepped here may add or remove nodes, run or stop actions
// and arm or cancel timers. Lists are walked by index (appends are fine), removed nodes leave a
// null hole that is compacted after the pass, and a node's dead actions are erased only when none
// of its steps is on the stack. Removed nodes are not destroyed before the frame ends, so a node
// pointer taken at the start of a pass stays valid for the whole pass.

#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/action.h"

namespace eng {

namespace {

void listIn(std::vector<Node*>& list, Node* n, int Node::Internals::*slot, Scheduler* owner) {
    auto& in = n->internals();
    if (in.*slot >= 0) return;
    in.*slot = static_cast<int>(list.size());
    in.scheduler = owner;
    list.push_back(n);
}

void unlistFrom(std::vector<Node*>& list, Node* n, int Node::Internals::*slot, bool& holes) {
    auto& in = n->internals();
    if (in.*slot < 0) return;
    list[static_cast<size_t>(in.*slot)] = nullptr;
    in.*slot = -1;
    holes = true;
}

// Drops holes and nodes that no longer need the list, keeping the order of the rest.
template <class Keep>
void compactList(std::vector<Node*>& list, int Node::Internals::*slot, bool& holes, Keep keep) {
    size_t j = 0;
    for (Node* n : list) {
        if (!n) continue;
        if (!keep(n->internals())) {
            n->internals().*slot = -1;
            continue;
        }
        n->internals().*slot = static_cast<int>(j);
        list[j++] = n;
    }
    list.resize(j);
    holes = false;
}

}  // namespace

Scheduler::~Scheduler() {
    for (auto* list : {&actionNodes_, &updateNodes_, &timerNodes_, &engineNodes_}) {
        for (Node* n : *list) {
            if (n) unlistAll(n);
        }
    }
}

void Scheduler::listActions(Node* n) {
    listIn(actionNodes_, n, &Node::Internals::actionSlot, this);
}
void Scheduler::listUpdate(Node* n) {
    listIn(updateNodes_, n, &Node::Internals::updateSlot, this);
}
void Scheduler::listTimers(Node* n) {
    listIn(timerNodes_, n, &Node::Internals::timerSlot, this);
}
void Scheduler::listEngineStep(Node* n) {
    listIn(engineNodes_, n, &Node::Internals::engineSlot, this);
}

void Scheduler::unlistUpdate(Node* n) {
    unlistFrom(updateNodes_, n, &Node::Internals::updateSlot, updateHoles_);
}

void Scheduler::unlistAll(Node* n) {
    unlistFrom(actionNodes_, n, &Node::Internals::actionSlot, actionHoles_);
    unlistFrom(updateNodes_, n, &Node::Internals::updateSlot, updateHoles_);
    unlistFrom(timerNodes_, n, &Node::Internals::timerSlot, timerHoles_);
    unlistFrom(engineNodes_, n, &Node::Internals::engineSlot, engineHoles_);
    n->internals().scheduler = nullptr;
}

void Scheduler::sweepActions(Node::Internals& in) {
    if (in.steppingDepth > 0) return;
    auto& a = in.actions;
    a.erase(std::remove_if(a.begin(), a.end(), [](const ActionEntry& e) { return e.dead; }),
            a.end());
}

void Scheduler::stepNodeActions(Node* n) {
    auto& in = n->internals();
    ++in.steppingDepth;
    // By index: an action's callback may run more actions on this node (they start in this same
    // step, counting from now) or stop them all (they are only marked dead).
    for (size_t k = 0; k < in.actions.size(); ++k) {
        if (!n->running_) break;  // removed by one of its own callbacks: it gets nothing more
        if (in.actions[k].dead) continue;
        Action* a = in.actions[k].action.get();
        if (!in.actions[k].started) {
            in.actions[k].started = true;
            const double elapsed = std::max(0.0, in.actions[k].count.elapsedAt(now_));
            a->start(n);
            a->step(elapsed);
        } else {
            a->step(dt_);
        }
        if (a->isDone() && in.actions[k].action.get() == a) in.actions[k].dead = true;
    }
    --in.steppingDepth;
    sweepActions(in);
}

void Scheduler::stepActions() {
    for (size_t i = 0; i < actionNodes_.size(); ++i) {
        Node* n = actionNodes_[i];
        if (n && n->running_) stepNodeActions(n);
    }
    compactList(actionNodes_, &Node::Internals::actionSlot, actionHoles_,
                [](const Node::Internals& in) { return !in.actions.empty(); });

    for (size_t i = 0; i < engineNodes_.size(); ++i) {
        Node* n = engineNodes_[i];
        if (!n || !n->running_ || !n->internals().wantsEngineStep) continue;
        auto& in = n->internals();
        double d = dt_;
        if (!in.engineStarted) {
            in.engineStarted = true;
            d = std::max(0.0, in.engineCount.elapsedAt(now_));
        }
        n->engineStep(d);
    }
    compactList(engineNodes_, &Node::Internals::engineSlot, engineHoles_,
                [](const Node::Internals& in) { return in.wantsEngineStep; });
}

void Scheduler::stepUpdates() {
    // Steps scheduled by another step start with the next frame.
    const size_t count = updateNodes_.size();
    for (size_t i = 0; i < count; ++i) {
        Node* n = updateNodes_[i];
        if (!n || !n->running_) continue;
        auto step = n->internals().update;  // a copy: the step may replace or cancel itself
        if (step) (*step)(dt_);
    }
    compactList(updateNodes_, &Node::Internals::updateSlot, updateHoles_,
                [](const Node::Internals& in) { return in.update != nullptr; });
}

void Scheduler::fireTimers() {
    // Due timers are collected before any fires, so one armed by a timer's own callback (even
    // at 0 s) waits for the next frame.
    struct Due {
        double at;
        uint64_t seq;
        Node* node;
    };
    std::vector<Due> due;
    for (Node* n : timerNodes_) {
        if (!n || !n->running_) continue;
        for (auto& t : n->internals().timers) {
            if (t.count.fromNextFrame) t.count = {false, now_};
            if (now_ - t.count.t0 >= t.delay - kTimeEpsilon) {
                due.push_back({t.count.t0 + t.delay, t.seq, n});
            }
        }
    }
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.at != b.at ? a.at < b.at : a.seq < b.seq;
    });
    for (const Due& d : due) {
        if (!d.node->running_) continue;  // removed by an earlier callback of this step
        auto& ts = d.node->internals().timers;
        auto it =
            std::find_if(ts.begin(), ts.end(), [&](const TimerEntry& t) { return t.seq == d.seq; });
        if (it == ts.end()) continue;  // cancelled by an earlier callback
        // One-shot: gone before it runs, so the callback may arm the same key again.
        auto fn = it->fn;
        ts.erase(it);
        if (fn && *fn) (*fn)();
    }
    compactList(timerNodes_, &Node::Internals::timerSlot, timerHoles_,
                [](const Node::Internals& in) { return !in.timers.empty(); });
}

}  // namespace eng
