#include "menus/loading_screen.h"

#include <string>
#include <vector>

#include "app/bridge.h"
#include "app/game_state.h"
#include "engine/core/director.h"
#include "menus/routing.h"

namespace {

constexpr int kAnimFrames = 23;
constexpr double kAnimFrameSeconds = 0.1;
constexpr int kBarZ = 3;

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
    scheduleOnce("levelRedirect", kCountdownSeconds, [this] { levelRedirect(); });
    // Its touch handlers do nothing; the activity underneath keeps its own (gated) listeners.
    listenForTouches(app::TouchGate::None);
    return true;
}

void LoadingScreen::layOut() {
    using namespace eng::act;
    const float sx = scalefactorx, sy = scalefactory;
    const eng::Size win = eng::Director::get().winSize();
    const float w = win.width, h = win.height;

    auto* background = addChild(eng::Sprite::create("loading_LandScape_background.png"));
    background->setPosition(w / 2, h / 2);
    background->setScale(sx, sy);

    loadingAnim = addChild(eng::Sprite::create("LoadingAnim1.png"));
    loadingAnim->setPosition(w / 2, 660 * sy + 50);
    loadingAnim->setScale(sx, sy);
    std::vector<std::string> frames;
    for (int i = 1; i <= kAnimFrames; ++i) frames.push_back(app::numbered("LoadingAnim%d.png", i));
    eng::Sprite* anim = loadingAnim;
    loadingAnim->runAction(
        repeatForever(seq(animate(std::move(frames), kAnimFrameSeconds, 1), rotateBy(0.5, 180),
                          callFunc([anim] { anim->setRotation(0); }))));

    auto* caption = addChild(eng::Sprite::create("Loading_loading.png"));
    caption->setPosition(524 * sx - 15, 585 * sy + 50);
    caption->setScale(sx, sy);

    for (int i = 1; i <= 3; ++i) {
        const size_t k = static_cast<size_t>(i - 1);
        dotPositions[k] = {static_cast<float>(587 + 10 * i) * sx - 15, 575 * sy + 50};
        loadingDots[k] = addChild(eng::Sprite::create("Loading_dot_animation.png"));
        loadingDots[k]->setPosition(dotPositions[k]);
        loadingDots[k]->setScale(0);
        // The dots appear one a second from the left and vanish together, every 4.1 s.
        loadingDots[k]->runAction(repeatForever(
            seq(delay(i), scaleTo(0.1, 1.0f), delay(4 - i), callFunc([this] { dotAction(); }))));
    }

    progressBack = addChild(eng::Sprite::create("LoadingScreen_ProgressBack.png"));
    progressBack->setPosition(w / 2, 570 * sy);
    progressBack->setScale(sx, sy);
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
    eng::Director::get().audio().playEffect(kJingle);
}

void LoadingScreen::levelRedirect() {
    isLoadingScreen = false;
    menus::routeTo(whichLevelSelected, true);
}

void LoadingScreen::onKeyReleased(int keyCode) {
    // Silences the jingle; the countdown goes on.
    if (keyCode == eng::key::kBack) eng::Director::get().audio().stopAllEffects();
}
