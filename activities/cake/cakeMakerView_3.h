#pragma once
// Cake decorating, the last cake screen: a category panel on the left (cake base, cream,
// decoration, topper, candle), an item panel sliding in from the right with four thumbnails a
// page, and a camera button. Once every category has been used, each lift of the finger opens
// the settings panel so the child can go on. Nothing chosen here is kept.

#include <array>
#include <memory>
#include <string>

#include "app/paged_panel.h"
#include "app/screen_of.h"
#include "engine/core/sprite.h"

class cakeMakerView_3 : public app::ScreenOf<cakeMakerView_3> {
  public:
    static constexpr int kCategories = 5;
    static constexpr int kThumbnails = 10;
    static constexpr int kPerPage = 4;

    // One decoration kind: how many items it has, its thumbnail and cake images.
    struct Category {
        const char* kind;
        int items;
        const char* thumbnail;  // "%d" pattern
        const char* onCake;     // "%d" pattern
    };
    // Numbered 1 to 5 (index 0 unused, as categoryNo 0 means none chosen yet).
    static const Category& category(int categoryNo);
    static int pageCount(int categoryNo);
    bool init() override;

    // Applies the tapped thumbnail to the cake (0.5 s after the tap).
    void iconClick();
    // Loads the chosen category's thumbnails and shows page `pageNo` (0.5 s after a category or
    // arrow press).
    void nextPrevChange();
    void capturePhotoToSave();
    void SaveImageAndroidJNI(bool flag);

    int categoryNo = 0;
    int pageNo = 0;
    app::PagedPanel panel{pageNo, {.perPage = kPerPage, .stopIconActions = true}};
    int itemNo = 0;
    // Entry categoryNo is set by a thumbnail tap and never cleared; entries 1 to 5 count.
    std::array<bool, kCategories + 1> categoryUsed{};

    eng::Sprite* cameraButton = nullptr;
    eng::Sprite* cakeSprite = nullptr;
    eng::Sprite* creamSprite = nullptr;
    eng::Sprite* decorateSprite = nullptr;
    eng::Sprite* topSprite = nullptr;
    eng::Sprite* candleSprite = nullptr;
    eng::Layer* categoryPanel = nullptr;
    eng::Layer* itemPanel = nullptr;
    eng::Sprite* upButton = nullptr;
    eng::Sprite* downButton = nullptr;
    std::array<eng::Sprite*, kCategories + 1> categoryButton{};
    std::array<eng::Sprite*, kThumbnails + 1> thumbnail{};

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesEnded(const eng::Touches& touches) override;

  private:
    void layOutCategoryPanel();
    void layOutItemPanel();
    void chooseCategory(int n);
    void tapThumbnail(int k);
    // The cake sprite that shows the items of a category.
    eng::Sprite* cakeSpriteOf(int categoryNo) const;
    bool allCategoriesUsed() const;
};
