#pragma once
// The paged icon panel: numbered icons shown a page at a time, with an up and a down arrow.
//
// Rules it carries:
// - Icon n (1-based) is on page (n - 1) / perPage. Icons off the shown page wait at scale 0,
//   which also keeps them from answering touches.
// - An arrow acts only at Opacity::Active. A press plays the click, marks the arrow Used (a quick
//   second tap does nothing), moves the page by one, bounces the arrow and arms the screen's own
//   refresh method (the screen's nextPrevChange, which calls refresh()) `refreshDelay` later. The
//   timer lives on the screen, so the back key cancels it.
// - refresh(): every icon to scale 0, then the page's icons grow to `shownScale` (absolute) with
//   ease-back-out; the up arrow is Disabled on the first page, the down arrow on the last, Active
//   otherwise. A page out of range (a category change shrank the pages, or a tap came in the
//   half second between) is either clamped to the nearest page or shows no icon and leaves the
//   arrows as they are, as the screen's spec says.
//
// The page lives in the screen's own field (pageNo, iconPage); the panel reads and writes it.
//
//     int pageNo = 0;
//     app::PagedPanel panel{pageNo, {.perPage = 3, .refreshDelay = 0.5}};
//     ... at build, once the sprites exist:
//     panel.bind(*this, flavourIcon, upButton, downButton,
//                app::armerOf<&CakeMakerView::nextPrevChange>(*this));
//     panel.hideLaterPages();
//     ... on touch began:   if (panel.pressArrows(p)) ...
//     void CakeMakerView::nextPrevChange() { panel.refresh(); }

#include <span>

#include "app/hit_test.h"
#include "app/timers.h"
#include "engine/core/sprite.h"

namespace app {

class Screen;

// What a refresh does with a page outside the panel's pages.
enum class OffPage { Clamp, ShowNothing };

struct PanelSpec {
    int perPage = 3;
    // The scale the shown page's icons grow to (absolute), and how long they take.
    float shownScale = 1.0f;
    double growSeconds = 0.3;
    // From an arrow press to the refresh.
    double refreshDelay = 0.5;
    OffPage offPage = OffPage::Clamp;
    // Which box the arrows are tested with.
    Box arrowBox = Box::InParent;
    // Whether refresh stops the icons' running actions first (a press bounce still running would
    // otherwise bring a hidden icon back to full size on the new page).
    bool stopIconActions = false;
};

class PagedPanel {
  public:
    PagedPanel(int& page, PanelSpec spec) : page_(page), spec_(spec) {}

    // The built sprites: icons[n] is icon n, icons[0] unused (may be null). Every icon in the span
    // takes part; setItemCount may use fewer of them. `armRefresh` arms the screen's refresh.
    void bind(const Screen& screen, std::span<eng::Sprite* const> icons, eng::Sprite* up,
              eng::Sprite* down, Arm armRefresh);

    // How many icons are in use (1..itemCount); all bound icons until set.
    void setItemCount(int count);
    int itemCount() const { return itemCount_; }
    int lastPage() const;
    int pageOf(int iconNo) const { return (iconNo - 1) / spec_.perPage; }
    bool isShown(int iconNo) const { return pageOf(iconNo) == page_; }
    const PanelSpec& spec() const { return spec_; }

    // At build: the icons off page 0 go to scale 0 (page 0 keeps its built scale).
    void hideLaterPages();

    // Touch began: the up arrow, else the down arrow, if it holds the point and is Active, is
    // pressed. True when one was.
    bool pressArrows(eng::Vec2 screenPoint);
    // Shows the page and sets the arrows (see the rules above).
    void refresh();

  private:
    void pressArrow(eng::Sprite* arrow, int pageStep);

    int& page_;
    PanelSpec spec_;
    const Screen* screen_ = nullptr;
    std::span<eng::Sprite* const> icons_;
    eng::Sprite* up_ = nullptr;
    eng::Sprite* down_ = nullptr;
    Arm armRefresh_;
    int itemCount_ = 0;
};

}  // namespace app
