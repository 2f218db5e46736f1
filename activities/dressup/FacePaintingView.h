#pragma once
// Face painting: five category icons slide in on the left; a category fills the item panel with
// its eight designs, three a page; a design goes onto the girl with a sparkle. Once every
// category has been used, each lift of the finger slides the settings panel's buttons out. A
// camera button saves a picture of the painted girl.

#include <array>
#include <string>

#include "app/paged_panel.h"
#include "app/screen_of.h"
#include "engine/core/sprite.h"

class FacePaintingView : public app::ScreenOf<FacePaintingView> {
  public:
    static constexpr int kCategories = 5;
    static constexpr int kDesigns = 8;
    static constexpr int kPerPage = 3;

    bool init() override;

    // Loads the chosen category's icons and shows page pageNo (0.5 s after a category or arrow).
    void nextPrevChange();
    void capturePhotoToSave();
    void SaveImageAndroidJNI(bool flag);

    int selectedCategory = 0;  // 0: none chosen yet
    int pageNo = 0;
    std::array<bool, kCategories + 1> categoryUsed{};  // entries 1..5
    std::string savedImagePath;

    eng::Sprite* cameraButton = nullptr;
    eng::Sprite* blinkSprite = nullptr;  // the girl's third part, which blinks
    std::array<eng::Sprite*, kCategories + 1> paintSprites{};
    std::array<eng::Sprite*, kCategories + 1> categoryIcons{};
    eng::Layer* itemPanel = nullptr;
    eng::Sprite* upArrow = nullptr;
    eng::Sprite* downArrow = nullptr;
    std::array<eng::Sprite*, kDesigns + 1> itemIcons{};

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesEnded(const eng::Touches& touches) override;

  private:
    void layOutPaint();
    void slideCategoriesIn();
    void layOutItemPanel();
    void chooseCategory(int category);
    void applyDesign(int design);
    bool allCategoriesUsed() const;

    // A category followed by an arrow within the half second would step off the category's
    // pages: the refresh keeps the page on a real one. A design tapped just before a page change
    // is still in its bounce, which would grow it again on the new page: the refresh stops it.
    app::PagedPanel designs{pageNo,
                            {.perPage = kPerPage,
                             .refreshDelay = 0.5,
                             .offPage = app::OffPage::Clamp,
                             .arrowBox = app::Box::InParent,
                             .stopIconActions = true}};
};
