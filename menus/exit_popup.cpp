#include "menus/exit_popup.h"

#include "app/game_state.h"
#include "engine/core/director.h"
#include "menus/loading_screen.h"

namespace {

enum class Role { None, Title, No, Yes };

// Position = at * scale factor + offset (the offsets are unscaled); the centre is (512, 384)
// because the window is 1024 x 768 design units.
struct Row {
    Role role;
    const char* image;  // the title's is chosen at build
    eng::Vec2 at;
    eng::Vec2 offset;
    eng::Vec2 scale;  // times (scalefactorx, scalefactory), or times scalefactor if uniform
    bool uniform;
};

constexpr Row kLayout[] = {
    {Role::None, "loading_LandScape_background.png", {512, 384}, {0, 0}, {1, 1}, false},
    {Role::None, "exit_LandsacpeBg.png", {512, 384}, {0, 0}, {1.5f, 1.5f}, true},
    {Role::Title, nullptr, {512, 530}, {0, 60}, {1.4f, 1.4f}, false},
    {Role::No, "exit_no.png", {700, 202}, {150, 0}, {1.1f, 1.2f}, false},
    {Role::Yes, "exit_yes.png", {326, 202}, {-150, 0}, {1.1f, 1.2f}, false},
};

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
    for (const Row& row : kLayout) {
        // The quit question on the main menu, the next-activity question anywhere else.
        const char* image = row.role != Role::Title ? row.image
                            : isFromMainScreen      ? "exit_title_2.png"
                                                    : "exit_title_1.png";
        auto* sprite = popupLayer->addChild(eng::Sprite::create(image));
        sprite->setPosition(row.at.x * sx + row.offset.x, row.at.y * sy + row.offset.y);
        if (row.uniform) {
            sprite->setScale(sf * row.scale.x);
        } else {
            sprite->setScale(sx * row.scale.x, sy * row.scale.y);
        }
        switch (row.role) {
            case Role::Title:
                titleSprite = sprite;
                break;
            case Role::No:
                noButton = sprite;
                break;
            case Role::Yes:
                yesButton = sprite;
                break;
            case Role::None:
                break;
        }
    }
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
