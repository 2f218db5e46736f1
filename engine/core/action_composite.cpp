// Actions made of other actions: sequence, spawn, repeat, repeat forever and ease-back-out.
//
// Sequences and repeats hand the time left over by a finished member to the next one in the same
// step, so instant members after a finished interval run at once and long loops never drift.
//
// NOTE re-entrancy: a member may be a callback that stops every action of the node or removes the
// node. The manager keeps a stepping action alive and the node lives until the frame ends, so our
// memory stays valid, but after such a callback nothing more of this action may run: every
// composite checks halted() after each member it steps.

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace eng {
namespace {

double nonNegative(double dt) {
    return dt < 0 ? 0 : dt;
}

class CompositeAction : public Action {
  protected:
    // Adopts the members that exist (a missing one is skipped, never dereferenced), so each sees
    // our stop mark.
    CompositeAction() = default;
    explicit CompositeAction(std::vector<ActionPtr> members) {
        for (ActionPtr& m : members) {
            if (!m) continue;
            adopt(*m);
            members_.push_back(std::move(m));
        }
    }
    bool anyForever() const {
        for (const ActionPtr& m : members_)
            if (m->duration() < 0) return true;
        return false;
    }
    // A member's callback stopped us, or took our node out of the running scene.
    bool halted(bool wasRunning) const {
        return isStopped() || (wasRunning && !target_->isRunning());
    }

    std::vector<ActionPtr> members_;
};

class Sequence final : public CompositeAction {
  public:
    explicit Sequence(std::vector<ActionPtr> members) : CompositeAction(std::move(members)) {
        if (anyForever()) {
            duration_ = -1;
        } else {
            for (const ActionPtr& m : members_) duration_ += m->duration();
        }
    }
    void start(Node* target) override {
        Action::start(target);
        index_ = 0;
        memberStarted_ = false;
        done_ = false;
    }
    double step(double dt) override {
        double left = nonNegative(dt);
        if (done_) return left;
        const bool wasRunning = target_->isRunning();
        while (index_ < members_.size()) {
            Action& m = *members_[index_];
            // "To" members read their start values only now, when the sequence reaches them.
            if (!memberStarted_) {
                m.start(target_);
                memberStarted_ = true;
            }
            const double r = m.step(left);
            if (halted(wasRunning) || r < 0) return -1;
            left = r;
            ++index_;
            memberStarted_ = false;
        }
        done_ = true;
        return left;
    }
    bool isDone() const override { return done_; }
    double duration() const override { return duration_; }

  private:
    size_t index_ = 0;
    bool memberStarted_ = false;
    bool done_ = false;
    double duration_ = 0;
};

class Spawn final : public CompositeAction {
  public:
    explicit Spawn(std::vector<ActionPtr> members) : CompositeAction(std::move(members)) {
        if (anyForever()) {
            duration_ = -1;
        } else {
            for (const ActionPtr& m : members_) duration_ = std::max(duration_, m->duration());
        }
        finished_.assign(members_.size(), false);
    }
    void start(Node* target) override {
        Action::start(target);
        done_ = false;
        finished_.assign(members_.size(), false);
        for (ActionPtr& m : members_) m->start(target);
    }
    double step(double dt) override {
        dt = nonNegative(dt);
        if (done_) return dt;
        const bool wasRunning = target_->isRunning();
        bool allDone = true;
        // The member that ended last decides how much time is left over.
        double left = dt;
        for (size_t i = 0; i < members_.size(); ++i) {
            if (finished_[i]) continue;
            const double r = members_[i]->step(dt);
            if (halted(wasRunning)) return -1;
            if (r < 0) {
                allDone = false;
            } else {
                finished_[i] = true;
                left = std::min(left, r);
            }
        }
        if (!allDone) return -1;
        done_ = true;
        return left;
    }
    bool isDone() const override { return done_; }
    double duration() const override { return duration_; }

  private:
    std::vector<bool> finished_;
    bool done_ = false;
    double duration_ = 0;
};

class Repeat final : public CompositeAction {
  public:
    // times < 0: for ever.
    Repeat(ActionPtr body, int times) : body_(std::move(body)), times_(times) { adopt(*body_); }
    void start(Node* target) override {
        Action::start(target);
        count_ = 0;
        bodyStarted_ = false;
        done_ = false;
    }
    double step(double dt) override {
        double left = nonNegative(dt);
        if (done_) return left;
        if (times_ == 0) {
            done_ = true;
            return left;
        }
        const bool wasRunning = target_->isRunning();
        const bool forever = times_ < 0;
        for (;;) {
            if (!bodyStarted_) {
                body_->start(target_);
                bodyStarted_ = true;
            }
            const double before = left;
            const double r = body_->step(left);
            if (halted(wasRunning) || r < 0) return -1;
            left = r;
            bodyStarted_ = false;
            ++count_;
            if (!forever && count_ >= times_) {
                done_ = true;
                return left;
            }
            // A body that takes no time would loop for ever inside one step: run it once per
            // step instead, which is what a screen blinking something every frame means.
            if (forever && (left >= before || body_->duration() <= kTimeEpsilon)) return -1;
        }
    }
    bool isDone() const override { return done_; }
    double duration() const override {
        if (times_ < 0 || body_->duration() < 0) return -1;
        return body_->duration() * times_;
    }

  private:
    ActionPtr body_;
    int times_;
    int count_ = 0;
    bool bodyStarted_ = false;
    bool done_ = false;
};

// Eases an interval action: its update sees f(t) instead of t (overshooting a little past the
// end before settling exactly on it).
class EaseBackOut final : public IntervalAction {
  public:
    explicit EaseBackOut(std::unique_ptr<IntervalAction> inner)
        : IntervalAction(inner->duration()), inner_(std::move(inner)) {
        adopt(*inner_);
    }
    void start(Node* target) override {
        IntervalAction::start(target);
        inner_->start(target);
    }
    void update(double t) override { inner_->update(t == 1.0 ? 1.0 : act::easeBackOutValue(t)); }

  private:
    std::unique_ptr<IntervalAction> inner_;
};

// Null members would crash at the first step; they become a zero-length no-op instead, after a
// note for the developer.
ActionPtr orNoOp(ActionPtr a, const char* what) {
    if (a) return a;
    eng::log::warning("%s given no action; it does nothing", what);
    return act::delay(0);
}

}  // namespace

namespace act {

ActionPtr sequence(std::vector<ActionPtr> actions) {
    return std::make_unique<Sequence>(std::move(actions));
}
ActionPtr spawn(std::vector<ActionPtr> actions) {
    return std::make_unique<Spawn>(std::move(actions));
}
ActionPtr repeat(ActionPtr action, int times) {
    if (!action) return orNoOp(nullptr, "repeat");
    return std::make_unique<Repeat>(std::move(action), times < 0 ? 0 : times);
}
ActionPtr repeatForever(ActionPtr action) {
    if (!action) return orNoOp(nullptr, "repeatForever");
    return std::make_unique<Repeat>(std::move(action), -1);
}

double easeBackOutValue(double t) {
    const double u = t - 1;
    return 1 + 2.70158 * u * u * u + 1.70158 * u * u;
}

ActionPtr easeBackOut(ActionPtr action) {
    action = orNoOp(std::move(action), "easeBackOut");
    if (auto* interval = dynamic_cast<IntervalAction*>(action.get())) {
        action.release();
        return std::make_unique<EaseBackOut>(std::unique_ptr<IntervalAction>(interval));
    }
    // Composites are stepped, not updated by progress, so they cannot be eased; run them as they
    // are rather than dropping them.
    eng::log::warning("easeBackOut wraps interval actions only; running it uneased");
    return action;
}

}  // namespace act
}  // namespace eng
