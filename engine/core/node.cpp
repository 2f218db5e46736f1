// Node and Layer: hierarchy, transforms, drawing order, and the node's side of actions, timers
// and listeners. The scheduler (steps 2-4) and the dispatcher (step 1) read the state kept here.

#include "engine/core/node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/core/node_internals.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"

namespace eng {

namespace {

// Order of adding, engine-wide: ties in z-order draw in this order, and changing a node's z-order
// gives it a fresh number so it goes after its siblings of the same z-order.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

Scheduler* activeScheduler() {
    return Director::exists() ? &Director::get().scheduler() : nullptr;
}

// Quarter turns get exact matrices: hit tests are inclusive of the edges, and cos(90 deg) in
// floats is not 0, which would move an edge by a hair and lose a touch exactly on it.
Affine rotationMatrix(float deg) {
    const float turns = deg / 90.0f;
    if (turns == std::floor(turns) && std::isfinite(turns)) {
        const int q = ((static_cast<int>(std::fmod(turns, 4.0f)) % 4) + 4) % 4;
        static constexpr float kCos[4] = {1, 0, -1, 0};
        static constexpr float kSin[4] = {0, 1, 0, -1};
        return {kCos[q], -kSin[q], kSin[q], kCos[q], 0, 0};
    }
    return Affine::rotationDegrees(deg);
}

}  // namespace

void Node::Internals::sortChildren() const {
    if (!orderDirty) return;
    std::sort(ordered.begin(), ordered.end(), [](const Node* a, const Node* b) {
        if (a->zOrder() != b->zOrder()) return a->zOrder() < b->zOrder();
        return a->internals().arrival < b->internals().arrival;
    });
    orderDirty = false;
}

Node::Node() : internals_(std::make_unique<Internals>()) {}

Node::~Node() {
    listenerLayoutChanged();
    if (internals_->scheduler) internals_->scheduler->unlistAll(this);
    // Children go first, while this node is still whole.
    internals_->ordered.clear();
    internals_->owned.clear();
}

// --- hierarchy ------------------------------------------------------------------------------

void Node::addChildNode(std::unique_ptr<Node> child, int zOrder, int tag) {
    if (!child) return;
    Node* raw = child.get();
    raw->parent_ = this;
    raw->zOrder_ = zOrder;
    if (tag != kNoTag) raw->tag_ = tag;
    raw->internals_->arrival = nextArrival();
    internals_->owned.push_back(std::move(child));
    internals_->ordered.push_back(raw);
    internals_->orderDirty = true;
    listenerLayoutChanged();
    if (running_) raw->setRunningRecursive(true);
}

void Node::removeFromParent() {
    Node* p = parent_;
    if (!p) return;
    auto& owned = p->internals_->owned;
    auto it = std::find_if(owned.begin(), owned.end(), [this](auto& c) { return c.get() == this; });
    if (it == owned.end()) return;
    std::unique_ptr<Node> self = std::move(*it);
    owned.erase(it);
    auto& ordered = p->internals_->ordered;
    ordered.erase(std::find(ordered.begin(), ordered.end(), this));
    parent_ = nullptr;
    listenerLayoutChanged();
    setRunningRecursive(false);
    // NOTE: this node may be the one whose handler or callback is on the stack right now, so it
    // is only detached here; the director destroys it after the frame.
    if (Director::exists()) {
        Director::get().retire(std::move(self));
    } else {
        self.reset();  // last statement: `this` is gone
    }
}

void Node::removeAllChildren() {
    std::vector<std::unique_ptr<Node>> kids = std::move(internals_->owned);
    internals_->owned.clear();
    internals_->ordered.clear();
    listenerLayoutChanged();
    for (auto& k : kids) {
        k->parent_ = nullptr;
        k->setRunningRecursive(false);
    }
    if (Director::exists()) {
        for (auto& k : kids) Director::get().retire(std::move(k));
    }
}

const std::vector<Node*>& Node::children() const {
    internals_->sortChildren();
    return internals_->ordered;
}

Node* Node::childByTag(int tag) const {
    for (const auto& c : internals_->owned) {
        if (c->tag_ == tag) return c.get();
    }
    return nullptr;
}

const Node* Node::root() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

Scene* Node::scene() const {
    return dynamic_cast<Scene*>(const_cast<Node*>(root()));
}

void Node::setZOrder(int z) {
    zOrder_ = z;
    internals_->arrival = nextArrival();
    if (parent_) parent_->internals_->orderDirty = true;
    listenerLayoutChanged();
}

void Node::setRunningRecursive(bool running) {
    auto& in = *internals_;
    if (running) {
        if (running_) return;
        running_ = true;
        Scheduler* sched = activeScheduler();
        // Everything that waited while the node was outside the running scene starts counting
        // now (or from the next frame when this happens between frames).
        const CountStart from = sched ? sched->countFromNow() : CountStart{};
        for (auto& e : in.actions) {
            if (!e.started) e.count = from;
        }
        for (auto& t : in.timers) t.count = from;
        if (!in.engineStarted) in.engineCount = from;
        if (sched) {
            if (!in.actions.empty()) sched->listActions(this);
            if (in.update) sched->listUpdate(this);
            if (!in.timers.empty()) sched->listTimers(this);
            if (in.wantsEngineStep) sched->listEngineStep(this);
        }
        onEnter();
    } else {
        if (!running_) return;
        running_ = false;
        if (in.scheduler) in.scheduler->unlistAll(this);
        onExit();
    }
    // A snapshot: onEnter/onExit may add or remove children.
    const std::vector<Node*> kids = children();
    for (Node* k : kids) {
        if (k->parent_ == this) k->setRunningRecursive(running);
    }
}

void Node::onEnter() {}
void Node::onExit() {}

// --- transform --------------------------------------------------------------------------------

Affine Node::nodeToParent() const {
    const float ax = anchor_.x * contentSize_.width;
    const float ay = anchor_.y * contentSize_.height;
    float px = position_.x, py = position_.y;
    // Layers are placed by their bottom-left corner but turn and scale about their anchor.
    if (ignoreAnchorForPosition_) px += ax, py += ay;
    Affine t = Affine::translation(px, py);
    if (rotation_ != 0) t = t * rotationMatrix(rotation_);
    if (skewX_ != 0 || skewY_ != 0) t = t * Affine::skewDegrees(skewX_, skewY_);
    return t * Affine::scaling(scaleX_, scaleY_) * Affine::translation(-ax, -ay);
}

Affine Node::nodeToWorld() const {
    Affine t = nodeToParent();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParent() * t;
    return t;
}

Vec2 Node::toWorld(Vec2 local) const {
    return nodeToWorld().apply(local);
}

Vec2 Node::toNodeSpace(Vec2 world) const {
    return nodeToWorld().inverse().apply(world);
}

Rect Node::boundingBox() const {
    // A collapsed node is a point at its position: it answers no touch but still receives drops
    // that cover that point (paged panels park several hidden items at one place).
    if (scaleX_ == 0 || scaleY_ == 0) return {position_, {0, 0}};
    return nodeToParent().applyToRect({{0, 0}, contentSize_});
}

Rect Node::worldBoundingBox() const {
    if (scaleX_ == 0 || scaleY_ == 0) {
        const Vec2 p = parent_ ? parent_->toWorld(position_) : position_;
        return {p, {0, 0}};
    }
    return nodeToWorld().applyToRect({{0, 0}, contentSize_});
}

// --- actions ----------------------------------------------------------------------------------

Action* Node::runAction(ActionPtr action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    Scheduler* sched = activeScheduler();
    ActionEntry e;
    e.action = std::move(action);
    if (running_ && sched) e.count = sched->countFromNow();
    internals_->actions.push_back(std::move(e));
    if (running_ && sched) sched->listActions(this);
    return raw;
}

void Node::stopAllActions() {
    // Marked as well as dropped: a composite whose callback stopped it checks the mark before it
    // runs another member.
    for (auto& e : internals_->actions) {
        if (!e.dead) e.action->markStopped();
        e.dead = true;
    }
    Scheduler::sweepActions(*internals_);
}

void Node::stopAction(Action* action) {
    for (auto& e : internals_->actions) {
        if (e.action.get() == action && !e.dead) {
            e.action->markStopped();
            e.dead = true;
        }
    }
    Scheduler::sweepActions(*internals_);
}

void Node::stopActionsByTag(int tag) {
    for (auto& e : internals_->actions) {
        if (!e.dead && e.action->tag() == tag) {
            e.action->markStopped();
            e.dead = true;
        }
    }
    Scheduler::sweepActions(*internals_);
}

int Node::numberOfRunningActions() const {
    int n = 0;
    for (const auto& e : internals_->actions) n += e.dead ? 0 : 1;
    return n;
}

// --- scheduling -------------------------------------------------------------------------------

void Node::scheduleUpdate(std::function<void(double)> step) {
    if (!step) {
        unscheduleUpdate();
        return;
    }
    internals_->update = std::make_shared<std::function<void(double)>>(std::move(step));
    if (running_) {
        if (Scheduler* sched = activeScheduler()) sched->listUpdate(this);
    }
}

void Node::unscheduleUpdate() {
    internals_->update.reset();
}

bool Node::isUpdateScheduled() const {
    return internals_->update != nullptr;
}

void Node::scheduleOnce(const std::string& key, double delay, std::function<void()> fn) {
    if (isScheduled(key)) return;  // already pending: it still fires once, at the time first set
    Scheduler* sched = activeScheduler();
    TimerEntry t;
    t.key = key;
    t.delay = std::isfinite(delay) && delay > 0 ? delay : 0;
    t.fn = std::make_shared<std::function<void()>>(std::move(fn));
    t.seq = nextTimerSeq();
    if (running_ && sched) t.count = sched->countFromNow();
    internals_->timers.push_back(std::move(t));
    if (running_ && sched) sched->listTimers(this);
}

bool Node::isScheduled(const std::string& key) const {
    for (const auto& t : internals_->timers) {
        if (t.key == key) return true;
    }
    return false;
}

void Node::unschedule(const std::string& key) {
    auto& ts = internals_->timers;
    ts.erase(
        std::remove_if(ts.begin(), ts.end(), [&](const TimerEntry& t) { return t.key == key; }),
        ts.end());
}

void Node::unscheduleAll() {
    internals_->update.reset();
    internals_->timers.clear();
}

// --- input ------------------------------------------------------------------------------------

void Node::setTouchListener(TouchListener listener) {
    internals_->touch = std::make_shared<TouchListener>(std::move(listener));
    listenerLayoutChanged();
}

void Node::setKeyListener(KeyListener listener) {
    internals_->key = listener ? std::make_shared<KeyListener>(std::move(listener)) : nullptr;
    listenerLayoutChanged();
}

void Node::clearListeners() {
    internals_->touch.reset();
    internals_->key.reset();
    listenerLayoutChanged();
}

bool Node::hasTouchListener() const {
    return internals_->touch != nullptr;
}
bool Node::hasKeyListener() const {
    return internals_->key != nullptr;
}

// --- drawing ----------------------------------------------------------------------------------

void Node::visit(DrawList& out, const Affine& parentToWorld) const {
    if (!visible_) return;
    const Affine world = parentToWorld * nodeToParent();
    const auto& kids = children();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->zOrder_ < 0; ++i) kids[i]->visit(out, world);
    draw(out, world);
    for (; i < kids.size(); ++i) kids[i]->visit(out, world);
}

void Node::draw(DrawList& /*out*/, const Affine& /*world*/) const {}

void Node::setWantsEngineStep(bool v) {
    internals_->wantsEngineStep = v;
    if (v && running_) {
        if (Scheduler* sched = activeScheduler()) {
            if (!internals_->engineStarted) internals_->engineCount = sched->countFromNow();
            sched->listEngineStep(this);
        }
    }
}

// --- Layer ------------------------------------------------------------------------------------

Layer::Layer() {
    setContentSize(kDesignSize);
    setAnchor({0.5f, 0.5f});
    setIgnoreAnchorForPosition(true);
}

}  // namespace eng
