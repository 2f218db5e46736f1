/*
 * Moves one hand sprite, which init must create first, between its parking spot and a looping
 * glide.
 */
#include "menus/hint.h"

bool Hint::init() {
    computeScaleFactors();
    // The hand always works unscaled, whatever the window.
    scalefactorx = scalefactory = scalefactor = 1.0f;
    TouchOn();
    handSprite = addChild(eng::Sprite::create("HandHint.png"), 0);
    handSprite->setScale(1.0f);
    handSprite->setPosition(kParked);
    return true;
}

void Hint::OneWayHint(double delaySeconds, eng::Vec2 from, eng::Vec2 to) {
    using namespace eng::act;
    // The delay runs once; each repeat after it takes 2 s.
    handSprite->runAction(seq(delay(delaySeconds), place(from),
                              repeat(seq(moveTo(kGlideSeconds, to), place(from)), kRepeats)));
}

void Hint::HideHandHint() {
    // Stop first: a glide still running would move the hand off kParked again.
    handSprite->stopAllActions();
    handSprite->setPosition(kParked);
}
