#pragma once
// The main menu: the party table with the characters sliding in, and the play, video and
// more-apps buttons. The back key opens the quit popup.

#include <memory>
#include <string>

#include "app/screen.h"
#include "engine/core/sprite.h"

class MainScreen : public app::Screen {
  public:
    static std::unique_ptr<MainScreen> create() { return app::createScreen<MainScreen>(); }
    static std::unique_ptr<eng::Scene> scene() { return app::makeScene<MainScreen>(); }
    std::string className() const override { return "MainScreen"; }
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
