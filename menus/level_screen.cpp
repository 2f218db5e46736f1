#include "menus/level_screen.h"

#include <algorithm>

#include "app/bridge.h"
#include "app/game_state.h"
#include "app/layout.h"
#include "app/opacity.h"
#include "app/settings.h"
#include "app/sound.h"
#include "app/timers.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "menus/main_screen.h"
#include "menus/routing.h"

namespace {

using eng::Vec2;

using Row = app::SpriteRow<LevelScreen>;

// In the order of adding. The locks (one per activity) come after the picture; their place is
// computed (14 unscaled units right of the centre).
// clang-format off
constexpr Row kBeforeLocks[] = {
    {.image = "lvl_bg.png", .at = {512, 384}},
    {.image = "level_icon_1.png", .at = {523, 714}, .anchor = {0.5f, 1.0f}, .slot = &LevelScreen::activityIcon},
};
constexpr Row kLock = {.image = "UNLOCK.png", .at = {512, 384}, .nudge = {14, 0}, .visible = false,
                       .opacity = int(app::Opacity::Lock), .slotAt = app::element<&LevelScreen::lockSprites>};
constexpr Row kAfterLocks[] = {
    {.image = "lvl_balloon_1.png", .at = {896, 707}, .z = 2, .slot = &LevelScreen::balloonRight},
    {.image = "lvl_balloon_2.png", .at = {129, 703}, .z = 2, .slot = &LevelScreen::balloonLeft},
    {.image = "lvl_title_bg.png", .at = {518, 694}, .z = 2},
    {.image = "level_title_1.png", .at = {519, 728}, .z = 2, .slot = &LevelScreen::activityTitle},
    {.image = "lvl_next.png", .at = {973, 387}, .slot = &LevelScreen::nextButton},
    {.image = "lvl_prev.png", .at = {47, 387}, .slot = &LevelScreen::prevButton},
    {.image = "Setting_2.png", .at = {60, 720}, .z = 2, .slot = &LevelScreen::homeButton},
    // Built from the settings image and then shown as the more-apps picture, as the panel does.
    {.image = "Setting_4.png", .at = {934, 720}, .z = 2, .slot = &LevelScreen::moreAppsButton},
};
// clang-format on

constexpr const char* kPictureSound = "button_click.mp3";
constexpr double kLockDelay = 0.2;
constexpr double kStartDelay = 1.0;

eng::ActionPtr cornerPulse() {
    using namespace eng::act;
    return seq(scaleTo(0.2, 0.9f), scaleTo(0.2, 1.0f));
}

}  // namespace

bool LevelScreen::isLocked(int activity) {
    // Only the eleven activities have a lock to show (a script may set NextIcon to anything).
    if (activity < 1 || activity > kActivities) return false;
    return activity % 2 == 0 && !isVideo[activity];
}

bool LevelScreen::init() {
    listenForKeys();
    computeScaleFactors();
    storeRectAds(false);
    if (isFromMainScreen) {
        isFromMainScreen = false;
        app::bridge::showInterstitial();
        app::bridge::cacheInterstitial();
    }
    whichChar = 1;
    // The arrows keep NextIcon in 1..11; a value from anywhere else would show no picture.
    NextIcon = std::clamp(NextIcon, 1, kActivities);
    layOut();
    flipPictureAndTitle();
    // The video poll starts only after a locked tap.
    listenForTouches(app::TouchGate::None);
    TouchOn();
    return true;
}

void LevelScreen::layOut() {
    using namespace eng::act;
    app::layOut<LevelScreen>(*this, kBeforeLocks);
    for (int copy = 0; copy < kActivities; ++copy) {
        Row lock = kLock;
        lock.number = copy;
        app::layOutRow(*this, lock);
    }
    app::layOut<LevelScreen>(*this, kAfterLocks);
    moreAppsButton->setImage("more-apps.png");
    for (eng::Sprite* balloon : {balloonRight, balloonLeft}) {
        const int pause = eng::random(1, 2);
        balloon->runAction(repeatForever(
            seq(delay(pause), rotateTo(0.4, -5), rotateTo(0.4, 5), rotateTo(0.4, 0))));
    }
    app::setOpacity(prevButton, NextIcon == 1 ? app::Opacity::Disabled : app::Opacity::Active);
    app::setOpacity(nextButton,
                    NextIcon == kActivities ? app::Opacity::Disabled : app::Opacity::Active);
}

void LevelScreen::flipPictureAndTitle() {
    using namespace eng::act;
    const float sx = scalefactorx, sy = scalefactory;
    // The new image is read when the flip reaches its middle, so quick browsing lands on the
    // activity shown last.
    eng::Sprite* icon = activityIcon;
    icon->runAction(seq(delay(0.3), scaleTo(0.3, 0, sy), callFunc([icon] {
                            icon->setImage(app::numbered("level_icon_%d.png", NextIcon));
                        }),
                        scaleTo(0.3, sx, sy)));
    eng::Sprite* title = activityTitle;
    title->runAction(seq(delay(0.3), scaleTo(0.3, sx, 0), callFunc([title] {
                             title->setImage(app::numbered("level_title_%d.png", NextIcon));
                         }),
                         scaleTo(0.3, sx, sy)));
}

void LevelScreen::onTouchesBegan(const eng::Touches& touches) {
    const Vec2 p = firstTouch(touches);
    // The corner buttons, the picture and the arrows are each tested on the same touch.
    tapCornerButton(p);
    if (hits(activityIcon, p)) tapPicture();
    if (app::isActive(prevButton) && hits(prevButton, p)) {
        browse(-1);
    } else if (app::isActive(nextButton) && hits(nextButton, p)) {
        browse(+1);
    }
}

void LevelScreen::tapCornerButton(Vec2 p) {
    if (hits(moreAppsButton, p)) {
        app::play(app::kClickSound);
        moreAppsButton->runAction(cornerPulse());
        app::armOnce<&LevelScreen::openMorePage>(*this, 0.5);
    } else if (hits(homeButton, p)) {
        app::play(app::kClickSound);
        homeButton->runAction(cornerPulse());
        whichLevelSelected = 0;
        eng::Director::get().replaceScene(MainScreen::scene(), 0.5);
    }
}

void LevelScreen::tapPicture() {
    using namespace eng::act;
    const float sx = scalefactorx, sy = scalefactory;
    app::play(kPictureSound);
    activityIcon->runAction(
        seq(delay(0.3), together(scaleTo(0.4, sx, sy * 0.8f), skewTo(0.4, -7, 0)),
            together(easeBackOut(scaleTo(0.4, sx, sy)), easeBackOut(skewTo(0.4, 0, 0)))));
    if (isLocked(NextIcon)) {
        // The tap itself is the unlock; the game does not wait for the video.
        showVideoAd();
        lockSprites[static_cast<size_t>(NextIcon - 1)]->setVisible(false);
        isVideo[NextIcon] = true;
        scheduleFrameStep();
    }
    app::armOnce<&LevelScreen::MoveToNext>(*this, kStartDelay);
}

void LevelScreen::browse(int step) {
    using namespace eng::act;
    app::play(app::kClickSound);
    NextIcon = std::clamp(NextIcon + step, 1, kActivities);
    updateLocks();
    app::setOpacity(prevButton, NextIcon == 1 ? app::Opacity::Disabled : app::Opacity::Active);
    app::setOpacity(nextButton,
                    NextIcon == kActivities ? app::Opacity::Disabled : app::Opacity::Active);
    flipPictureAndTitle();
    eng::Sprite* arrow = step < 0 ? prevButton : nextButton;
    arrow->runAction(app::pressBounce());
}

void LevelScreen::updateLocks() {
    if (NextIcon % 2 != 0) {
        for (eng::Sprite* lock : lockSprites) lock->setVisible(false);
    } else if (isLocked(NextIcon)) {
        app::armOnce<&LevelScreen::showLockOfShownActivity>(*this, kLockDelay);
    } else {
        lockSprites[static_cast<size_t>(NextIcon - 1)]->setVisible(false);
    }
}

void LevelScreen::showLockOfShownActivity() {
    // By now the child may have browsed on to an activity that has no lock at all: show a lock
    // only on a picture that really is locked.
    if (isLocked(NextIcon)) lockSprites[static_cast<size_t>(NextIcon - 1)]->setVisible(true);
}

void LevelScreen::update(double /*dt*/) {
    eng::Store& store = eng::Director::get().store();
    if (!store.getBool(app::kAllowApplovinKey)) return;
    app::storeFlag(app::kAllowApplovinKey, false);
    unscheduleUpdate();
}

void LevelScreen::MoveToNext() {
    whichLevelSelected = NextIcon + 1;
    menus::routeTo(whichLevelSelected, false);
}

void LevelScreen::showVideoAd() {
    app::bridge::ApplovinInterstitial();
}

void LevelScreen::openMorePage() {
    eng::Director::get().platform().openUrl(app::settings().mainStoreUrl);
}
