#pragma once
// The yes/no popup. Quit popup over the main menu (isEndPopShow): yes ends the game. Next-activity
// popup from the settings panel (isExitShow): yes moves on through the loading screen. No closes
// it in both uses.

#include <memory>
#include <string>

#include "app/screen_of.h"
#include "engine/core/sprite.h"

class ExitPopoupView : public app::ScreenOf<ExitPopoupView> {
  public:
    bool init() override;

    eng::Layer* popupLayer = nullptr;
    eng::Sprite* yesButton = nullptr;
    eng::Sprite* noButton = nullptr;
    eng::Sprite* titleSprite = nullptr;

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;
    // The popup lives inside the scene it covers. When that scene goes while the popup is still
    // open (play tapped under the quit popup, an activity moving on by itself under the
    // next-activity popup), the popup is no longer open: its flag must not gate the next screen,
    // or the main menu's back key, for the rest of the run.
    void onExit() override;

  private:
    void layOut();
    void answerQuit(eng::Vec2 p);
    void answerNext(eng::Vec2 p);
    void close();
};
