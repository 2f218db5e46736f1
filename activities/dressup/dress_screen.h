#pragma once
// The dressing screen, written once for the dress-up and the party-dress activities: one of
// three girls slides in, a panel on the right offers ten dresses three at a time, a tap on a dress
// puts it on her with a sparkle, next and previous rebuild the screen for the neighbouring girl,
// and the camera saves her picture. Each girl keeps her last dress for as long as the game runs.
// The two screens differ only in their DressLook (dress_look.h).

#include <array>
#include <string>

#include "activities/dressup/dress_look.h"
#include "app/paged_panel.h"
#include "app/screen.h"
#include "engine/core/sprite.h"

namespace dressup {

class DressScreen : public app::Screen {
  public:
    explicit DressScreen(const DressLook& look);
    bool init() override;

    // Puts the dress last tapped on the girl (0.3 s after the tap).
    void iconClick();
    // Shows the icons of iconPage and sets the arrows (after an arrow press).
    void nextPrevChange();
    // Rebuilds the screen for whichChar under a fade (0.5 s after next or previous).
    void CharacterChange();
    void capturePhotoToSave();
    void SaveImageAndroidJNI(bool flag);

    const DressLook& look() const { return look_; }
    // The dress number the screen shows for girl c (1..3).
    int dressNoOf(int c) const;

    eng::Sprite* bgSprite = nullptr;
    std::array<eng::Sprite*, kCharacters + 1> characterLayers{};  // 1..3, index 0 unused
    eng::Sprite* dressSprite = nullptr;
    eng::Layer* iconPanel = nullptr;
    eng::Sprite* panelBackground = nullptr;
    std::array<eng::Sprite*, kDresses + 1> dressIcons{};  // 1..10, index 0 unused
    eng::Sprite* upArrow = nullptr;
    eng::Sprite* downArrow = nullptr;
    eng::Sprite* nextButton = nullptr;
    eng::Sprite* prevButton = nullptr;
    eng::Sprite* cameraButton = nullptr;

    int iconPage = 0;
    int selectedIcon = 0;
    std::array<bool, kCharacters + 1> dressedFlags{};  // 1..3, index 0 unused
    std::string savedImagePath;
    // The girl this screen was built for; whichChar moves on at once when next is tapped.
    int shownChar = 1;
    // Seconds the blinking layer stays hidden, drawn once at build.
    int blinkPause = 1;

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesEnded(const eng::Touches& touches) override;

  private:
    void layOutButtons();
    void layOutIconPanel();
    void layOutCharacter();
    void layOutIcons();
    void startBlink();
    void slideIn(eng::Node& node, eng::Vec2 place);

    void runTapTest(TapTest test, eng::Vec2 p);
    void tapCamera(eng::Vec2 p);
    void tapIcons(eng::Vec2 p, bool firstOnly);
    void chooseDress(int n);
    bool tapCharacterButtons(eng::Vec2 p);
    void showCharacter(eng::Sprite* button, int step);

    const CharacterLook& shown() const;

    const DressLook& look_;
    app::PagedPanel panel_;
};

}  // namespace dressup
