#pragma once
// Movie night: two girls watch, surrounded by things; four icons on the side panel each swap one
// thing (the lamp, both faces, the pet, the snack) for a random variant, with a sparkle. Once
// every icon has been used the settings panel slides open.

#include <array>

#include "app/screen_of.h"
#include "engine/core/sprite.h"

class WatchMovieView : public app::ScreenOf<WatchMovieView> {
  public:
    static constexpr int kIcons = 4;

    bool init() override;

    eng::Sprite* object1Sprite = nullptr;
    eng::Sprite* object3Sprite = nullptr;
    eng::Sprite* object4Sprite = nullptr;
    eng::Sprite* face1Sprite = nullptr;
    eng::Sprite* face2Sprite = nullptr;
    eng::Sprite* girl1Blink = nullptr;
    eng::Sprite* girl2Blink = nullptr;
    eng::Layer* iconPanel = nullptr;
    // Numbered 1 to 4, index 0 unused.
    std::array<eng::Sprite*, kIcons + 1> movieIcons{};
    // Used since the last completion.
    std::array<bool, kIcons + 1> iconUsed{};

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesEnded(const eng::Touches& touches) override;

  private:
    void useIcon(int icon);
    void swapLamp();
    void swapFaces();
    // Icons 3 and 4: a new picture of the object and a sparkle on it.
    void swapObject(eng::Sprite* object, const char* pattern, int variants);
    bool allIconsUsed() const;
};
