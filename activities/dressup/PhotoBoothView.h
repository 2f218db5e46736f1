#pragma once
// The photo booth: the three girls slide in and pose in front of the chosen theme's backdrop; a
// panel at the bottom lists the theme's props three at a time. A prop's icon puts the prop on
// the picture with a sparkle, or takes it off again; the prop just chosen can be dragged about.
// A camera button saves the picture, the settings panel included. Every third prop put on opens
// the settings panel's buttons.

#include <array>
#include <string>

#include "app/drag.h"
#include "app/paged_panel.h"
#include "app/screen_of.h"
#include "engine/core/sprite.h"

class PhotoBoothView : public app::ScreenOf<PhotoBoothView> {
  public:
    static constexpr int kThemes = 3;
    static constexpr int kMaxProps = 9;
    static constexpr int kGirls = 3;
    static constexpr int kPerPage = 3;
    static constexpr int kPropsToOpenPanel = 3;

    bool init() override;

    // Shows the icons of iconPage and sets the arrows (0.5 s after an arrow tap).
    void nextPrevChange();
    void capturePhotoToSave();
    void SaveImageAndroidJNI(bool flag);

    // The theme the booth was built in: whichtheme, or theme 1 for a value outside 1..3.
    int theme = 1;
    int propCount = 0;
    int iconPage = 0;
    int selectedProp = 0;  // the prop whose icon was tapped last; 0: none yet
    bool isDragging = false;
    std::array<bool, kMaxProps + 1> propOnFlags{};  // 1..propCount
    // Props put on minus props taken off since the panel last opened; below 0 when props are
    // taken off after that.
    int propsOnCount = 0;
    std::string savedImagePath;

    eng::Sprite* bgSprite = nullptr;
    std::array<eng::Sprite*, kGirls + 1> girlSprites{};  // 1..3
    std::array<eng::Sprite*, kGirls + 1> girlOverlaySprites{};
    eng::Sprite* cameraButton = nullptr;
    std::array<eng::Sprite*, kMaxProps + 1> propSprites{};  // 1..propCount
    eng::Layer* panelLayer = nullptr;
    eng::Sprite* panelSprite = nullptr;
    eng::Sprite* nextArrow = nullptr;
    eng::Sprite* prevArrow = nullptr;
    std::array<eng::Sprite*, kMaxProps + 1> propIcons{};

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesMoved(const eng::Touches& touches) override;
    void onTouchesEnded(const eng::Touches& touches) override;

  private:
    void layOutScene();
    void slideGirlsIn();
    void layOutPanel();
    void tapPropIcon(int prop);
    void putPropOn(int prop);
    void takePropOff(int prop);

    app::DragSession drag{isDragging};
    // Both arrows are tested in the panel's space with the screen point (the same once the panel
    // has come up); prev is the panel's "up" arrow, next its "down".
    app::PagedPanel icons{iconPage,
                          {.perPage = kPerPage,
                           .shownScale = 0.8f,
                           .refreshDelay = 0.5,
                           .arrowBox = app::Box::InParent}};
};
