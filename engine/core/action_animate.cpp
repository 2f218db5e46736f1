// Frame animation on a sprite and the progress actions of a bar.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/log.h"
#include "engine/core/sprite.h"

namespace eng {
namespace {

class Animate final : public Action {
  public:
    Animate(std::vector<std::string> frames, double delayPerFrame, int loops)
        : frames_(std::move(frames)),
          delay_(delayPerFrame > 0 ? delayPerFrame : 0),
          loops_(loops == 0 ? 1 : loops) {}

    void start(Node* target) override {
        Action::start(target);
        elapsed_ = 0;
        done_ = false;
        shown_ = kNone;
        sprite_ = dynamic_cast<Sprite*>(target);
        if (sprite_ == nullptr && !frames_.empty()) {
            eng::log::warning("animate with \"%s\" run on a %s, which shows no frames",
                              frames_.front().c_str(), target->className().c_str());
        }
    }

    double step(double dt) override {
        dt = dt < 0 ? 0 : dt;
        if (done_) return dt;
        elapsed_ += dt;
        const size_t n = frames_.size();
        if (n == 0) {
            done_ = true;
            return dt;
        }
        const double total = duration();
        // A frame rate of zero has nothing to animate, even for ever: show the end picture.
        if (delay_ == 0 || (total >= 0 && elapsed_ + kTimeEpsilon >= total)) {
            show(n - 1);  // the last frame stays
            done_ = true;
            const double left = total > 0 ? elapsed_ - total : dt;
            return left > 0 ? left : 0;
        }
        // Frame k (counted from 0 over all loops) shows from k * delay; the same tolerance as
        // every other timed thing, so a frame change lands in the frame its time is reached.
        const double k = std::floor((elapsed_ + kTimeEpsilon) / delay_);
        show(static_cast<size_t>(std::fmod(k, static_cast<double>(n))));
        return -1;
    }

    bool isDone() const override { return done_; }
    double duration() const override {
        if (loops_ < 0) return -1;
        return static_cast<double>(frames_.size()) * delay_ * loops_;
    }

  private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // Swapping the image only when the frame changes keeps the texture cache (and any missing-file
    // note) out of every frame.
    void show(size_t index) {
        if (sprite_ == nullptr || index == shown_) return;
        shown_ = index;
        sprite_->setImage(frames_[index]);
    }

    std::vector<std::string> frames_;
    double delay_;
    int loops_;  // < 0: for ever
    double elapsed_ = 0;
    bool done_ = false;
    size_t shown_ = kNone;
    Sprite* sprite_ = nullptr;
};

class ProgressAction final : public IntervalAction {
  public:
    ProgressAction(double d, bool hasFrom, float from, float to)
        : IntervalAction(d), hasFrom_(hasFrom), from_(from), to_(to) {}

    void start(Node* target) override {
        IntervalAction::start(target);
        bar_ = dynamic_cast<ProgressBar*>(target);
        if (bar_ == nullptr) {
            eng::log::warning("a progress action run on a %s, which is no bar",
                              target->className().c_str());
            return;
        }
        begin_ = hasFrom_ ? from_ : bar_->percentage();
    }

    void update(double t) override {
        if (bar_ == nullptr || begin_ == to_) return;
        bar_->setPercentage(t == 1.0 ? to_ : static_cast<float>(begin_ + (to_ - begin_) * t));
    }

  private:
    bool hasFrom_;
    float from_, to_;
    float begin_ = 0;
    ProgressBar* bar_ = nullptr;
};

}  // namespace

namespace act {

ActionPtr animate(std::vector<std::string> frames, double delayPerFrame, int loops) {
    return std::make_unique<Animate>(std::move(frames), delayPerFrame, loops);
}
ActionPtr progressTo(double duration, float percent) {
    return std::make_unique<ProgressAction>(duration, false, 0.0f, percent);
}
ActionPtr progressFromTo(double duration, float from, float to) {
    return std::make_unique<ProgressAction>(duration, true, from, to);
}

}  // namespace act
}  // namespace eng
