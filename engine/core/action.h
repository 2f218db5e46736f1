#pragma once
// Timed actions. Every interval action writes absolute values,
//   start + (end - start) * f(min(1, elapsed / duration)),
// and exactly its end value on its last step; one whose end equals its start leaves the value
// alone. "To" actions read their start value when they start (inside a sequence: when the
// sequence reaches them). Sequences and repeats hand the time left over from one member to the
// next, so long-running loops do not drift. An action finishes when its elapsed time reaches its
// duration within kTimeEpsilon (sums of 1/60 drift: 0.4 + 0.2 s and 0.6 s end in the same frame).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/types.h"

namespace eng {

class Node;

inline constexpr double kTimeEpsilon = 1e-6;

class Action {
  public:
    virtual ~Action() = default;

    // (Re)starts the action on `target`: resets its elapsed time and reads start values.
    // Repeats call this again for every repetition.
    virtual void start(Node* target) { target_ = target; }
    // Advances by dt seconds (dt may be 0: the first step applies the start values). Returns the
    // part of dt left over once the action has finished (>= 0), or a negative number while it
    // still runs. Instant actions finish on their first step and return all of dt.
    virtual double step(double dt) = 0;
    virtual bool isDone() const = 0;
    // Total length in seconds (-1 for ever).
    virtual double duration() const = 0;
    Node* target() const { return target_; }

    // Optional tag, to find or stop one action later.
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // The action manager calls this when it stops the action (stopAllActions, stopAction), which
    // may happen from inside a callback the action is running right now. Composites check it
    // after every member, so nothing more of a stopped action runs, not even later members in the
    // step that stopped it.
    void markStopped() { stopped_ = true; }
    // True once this action, or a composite holding it, has been stopped.
    bool isStopped() const {
        for (const Action* a = this; a != nullptr; a = a->owner_) {
            if (a->stopped_) return true;
        }
        return false;
    }

  protected:
    // Composites adopt their members so a member sees its holder's stop mark.
    void adopt(Action& member) { member.owner_ = this; }

    Node* target_ = nullptr;

  private:
    const Action* owner_ = nullptr;
    int tag_ = -1;
    bool stopped_ = false;
};

using ActionPtr = std::unique_ptr<Action>;

// Interval actions share elapsed-time bookkeeping; subclasses implement update(f), f in 0..1.
class IntervalAction : public Action {
  public:
    explicit IntervalAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    void start(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return done_; }
    double duration() const override { return duration_; }
    double elapsed() const { return elapsed_; }
    // Applies progress t in 0..1 (already eased by wrappers). Called with exactly 1 at the end.
    virtual void update(double t) = 0;

  protected:
    double duration_;
    double elapsed_ = 0;
    bool done_ = false;
    bool firstStep_ = true;
};

// Factories for every action the screens use. Durations in seconds, angles in degrees,
// positions in the target's parent space, opacity 0..255. A negative duration counts as 0: the
// action ends on its first step with its end value. Tweens write each component (x, y, each
// scale axis, each skew angle) only if its end differs from its start, so a moveTo that keeps y
// leaves y to whoever else sets it.
namespace act {

ActionPtr moveTo(double duration, Vec2 to);
ActionPtr moveBy(double duration, Vec2 delta);
ActionPtr scaleTo(double duration, float s);  // each axis from its own start
ActionPtr scaleTo(double duration, float sx, float sy);
ActionPtr scaleBy(double duration, float s);
// Linear from the current angle to the target, no wrapping: rotateTo(1, 720) turns twice.
ActionPtr rotateTo(double duration, float degrees);
ActionPtr rotateBy(double duration, float degrees);
ActionPtr skewTo(double duration, float ax, float ay);
// Opacities along the way are rounded to the nearest integer; the end value is exact.
ActionPtr fadeTo(double duration, int opacity);
ActionPtr fadeIn(double duration);
ActionPtr fadeOut(double duration);
ActionPtr place(Vec2 at);
ActionPtr show();
ActionPtr hide();
ActionPtr toggleVisibility();
ActionPtr delay(double duration);
ActionPtr callFunc(std::function<void()> fn);
ActionPtr removeSelf();
// Null members are skipped. Nothing more of a sequence, spawn or repeat runs once a member's
// callback has stopped the node's actions or removed the node, not even in that same step.
ActionPtr sequence(std::vector<ActionPtr> actions);
ActionPtr spawn(std::vector<ActionPtr> actions);  // together; as long as the longest
ActionPtr repeat(ActionPtr action, int times);    // times <= 0: ends at once
// A body that takes no time (only instant actions) runs once per step, not endlessly.
ActionPtr repeatForever(ActionPtr action);
// f(t) = 1 + 2.70158 (t-1)^3 + 1.70158 (t-1)^2; wraps any interval action. Sequences, spawns,
// repeats and animations are stepped, not driven by progress: they run uneased (with a note on
// stderr).
ActionPtr easeBackOut(ActionPtr action);
double easeBackOutValue(double t);
// Frame animation on a Sprite: frame k (from 0) shows from k * delayPerFrame; the length is
// frames * delayPerFrame * loops (loops -1: for ever; 0 counts as 1); the last frame stays. The
// image changes only when the frame does. No frames: ends at once; delay 0: shows the last frame
// and ends, even for ever. On a node that is no Sprite it only keeps time.
ActionPtr animate(std::vector<std::string> frames, double delayPerFrame, int loops = 1);
// Changes a ProgressBar's percentage linearly to `percent` (from its percentage at the start, or
// from `from`). The bar keeps it within 0..100. On a node that is no bar it only keeps time.
ActionPtr progressTo(double duration, float percent);
ActionPtr progressFromTo(double duration, float from, float to);

// Variadic forms: act::seq(a, b, c), act::together(a, b).
template <class... A>
ActionPtr seq(A&&... a) {
    std::vector<ActionPtr> v;
    v.reserve(sizeof...(a));
    (v.push_back(std::forward<A>(a)), ...);
    return sequence(std::move(v));
}
template <class... A>
ActionPtr together(A&&... a) {
    std::vector<ActionPtr> v;
    v.reserve(sizeof...(a));
    (v.push_back(std::forward<A>(a)), ...);
    return spawn(std::move(v));
}

}  // namespace act
}  // namespace eng
