/*
 * Carries one sprite from pick through follow to a release, with item_ deciding whether a drag is
 * on and the screen's flag set and cleared beside it. Both releases, drop and miss, finish through
 * end(), and cancel is a miss that sends the sprite home at once.
 */
#include "app/drag.h"

#include "app/opacity.h"
#include "engine/core/action.h"

namespace app {

bool DragSession::pick(eng::Sprite* item, eng::Vec2 home) {
    if (active() || !isActive(item)) return false;
    item->stopActionsByTag(kGlideHomeTag);
    item_ = item;
    home_ = home;
    dragging_ = true;
    return true;
}

void DragSession::follow(eng::Vec2 point, std::optional<int> z) {
    if (!active()) return;
    if (z) item_->setZOrder(*z);
    item_->setPosition(point);
}

eng::Sprite* DragSession::drop() {
    eng::Sprite* item = item_;
    end();
    return item;
}

eng::Sprite* DragSession::miss(HomeReturn how) {
    // Copied before end() clears item_; home_ is left alone by end(), so the moves below can still
    // use it.
    eng::Sprite* item = item_;
    end();
    if (item == nullptr) return nullptr;
    switch (how.how) {
        case Return::AtOnce:
            item->setPosition(home_);
            break;
        case Return::Glide:
            item->runAction(eng::act::moveTo(how.seconds, home_))->setTag(kGlideHomeTag);
            break;
        case Return::Stay:
            break;
    }
    return item;
}

void DragSession::cancel() {
    if (active()) miss({.how = Return::AtOnce});
}

void DragSession::end() {
    item_ = nullptr;
    dragging_ = false;
}

}  // namespace app
