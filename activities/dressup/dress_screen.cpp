#include "activities/dressup/dress_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/bursts.h"
#include "app/game_state.h"
#include "app/hit_test.h"
#include "app/layout.h"
#include "app/opacity.h"
#include "app/photo_capture.h"
#include "app/sound.h"
#include "app/timers.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "menus/overlays.h"
#include "menus/setting_penal.h"

namespace dressup {
namespace {

constexpr menus::OverlayRow kOverlays[] = {
    {.overlay = menus::Overlay::SettingsPanel},
    {.overlay = menus::Overlay::Bursts},
};

using Row = app::SpriteRow<DressScreen>;
// clang-format off
// The previous button follows them; its place is one of the values the two screens differ in.
constexpr Row kButtons[] = {
    {.image = "PV_bg.png", .at = {512, 384}, .slot = &DressScreen::bgSprite},
    {.image = "pic_icon_5.png", .at = {904, 730}, .scale = 0.7f, .slot = &DressScreen::cameraButton},
    {.image = "lvl_next.png", .at = {816, 729}, .slot = &DressScreen::nextButton},
};
constexpr Row kPanelRows[] = {
    {.image = "common_panel.png", .at = {935, 394}, .parent = &DressScreen::iconPanel, .slot = &DressScreen::panelBackground},
    {.image = "common_up.png", .at = {933, 664}, .opacity = int(app::Opacity::Disabled), .parent = &DressScreen::iconPanel, .slot = &DressScreen::upArrow},
    {.image = "common_down.png", .at = {934, 126}, .parent = &DressScreen::iconPanel, .slot = &DressScreen::downArrow},
};
// The three stacked images of each girl (body, the blinking sparkle, head), the same on both
// screens: the girl's number, then the layer's.
constexpr const char* kLayerImage = "PV_char_%d_%d.png";
constexpr eng::Vec2 kLayerAt[kCharacters][3] = {
    {{631, 375}, {620, 685}, {610, 597}},
    {{599, 374}, {594, 674}, {616, 623}},
    {{610, 384}, {624, 666}, {628, 625}},
};
// clang-format on

// The panel moves in engine units, unscaled.
constexpr eng::Vec2 kPanelOut{200, 0};
constexpr eng::Vec2 kPanelIn{0, 0};
constexpr double kSlideWait = 0.3;
constexpr double kSlideSeconds = 0.3;
constexpr float kSlideFrom = 1000;  // design units right of the place
constexpr int kHeadLayer = 3;
constexpr int kHeadZ = 2;  // above the dress
constexpr int kBlinkLayer = 2;

constexpr double kIconClickDelay = 0.3;
constexpr double kCharacterChangeDelay = 0.5;
constexpr double kCharacterFade = 0.5;
constexpr double kSparkleDelay = 0.2;

bool isGirl(int c) {
    return c >= 1 && c <= kCharacters;
}

}  // namespace

DressScreen::DressScreen(const DressLook& look)
    : look_(look),
      panel_(iconPage, {.perPage = 3,
                        .shownScale = 0.9f,
                        .refreshDelay = look.pageDelay,
                        .arrowBox = app::Box::InParent,
                        // A dress tapped just before a page change is still in its press
                        // bounce, which would grow it back over its neighbour on the new page.
                        .stopIconActions = true}) {}

int DressScreen::dressNoOf(int c) const {
    return isGirl(c) ? *look_.characters[size_t(c - 1)].dressNo : 0;
}

const CharacterLook& DressScreen::shown() const {
    return look_.characters[size_t(shownChar - 1)];
}

bool DressScreen::init() {
    if (!beginFrame(false)) return false;
    menus::attachOverlays(*this, kOverlays);
    // The routing sets whichChar to 1; a script may set anything. Show the nearest girl and
    // count from her, so next and previous keep to 1..3.
    whichChar = std::clamp(whichChar, 1, kCharacters);
    shownChar = whichChar;

    layOutButtons();
    layOutIconPanel();
    layOutCharacter();
    layOutIcons();
    startBlink();
    endFrame(app::TouchGate::Activity);
    return true;
}

void DressScreen::layOutButtons() {
    app::layOut<DressScreen>(*this, kButtons);
    app::layOutRow<DressScreen>(
        *this, {.image = "lvl_prev.png", .at = look_.prevAt, .slot = &DressScreen::prevButton});
    if (whichChar == kCharacters) app::setOpacity(nextButton, app::Opacity::Disabled);
    if (whichChar == 1) app::setOpacity(prevButton, app::Opacity::Disabled);
}

void DressScreen::layOutIconPanel() {
    auto layer = eng::Layer::create();
    layer->setPosition(kPanelOut);
    iconPanel = addChild(std::move(layer));
    iconPanel->runAction(
        eng::act::seq(eng::act::delay(kSlideWait), eng::act::moveTo(kSlideSeconds, kPanelIn)));
    app::layOut<DressScreen>(*this, kPanelRows);
}

void DressScreen::slideIn(eng::Node& node, eng::Vec2 place) {
    const eng::Vec2 at = app::scaled(*this, place);
    node.setPosition(at.x + kSlideFrom * scalefactorx, at.y);
    node.runAction(eng::act::seq(eng::act::delay(kSlideWait), eng::act::moveTo(kSlideSeconds, at)));
}

void DressScreen::layOutCharacter() {
    for (int k = 1; k <= 3; ++k) {
        char image[32];
        std::snprintf(image, sizeof image, kLayerImage, shownChar, k);
        auto* layer = addChild(eng::Sprite::create(image));
        layer->setScale(scalefactorx, scalefactory);
        slideIn(*layer, kLayerAt[shownChar - 1][k - 1]);
        characterLayers[size_t(k)] = layer;
    }
    characterLayers[kHeadLayer]->setZOrder(kHeadZ);

    dressSprite =
        addChild(eng::Sprite::create(app::numbered(shown().dressImage, *shown().dressNo)));
    dressSprite->setScale(scalefactorx, scalefactory);
    slideIn(*dressSprite, shown().dressAt);
}

void DressScreen::layOutIcons() {
    for (int n = 1; n <= kDresses; ++n) {
        app::layOutRow<DressScreen>(*this, {.image = shown().iconImage,
                                            .number = n,
                                            .at = shown().iconAt[size_t(n - 1)],
                                            .scale = 0.9f,
                                            .parent = &DressScreen::iconPanel,
                                            .slotAt = app::element<&DressScreen::dressIcons>});
    }
    panel_.bind(*this, dressIcons, upArrow, downArrow,
                app::armerOf<&DressScreen::nextPrevChange>(*this));
    panel_.hideLaterPages();
}

void DressScreen::startBlink() {
    // Drawn once: every blink of this screen pauses as long.
    blinkPause = eng::random(1, 2);
    characterLayers[kBlinkLayer]->runAction(eng::act::repeatForever(eng::act::seq(
        eng::act::delay(0.5), eng::act::hide(), eng::act::delay(blinkPause), eng::act::show())));
}

// --- touches -----------------------------------------------------------------------------------

void DressScreen::onTouchesBegan(const eng::Touches& touches) {
    const eng::Vec2 p = firstTouch(touches);
    for (TapTest test : look_.tapOrder) runTapTest(test, p);
}

void DressScreen::runTapTest(TapTest test, eng::Vec2 p) {
    switch (test) {
        case TapTest::None:
            return;
        case TapTest::Camera:
            return tapCamera(p);
        case TapTest::EveryIcon:
            return tapIcons(p, false);
        case TapTest::FirstIcon:
            return tapIcons(p, true);
        case TapTest::Arrow:
            panel_.pressArrows(p);
            return;
        case TapTest::CharacterButton:
            tapCharacterButtons(p);
            return;
        case TapTest::ArrowOrCharacterButton:
            if (!panel_.pressArrows(p)) tapCharacterButtons(p);
            return;
    }
}

void DressScreen::tapCamera(eng::Vec2 p) {
    // No opacity state: every tap takes a new picture.
    if (!app::parentBoxHolds(cameraButton, p)) return;
    app::play(app::kCameraSound);
    capturePhotoToSave();
}

void DressScreen::tapIcons(eng::Vec2 p, bool firstOnly) {
    // The icons are tested where they are drawn inside the sliding panel; those of other pages
    // sit at scale 0 and hold no point.
    for (int n = 1; n <= kDresses; ++n) {
        eng::Sprite* icon = dressIcons[size_t(n)];
        if (!app::isActive(icon) || !app::drawnBoxHolds(*this, icon, p)) continue;
        chooseDress(n);
        if (firstOnly) return;
    }
}

void DressScreen::chooseDress(int n) {
    dressIcons[size_t(n)]->runAction(app::pressBounce());
    selectedIcon = n;
    // Counted for the girl the child sees, who gets the dress (iconClick): whichChar already names
    // the next girl in the half second after next or previous.
    const bool wasDressed = dressedFlags[size_t(shownChar)];
    dressedFlags[size_t(shownChar)] = true;
    const bool opens = look_.thirdGirlOpensPanel == ThirdGirlOpensPanel::EveryDress || !wasDressed;
    if (shownChar == kCharacters && opens) settingPanel->Setting_btn_effect_Open();
    app::armOnce<&DressScreen::iconClick>(*this, kIconClickDelay);
}

bool DressScreen::tapCharacterButtons(eng::Vec2 p) {
    if (whichChar < kCharacters && app::isActive(nextButton) &&
        app::parentBoxHolds(nextButton, p)) {
        showCharacter(nextButton, +1);
        return true;
    }
    if (whichChar > 1 && app::isActive(prevButton) && app::parentBoxHolds(prevButton, p)) {
        showCharacter(prevButton, -1);
        return true;
    }
    return false;
}

void DressScreen::showCharacter(eng::Sprite* button, int step) {
    app::play(app::kClickSound);
    button->runAction(app::pressBounce());
    // Counted at once, so quick taps walk on from the girl already asked for; the bounds above
    // keep it within the three girls.
    whichChar += step;
    app::armOnce<&DressScreen::CharacterChange>(*this, kCharacterChangeDelay);
}

void DressScreen::onTouchesEnded(const eng::Touches& /*touches*/) {
    if (dressedFlags[1] && dressedFlags[2] && dressedFlags[3])
        settingPanel->Setting_btn_effect_Open();
}

// --- timed steps ---------------------------------------------------------------------------------

void DressScreen::iconClick() {
    app::play(app::kSuccessSound);
    if (selectedIcon < 1 || selectedIcon > kDresses) return;
    // The dress goes on the girl the child sees. whichChar already names the next girl when next
    // or previous was tapped in the 0.3 s since the dress: the choice would have gone to her.
    const CharacterLook& girl = shown();
    dressSprite->setImage(app::numbered(girl.dressImage, selectedIcon));
    *girl.dressNo = selectedIcon;
    app::burst(particleLayer, app::Burst::Event, dressSprite->position(), kSparkleDelay);
}

void DressScreen::nextPrevChange() {
    panel_.refresh();
}

void DressScreen::CharacterChange() {
    eng::Director::get().replaceScene(look_.freshScene(), kCharacterFade);
}

// --- camera ------------------------------------------------------------------------------------

void DressScreen::capturePhotoToSave() {
    savedImagePath = (eng::Director::get().writableDir() / app::kPhotoFile).string();
    // The picture shows the girl in her dress, not the controls around her.
    app::capturePhoto(*this, {cameraButton, nextButton, prevButton, iconPanel, settingPanel});
}

void DressScreen::SaveImageAndroidJNI(bool flag) {
    app::SaveImageAndroidJNI(flag);
}

}  // namespace dressup
