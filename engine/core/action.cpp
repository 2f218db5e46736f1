// Interval bookkeeping and the actions that tween one node property, plus the instant actions.
//
// Every tween stores per-component start and end values and writes absolute values. A component
// whose end equals its start is never written, so a value a screen sets directly (or another
// action drives) is left alone by an action that has nothing to change there.

#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/action.h"
#include "engine/core/node.h"

namespace eng {

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    done_ = false;
    firstStep_ = true;
}

double IntervalAction::step(double dt) {
    if (done_) return dt < 0 ? 0 : dt;
    if (dt < 0) dt = 0;
    firstStep_ = false;
    elapsed_ += dt;
    // Sums of 1/60 drift a little either side of the exact duration; within kTimeEpsilon counts
    // as finished, so 0.4 + 0.2 s in a sequence and a single 0.6 s end in the same frame.
    if (elapsed_ + kTimeEpsilon >= duration_) {
        done_ = true;
        update(1.0);
        const double left = elapsed_ - duration_;
        return left > 0 ? left : 0;
    }
    update(elapsed_ / duration_);
    return -1;
}

namespace {

// One tweened component. Inactive (start == end) components are never written.
struct Channel {
    double from = 0;
    double to = 0;
    bool active() const { return from != to; }
    // Exactly `to` at t == 1, whatever rounding the lerp would give.
    double at(double t) const { return t == 1.0 ? to : from + (to - from) * t; }
};

class MoveAction final : public IntervalAction {
  public:
    MoveAction(double d, Vec2 v, bool relative)
        : IntervalAction(d), value_(v), relative_(relative) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        const Vec2 p = target->position();
        const Vec2 end = relative_ ? p + value_ : value_;
        x_ = {p.x, end.x};
        y_ = {p.y, end.y};
    }
    void update(double t) override {
        if (!x_.active() && !y_.active()) return;
        Vec2 p = target_->position();
        if (x_.active()) p.x = static_cast<float>(x_.at(t));
        if (y_.active()) p.y = static_cast<float>(y_.at(t));
        target_->setPosition(p);
    }

  private:
    Vec2 value_;
    bool relative_;
    Channel x_, y_;
};

class ScaleAction final : public IntervalAction {
  public:
    ScaleAction(double d, float sx, float sy, bool relative)
        : IntervalAction(d), sx_(sx), sy_(sy), relative_(relative) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        // Each axis runs from its own start, also for a uniform scale-to.
        const float x0 = target->scaleX(), y0 = target->scaleY();
        x_ = {x0, relative_ ? x0 * sx_ : sx_};
        y_ = {y0, relative_ ? y0 * sy_ : sy_};
    }
    void update(double t) override {
        if (x_.active()) target_->setScaleX(static_cast<float>(x_.at(t)));
        if (y_.active()) target_->setScaleY(static_cast<float>(y_.at(t)));
    }

  private:
    float sx_, sy_;
    bool relative_;
    Channel x_, y_;
};

class RotateAction final : public IntervalAction {
  public:
    RotateAction(double d, float deg, bool relative)
        : IntervalAction(d), deg_(deg), relative_(relative) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        // No wrapping: rotate-to 720 from 0 really turns twice.
        const float from = target->rotation();
        a_ = {from, relative_ ? from + deg_ : deg_};
    }
    void update(double t) override {
        if (a_.active()) target_->setRotation(static_cast<float>(a_.at(t)));
    }

  private:
    float deg_;
    bool relative_;
    Channel a_;
};

class SkewAction final : public IntervalAction {
  public:
    SkewAction(double d, float ax, float ay) : IntervalAction(d), ax_(ax), ay_(ay) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        x_ = {target->skewX(), ax_};
        y_ = {target->skewY(), ay_};
    }
    void update(double t) override {
        if (!x_.active() && !y_.active()) return;
        const float ax = x_.active() ? static_cast<float>(x_.at(t)) : target_->skewX();
        const float ay = y_.active() ? static_cast<float>(y_.at(t)) : target_->skewY();
        target_->setSkew(ax, ay);
    }

  private:
    float ax_, ay_;
    Channel x_, y_;
};

class FadeAction final : public IntervalAction {
  public:
    FadeAction(double d, int to) : IntervalAction(d), to_(to < 0 ? 0 : (to > 255 ? 255 : to)) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        o_ = {static_cast<double>(target->opacity()), static_cast<double>(to_)};
    }
    void update(double t) override {
        if (!o_.active()) return;
        // Opacity is exact integer state: round the way in, land exactly on the end value.
        target_->setOpacity(t == 1.0 ? to_ : static_cast<int>(std::lround(o_.at(t))));
    }

  private:
    int to_;
    Channel o_;
};

class DelayAction final : public IntervalAction {
  public:
    explicit DelayAction(double d) : IntervalAction(d) {}
    void update(double) override {}
};

// Instant actions finish on their first step and hand back all of dt.
class InstantAction : public Action {
  public:
    void start(Node* target) override {
        Action::start(target);
        done_ = false;
    }
    double step(double dt) override {
        if (!done_) {
            done_ = true;
            run();
        }
        return dt < 0 ? 0 : dt;
    }
    bool isDone() const override { return done_; }
    double duration() const override { return 0; }

  protected:
    virtual void run() = 0;

  private:
    bool done_ = false;
};

class PlaceAction final : public InstantAction {
  public:
    explicit PlaceAction(Vec2 at) : at_(at) {}

  private:
    void run() override { target_->setPosition(at_); }
    Vec2 at_;
};

enum class VisibilityChange { Show, Hide, Toggle };

class VisibilityAction final : public InstantAction {
  public:
    explicit VisibilityAction(VisibilityChange c) : change_(c) {}

  private:
    void run() override {
        switch (change_) {
            case VisibilityChange::Show:
                target_->setVisible(true);
                break;
            case VisibilityChange::Hide:
                target_->setVisible(false);
                break;
            case VisibilityChange::Toggle:
                target_->setVisible(!target_->isVisible());
                break;
        }
    }
    VisibilityChange change_;
};

class CallFuncAction final : public InstantAction {
  public:
    explicit CallFuncAction(std::function<void()> fn) : fn_(std::move(fn)) {}

  private:
    // The callback may remove the node or stop this very action: the node lives until the end of
    // the frame and the manager keeps a stepping action alive, so calling through fn_ is safe.
    void run() override {
        if (fn_) fn_();
    }
    std::function<void()> fn_;
};

class RemoveSelfAction final : public InstantAction {
  private:
    void run() override {
        if (target_->parent() != nullptr) target_->removeFromParent();
    }
};

}  // namespace

namespace act {

ActionPtr moveTo(double duration, Vec2 to) {
    return std::make_unique<MoveAction>(duration, to, false);
}
ActionPtr moveBy(double duration, Vec2 delta) {
    return std::make_unique<MoveAction>(duration, delta, true);
}
ActionPtr scaleTo(double duration, float s) {
    return std::make_unique<ScaleAction>(duration, s, s, false);
}
ActionPtr scaleTo(double duration, float sx, float sy) {
    return std::make_unique<ScaleAction>(duration, sx, sy, false);
}
ActionPtr scaleBy(double duration, float s) {
    return std::make_unique<ScaleAction>(duration, s, s, true);
}
ActionPtr rotateTo(double duration, float degrees) {
    return std::make_unique<RotateAction>(duration, degrees, false);
}
ActionPtr rotateBy(double duration, float degrees) {
    return std::make_unique<RotateAction>(duration, degrees, true);
}
ActionPtr skewTo(double duration, float ax, float ay) {
    return std::make_unique<SkewAction>(duration, ax, ay);
}
ActionPtr fadeTo(double duration, int opacity) {
    return std::make_unique<FadeAction>(duration, opacity);
}
ActionPtr fadeIn(double duration) {
    return std::make_unique<FadeAction>(duration, 255);
}
ActionPtr fadeOut(double duration) {
    return std::make_unique<FadeAction>(duration, 0);
}
ActionPtr place(Vec2 at) {
    return std::make_unique<PlaceAction>(at);
}
ActionPtr show() {
    return std::make_unique<VisibilityAction>(VisibilityChange::Show);
}
ActionPtr hide() {
    return std::make_unique<VisibilityAction>(VisibilityChange::Hide);
}
ActionPtr toggleVisibility() {
    return std::make_unique<VisibilityAction>(VisibilityChange::Toggle);
}
ActionPtr delay(double duration) {
    return std::make_unique<DelayAction>(duration);
}
ActionPtr callFunc(std::function<void()> fn) {
    return std::make_unique<CallFuncAction>(std::move(fn));
}
ActionPtr removeSelf() {
    return std::make_unique<RemoveSelfAction>();
}

}  // namespace act
}  // namespace eng
