/*
 * Wires a screen to the engine: key, touch and frame callbacks forward to virtual handlers, so a
 * subclass overrides those and registers nothing itself. beginFrame sets the scale factors that
 * layout multiplies by, so it runs before sprites are placed, and endFrame opens input after they
 * exist.
 */
#include "app/screen.h"

#include <cstdio>

#include "app/game_state.h"
#include "app/hit_test.h"
#include "engine/core/director.h"

namespace app {

void Screen::TouchOn() {
    eng::Director::get().setInputEnabled(true);
}
void Screen::TouchOff() {
    eng::Director::get().setInputEnabled(false);
}

bool Screen::activityInputBlocked() {
    return isLoadingScreen || isExitShow;
}

void Screen::onKeyReleased(int keyCode) {
    if (keyCode == eng::key::kBack) stopOnBackKey();
}

bool Screen::beginFrame(bool rectAds) {
    listenForKeys();
    computeScaleFactors();
    storeRectAds(rectAds);
    return true;
}

void Screen::endFrame(TouchGate gate) {
    listenForTouches(gate);
    scheduleFrameStep();
    // The input switch is shared by the whole app, so one left off earlier would silence this
    // screen too.
    TouchOn();
}

void Screen::listenForKeys() {
    setKeyListener([this](int keyCode) { onKeyReleased(keyCode); });
}

void Screen::computeScaleFactors() {
    const eng::Size win = eng::Director::get().winSize();
    scalefactorx = win.width / eng::kDesignSize.width;
    // A 2048 x 1152 window over the 1024 x 768 design gives 2 and 1.5, with a mean of 1.75.
    scalefactory = win.height / eng::kDesignSize.height;
    scalefactor = (scalefactorx + scalefactory) / 2;
}

void Screen::storeRectAds(bool value) {
    storeFlag(kRectAdsKey, value);
}

void Screen::listenForTouches(TouchGate gate) {
    // An empty list carries no first touch to test; handlers never see one.
    eng::TouchListener listener;
    listener.began = [this, gate](const eng::Touches& touches) {
        if (touches.empty()) return;
        // Only the start of a touch is gated: a drag under way when a popup opens still gets its
        // moves and its end.
        if (gate == TouchGate::Activity && activityInputBlocked()) return;
        onTouchesBegan(touches);
    };
    listener.moved = [this](const eng::Touches& touches) {
        if (!touches.empty()) onTouchesMoved(touches);
    };
    const auto ended = [this](const eng::Touches& touches) {
        if (!touches.empty()) onTouchesEnded(touches);
    };
    // A cancelled touch (a system gesture) finishes a drag as if the finger had lifted.
    listener.ended = ended;
    listener.cancelled = ended;
    setTouchListener(std::move(listener));
}

void Screen::scheduleFrameStep() {
    scheduleUpdate([this](double dt) { update(dt); });
}

void Screen::stopOnBackKey() {
    eng::Director::get().audio().stopAllEffects();
    // This also drops a paged panel's pending refresh, so its pressed arrow stays Used.
    unscheduleAll();
}

eng::Vec2 Screen::firstTouch(const eng::Touches& touches) const {
    if (touches.empty()) return {};
    return toNodeSpace(touches.front().location);
}

bool Screen::hits(const eng::Node* node, eng::Vec2 screenPoint) const {
    return drawnBoxHolds(*this, node, screenPoint);
}

std::string numbered(const char* pattern, int number) {
    char buf[256];
    // The pattern must take exactly one int; a result over 255 characters is cut short.
    std::snprintf(buf, sizeof buf, pattern, number);
    return buf;
}

eng::ActionPtr pressBounce(float low, float high, double each) {
    using namespace eng::act;
    return seq(easeBackOut(scaleTo(each, low)), easeBackOut(scaleTo(each, high)));
}

}  // namespace app
