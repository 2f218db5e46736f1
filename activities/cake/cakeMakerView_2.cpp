#include "activities/cake/cakeMakerView_2.h"

#include "activities/cake/cakeMakerView_3.h"
#include "activities/cake/cake_layout.h"
#include "app/game_state.h"
#include "app/particle_layer.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "menus/hint.h"
#include "menus/setting_penal.h"

namespace {

using Row = cake::SpriteRow<cakeMakerView_2>;

// The cake (its image follows the flavour) is added by hand between the arrow and the switch.
constexpr Row kBeforeCake[] = {
    {"CM_bg.png", {512, 384}},
    {"cm_oven.png", {495, 358}, 1, 0, true, &cakeMakerView_2::oven},
    {"oven_loading.png", {510, 557}, 1, 0, false, &cakeMakerView_2::loadingBar},
    {"oven_arrow.png", {414, 580}, 1, 0, false, &cakeMakerView_2::progressArrow},
};
constexpr eng::Vec2 kCakeAt{502, 409};
constexpr Row kAfterCake[] = {
    {"Off.png", {700, 448}, 1, 0, true, &cakeMakerView_2::ovenSwitch},
};
// The door frames lie over the cake; at most one shows at a time.
constexpr eng::Vec2 kDoorAt[cakeMakerView_2::kDoorFrames + 1] = {
    {}, {495, 356}, {499, 354}, {493, 353}};

constexpr eng::Vec2 kArrowEnd{605, 578};
constexpr eng::Vec2 kDoorHintFrom{495, 206};
constexpr eng::Vec2 kDoorHintTo{495, 256};
constexpr eng::Vec2 kSwitchHintFrom{760, 418};
constexpr eng::Vec2 kSwitchHintTo{760, 398};
constexpr double kFadeSeconds = 0.5;

void play(const char* file) {
    eng::Director::get().audio().playEffect(file);
}

}  // namespace

bool cakeMakerView_2::init() {
    if (!beginFrame(false)) return false;
    hintLayer = addChild(Hint::create(), 10);
    settingPanel = addChild(setting_penal::create(), 10);
    particleLayer = addChild(Particle::create(), 10);
    seqNo = kCloseDoor;

    cake::layOut<cakeMakerView_2>(*this, *this, kBeforeCake, scalefactorx, scalefactory);
    cake = addChild(eng::Sprite::create(app::numbered("cakeFlavour_%d.png", WhichFlavour)));
    cake->setPosition(cake::scaled(*this, kCakeAt));
    cake->setScale(scalefactorx, scalefactory);
    cake::layOut<cakeMakerView_2>(*this, *this, kAfterCake, scalefactorx, scalefactory);
    ovenSwitch->setOpacity(kActive);
    for (int i = 1; i <= kDoorFrames; ++i) {
        doorFrame[i] = addChild(eng::Sprite::create(app::numbered("oven_%d.png", i)));
        doorFrame[i]->setVisible(false);
        doorFrame[i]->setPosition(cake::scaled(*this, kDoorAt[i]));
        doorFrame[i]->setScale(scalefactorx, scalefactory);
    }
    doorFrame[1]->setVisible(true);

    hintAtDoor(0.3);
    endFrame(app::TouchGate::Activity);
    return true;
}

void cakeMakerView_2::hintAtDoor(double delay) {
    hintLayer->OneWayHint(delay, cake::scaled(*this, kDoorHintFrom),
                          cake::scaled(*this, kDoorHintTo));
}

void cakeMakerView_2::hintAtSwitch(double delay) {
    hintLayer->OneWayHint(delay, cake::scaled(*this, kSwitchHintFrom),
                          cake::scaled(*this, kSwitchHintTo));
}

void cakeMakerView_2::onTouchesBegan(const eng::Touches& touches) {
    if (touches.empty()) return;
    const eng::Vec2 p = firstTouch(touches);
    // Invisible door frames still answer: the tap goes by the box, as everywhere.
    switch (seqNo) {
        case kCloseDoor:
            if (doorFrame[1]->boundingBox().containsPoint(p)) closeDoor();
            break;
        case kSwitchOn:
            if (ovenSwitch->boundingBox().containsPoint(p) && ovenSwitch->opacity() == kActive)
                switchOn();
            break;
        case kSwitchOff:
            if (ovenSwitch->boundingBox().containsPoint(p)) switchOff();
            break;
        case kOpenDoor:
            if (doorFrame[3]->boundingBox().containsPoint(p)) openDoor();
            break;
        default:
            break;
    }
}

void cakeMakerView_2::closeDoor() {
    using namespace eng::act;
    play("btnClick.mp3");
    hintLayer->HideHandHint();
    doorFrame[1]->runAction(seq(delay(0.3), hide()));
    doorFrame[2]->runAction(seq(delay(0.4), show(), delay(0.2), hide()));
    doorFrame[3]->runAction(seq(delay(0.6), show(), callFunc([this] {
                                    // Taps while the door is still closing run the closing again;
                                    // only the first may move the step on, or a quick double tap
                                    // would skip the baking (and four would leave no step at all).
                                    if (seqNo == kCloseDoor) seqNo = kSwitchOn;
                                })));
    hintAtSwitch(1.0);
}

void cakeMakerView_2::switchOn() {
    using namespace eng::act;
    play("press.mp3");
    ovenSwitch->setOpacity(kBusy);
    hintLayer->HideHandHint();
    ovenSwitch->setImage("On.png");
    loadingBar->setVisible(true);
    progressArrow->setVisible(true);
    progressArrow->runAction(
        seq(delay(0.5), moveTo(5.0, cake::scaled(*this, kArrowEnd)), delay(3.5), callFunc([this] {
                ovenSwitch->setOpacity(kActive);
                ++seqNo;
                play("maschine_done.mp3");
            })));
    hintAtSwitch(6.0);
}

void cakeMakerView_2::switchOff() {
    play("press.mp3");
    hintLayer->HideHandHint();
    ++seqNo;
    ovenSwitch->setImage("Off.png");
    loadingBar->setVisible(false);
    progressArrow->setVisible(false);
    hintAtDoor(0.3);
}

void cakeMakerView_2::openDoor() {
    using namespace eng::act;
    play("btnClick.mp3");
    hintLayer->HideHandHint();
    doorFrame[3]->runAction(seq(delay(0.3), hide()));
    doorFrame[2]->runAction(seq(delay(0.4), show(), delay(0.2), hide()));
    doorFrame[1]->runAction(seq(delay(0.6), show(), delay(2.0), callFunc([] {
                                    eng::Director::get().replaceScene(cakeMakerView_3::scene(),
                                                                      kFadeSeconds);
                                })));
    particleLayer->showParticle(oven->position(), true, 0.2);
    play("success_particle_4.mp3");
}
