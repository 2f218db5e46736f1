#pragma once
// The settings panel every activity carries: the top-left toggle that slides out home, activity
// select and more apps; a more-apps button top right; and the pulsing next button bottom left
// that opens the next-activity popup.

#include <array>
#include <memory>
#include <string>

#include "app/screen_of.h"
#include "engine/core/sprite.h"

class setting_penal : public app::ScreenOf<setting_penal> {
  public:
    // Tags of the four corner buttons: active (tappable) or tucked away under the toggle.
    static constexpr int kTagActive = 10;
    static constexpr int kTagTucked = 100;
    // The next button is Opacity::Active, or Faded (and hidden) on the last activity, which has
    // no successor.
    bool init() override;

    // Slides buttons 2..4 out and makes them tappable; activities call it when the child has
    // finished. It leaves isOpen alone.
    void Setting_btn_effect_Open();
    void Setting_btn_effect_Close();
    void Touch_true();
    // Home and activity select change the scene at once, without a fade.
    void Home_page();
    void Level_page();
    void more_app();

    float buttonScale = 1.0f;
    std::array<eng::Sprite*, 4> settingButtons{};  // index 0 is button 1 (the toggle)
    eng::Sprite* cornerMoreApps = nullptr;
    eng::Sprite* nextButton = nullptr;
    bool isOpen = false;
    bool isLocked = true;

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;

  private:
    void layOut();
    // Home (0) or the activity select (1), at once.
    void leaveTo(int code);
    eng::ActionPtr pressPulse() const;
};
