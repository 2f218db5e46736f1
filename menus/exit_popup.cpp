#include "menus/exit_popup.h"

#include "app/game_state.h"
#include "engine/core/director.h"
#include "menus/loading_screen.h"

namespace {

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
    const float sx = scalefactorx, sy = scalefactory, sf = scalefactor;
    const eng::Size win = eng::Director::get().winSize();
    const eng::Vec2 middle{win.width / 2, win.height / 2};

    auto* backdrop = popupLayer->addChild(eng::Sprite::create("loading_LandScape_background.png"));
    backdrop->setPosition(middle);
    backdrop->setScale(sx, sy);

    auto* frame = popupLayer->addChild(eng::Sprite::create("exit_LandsacpeBg.png"));
    frame->setPosition(middle);
    frame->setScale(sf * 1.5f);

    // The quit question on the main menu, the next-activity question anywhere else.
    titleSprite = popupLayer->addChild(
        eng::Sprite::create(isFromMainScreen ? "exit_title_2.png" : "exit_title_1.png"));
    titleSprite->setPosition(win.width / 2, 530 * sy + 60);
    titleSprite->setScale(sx * 1.4f, sy * 1.4f);

    noButton = popupLayer->addChild(eng::Sprite::create("exit_no.png"));
    noButton->setPosition(700 * sx + 150, 202 * sy);
    noButton->setScale(sx * 1.1f, sy * 1.2f);

    yesButton = popupLayer->addChild(eng::Sprite::create("exit_yes.png"));
    yesButton->setPosition(326 * sx - 150, 202 * sy);
    yesButton->setScale(sx * 1.1f, sy * 1.2f);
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

void ExitPopoupView::close() {
    storeRectAds(false);
    // Safe inside our own handler: the popup is destroyed after the frame.
    removeFromParent();
}
