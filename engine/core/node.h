#pragma once
// The scene-graph node: transform, hierarchy, drawing order, actions, timers and input listeners.
//
// Ownership: a node owns its children. Screens keep plain observer pointers to the nodes they need
// later; nothing is freed by hand. removeFromParent() detaches at once and the subtree is destroyed
// after the current frame, so a node may remove itself from inside its own handler or callback.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/draw_list.h"
#include "engine/core/event.h"
#include "engine/core/types.h"

namespace eng {

class Scene;
class Director;

class Node {
  public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- hierarchy ---------------------------------------------------------------------------
    // Adds and returns the child (typed, so `auto* s = layer->addChild(Sprite::create(...))`).
    template <class T>
    T* addChild(std::unique_ptr<T> child, int zOrder = 0, int tag = kNoTag) {
        T* raw = child.get();
        addChildNode(std::unique_ptr<Node>(std::move(child)), zOrder, tag);
        return raw;
    }
    // Detaches at once; destroyed after the current frame (or at the next frame's end).
    void removeFromParent();
    void removeAllChildren();
    Node* parent() const { return parent_; }
    // Children in drawing order (z-order, ties in order of adding).
    const std::vector<Node*>& children() const;
    Node* childByTag(int tag) const;
    // True while this node is part of the running scene (its actions and timers count).
    bool isRunning() const { return running_; }
    // The top of this node's tree (itself when it has no parent).
    const Node* root() const;
    // The scene this node is attached under, or null.
    Scene* scene() const;

    // --- transform ----------------------------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a) { anchor_ = a; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The uniform scale; meaningful when both axes agree (returns scaleX).
    float scale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float rotation() const { return rotation_; }  // degrees, positive clockwise
    void setRotation(float deg) { rotation_ = deg; }
    float skewX() const { return skewX_; }
    float skewY() const { return skewY_; }
    void setSkew(float ax, float ay) { skewX_ = ax, skewY_ = ay; }
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size s) { contentSize_ = s; }
    // Layers and scenes are positioned by their bottom-left corner but turn about their centre.
    bool ignoresAnchorForPosition() const { return ignoreAnchorForPosition_; }
    void setIgnoreAnchorForPosition(bool v) { ignoreAnchorForPosition_ = v; }

    // Node space -> parent space.
    Affine nodeToParent() const;
    // Node space -> design (world) space, through every ancestor.
    Affine nodeToWorld() const;
    Vec2 toWorld(Vec2 local) const;
    Vec2 toNodeSpace(Vec2 world) const;
    // The transformed content rectangle in the parent's space. Scale 0 on either axis gives an
    // empty box at the node's position.
    Rect boundingBox() const;
    // The same box in design space.
    Rect worldBoundingBox() const;

    // --- appearance ---------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // 0..255, exact integer state; tints only this node's own drawing (not inherited).
    int opacity() const { return opacity_; }
    void setOpacity(int o) { opacity_ = o < 0 ? 0 : (o > 255 ? 255 : o); }
    Color3B color() const { return color_; }
    void setColor(Color3B c) { color_ = c; }
    int zOrder() const { return zOrder_; }
    // Puts the node after its siblings of the same z-order.
    void setZOrder(int z);
    static constexpr int kNoTag = -1;
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    // Class name for dumps and queries ("Sprite", "Layer", or a screen's own class name).
    virtual std::string className() const { return "Node"; }
    // The image this node shows, if any ("" for plain nodes).
    virtual std::string imageName() const { return {}; }

    // --- actions ------------------------------------------------------------------------------
    // Runs the action on this node alongside any others, in the order they were run. If the node
    // is not in the running scene yet, the action waits and starts counting when it joins.
    Action* runAction(ActionPtr action);
    void stopAllActions();
    void stopAction(Action* action);
    // Stops every action of this node carrying `tag` (Action::setTag) and leaves the others
    // running: a screen stops one move of a sprite without cutting its other animations, and
    // holds no pointer to an action that may already have ended.
    void stopActionsByTag(int tag);
    // How many actions are running; drops in the step in which an action ends.
    int numberOfRunningActions() const;
    bool isRunningActions() const { return numberOfRunningActions() > 0; }

    // --- scheduling ---------------------------------------------------------------------------
    // Per-frame step, called in step (3) of every frame with the frame's dt.
    void scheduleUpdate(std::function<void(double dt)> step);
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    // One one-shot timer per (node, key). Asking for a key that is already pending changes
    // nothing: it still fires once, at the time first set. Fires in step (4).
    void scheduleOnce(const std::string& key, double delay, std::function<void()> fn);
    bool isScheduled(const std::string& key) const;
    void unschedule(const std::string& key);
    // Cancels this node's per-frame step and all its timers (not its children's); actions go on.
    void unscheduleAll();

    // --- input --------------------------------------------------------------------------------
    // All-at-once touch listener and key-released listener, dispatched at scene-graph priority
    // (topmost node first). A node has at most one of each; setting again replaces it.
    void setTouchListener(TouchListener listener);
    void setKeyListener(KeyListener listener);
    void clearListeners();
    bool hasTouchListener() const;
    bool hasKeyListener() const;

    // --- drawing ------------------------------------------------------------------------------
    // Appends this subtree's drawing (when visible) to `out`.
    void visit(DrawList& out, const Affine& parentToWorld) const;

    // --- engine internals (used by the director, scheduler and subclasses) --------------------
    struct Internals;
    Internals& internals() { return *internals_; }
    const Internals& internals() const { return *internals_; }

  protected:
    // Appends this node's own drawing. `world` maps node space to design space.
    virtual void draw(DrawList& out, const Affine& world) const;
    // Called in step (2) after actions, for running nodes that asked for it (particles).
    virtual void engineStep(double /*dt*/) {}
    void setWantsEngineStep(bool v);
    // Scene-graph membership hooks.
    virtual void onEnter();
    virtual void onExit();

  private:
    void addChildNode(std::unique_ptr<Node> child, int zOrder, int tag);
    void setRunningRecursive(bool running);
    friend class Director;
    friend class Scheduler;

    Node* parent_ = nullptr;
    Vec2 position_;
    Vec2 anchor_{0, 0};
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float skewX_ = 0, skewY_ = 0;
    Size contentSize_;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    int opacity_ = 255;
    Color3B color_{255, 255, 255};
    int zOrder_ = 0;
    int tag_ = kNoTag;
    std::string name_;
    bool running_ = false;
    std::unique_ptr<Internals> internals_;
};

// A plain container the size of the window (1024 x 768): positioned by its bottom-left corner,
// scaled and rotated about its centre.
class Layer : public Node {
  public:
    Layer();
    static std::unique_ptr<Layer> create() { return std::make_unique<Layer>(); }
    std::string className() const override { return "Layer"; }
};

}  // namespace eng
