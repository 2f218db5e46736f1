#pragma once
// The activity select: one activity at a time with previous/next arrows; even activities start
// each run locked and a tap on a locked one asks the host for a rewarded video and unlocks it.

#include <array>
#include <memory>
#include <string>

#include "app/screen_of.h"
#include "engine/core/sprite.h"

class LevelScreen : public app::ScreenOf<LevelScreen> {
  public:
    static constexpr int kActivities = 11;
    // An arrow acts only at Opacity::Active; Disabled shows it dimmed at the end of the list.
    bool init() override;

    // Starts the activity shown (routing code NextIcon + 1) with a 0.5 s fade.
    void MoveToNext();
    void showVideoAd();
    void openMorePage();

    // Even activities are locked until a video unlocks them for the run.
    static bool isLocked(int activity);

    eng::Sprite* activityIcon = nullptr;
    eng::Sprite* activityTitle = nullptr;
    std::array<eng::Sprite*, kActivities> lockSprites{};  // index 0 is activity 1
    eng::Sprite* prevButton = nullptr;
    eng::Sprite* nextButton = nullptr;
    eng::Sprite* homeButton = nullptr;
    eng::Sprite* moreAppsButton = nullptr;
    eng::Sprite* balloonRight = nullptr;
    eng::Sprite* balloonLeft = nullptr;

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;
    void update(double dt) override;

  private:
    void layOut();
    void flipPictureAndTitle();
    void browse(int step);
    void updateLocks();
    void showLockOfShownActivity();
    void tapPicture();
    void tapCornerButton(eng::Vec2 p);
};
