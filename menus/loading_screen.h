#pragma once
// The six-second interlude between activities: an animated character, "loading" with three
// blinking dots and a filling bar; then it routes to the screen of the current code. The game
// lays it inside the next-activity popup; it never runs it as a scene of its own.

#include <array>
#include <memory>
#include <string>

#include "app/screen_of.h"
#include "engine/core/sprite.h"

class LoadingScreen : public app::ScreenOf<LoadingScreen> {
  public:
    static constexpr double kCountdownSeconds = 6.0;
    static constexpr const char* kJingle = "quillo_loading.mp3";
    // Only for looking at it alone (a script's `start LoadingScreen`).
    bool init() override;

    // Clears isLoadingScreen and routes whichLevelSelected (with the variables it sets); when the
    // code's activity is not in this build, the activity select opens instead.
    void levelRedirect();
    void dotAction();
    void playSound();

    eng::Sprite* loadingAnim = nullptr;
    std::array<eng::Sprite*, 3> loadingDots{};
    std::array<eng::Vec2, 3> dotPositions{};
    eng::Sprite* progressBack = nullptr;
    eng::ProgressBar* progressBar = nullptr;

  protected:
    // The back key silences the jingle; the countdown goes on.
    void onKeyReleased(int keyCode) override;
    // A countdown that goes with its scene before it redirected is no longer counting down.
    void onExit() override;

  private:
    void layOut();
};
