#pragma once
// The yes/no popup. Quit popup over the main menu (isEndPopShow): yes ends the game. Next-activity
// popup from the settings panel (isExitShow): yes moves on through the loading screen. No closes
// it in both uses.

#include <memory>
#include <string>

#include "app/screen.h"
#include "engine/core/sprite.h"

class ExitPopoupView : public app::Screen {
  public:
    static std::unique_ptr<ExitPopoupView> create() { return app::createScreen<ExitPopoupView>(); }
    std::string className() const override { return "ExitPopoupView"; }
    bool init() override;

    eng::Layer* popupLayer = nullptr;
    eng::Sprite* yesButton = nullptr;
    eng::Sprite* noButton = nullptr;
    eng::Sprite* titleSprite = nullptr;

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;

  private:
    void layOut();
    void answerQuit(eng::Vec2 p);
    void answerNext(eng::Vec2 p);
    void close();
};
