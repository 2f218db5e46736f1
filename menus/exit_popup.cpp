#include "menus/exit_popup.h"

#include "app/game_state.h"
#include "app/layout.h"
#include "engine/core/director.h"
#include "menus/loading_screen.h"

namespace {

using Row = app::SpriteRow<ExitPopoupView>;

// In the popup layer. Positions are design points times the factors plus an unscaled nudge; the
// centre is (512, 384) because the window is 1024 x 768 design units. The title (chosen at build)
// comes between the panel and the buttons.
// clang-format off
constexpr Row kBeforeTitle[] = {
    {.image = "loading_LandScape_background.png", .at = {512, 384}, .parent = &ExitPopoupView::popupLayer},
    {.image = "exit_LandsacpeBg.png", .at = {512, 384}, .scale = 1.5f, .scaleBy = app::ScaleBy::Mean,
     .parent = &ExitPopoupView::popupLayer},
};
constexpr Row kTitle = {.at = {512, 530}, .nudge = {0, 60}, .scale = 1.4f,
                        .parent = &ExitPopoupView::popupLayer, .slot = &ExitPopoupView::titleSprite};
constexpr Row kAfterTitle[] = {
    {.image = "exit_no.png", .at = {700, 202}, .nudge = {150, 0}, .scaleX = 1.1f, .scaleY = 1.2f,
     .parent = &ExitPopoupView::popupLayer, .slot = &ExitPopoupView::noButton},
    {.image = "exit_yes.png", .at = {326, 202}, .nudge = {-150, 0}, .scaleX = 1.1f, .scaleY = 1.2f,
     .parent = &ExitPopoupView::popupLayer, .slot = &ExitPopoupView::yesButton},
};
// clang-format on

constexpr int kPopupLayerZ = 10;
constexpr int kLoadingZ = 1000;
constexpr int kFirstActivityCode = 2;
constexpr int kLastActivityCode = 12;

}  // namespace

bool ExitPopoupView::init() {
    if (!beginFrame(true)) return false;
    // The listener first, then the pictures: the popup's own order of building.
    listenForTouches(app::TouchGate::None);
    popupLayer = addChild(eng::Layer::create(), kPopupLayerZ);
    layOut();
    scheduleFrameStep();
    TouchOn();
    return true;
}

void ExitPopoupView::layOut() {
    app::layOut<ExitPopoupView>(*this, kBeforeTitle);
    // The quit question on the main menu, the next-activity question anywhere else.
    Row title = kTitle;
    title.image = isFromMainScreen ? "exit_title_2.png" : "exit_title_1.png";
    app::layOutRow(*this, title);
    app::layOut<ExitPopoupView>(*this, kAfterTitle);
}

void ExitPopoupView::onTouchesBegan(const eng::Touches& touches) {
    if (isLoadingScreen) return;
    const eng::Vec2 p = firstTouch(touches);
    if (isEndPopShow) {
        answerQuit(p);
    } else {
        answerNext(p);
    }
}

void ExitPopoupView::answerQuit(eng::Vec2 p) {
    eng::Director& director = eng::Director::get();
    if (hits(yesButton, p)) {
        isEndPopShow = false;
        popupLayer->setScale(0);
        director.audio().stopAllEffects();
        unscheduleAll();
        director.end();
    } else if (hits(noButton, p)) {
        isEndPopShow = false;
        close();
    }
}

void ExitPopoupView::answerNext(eng::Vec2 p) {
    if (hits(yesButton, p) && isExitShow) {
        isExitShow = false;
        isLoadingScreen = true;
        // Twelve is the last activity: yes there replays it.
        if (whichLevelSelected >= kFirstActivityCode && whichLevelSelected < kLastActivityCode)
            ++whichLevelSelected;
        popupLayer->setScale(0);
        if (auto loading = LoadingScreen::create()) addChild(std::move(loading), kLoadingZ);
    } else if (hits(noButton, p) && isExitShow) {
        isExitShow = false;
        close();
    }
}

void ExitPopoupView::onExit() {
    app::Screen::onExit();
    isEndPopShow = false;
    isExitShow = false;
}

void ExitPopoupView::close() {
    storeRectAds(false);
    // Safe inside our own handler: the popup is destroyed after the frame.
    removeFromParent();
}
