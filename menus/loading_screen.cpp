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
constexpr int kActivitySelectCode = 1;

enum class Role { None, Anim, Dot, BarBack };

// Every sprite at z-order 0, in this order. Position: (at + step * dot number) times the scale
// factor, plus the unscaled offset; (512, 384) is the middle of the 1024 x 768 window.
struct Row {
    Role role;
    const char* image;
    eng::Vec2 at;
    float step;  // the dots stand 10 units apart, numbered from 1
    eng::Vec2 offset;
};

constexpr Row kLayout[] = {
    {Role::None, "loading_LandScape_background.png", {512, 384}, 0, {0, 0}},
    {Role::Anim, "LoadingAnim1.png", {512, 660}, 0, {0, 50}},
    {Role::None, "Loading_loading.png", {524, 585}, 0, {-15, 50}},
    {Role::Dot, "Loading_dot_animation.png", {587, 575}, 10, {-15, 50}},
    {Role::Dot, "Loading_dot_animation.png", {587, 575}, 10, {-15, 50}},
    {Role::Dot, "Loading_dot_animation.png", {587, 575}, 10, {-15, 50}},
    {Role::BarBack, "LoadingScreen_ProgressBack.png", {512, 570}, 0, {0, 0}},
};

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
    int dot = 0;
    for (const Row& row : kLayout) {
        auto* sprite = addChild(eng::Sprite::create(row.image));
        const float x = (row.at.x + row.step * static_cast<float>(dot + 1)) * sx + row.offset.x;
        sprite->setPosition(x, row.at.y * sy + row.offset.y);
        sprite->setScale(sx, sy);
        switch (row.role) {
            case Role::Anim: {
                loadingAnim = sprite;
                std::vector<std::string> frames;
                for (int i = 1; i <= kAnimFrames; ++i)
                    frames.push_back(app::numbered("LoadingAnim%d.png", i));
                sprite->runAction(repeatForever(
                    seq(animate(std::move(frames), kAnimFrameSeconds, 1), rotateBy(0.5, 180),
                        callFunc([sprite] { sprite->setRotation(0); }))));
                break;
            }
            case Role::Dot: {
                const size_t k = static_cast<size_t>(dot++);
                loadingDots[k] = sprite;
                dotPositions[k] = sprite->position();
                sprite->setScale(0);
                // The dots appear one a second from the left and vanish together, every 4.1 s.
                const int i = dot;
                sprite->runAction(repeatForever(seq(delay(i), scaleTo(0.1, 1.0f), delay(4 - i),
                                                    callFunc([this] { dotAction(); }))));
                break;
            }
            case Role::BarBack:
                progressBack = sprite;
                break;
            case Role::None:
                break;
        }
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
    eng::Director::get().audio().playEffect(kJingle);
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
