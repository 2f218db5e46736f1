#pragma once
// House cleaning: the child tidies the living room with six tools from a panel on the left. Five
// tools are dragged over the room, each clearing its own kind of mess by its own rule; the sixth
// (the cake) works at once. A finished tool is greyed out; when all six are, the settings panel
// comes out.

#include <array>

#include "app/drag.h"
#include "app/paged_panel.h"
#include "app/screen_of.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"

class CleaningView : public app::ScreenOf<CleaningView> {
  public:
    static constexpr int kFamilies = 5;
    static constexpr int kTools = 6;
    static constexpr int kMostItems = 13;      // family 1
    static constexpr int kCollectorItems = 9;  // family 2

    bool init() override;
    // Hides every hint arrow, then shows the arrows over the mess the chosen tool removes.
    void showHint();
    // Shows the tool icons of toolPage and sets the arrows (0.5 s after an arrow tap).
    void nextPrevChange();

    eng::Sprite* bgSprite = nullptr;
    eng::Sprite* sofaSprite = nullptr;
    eng::Sprite* giftSprite = nullptr;
    eng::Sprite* tableSprite = nullptr;
    eng::Sprite* cakeSprite = nullptr;
    // [family][item], both from 1; index 0 unused.
    std::array<std::array<eng::Sprite*, kMostItems + 1>, kFamilies + 1> dustItems{};
    std::array<std::array<eng::Sprite*, kMostItems + 1>, kFamilies + 1> hintArrows{};
    // Where each family-2 item was built, so a missed drop can put it back.
    std::array<eng::Vec2, kCollectorItems + 1> dustHomes{};
    eng::Layer* toolPanel = nullptr;
    eng::Sprite* backTab = nullptr;
    eng::Sprite* upArrow = nullptr;
    eng::Sprite* downArrow = nullptr;
    std::array<eng::Sprite*, kTools + 1> toolIcons{};
    eng::Sprite* toolSprite = nullptr;
    eng::Sprite* collectorBack = nullptr;
    eng::Sprite* collectorFront = nullptr;

    int toolPage = 0;
    int selectedTool = 0;
    bool isDragging = false;
    int pickedItem = 0;
    std::array<int, kFamilies + 1> cleanedCount{};
    std::array<bool, kTools + 1> toolDone{};
    // The shaver's loop while it plays (0: silent). One loop per drag, never one per move.
    int shaverSound = 0;

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesMoved(const eng::Touches& touches) override;
    void onTouchesEnded(const eng::Touches& touches) override;
    void onKeyReleased(int keyCode) override;

  private:
    void layOutRoom();
    void layOutMess();
    void layOutPanel();

    bool pickTool(eng::Vec2 panelPoint);
    void bringTool(int tool);
    void cakeDone();
    void tapTab();
    void pickUpLitter(eng::Vec2 p);

    void wipeDust(eng::Vec2 p);
    void catchCobwebs(eng::Vec2 p);
    void mopPuddles(eng::Vec2 p);
    void scrubStains(eng::Vec2 p);
    void finishTool(int tool);

    void dropLitter(eng::Vec2 p);
    void binLitter(int item);
    void startShaver();
    void stopShaver();
    void openPanelWhenAllDone();

    app::DragSession drag{isDragging};
    app::PagedPanel panel{toolPage, {.perPage = 3, .shownScale = 1.0f, .refreshDelay = 0.5}};
    // Family-2 items already dropped into the collector: never picked again, never counted twice.
    std::array<bool, kCollectorItems + 1> binned{};
};
