#pragma once
// A drag session: one thing at a time follows the child's finger and is dropped on its target or
// sent back home.
//
// Rules it carries:
// - pick: only when no drag is on and the thing is at Opacity::Active (a used tool stays put);
//   its home is remembered (where a miss sends it).
// - follow: the thing's centre goes onto the point, with no offset; an optional z-order is set
//   again on every move, which keeps the thing touched last on top.
// - drop: the drag ends where the thing is; the screen's hit rule takes over.
// - miss: the drag ends and the thing goes home at once, glides home, or stays where it was let
//   go, as the step says.
// - cancel: a drag still on when the step moves on or the screen leaves goes home at once.
// - a pick of a thing still gliding home stops that glide (it would keep writing the position
//   under the finger until it ended): the child holds it. Its other actions go on.
//
// The session mirrors its state into the screen's own flag (isDragging), which its tests and
// rules read:
//     bool isDragging = false;
//     app::DragSession drag{isDragging};

#include <optional>

#include "engine/core/sprite.h"
#include "engine/core/types.h"

namespace app {

enum class Return { AtOnce, Glide, Stay };

// What a miss does with the dragged thing.
struct HomeReturn {
    Return how = Return::AtOnce;
    double seconds = 0.5;  // for Glide
};

class DragSession {
  public:
    // The tag of the glide home a miss runs, so a later pick can stop just that move.
    static constexpr int kGlideHomeTag = 0x6c1de;

    explicit DragSession(bool& dragging) : dragging_(dragging) {}

    bool active() const { return item_ != nullptr; }
    eng::Sprite* item() const { return item_; }
    bool isDragging(const eng::Node* node) const { return node != nullptr && node == item_; }
    // In the thing's parent's coordinates.
    eng::Vec2 home() const { return home_; }

    // Starts dragging `item` (see the rules). True when it started.
    bool pick(eng::Sprite* item, eng::Vec2 home);
    // `point` is in the thing's parent's coordinates; screens pass the screen point.
    void follow(eng::Vec2 point, std::optional<int> z = std::nullopt);
    // Ends the drag; the thing it was (null when none was on).
    eng::Sprite* drop();
    // Ends the drag and sends the thing home as `how` says; the thing (null when none).
    eng::Sprite* miss(HomeReturn how = {});
    // Ends a drag that is still on, sending the thing home at once.
    void cancel();

  private:
    void end();

    bool& dragging_;
    eng::Sprite* item_ = nullptr;
    eng::Vec2 home_{};
};

}  // namespace app
