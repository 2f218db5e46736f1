/*
 * Runs the topping and baking screen: the child chooses a bowl, taps the pizza to drop its pieces
 * there, and emptying a set of bowls moves the screen on. A touch goes first to chooseBowl, which
 * sets selectedBowl, then to tapPizza, which counts and places a piece for that bowl. Once a whole
 * set is empty, finishSet picks the next step: set 1 calls in set 2, set 2 starts the baking,
 * whose timer brings set 3, and set 3 simply leaves. An emptied bowl is marked by its sprite's
 * opacity, which bars it from being chosen again and tells when its set is done.
 */
#include "activities/pizza/PizzaView.h"

#include <utility>

#include "app/bursts.h"
#include "app/frames.h"
#include "app/hit_test.h"
#include "app/layout.h"
#include "app/opacity.h"
#include "app/sound.h"
#include "app/timers.h"
#include "engine/core/action.h"
#include "engine/core/random.h"
#include "menus/overlays.h"
#include "menus/setting_penal.h"

namespace {

using Row = app::SpriteRow<PizzaView>;

constexpr menus::OverlayRow kOverlays[] = {
    {.overlay = menus::Overlay::SettingsPanel, .z = 100},
    {.overlay = menus::Overlay::Bursts, .z = 10},
};

constexpr eng::Vec2 kPlateAt{481, 425};
constexpr eng::Vec2 kPlateAwayAt{1500, 425};
constexpr eng::Vec2 kGrillAwayAt{-489, 418};
constexpr eng::Vec2 kGrillUnderPizzaAt{489, 418};

// clang-format off
constexpr Row kLayout[] = {
    {.image = "PizzaView_Bg.png", .at = {512, 384}, .slot = &PizzaView::bgSprite},
    {.image = "Pizza_BigPlate.png", .at = kPlateAt, .slot = &PizzaView::plateSprite},
    {.image = "Pizza_Grill2.png", .at = kGrillAwayAt, .slot = &PizzaView::grillSprite},
    {.image = "Pizza_Roti.png", .at = {483, 423}, .slot = &PizzaView::pizzaBaseSprite},
    {.image = "Pizza_BakedBorder.png", .at = {510, 432}, .opacity = 0, .slot = &PizzaView::bakedBorderSprite},
    // Never drawn: its box, the middle of the base, is where toppings may land.
    {.image = "Pizza_Roti.png", .at = {483, 423}, .scale = 0.6f, .visible = false, .slot = &PizzaView::dropAreaSprite},
    {.image = "HintCircle.png", .at = {484, 445}, .scale = 0, .z = 1000, .visible = false, .slot = &PizzaView::hintCircleSprite},
};
// clang-format on

// Bowls wait and leave beyond the right edge (engine units).
constexpr float kBowlAwayX = 1800;
constexpr double kFirstSetWait = 0.5;
constexpr double kFirstSetSlideSeconds = 1.0;
constexpr double kSetLeaveSeconds = 0.5;
constexpr double kNextSetWait = 0.5;
constexpr double kNextSetSlideSeconds = 0.5;
constexpr double kBakingSetLeaveSeconds = 1.0;
constexpr double kBakedSetWait = 2.5;
constexpr double kBakedSetSlideSeconds = 1.0;

constexpr double kBakeSeconds = 10.0;
// Used both for the grill's arrival and for its departure: 1.5 s wait plus 1.0 s slide, so either
// change is complete 2.5 s after it was started.
constexpr double kGrillWait = 1.5;
constexpr double kGrillSlideSeconds = 1.0;
constexpr double kGrillFrameSeconds = 0.5;

constexpr double kCirclePulseSeconds = 1.5;
constexpr double kCircleRestSeconds = 0.3;
constexpr double kBowlPulseLegSeconds = 0.5;
constexpr float kBowlPulseScale = 0.8f;
constexpr double kPieceGrowSeconds = 0.3;
constexpr int kPieceTurnDegrees = 30;
constexpr double kCelebrationDelay = 0.1;

// The chosen bowl's pulse, so that choosing another stops only the pulse and leaves a bowl that
// is still sliding in to finish its slide.
constexpr int kPulseTag = 0x70b1;

// Sets count from 1. With three bowls per set, bowl 3 gives 2 / 3 + 1 = 1 and bowl 4 gives 3 / 3 +
// 1 = 2.
int setOf(int bowl) {
    return (bowl - 1) / PizzaView::kBowlsPerSet + 1;
}

}  // namespace

bool PizzaView::init() {
    if (!beginFrame(false)) return false;
    menus::attachOverlays(*this, kOverlays);
    app::layOut<PizzaView>(*this, kLayout);
    // The bowls start beyond the right edge, already at their final height, so that sliding in
    // changes only x. rawX keeps kBowlAwayX unscaled, as bowlAwayAt does.
    for (int k = 1; k <= kBowls; ++k)
        app::layOutRow<PizzaView>(*this, {.image = "Pizza_DecorBowl%d.png",
                                          .number = k,
                                          .at = {kBowlAwayX, bowlPos[static_cast<size_t>(k)].y},
                                          .rawX = true,
                                          .slotAt = app::element<&PizzaView::bowlSprites>});
    startCirclePulse();
    slideInFirstSet();
    endFrame(app::TouchGate::Activity);
    return true;
}

// One round lasts 1.8 s: the circle grows from nothing while fading out over 1.5 s, jumps back to
// scale 0 at full opacity and rests 0.3 s. The loop is started once here; chooseBowl and
// placePiece only switch the circle's visibility.
void PizzaView::startCirclePulse() {
    using namespace eng::act;
    hintCircleSprite->runAction(
        repeatForever(seq(together(scaleTo(kCirclePulseSeconds, scalefactorx, scalefactory),
                                   fadeTo(kCirclePulseSeconds, 0)),
                          scaleTo(0, 0), fadeTo(0, 255), delay(kCircleRestSeconds))));
}

void PizzaView::slideInFirstSet() {
    for (int k = 1; k <= kBowlsPerSet; ++k)
        slideBowl(k, kFirstSetWait, kFirstSetSlideSeconds, bowlShownAt(k));
}

eng::Vec2 PizzaView::bowlShownAt(int k) const {
    return app::scaled(*this, bowlPos[static_cast<size_t>(k)]);
}

// Only y is scaled, because x is already in engine units. Passing both through app::scaled would
// move the waiting place with the screen width.
eng::Vec2 PizzaView::bowlAwayAt(int k) const {
    return {kBowlAwayX, bowlPos[static_cast<size_t>(k)].y * scalefactory};
}

void PizzaView::slideBowl(int k, double wait, double seconds, eng::Vec2 to) {
    using namespace eng::act;
    bowlSprites[static_cast<size_t>(k)]->runAction(seq(delay(wait), moveTo(seconds, to)));
}

// --- touches -----------------------------------------------------------------------------------

void PizzaView::onTouchesBegan(const eng::Touches& touches) {
    // Choosing comes before tapping, so a touch that hits both a bowl and the pizza already places
    // a piece from the new bowl.
    const eng::Vec2 p = firstTouch(touches);
    // Both tests run: a bowl lying over the pizza would be chosen and tapped with one touch.
    chooseBowl(p);
    tapPizza(p);
}

void PizzaView::chooseBowl(eng::Vec2 p) {
    using namespace eng::act;
    for (int k = 1; k <= kBowls; ++k) {
        eng::Sprite* bowl = bowlSprites[static_cast<size_t>(k)];
        // Used-up bowls are skipped by their opacity. Where boxes overlap, the lowest-numbered
        // active bowl wins, since the loop returns at the first hit.
        if (!app::boxHolds(app::Box::InParent, *this, bowl, p) || !app::isActive(bowl)) continue;
        app::play(app::kPickUpSound);
        hintCircleSprite->setVisible(true);
        selectedBowl = k;
        // Only the pulses stop: a bowl stopped in the middle of its slide could stay off the
        // screen, its set never finished and the pizza never baked.
        for (int j = 1; j <= kBowls; ++j) {
            bowlSprites[static_cast<size_t>(j)]->stopActionsByTag(kPulseTag);
            // A pulse can be stopped at any size between 0.8 and 1, so each bowl is set back to
            // full scale before the new pulse begins.
            bowlSprites[static_cast<size_t>(j)]->setScale(scalefactorx, scalefactory);
        }
        bowl->runAction(
                repeatForever(seq(scaleTo(kBowlPulseLegSeconds, kBowlPulseScale * scalefactorx,
                                          kBowlPulseScale * scalefactory),
                                  scaleTo(kBowlPulseLegSeconds, scalefactorx, scalefactory))))
            ->setTag(kPulseTag);
        return;
    }
}

void PizzaView::tapPizza(eng::Vec2 p) {
    if (!app::boxHolds(app::Box::InParent, *this, dropAreaSprite, p)) return;
    app::play(app::kPickUpSound);
    const int k = selectedBowl;
    // selectedBowl is 0 after a set is finished, so taps during the baking make the sound but
    // place and count nothing.
    if (k < 1 || k > kBowls) return;
    if (k <= kBowlsPerSet) bowlUsedFlags[static_cast<size_t>(k)] = true;
    // The count keeps rising past the limit, so the equality test below holds for exactly one tap
    // per bowl and useUpBowl runs once.
    const int count = ++toppingCount[static_cast<size_t>(k)];
    // Past twenty the bowl is empty: the tap still sounds but places nothing.
    if (count <= kPiecesPerBowl) placePiece(p);
    if (count == kPiecesPerBowl) useUpBowl(k);
    // This must follow useUpBowl, which sets the opacity tested here and stops all of the bowl's
    // actions; run later, it would cancel the slide that finishSet has just started.
    if (setIsUsedUp(setOf(k))) finishSet(setOf(k));
}

void PizzaView::placePiece(eng::Vec2 p) {
    using namespace eng::act;
    hintCircleSprite->setVisible(false);
    auto piece = eng::Sprite::create(app::numbered("Pizza_DecorFood%d.png", selectedBowl));
    piece->setScale(0);
    piece->runAction(easeBackOut(scaleTo(kPieceGrowSeconds, scalefactorx, scalefactory)));
    // addChild takes over ownership and piece is empty after the move, so the remaining settings
    // go through the returned pointer.
    eng::Sprite* placed = addChild(std::move(piece));
    placed->setRotation(static_cast<float>(eng::random(-kPieceTurnDegrees, kPieceTurnDegrees)));
    placed->setPosition(p);
}

void PizzaView::useUpBowl(int k) {
    eng::Sprite* bowl = bowlSprites[static_cast<size_t>(k)];
    app::setOpacity(bowl, app::Opacity::UsedUp);
    // Unlike chooseBowl, this stops everything, since an endless pulse would otherwise go on
    // shrinking and growing the empty bowl.
    bowl->stopAllActions();
    bowl->setScale(scalefactorx, scalefactory);
}

bool PizzaView::setIsUsedUp(int set) const {
    // For set 2 with three bowls per set the loop runs from (2 - 1) * 3 + 1 = 4 to 2 * 3 = 6.
    for (int k = (set - 1) * kBowlsPerSet + 1; k <= set * kBowlsPerSet; ++k)
        if (!app::hasOpacity(bowlSprites[static_cast<size_t>(k)], app::Opacity::UsedUp))
            return false;
    return true;
}

void PizzaView::finishSet(int set) {
    // Clearing the choice also keeps this from running twice for a set: its bowls can't be chosen
    // again, and tapPizza returns early without a bowl.
    selectedBowl = 0;
    switch (set) {
        case 1:
            // The old bowls need 0.5 s to leave and the next ones wait 0.5 s, so the new set sets
            // off just as the old one is gone.
            for (int k = 1; k <= 3; ++k) slideBowl(k, 0, kSetLeaveSeconds, bowlAwayAt(k));
            for (int k = 4; k <= 6; ++k)
                slideBowl(k, kNextSetWait, kNextSetSlideSeconds, bowlShownAt(k));
            break;
        case 2:
            startBaking();
            break;
        case 3:
            for (int k = 7; k <= 9; ++k) slideBowl(k, 0, kSetLeaveSeconds, bowlAwayAt(k));
            break;
        default:
            break;
    }
}

// Everything is started together and kept in step by delays alone. The bowls are gone after 1.5 s,
// grill and plate have changed places after 2.5 s, and the border browns over the full 10 s,
// ending as the timer calls showBakedPizza.
void PizzaView::startBaking() {
    using namespace eng::act;
    grillSprite->runAction(
        seq(delay(kGrillWait), moveTo(kGrillSlideSeconds, app::scaled(*this, kGrillUnderPizzaAt))));
    // The flicker starts with the wait, not with the slide, so every run shows the same frames.
    grillSprite->runAction(
        animate(app::numberedFrames("Pizza_Grill%d.png", 1, 2), kGrillFrameSeconds, -1));
    plateSprite->runAction(
        seq(delay(kGrillWait), moveTo(kGrillSlideSeconds, app::scaled(*this, kPlateAwayAt))));
    bakedBorderSprite->runAction(fadeTo(kBakeSeconds, 255));
    app::armOnce<&PizzaView::showBakedPizza>(*this, kBakeSeconds);
    for (int k = 4; k <= 6; ++k) slideBowl(k, kNextSetWait, kBakingSetLeaveSeconds, bowlAwayAt(k));
}

void PizzaView::showBakedPizza() {
    using namespace eng::act;
    // The flicker goes on off the screen; nobody sees it there.
    grillSprite->runAction(
        seq(delay(kGrillWait), moveTo(kGrillSlideSeconds, app::scaled(*this, kGrillAwayAt))));
    plateSprite->runAction(
        seq(delay(kGrillWait), moveTo(kGrillSlideSeconds, app::scaled(*this, kPlateAt))));
    // The 2.5 s wait equals the plate's 1.5 s delay plus 1.0 s slide, so the last bowls come in
    // only when the plate is back under the pizza.
    for (int k = 7; k <= 9; ++k) slideBowl(k, kBakedSetWait, kBakedSetSlideSeconds, bowlShownAt(k));
}

void PizzaView::onTouchesEnded(const eng::Touches& /*touches*/) {
    // The celebration needs a tap on the pizza with each of the first three bowls, in whatever
    // order. Bowls of later sets set no flag.
    if (!bowlUsedFlags[1] || !bowlUsedFlags[2] || !bowlUsedFlags[3]) return;
    // Flag 1 alone is cleared, so a later piece from bowl 1 celebrates again.
    bowlUsedFlags[1] = false;
    app::burst(particleLayer, app::Burst::LevelComplete, bgSprite->position(), kCelebrationDelay);
    settingPanel->Setting_btn_effect_Open();
}
