/*
 * Turns arrow taps into page changes in two stages: the press moves the page number at once, and
 * the refresh it arms redraws the icons later. bind comes first, since arrows ignore taps without
 * a screen and refresh walks the bound icons. The page number is the screen's own field and can
 * change between refreshes, so refresh checks it again.
 */
#include "app/paged_panel.h"

#include <algorithm>

#include "app/opacity.h"
#include "app/screen.h"
#include "app/sound.h"
#include "engine/core/action.h"

namespace app {

void PagedPanel::bind(const Screen& screen, std::span<eng::Sprite* const> icons, eng::Sprite* up,
                      eng::Sprite* down, Arm armRefresh) {
    screen_ = &screen;
    icons_ = icons;
    up_ = up;
    down_ = down;
    armRefresh_ = std::move(armRefresh);
    // Slot 0 is not an item: a span of 10 gives 9.
    itemCount_ = icons.empty() ? 0 : static_cast<int>(icons.size()) - 1;
}

void PagedPanel::setItemCount(int count) {
    const int bound = icons_.empty() ? 0 : static_cast<int>(icons_.size()) - 1;
    itemCount_ = std::clamp(count, 0, bound);
}

int PagedPanel::lastPage() const {
    // With 3 per page, 7 items end on page (7 - 1) / 3 = 2.
    return itemCount_ <= 0 ? 0 : pageOf(itemCount_);
}

void PagedPanel::hideLaterPages() {
    for (int n = 1; n < static_cast<int>(icons_.size()); ++n)
        if (pageOf(n) != 0 && icons_[static_cast<size_t>(n)] != nullptr)
            icons_[static_cast<size_t>(n)]->setScale(0);
}

bool PagedPanel::pressArrows(eng::Vec2 screenPoint) {
    if (screen_ == nullptr) return false;
    if (isActive(up_) && boxHolds(spec_.arrowBox, *screen_, up_, screenPoint)) {
        pressArrow(up_, -1);
        return true;
    }
    if (isActive(down_) && boxHolds(spec_.arrowBox, *screen_, down_, screenPoint)) {
        pressArrow(down_, +1);
        return true;
    }
    return false;
}

void PagedPanel::pressArrow(eng::Sprite* arrow, int pageStep) {
    play(kClickSound);
    // Pressed: ignores taps until the refresh sets it again, so a quick second tap does nothing.
    setOpacity(arrow, Opacity::Used);
    // No range check here; refresh deals with a page that went too far.
    page_ += pageStep;
    arrow->runAction(pressBounce());
    if (armRefresh_) armRefresh_(spec_.refreshDelay);
}

void PagedPanel::refresh() {
    if (spec_.offPage == OffPage::Clamp) page_ = std::clamp(page_, 0, lastPage());
    // Covers every bound icon, even past the item count, so lowering the count leaves no old icon
    // showing.
    for (eng::Sprite* icon : icons_) {
        if (icon == nullptr) continue;
        if (spec_.stopIconActions) icon->stopAllActions();
        icon->setScale(0);
    }
    if (page_ < 0 || page_ > lastPage()) return;  // shows nothing; the arrows stay as they are
    for (int n = 1; n <= itemCount_; ++n) {
        if (!isShown(n)) continue;
        icons_[static_cast<size_t>(n)]->runAction(
            eng::act::easeBackOut(eng::act::scaleTo(spec_.growSeconds, spec_.shownScale)));
    }
    setOpacity(up_, page_ == 0 ? Opacity::Disabled : Opacity::Active);
    // With a single page both arrows end up Disabled.
    setOpacity(down_, page_ == lastPage() ? Opacity::Disabled : Opacity::Active);
}

}  // namespace app
