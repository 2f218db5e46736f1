/*
 * Builds a small overlay of sprite buttons, then answers touches by arming short timers that slide
 * the stack, change the scene or open a store page. A tap in the stack must pass two gates:
 * isLocked, which timers clear through Touch_true, and the button's tag, which the open and close
 * slides switch. The next button and the corner button skip both and are tested first. Leaving
 * goes through leaveTo, which cancels what is still pending before it replaces the scene.
 */
#include "menus/setting_penal.h"

#include "app/game_state.h"
#include "app/opacity.h"
#include "app/settings.h"
#include "app/sound.h"
#include "app/timers.h"
#include "engine/core/director.h"
#include "menus/exit_popup.h"
#include "menus/level_screen.h"
#include "menus/main_screen.h"

namespace {

constexpr const char* kNextSound = "Button_Click.mp3";
constexpr int kButtons = 4;
constexpr float kStackX = 60, kButtonY = 730;
constexpr float kOpenStep = 90;  // buttons 2..4 slide out to x 150, 240, 330
constexpr double kSlideSeconds = 0.5;
// Only the four stacked buttons wait for this; the next and corner buttons answer at once.
constexpr double kUnlockAfterBuild = 1.5;
// Outlasts both the 0.5 s slide and the 0.6 s press pulse, so a second tap cannot interrupt
// either.
constexpr double kUnlockAfterPress = 0.8;
// Matches the highest code in the routing table.
constexpr int kLastActivityCode = 12;
// Above the panel's own children, whose z runs from 0 to 10.
constexpr int kPopupZ = 1000;

}  // namespace

bool setting_penal::init() {
    // Must come before layOut, which multiplies positions and scales by these factors.
    computeScaleFactors();
    // Small phone screens once got 0.9; every display uses 1.0 now (see isIphone5).
    buttonScale = isIphone5 ? 0.9f : 1.0f;
    buttonScale = 1.0f;
    layOut();
    isLocked = true;
    app::armOnce<&setting_penal::Touch_true>(*this, kUnlockAfterBuild);
    // No key listener, no per-frame step and no TouchOn: the panel lives inside its activity.
    listenForTouches(app::TouchGate::Activity);
    return true;
}

void setting_penal::layOut() {
    using namespace eng::act;
    const float sx = scalefactorx, sy = scalefactory, sf = scalefactor;
    for (int i = 1; i <= kButtons; ++i) {
        // Stacked under the toggle: button 1 on top (z 4), button 4 at the bottom (z 1).
        auto* button = addChild(eng::Sprite::create(app::numbered("Setting_%d.png", i)),
                                kButtons + 1 - i, kTagTucked);
        button->setPosition(kStackX * sx - static_cast<float>(i5_Width), kButtonY * sy);
        button->setScale(sx * buttonScale, sy * buttonScale);
        settingButtons[static_cast<size_t>(i - 1)] = button;
    }
    // The toggle is the one stacked button that starts active; the others share its spot and wait
    // for the opening slide to retag them.
    settingButtons[0]->setTag(kTagActive);

    cornerMoreApps = addChild(eng::Sprite::create("Setting_4.png"), 0);
    cornerMoreApps->setImage("more-apps.png");
    cornerMoreApps->setPosition(984 * sx, 730 * sy);
    cornerMoreApps->setScale(sx, sy);
    settingButtons[3]->setImage("more-apps.png");

    nextButton = addChild(eng::Sprite::create("lvl_next.png"), 10);
    nextButton->setPosition(kStackX * sx - static_cast<float>(i5_Width), 130 * sy);
    nextButton->setScale(1.0f);
    app::setOpacity(nextButton, app::Opacity::Active);
    if (whichLevelSelected == kLastActivityCode) {
        // The last activity has no next one to offer.
        app::setOpacity(nextButton, app::Opacity::Faded);
        nextButton->setVisible(false);
    }
    // Swings between 0.8 and 0.9 of scalefactor, 0.6 s a cycle, replacing the scale of 1 set
    // above.
    nextButton->runAction(repeatForever(seq(scaleTo(0.3, sf * 0.8f), scaleTo(0.3, sf * 0.9f))));
}

// Dips 0.05 below the resting scale and returns: with buttonScale 1 and scalefactorx 0.5, x goes
// to 0.475 and back to 0.5. Each axis keeps its own factor, so the button ends as layOut scaled
// it.
eng::ActionPtr setting_penal::pressPulse() const {
    using namespace eng::act;
    const float low = buttonScale - 0.05f;
    return seq(scaleTo(0.3, scalefactorx * low, scalefactory * low),
               scaleTo(0.3, scalefactorx * buttonScale, scalefactory * buttonScale));
}

void setting_penal::onTouchesBegan(const eng::Touches& touches) {
    using namespace eng::act;
    const eng::Vec2 p = firstTouch(touches);
    if (hits(nextButton, p) && app::isActive(nextButton)) {
        app::play(app::kClickSound);
        app::play(kNextSound);
        if (auto popup = ExitPopoupView::create()) addChild(std::move(popup), kPopupZ);
        // Shared with the activities: the batter screen, for one, starts no new drag or page turn
        // while it is set.
        isExitShow = true;
        // The corner buttons below are still tested for this same touch.
    }

    if (hits(cornerMoreApps, p)) {
        app::play(app::kClickSound);
        cornerMoreApps->runAction(seq(scaleTo(0.2, 0.9f), scaleTo(0.2, 1.0f)));
        // Waits out the 0.4 s pulse before the page opens.
        app::armOnce<&setting_penal::more_app>(*this, 0.5);
        return;
    }

    // While the stack is closed all four buttons overlap, so the tag decides which of them may
    // take the tap.
    const auto usable = [&](int i) {
        eng::Sprite* b = settingButtons[static_cast<size_t>(i - 1)];
        return hits(b, p) && !isLocked && b->tag() == kTagActive;
    };
    eng::Sprite* toggle = settingButtons[0];
    if (usable(1)) {
        app::play(app::kClickSound);
        // Kept before isOpen flips, because both the choice of slide and the spin direction need
        // the old state.
        const bool closing = isOpen;
        isOpen = !closing;
        isLocked = true;
        app::armOnce<&setting_penal::Touch_true>(*this, kUnlockAfterPress);
        if (closing) {
            app::armOnce<&setting_penal::Setting_btn_effect_Close>(*this, 0);
        } else {
            app::armOnce<&setting_penal::Setting_btn_effect_Open>(*this, 0);
        }
        // Both angles are whole turns, so the toggle comes to rest upright either way.
        toggle->runAction(together(pressPulse(), rotateTo(0.3, closing ? -720.0f : 720.0f)));
    } else if (usable(2)) {
        app::play(app::kClickSound);
        app::armOnce<&setting_penal::Home_page>(*this, 0.2);
        settingButtons[1]->runAction(pressPulse());
    } else if (usable(3)) {
        eng::Sprite* button = settingButtons[2];
        app::play(app::kClickSound);
        isLocked = true;
        button->setScale(scalefactor * buttonScale);
        // Clears any earlier action so that the new pulse alone drives the scale.
        button->stopAllActions();
        app::armOnce<&setting_penal::Touch_true>(*this, kUnlockAfterPress);
        app::armOnce<&setting_penal::Level_page>(*this, 0.4);
        button->runAction(pressPulse());
    } else if (usable(4)) {
        eng::Sprite* button = settingButtons[3];
        app::play(app::kClickSound);
        isLocked = true;
        app::armOnce<&setting_penal::Touch_true>(*this, kUnlockAfterPress);
        app::armOnce<&setting_penal::more_app>(*this, 0.4);
        button->runAction(seq(scaleTo(0.3, scalefactor * (buttonScale - 0.05f)),
                              scaleTo(0.3, scalefactor * buttonScale)));
    }
}

void setting_penal::Setting_btn_effect_Open() {
    for (int i = 2; i <= kButtons; ++i) {
        eng::Sprite* b = settingButtons[static_cast<size_t>(i - 1)];
        // Button 3 with i5_Width 20 and scalefactorx 0.5 goes to (180 + 60 - 20) * 0.5 = 110.
        const float x =
            (static_cast<float>(i - 1) * kOpenStep + kStackX - static_cast<float>(i5_Width)) *
            scalefactorx;
        b->runAction(eng::act::moveTo(kSlideSeconds, {x, kButtonY * scalefactory}));
        // Set as the slide starts, not when it ends; after a toggle press the lock covers the
        // movement.
        b->setTag(kTagActive);
    }
}

void setting_penal::Setting_btn_effect_Close() {
    // Starts at 2 so the toggle keeps its active tag and can open the stack again.
    for (int i = 2; i <= kButtons; ++i) {
        eng::Sprite* b = settingButtons[static_cast<size_t>(i - 1)];
        b->runAction(eng::act::moveTo(
            kSlideSeconds,
            {kStackX * scalefactorx - static_cast<float>(i5_Width), kButtonY * scalefactory}));
        b->setTag(kTagTucked);
    }
}

void setting_penal::Touch_true() {
    isLocked = false;
}

// Runs from a timer armed by the press. Pending timers and actions are dropped first so that none
// fires during the change, and whichLevelSelected is set before the new scene is built. A code
// other than 0 leads to the activity select.
void setting_penal::leaveTo(int code) {
    eng::Director& director = eng::Director::get();
    director.audio().stopAllEffects();
    stopAllActions();
    unscheduleAll();
    whichLevelSelected = code;
    // At once, unlike the routing between activities.
    auto scene = code == 0 ? MainScreen::scene() : LevelScreen::scene();
    director.replaceScene(std::move(scene));
}

void setting_penal::Home_page() {
    leaveTo(0);
}
void setting_penal::Level_page() {
    leaveTo(1);
}

// Reached from the corner button after 0.5 s and from button 4 after 0.4 s; the running scene
// stays in place.
void setting_penal::more_app() {
    eng::Director::get().platform().openUrl(app::settings().panelStoreUrl);
}
