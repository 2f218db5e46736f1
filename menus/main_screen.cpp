#include "menus/main_screen.h"

#include "app/bridge.h"
#include "app/game_state.h"
#include "app/layout.h"
#include "app/settings.h"
#include "app/sound.h"
#include "app/timers.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "menus/exit_popup.h"
#include "menus/level_screen.h"

namespace {

using eng::Vec2;

// Idle actions started at build; several rows run two of them side by side.
enum Idle : unsigned {
    kNone = 0,
    kSlideIn = 1 << 0,    // after 0.3 s, glide to `target` in 0.3 s with ease-back-out
    kBlink = 1 << 1,      // hide and show again forever
    kGrowIn = 1 << 2,     // after 1.0 s, grow to full size
    kStretch = 1 << 3,    // breathe upwards forever
    kSpin = 1 << 4,       // a slow full turn now and then
    kTitleGrow = 1 << 5,  // after 0.5 s, grow to full size
    kBob = 1 << 6,        // float up and down and wobble
};

// A sprite of the party table and the idle actions it starts with.
struct Row {
    app::SpriteRow<MainScreen> sprite;
    unsigned idle = kNone;
    Vec2 target{};
    int stretchMaxDelay = 0;  // stretch: the idle pause is drawn from 1..this many seconds
};

constexpr Vec2 kBottomCentre{0.5f, 0.0f};
// The two small buttons wait flat and grow in.
constexpr float kFlat = 0;

// The party table, in the order of adding (all at z-order 0: later rows draw on top).
// clang-format off
constexpr Row kLayout[] = {
    {.sprite = {.image = "main_bg.png", .at = {512, 384}}},
    {.sprite = {.image = "main_char_1_1.png", .at = {-144, 237}}, .idle = kSlideIn, .target = {144, 237}},
    {.sprite = {.image = "main_char_1_2.png", .at = {-113, 538}}, .idle = kSlideIn | kBlink, .target = {113, 538}},
    {.sprite = {.image = "main_char_1_3.png", .at = {-61, 686}}, .idle = kSlideIn, .target = {61, 686}},
    {.sprite = {.image = "main_char_2_1.png", .at = {1892, 240}}, .idle = kSlideIn, .target = {892, 240}},
    {.sprite = {.image = "main_char_2_2.png", .at = {1893, 551}}, .idle = kSlideIn | kBlink, .target = {893, 551}},
    {.sprite = {.image = "main_char_2_3.png", .at = {1887, 683}, .scale = 0.7f, .scaleBy = app::ScaleBy::Mean},
     .idle = kSlideIn, .target = {897, 683}},
    {.sprite = {.image = "main_table.png", .at = {516, -30}}},
    {.sprite = {.image = "main_cake.png", .at = {512, 237}}},
    {.sprite = {.image = "main_moreApps.png", .at = {712, 110}, .scaleY = kFlat, .anchor = kBottomCentre,
                .slot = &MainScreen::moreAppsButton},
     .idle = kGrowIn | kStretch, .stretchMaxDelay = 2},
    {.sprite = {.image = "amin_video.png", .at = {310, 106}, .scaleY = kFlat, .anchor = kBottomCentre,
                .slot = &MainScreen::videoButton},
     .idle = kGrowIn | kStretch, .stretchMaxDelay = 3},
    {.sprite = {.image = "main_play.png", .at = {523, 243}, .slot = &MainScreen::playButton}, .idle = kSpin},
    {.sprite = {.image = "main_title.png", .at = {489, 553}, .scale = 0, .slot = &MainScreen::titleSprite},
     .idle = kTitleGrow | kBob},
};
// clang-format on

constexpr const char* kPlaySound = "play_btn_click.mp3";
constexpr double kFollowUpDelay = 0.5;
constexpr int kPopupZ = 1000;

// The 0.9 / 1.0 pulse of the two small buttons.
eng::ActionPtr smallPulse(float low) {
    using namespace eng::act;
    return seq(scaleTo(0.2, low), scaleTo(0.2, 1.0f));
}

}  // namespace

bool MainScreen::init() {
    if (!beginFrame(false)) return false;
    app::bridge::cacheInterstitial();
    isFromMainScreen = true;
    layOut();
    endFrame(app::TouchGate::None);
    return true;
}

void MainScreen::layOut() {
    using namespace eng::act;
    const float sx = scalefactorx, sy = scalefactory, sf = scalefactor;
    for (const Row& row : kLayout) {
        eng::Sprite* sprite = app::layOutRow(*this, row.sprite);
        // The random pauses are drawn once, here, and every repetition reuses them.
        if (row.idle & kSlideIn)
            sprite->runAction(
                seq(delay(0.3), easeBackOut(moveTo(0.3, app::scaled(*this, row.target)))));
        if (row.idle & kBlink) {
            const int shown = eng::random(1, 2), hidden = eng::random(1, 2);
            sprite->runAction(repeatForever(seq(delay(shown), hide(), delay(hidden), show())));
        }
        if (row.idle & kGrowIn) sprite->runAction(seq(delay(1.0), easeBackOut(scaleTo(0.5, sf))));
        if (row.idle & kStretch) {
            const int pause = eng::random(1, row.stretchMaxDelay);
            sprite->runAction(repeatForever(
                seq(delay(pause), scaleTo(0.5, sx, sy * 1.1f), scaleTo(0.5, sx, sy))));
        }
        if (row.idle & kSpin)
            sprite->runAction(repeatForever(seq(delay(eng::random(1, 2)), rotateBy(11, 360))));
        if (row.idle & kTitleGrow)
            sprite->runAction(seq(delay(0.5), easeBackOut(scaleTo(0.5, sf))));
        if (row.idle & kBob) {
            const int pause = eng::random(1, 2);
            sprite->runAction(
                repeatForever(seq(delay(pause), moveTo(0.5, app::scaled(*this, {489, 583})),
                                  moveTo(0.5, app::scaled(*this, {489, 553})), rotateTo(0.3, -2),
                                  rotateTo(0.3, 2), rotateTo(0.3, 0))));
        }
    }
}

void MainScreen::onTouchesBegan(const eng::Touches& touches) {
    using namespace eng::act;
    // No isEndPopShow check here: the menu's buttons still act under the quit popup.
    const Vec2 p = firstTouch(touches);
    if (hits(playButton, p)) {
        app::play(kPlaySound);
        playButton->runAction(seq(scaleTo(0.2, 0.8f), scaleTo(0.2, 1.0f)));
        whichLevelSelected = 1;
        eng::Director::get().replaceScene(LevelScreen::scene(), 0.5);
    } else if (hits(moreAppsButton, p)) {
        app::play(app::kClickSound);
        moreAppsButton->runAction(smallPulse(0.9f));
        app::armOnce<&MainScreen::openMorePage>(*this, kFollowUpDelay);
    } else if (hits(videoButton, p)) {
        app::play(app::kClickSound);
        videoButton->runAction(smallPulse(0.9f));
        app::armOnce<&MainScreen::showVideoAd>(*this, kFollowUpDelay);
    }
}

void MainScreen::onKeyReleased(int keyCode) {
    if (keyCode != eng::key::kBack || isEndPopShow) return;
    if (auto popup = ExitPopoupView::create()) addChild(std::move(popup), kPopupZ);
    isEndPopShow = true;
}

void MainScreen::showVideoAd() {
    app::bridge::ApplovinInterstitial();
}

void MainScreen::openMorePage() {
    eng::Director::get().platform().openUrl(app::settings().mainStoreUrl);
}
