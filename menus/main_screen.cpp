#include "menus/main_screen.h"

#include "app/bridge.h"
#include "app/game_state.h"
#include "app/settings.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "menus/exit_popup.h"
#include "menus/level_screen.h"

namespace {

using eng::Vec2;

enum class Scale { Screen, Seventy, GrowFromFlat, Zero };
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

enum class Role { None, Play, MoreApps, Video, Title };

struct Row {
    const char* image;
    Vec2 start;
    Vec2 anchor;
    Scale scale;
    unsigned idle;
    Vec2 target;
    int stretchMaxDelay;  // stretch: the idle pause is drawn from 1..this many seconds
    Role role;
};

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottomCentre{0.5f, 0.0f};

// The party table, in the order of adding (all at z-order 0: later rows draw on top).
constexpr Row kLayout[] = {
    {"main_bg.png", {512, 384}, kCentre, Scale::Screen, kNone, {}, 0, Role::None},
    {"main_char_1_1.png", {-144, 237}, kCentre, Scale::Screen, kSlideIn, {144, 237}, 0, Role::None},
    {"main_char_1_2.png",
     {-113, 538},
     kCentre,
     Scale::Screen,
     kSlideIn | kBlink,
     {113, 538},
     0,
     Role::None},
    {"main_char_1_3.png", {-61, 686}, kCentre, Scale::Screen, kSlideIn, {61, 686}, 0, Role::None},
    {"main_char_2_1.png", {1892, 240}, kCentre, Scale::Screen, kSlideIn, {892, 240}, 0, Role::None},
    {"main_char_2_2.png",
     {1893, 551},
     kCentre,
     Scale::Screen,
     kSlideIn | kBlink,
     {893, 551},
     0,
     Role::None},
    {"main_char_2_3.png",
     {1887, 683},
     kCentre,
     Scale::Seventy,
     kSlideIn,
     {897, 683},
     0,
     Role::None},
    {"main_table.png", {516, -30}, kCentre, Scale::Screen, kNone, {}, 0, Role::None},
    {"main_cake.png", {512, 237}, kCentre, Scale::Screen, kNone, {}, 0, Role::None},
    {"main_moreApps.png",
     {712, 110},
     kBottomCentre,
     Scale::GrowFromFlat,
     kGrowIn | kStretch,
     {},
     2,
     Role::MoreApps},
    {"amin_video.png",
     {310, 106},
     kBottomCentre,
     Scale::GrowFromFlat,
     kGrowIn | kStretch,
     {},
     3,
     Role::Video},
    {"main_play.png", {523, 243}, kCentre, Scale::Screen, kSpin, {}, 0, Role::Play},
    {"main_title.png", {489, 553}, kCentre, Scale::Zero, kTitleGrow | kBob, {}, 0, Role::Title},
};

constexpr const char* kPlaySound = "play_btn_click.mp3";
constexpr const char* kClickSound = "btnClick.mp3";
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
    const auto scaled = [&](Vec2 p) { return Vec2{p.x * sx, p.y * sy}; };
    for (const Row& row : kLayout) {
        auto* sprite = addChild(eng::Sprite::create(row.image));
        sprite->setAnchor(row.anchor);
        sprite->setPosition(scaled(row.start));
        switch (row.scale) {
            case Scale::Screen:
                sprite->setScale(sx, sy);
                break;
            case Scale::Seventy:
                sprite->setScale(sf * 0.7f);
                break;
            case Scale::GrowFromFlat:
                sprite->setScale(sx, 0);
                break;
            case Scale::Zero:
                sprite->setScale(0);
                break;
        }
        // The random pauses are drawn once, here, and every repetition reuses them.
        if (row.idle & kSlideIn)
            sprite->runAction(seq(delay(0.3), easeBackOut(moveTo(0.3, scaled(row.target)))));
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
            sprite->runAction(repeatForever(seq(delay(pause), moveTo(0.5, scaled({489, 583})),
                                                moveTo(0.5, scaled({489, 553})), rotateTo(0.3, -2),
                                                rotateTo(0.3, 2), rotateTo(0.3, 0))));
        }
        switch (row.role) {
            case Role::Play:
                playButton = sprite;
                break;
            case Role::MoreApps:
                moreAppsButton = sprite;
                break;
            case Role::Video:
                videoButton = sprite;
                break;
            case Role::Title:
                titleSprite = sprite;
                break;
            case Role::None:
                break;
        }
    }
}

void MainScreen::onTouchesBegan(const eng::Touches& touches) {
    using namespace eng::act;
    // No isEndPopShow check here: the menu's buttons still act under the quit popup.
    const Vec2 p = firstTouch(touches);
    eng::Audio& audio = eng::Director::get().audio();
    if (hits(playButton, p)) {
        audio.playEffect(kPlaySound);
        playButton->runAction(seq(scaleTo(0.2, 0.8f), scaleTo(0.2, 1.0f)));
        whichLevelSelected = 1;
        eng::Director::get().replaceScene(LevelScreen::scene(), 0.5);
    } else if (hits(moreAppsButton, p)) {
        audio.playEffect(kClickSound);
        moreAppsButton->runAction(smallPulse(0.9f));
        scheduleOnce("openMorePage", kFollowUpDelay, [this] { openMorePage(); });
    } else if (hits(videoButton, p)) {
        audio.playEffect(kClickSound);
        videoButton->runAction(smallPulse(0.9f));
        scheduleOnce("showVideoAd", kFollowUpDelay, [this] { showVideoAd(); });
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
