#include "menus/level_screen.h"

#include <algorithm>

#include "app/bridge.h"
#include "app/game_state.h"
#include "app/settings.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "menus/main_screen.h"
#include "menus/routing.h"

namespace {

using eng::Vec2;

enum class Item { Background, Icon, Locks, Balloon, TitlePlate, Title, Next, Prev, Home, MoreApps };

struct Row {
    Item item;
    const char* image;
    Vec2 position;
    Vec2 anchor;
    int z;
};

constexpr Vec2 kCentre{0.5f, 0.5f};

// In the order of adding. The locks' position is computed (it is offset by 14 unscaled units).
constexpr Row kLayout[] = {
    {Item::Background, "lvl_bg.png", {512, 384}, kCentre, 0},
    {Item::Icon, "level_icon_1.png", {523, 714}, {0.5f, 1.0f}, 0},
    {Item::Locks, "UNLOCK.png", {}, kCentre, 0},
    {Item::Balloon, "lvl_balloon_1.png", {896, 707}, kCentre, 2},
    {Item::Balloon, "lvl_balloon_2.png", {129, 703}, kCentre, 2},
    {Item::TitlePlate, "lvl_title_bg.png", {518, 694}, kCentre, 2},
    {Item::Title, "level_title_1.png", {519, 728}, kCentre, 2},
    {Item::Next, "lvl_next.png", {973, 387}, kCentre, 0},
    {Item::Prev, "lvl_prev.png", {47, 387}, kCentre, 0},
    {Item::Home, "Setting_2.png", {60, 720}, kCentre, 2},
    // Built from the settings image and then shown as the more-apps picture, as the panel does.
    {Item::MoreApps, "Setting_4.png", {934, 720}, kCentre, 2},
};

constexpr const char* kClickSound = "btnClick.mp3";
constexpr const char* kPictureSound = "button_click.mp3";
constexpr int kLockOpacity = 200;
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
    const float sx = scalefactorx, sy = scalefactory;
    for (const Row& row : kLayout) {
        const int copies = row.item == Item::Locks ? kActivities : 1;
        for (int copy = 0; copy < copies; ++copy) {
            auto* sprite = addChild(eng::Sprite::create(row.image), row.z);
            sprite->setAnchor(row.anchor);
            sprite->setScale(sx, sy);
            sprite->setPosition(row.position.x * sx, row.position.y * sy);
            switch (row.item) {
                case Item::Icon:
                    activityIcon = sprite;
                    break;
                case Item::Locks:
                    sprite->setPosition(512 * sx + 14, 384 * sy);
                    sprite->setOpacity(kLockOpacity);
                    sprite->setVisible(false);
                    lockSprites[static_cast<size_t>(copy)] = sprite;
                    break;
                case Item::Balloon: {
                    const int pause = eng::random(1, 2);
                    sprite->runAction(repeatForever(
                        seq(delay(pause), rotateTo(0.4, -5), rotateTo(0.4, 5), rotateTo(0.4, 0))));
                    break;
                }
                case Item::Title:
                    activityTitle = sprite;
                    break;
                case Item::Next:
                    nextButton = sprite;
                    break;
                case Item::Prev:
                    prevButton = sprite;
                    break;
                case Item::Home:
                    homeButton = sprite;
                    break;
                case Item::MoreApps:
                    sprite->setImage("more-apps.png");
                    moreAppsButton = sprite;
                    break;
                case Item::Background:
                case Item::TitlePlate:
                    break;
            }
        }
    }
    prevButton->setOpacity(NextIcon == 1 ? kArrowDisabled : kArrowActive);
    nextButton->setOpacity(NextIcon == kActivities ? kArrowDisabled : kArrowActive);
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
    if (prevButton->opacity() == kArrowActive && hits(prevButton, p)) {
        browse(-1);
    } else if (nextButton->opacity() == kArrowActive && hits(nextButton, p)) {
        browse(+1);
    }
}

void LevelScreen::tapCornerButton(Vec2 p) {
    eng::Audio& audio = eng::Director::get().audio();
    if (hits(moreAppsButton, p)) {
        audio.playEffect(kClickSound);
        moreAppsButton->runAction(cornerPulse());
        scheduleOnce("openMorePage", 0.5, [this] { openMorePage(); });
    } else if (hits(homeButton, p)) {
        audio.playEffect(kClickSound);
        homeButton->runAction(cornerPulse());
        whichLevelSelected = 0;
        eng::Director::get().replaceScene(MainScreen::scene(), 0.5);
    }
}

void LevelScreen::tapPicture() {
    using namespace eng::act;
    const float sx = scalefactorx, sy = scalefactory;
    eng::Director::get().audio().playEffect(kPictureSound);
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
    scheduleOnce("MoveToNext", kStartDelay, [this] { MoveToNext(); });
}

void LevelScreen::browse(int step) {
    using namespace eng::act;
    eng::Director::get().audio().playEffect(kClickSound);
    NextIcon = std::clamp(NextIcon + step, 1, kActivities);
    updateLocks();
    prevButton->setOpacity(kArrowActive);
    nextButton->setOpacity(kArrowActive);
    if (NextIcon == 1) prevButton->setOpacity(kArrowDisabled);
    if (NextIcon == kActivities) nextButton->setOpacity(kArrowDisabled);
    flipPictureAndTitle();
    eng::Sprite* arrow = step < 0 ? prevButton : nextButton;
    arrow->runAction(seq(easeBackOut(scaleTo(0.3, 0.9f)), easeBackOut(scaleTo(0.3, 1.0f))));
}

void LevelScreen::updateLocks() {
    if (NextIcon % 2 != 0) {
        for (eng::Sprite* lock : lockSprites) lock->setVisible(false);
    } else if (isLocked(NextIcon)) {
        scheduleOnce("showLock", kLockDelay, [this] { showLockOfShownActivity(); });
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
