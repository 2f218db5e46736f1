/*
 * Runs the oven as a four-step tap sequence held in seqNo. onTouchesBegan tests just the sprite
 * that the current step waits for and passes a hit to that step's method, which plays a sound,
 * hides the old hint and starts the sprite actions. Closing the door and switching on advance
 * seqNo from a callback at the end of an action, so taps for the next step are ignored until the
 * animation is through; switching off advances it at once. The flavour arrives in WhichFlavour,
 * and opening the door ends by replacing the scene.
 */
#include "activities/cake/cakeMakerView_2.h"

#include "activities/cake/cakeMakerView_3.h"
#include "app/bursts.h"
#include "app/game_state.h"
#include "app/hit_test.h"
#include "app/layout.h"
#include "app/opacity.h"
#include "app/sound.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "menus/overlays.h"

namespace {

using Row = app::SpriteRow<cakeMakerView_2>;
using app::scaled;

constexpr menus::OverlayRow kOverlays[] = {
    {.overlay = menus::Overlay::Hint},
    {.overlay = menus::Overlay::SettingsPanel},
    {.overlay = menus::Overlay::Bursts},
};

// The cake (its image follows the flavour) is added between the arrow and the switch. The door
// frames lie over the cake; at most one shows at a time.
// clang-format off
constexpr Row kBeforeCake[] = {
    {.image = "CM_bg.png", .at = {512, 384}},
    {.image = "cm_oven.png", .at = {495, 358}, .slot = &cakeMakerView_2::oven},
    {.image = "oven_loading.png", .at = {510, 557}, .visible = false, .slot = &cakeMakerView_2::loadingBar},
    {.image = "oven_arrow.png", .at = {414, 580}, .visible = false, .slot = &cakeMakerView_2::progressArrow},
};
constexpr eng::Vec2 kCakeAt{502, 409};
constexpr Row kAfterCake[] = {
    {.image = "Off.png", .at = {700, 448}, .slot = &cakeMakerView_2::ovenSwitch},
    {.image = "oven_%d.png", .number = 1, .at = {495, 356}, .slotAt = app::element<&cakeMakerView_2::doorFrame>},
    {.image = "oven_%d.png", .number = 2, .at = {499, 354}, .visible = false, .slotAt = app::element<&cakeMakerView_2::doorFrame>},
    {.image = "oven_%d.png", .number = 3, .at = {493, 353}, .visible = false, .slotAt = app::element<&cakeMakerView_2::doorFrame>},
};
// clang-format on

constexpr eng::Vec2 kArrowEnd{605, 578};
// The door hint moves 50 units up, from y 206 to 256, and serves both the closing and the opening
// step.
constexpr eng::Vec2 kDoorHintFrom{495, 206};
constexpr eng::Vec2 kDoorHintTo{495, 256};
constexpr eng::Vec2 kSwitchHintFrom{760, 418};
constexpr eng::Vec2 kSwitchHintTo{760, 398};
constexpr double kFadeSeconds = 0.5;

}  // namespace

bool cakeMakerView_2::init() {
    if (!beginFrame(false)) return false;
    menus::attachOverlays(*this, kOverlays);
    seqNo = kCloseDoor;

    app::layOut<cakeMakerView_2>(*this, kBeforeCake);
    // WhichFlavour must already hold the child's pick, because it goes straight into the file
    // name: 4 gives cakeFlavour_4.png.
    app::layOutRow<cakeMakerView_2>(*this, {.image = "cakeFlavour_%d.png",
                                            .number = WhichFlavour,
                                            .at = kCakeAt,
                                            .slot = &cakeMakerView_2::cake});
    app::layOut<cakeMakerView_2>(*this, kAfterCake);

    hintAtDoor(0.3);
    endFrame(app::TouchGate::Activity);
    return true;
}

void cakeMakerView_2::hintAtDoor(double delay) {
    hintLayer->OneWayHint(delay, scaled(*this, kDoorHintFrom), scaled(*this, kDoorHintTo));
}

void cakeMakerView_2::hintAtSwitch(double delay) {
    hintLayer->OneWayHint(delay, scaled(*this, kSwitchHintFrom), scaled(*this, kSwitchHintTo));
}

void cakeMakerView_2::onTouchesBegan(const eng::Touches& touches) {
    const eng::Vec2 p = firstTouch(touches);
    // Invisible door frames still answer: the tap goes by the box, as everywhere.
    switch (seqNo) {
        case kCloseDoor:
            if (app::parentBoxHolds(doorFrame[1], p)) closeDoor();
            break;
        case kSwitchOn:
            // seqNo stays at kSwitchOn for the whole bake, so the opacity test is what stops a
            // second tap, once switchOn has set the switch to Used. Without it another tap would
            // start a second arrow run, whose callback would advance seqNo once more.
            if (app::parentBoxHolds(ovenSwitch, p) && app::isActive(ovenSwitch)) switchOn();
            break;
        case kSwitchOff:
            // No opacity test is needed here: switchOff moves seqNo on within the same call, so a
            // second tap no longer reaches this case.
            if (app::parentBoxHolds(ovenSwitch, p)) switchOff();
            break;
        case kOpenDoor:
            if (app::parentBoxHolds(doorFrame[3], p)) openDoor();
            break;
        default:
            break;
    }
}

void cakeMakerView_2::closeDoor() {
    using namespace eng::act;
    app::play(app::kClickSound);
    hintLayer->HideHandHint();
    // The three frames run on separate timelines that have to agree: open hides at 0.3 s, half
    // closed shows from 0.4 to 0.6 s, closed appears at 0.6 s. Change one delay and the others
    // must follow.
    doorFrame[1]->runAction(seq(delay(0.3), hide()));
    doorFrame[2]->runAction(seq(delay(0.4), show(), delay(0.2), hide()));
    doorFrame[3]->runAction(seq(delay(0.6), show(), callFunc([this] {
                                    // Taps while the door is still closing run the closing again;
                                    // only the first may move the step on, or a quick double tap
                                    // would skip the baking (and four would leave no step at all).
                                    if (seqNo == kCloseDoor) seqNo = kSwitchOn;
                                })));
    // Comes 0.4 s after the closed frame appears and the step changes, so the switch already
    // answers when the hint points to it.
    hintAtSwitch(1.0);
}

void cakeMakerView_2::switchOn() {
    using namespace eng::act;
    app::play("press.mp3");
    app::setOpacity(ovenSwitch, app::Opacity::Used);
    hintLayer->HideHandHint();
    ovenSwitch->setImage("On.png");
    loadingBar->setVisible(true);
    progressArrow->setVisible(true);
    // The bake lasts 0.5 + 5.0 + 3.5 = 9.0 s, and the callback at its end is what lets the switch
    // be tapped again.
    progressArrow->runAction(
        seq(delay(0.5), moveTo(5.0, scaled(*this, kArrowEnd)), delay(3.5), callFunc([this] {
                app::setOpacity(ovenSwitch, app::Opacity::Active);
                ++seqNo;
                app::play("maschine_done.mp3");
            })));
    hintAtSwitch(6.0);
}

void cakeMakerView_2::switchOff() {
    app::play("press.mp3");
    hintLayer->HideHandHint();
    ++seqNo;
    ovenSwitch->setImage("Off.png");
    loadingBar->setVisible(false);
    progressArrow->setVisible(false);
    hintAtDoor(0.3);
}

void cakeMakerView_2::openDoor() {
    using namespace eng::act;
    app::play(app::kClickSound);
    hintLayer->HideHandHint();
    doorFrame[3]->runAction(seq(delay(0.3), hide()));
    doorFrame[2]->runAction(seq(delay(0.4), show(), delay(0.2), hide()));
    // The closing in reverse: the open frame appears at 0.6 s and stays for 2.0 s, so the scene
    // change starts about 2.6 s after the tap.
    doorFrame[1]->runAction(seq(delay(0.6), show(), delay(2.0), callFunc([] {
                                    eng::Director::get().replaceScene(cakeMakerView_3::scene(),
                                                                      kFadeSeconds);
                                })));
    app::burst(particleLayer, app::Burst::LevelComplete, oven->position(), 0.2);
    app::play(app::kSuccessSound);
}
