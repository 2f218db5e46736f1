#pragma once
// The main menu: the party table with the characters sliding in, and the play, video and
// more-apps buttons. The back key opens the quit popup.

#include <memory>
#include <string>

#include "app/screen_of.h"
#include "engine/core/sprite.h"

class MainScreen : public app::ScreenOf<MainScreen> {
  public:
    bool init() override;

    void showVideoAd();
    void openMorePage();

    eng::Sprite* playButton = nullptr;
    eng::Sprite* moreAppsButton = nullptr;
    eng::Sprite* videoButton = nullptr;
    eng::Sprite* titleSprite = nullptr;

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;
    void onKeyReleased(int keyCode) override;

  private:
    void layOut();
};
