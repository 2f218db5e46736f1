#include "menus/loading_screen.h"

#include <string>
#include <vector>

#include "app/bridge.h"
#include "app/frames.h"
#include "app/game_state.h"
#include "app/layout.h"
#include "app/sound.h"
#include "app/timers.h"
#include "engine/core/director.h"
#include "menus/routing.h"

namespace {

constexpr int kAnimFrames = 23;
constexpr double kAnimFrameSeconds = 0.1;
constexpr int kBarZ = 3;
constexpr int kActivitySelectCode = 1;

using Row = app::SpriteRow<LoadingScreen>;

// Every sprite at z-order 0, in this order: design points times the factors plus an unscaled
// nudge; (512, 384) is the middle of the 1024 x 768 window. The dots stand 10 units apart.
// clang-format off
constexpr Row kLayout[] = {
    {.image = "loading_LandScape_background.png", .at = {512, 384}},
    {.image = "LoadingAnim1.png", .at = {512, 660}, .nudge = {0, 50}, .slot = &LoadingScreen::loadingAnim},
    {.image = "Loading_loading.png", .at = {524, 585}, .nudge = {-15, 50}},
    {.image = "Loading_dot_animation.png", .number = 0, .at = {597, 575}, .nudge = {-15, 50}, .scale = 0,
     .slotAt = app::element<&LoadingScreen::loadingDots>},
    {.image = "Loading_dot_animation.png", .number = 1, .at = {607, 575}, .nudge = {-15, 50}, .scale = 0,
     .slotAt = app::element<&LoadingScreen::loadingDots>},
    {.image = "Loading_dot_animation.png", .number = 2, .at = {617, 575}, .nudge = {-15, 50}, .scale = 0,
     .slotAt = app::element<&LoadingScreen::loadingDots>},
    {.image = "LoadingScreen_ProgressBack.png", .at = {512, 570}, .slot = &LoadingScreen::progressBack},
};
// clang-format on

}  // namespace

bool LoadingScreen::init() {
    computeScaleFactors();
    // The layer's own key handling: the back key reaches onKeyReleased.
    listenForKeys();
    storeRectAds(true);
    if (!isGameLoaded) {
        // Only the first loading screen of a run sings and caches; later ones are silent.
        playSound();
        app::bridge::cacheInterstitial();
    }
    layOut();
    app::armOnce<&LoadingScreen::levelRedirect>(*this, kCountdownSeconds);
    // Its touch handlers do nothing; the activity underneath keeps its own (gated) listeners.
    listenForTouches(app::TouchGate::None);
    return true;
}

void LoadingScreen::layOut() {
    using namespace eng::act;
    const float sx = scalefactorx, sy = scalefactory;
    app::layOut<LoadingScreen>(*this, kLayout);
    eng::Sprite* anim = loadingAnim;
    anim->runAction(repeatForever(
        seq(animate(app::numberedFrames("LoadingAnim%d.png", 1, kAnimFrames), kAnimFrameSeconds, 1),
            rotateBy(0.5, 180), callFunc([anim] { anim->setRotation(0); }))));
    for (size_t k = 0; k < loadingDots.size(); ++k) {
        dotPositions[k] = loadingDots[k]->position();
        // The dots appear one a second from the left and vanish together, every 4.1 s.
        const int i = static_cast<int>(k) + 1;
        loadingDots[k]->runAction(repeatForever(
            seq(delay(i), scaleTo(0.1, 1.0f), delay(4 - i), callFunc([this] { dotAction(); }))));
    }

    progressBar =
        progressBack->addChild(eng::ProgressBar::create("LoadingScreen_ProgressFront.png"), kBarZ);
    progressBar->setAnchor({1, 0});
    progressBar->setPosition(485 * sx, sy);
    progressBar->setScale(1.0f);
    progressBar->setMidpoint({0, 1});
    progressBar->setChangeRate({1, 0});
    progressBar->setPercentage(0);
    progressBar->runAction(progressTo(kCountdownSeconds, 100));
}

void LoadingScreen::dotAction() {
    for (eng::Sprite* dot : loadingDots) dot->runAction(eng::act::scaleTo(0.1, 0.0f));
}

void LoadingScreen::playSound() {
    isGameLoaded = true;
    app::play(kJingle);
}

void LoadingScreen::onExit() {
    app::Screen::onExit();
    isLoadingScreen = false;
}

void LoadingScreen::levelRedirect() {
    isLoadingScreen = false;
    if (menus::routeTo(whichLevelSelected, true)) return;
    const menus::Route* route = menus::findRoute(whichLevelSelected);
    if (route == nullptr) return;  // a code outside the table routes nowhere
    // The activity the child moved on to is not in this build. A full bar that never goes
    // anywhere leaves the child nothing to tap, so open the activity select instead, showing
    // the activity that would have come.
    menus::setRouteVariables(*route);
    whichLevelSelected = kActivitySelectCode;
    menus::routeTo(whichLevelSelected, false);
}

void LoadingScreen::onKeyReleased(int keyCode) {
    // Silences the jingle; the countdown goes on.
    if (keyCode == eng::key::kBack) eng::Director::get().audio().stopAllEffects();
}
