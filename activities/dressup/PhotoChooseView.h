#pragma once
// The photo booth's first screen: a page with the three girls, then, once a girl is tapped, a
// page with the three booth themes. A theme opens the booth in that theme; whichever girl was
// tapped, the booth shows all three.

#include <array>

#include "app/screen_of.h"
#include "engine/core/sprite.h"

class PhotoChooseView : public app::ScreenOf<PhotoChooseView> {
  public:
    static constexpr int kChoices = 3;
    static constexpr double kFadeSeconds = 0.5;

    bool init() override;

    // The pages' scales are the screen's state: taps go to the girls while their page is at
    // full size, else to the themes while theirs is.
    eng::Layer* girlPage = nullptr;
    eng::Layer* themePage = nullptr;
    eng::Sprite* girlPageBg = nullptr;
    eng::Sprite* themePageBg = nullptr;
    std::array<eng::Sprite*, 3> girlPageDecor{};  // 1..2
    std::array<eng::Sprite*, 3> themePageDecor{};
    std::array<eng::Sprite*, kChoices + 1> girlButtons{};  // 1..3
    std::array<eng::Sprite*, kChoices + 1> themeButtons{};

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;

  private:
    void startIdleActions();
    void tapGirl();
    void tapTheme(int theme);
};
