#include "activities/pizza/CutView.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "activities/pizza/PizzaView.h"
#include "app/hit_test.h"
#include "app/layout.h"
#include "app/opacity.h"
#include "app/sound.h"
#include "app/timers.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "menus/hint.h"
#include "menus/overlays.h"

namespace {

using pizza::isVegetable;
using Row = app::SpriteRow<CutView>;

constexpr menus::OverlayRow kOverlays[] = {
    {.overlay = menus::Overlay::Hint},
    {.overlay = menus::Overlay::SettingsPanel},
};

constexpr eng::Vec2 kPlateAt{851, 612};
constexpr eng::Vec2 kBowlAt{888, 256};
constexpr eng::Vec2 kFillingAt{887, 255};

// clang-format off
constexpr Row kLayout[] = {
    {.image = "PizzaView_Bg.png", .at = {512, 384}, .slot = &CutView::bgSprite},
    {.image = "Pizza_WoddenBoard.png", .at = {428, 356}, .slot = &CutView::boardSprite},
    // Hidden at scale 0 until the first vegetable lies on the board.
    {.image = "Pizza_Knife.png", .at = pizza::kKnifeRest, .scale = 0, .z = 2, .slot = &CutView::knifeSprite},
    {.image = "Pizza_whitePlate.png", .at = kPlateAt, .slot = &CutView::plateSprite},
    {.image = "Pizza_PlateVeg1.png", .at = kPlateAt, .slot = &CutView::plateVegSprite},
    {.image = "Pizza_Bowl.png", .at = kBowlAt, .slot = &CutView::bowlSprite},
    // At scale 0 its box is the single point kFillingAt: the first vegetable drops there.
    {.image = "Pizza_BowlVeg1.png", .at = kFillingAt, .scale = 0, .slot = &CutView::bowlVegSprite},
};
// clang-format on

constexpr const char* kKnifeImage = "Pizza_Knife.png";
constexpr const char* kKnifeOnVegetableImage = "Pizza_Knife2.png";
constexpr const char* kKnifeSound = "knief.mp3";

// Bowl and plate leave to this x (engine units, beyond the right edge) and come back.
constexpr float kOffRightX = 1500;
constexpr double kRideOutSeconds = 0.5;
constexpr double kRideBackSeconds = 1.0;
constexpr double kBowlAndPlateWait = 0.6;
constexpr double kFillingShowsAfter = 0.3;
constexpr double kToBowlSeconds = 0.3;
constexpr double kToBoardSeconds = 0.3;
constexpr double kKnifeSettleSeconds = 0.2;
constexpr double kReturnSeconds = 0.5;
constexpr double kPizzaFadeSeconds = 1.0;
constexpr double kPizzaAfter = 1.0;

constexpr double kPlateHintDelay = 0.3;
constexpr double kKnifeHintDelay = 0.7;
constexpr double kBowlHintDelay = 0.6;

// A stroke's image changes as the blade reaches the bottom; vegetable 1's long cuts take longer.
constexpr double kCutImageAfter = 0.5;
constexpr double kVegetable1CutImageAfter[] = {0, 4.0, 1.4};
constexpr double kCutImageFrame = 0.5;
// The knife's own picture comes back as it arrives home (vegetable 1: while still on its way).
constexpr double kKnifeResetAfterLastCut = 1.0;
constexpr double kVegetable1KnifeResetAfterLastCut = 1.4;
constexpr double kKnifeResetAfterMiss = 0.5;

constexpr double kStrokeDownSeconds = 0.5;
constexpr double kStrokeUpSeconds = 0.2;
constexpr double kStrokeHomeSeconds = 0.5;

// "Pizza_Veg%d_%d.png" filled with the vegetable and its cut image.
std::string cutImage(int v, int stage) {
    char name[64];
    std::snprintf(name, sizeof name, "Pizza_Veg%d_%d.png", v, stage);
    return name;
}

eng::ActionPtr scaleAtOnce(float sx, float sy) {
    return eng::act::scaleTo(0, sx, sy);
}

}  // namespace

bool CutView::init() {
    if (!beginFrame(false)) return false;
    menus::attachOverlays(*this, kOverlays);
    app::layOut<CutView>(*this, kLayout);
    // On the board, above plate and bowl; each waits at scale 0 for its turn.
    for (int v = 1; v <= pizza::kVegetables; ++v)
        app::layOutRow<CutView>(*this, {.image = "Pizza_Veg%d_1.png",
                                        .number = v,
                                        .at = pizza::vegBoardPos[static_cast<size_t>(v)],
                                        .scale = 0,
                                        .slotAt = app::element<&CutView::vegSprites>});
    hintLayer->OneWayHint(kPlateHintDelay, plateVegSprite->position(), boardSprite->position());
    vegNo = 1;
    cutStage = 1;
    endFrame(app::TouchGate::Activity);
    return true;
}

eng::Sprite* CutView::vegetableInPlay() const {
    return isVegetable(vegNo) ? vegSprites[static_cast<size_t>(vegNo)] : nullptr;
}

// --- touches -----------------------------------------------------------------------------------

void CutView::onTouchesBegan(const eng::Touches& touches) {
    const eng::Vec2 p = firstTouch(touches);
    const auto holds = [&](const eng::Node* node) {
        return app::boxHolds(app::Box::InParent, *this, node, p);
    };
    // The plate vegetable answers in any phase (at scale 0 it answers nowhere), but never after
    // the seventh: the plate then carries the "well done" star, and vegNo 8 indexes no table.
    if (isVegetable(vegNo) && holds(plateVegSprite)) {
        pickPlateVegetable();
        return;
    }
    // A knife that still moves ignores taps: a stroke runs to its end before the next counts.
    if (cutPhase == kKnifeWork && holds(knifeSprite) && !knifeSprite->isRunningActions()) {
        if (app::isActive(knifeSprite))
            pickKnife();
        else if (app::hasOpacity(knifeSprite, app::Opacity::Placed))
            cutTap();
        return;
    }
    if (cutPhase == kToTheBowl && holds(vegetableInPlay())) pickCutVegetable();
}

void CutView::pickPlateVegetable() {
    if (!drag.pick(plateVegSprite, app::scaled(*this, kPlateAt))) return;
    // It may still be gliding back, flying onto the board or riding in on the plate; those
    // moves would keep writing its position under the finger. The child's hand wins.
    plateVegSprite->stopAllActions();
    app::play(app::kPickUpSound);
    hintLayer->HideHandHint();
    cutPhase = kPlateVegPicked;
}

void CutView::pickKnife() {
    if (!drag.pick(knifeSprite, app::scaled(*this, pizza::kKnifeRest))) return;
    app::play(app::kPickUpSound);
    hintLayer->HideHandHint();
}

void CutView::pickCutVegetable() {
    // The pick also stops a glide back to the board that is still on; the last cut image may
    // still be pending on the vegetable and goes on.
    eng::Sprite* veg = vegetableInPlay();
    if (!drag.pick(veg, app::scaled(*this, pizza::vegBoardPos[static_cast<size_t>(vegNo)]))) return;
    app::play(app::kPickUpSound);
    hintLayer->HideHandHint();
}

void CutView::onTouchesMoved(const eng::Touches& touches) {
    if (!drag.active()) return;
    drag.follow(firstTouch(touches));
    // Targets at scale 0 (the vegetable's board place, the empty bowl) are single points: the
    // drop happens when the dragged thing covers that point.
    switch (cutPhase) {
        case kPlateVegPicked:
            if (app::boxesMeet(plateVegSprite, vegetableInPlay())) putOnBoard();
            break;
        case kKnifeWork:
            if (app::boxesMeet(knifeSprite, vegetableInPlay())) putKnifeOnVegetable();
            break;
        case kToTheBowl:
            if (app::boxesMeet(vegetableInPlay(), bowlVegSprite)) putIntoBowl();
            break;
        default:
            break;
    }
}

void CutView::onTouchesEnded(const eng::Touches& /*touches*/) {
    if (!drag.active()) return;
    // A drag that missed goes back where it came from; the phase stays.
    drag.miss({.how = app::Return::Glide, .seconds = kReturnSeconds});
    if (cutPhase == kKnifeWork) app::armOnce<&CutView::changeKnife>(*this, kKnifeResetAfterMiss);
}

// --- drops ---------------------------------------------------------------------------------------

void CutView::putOnBoard() {
    using namespace eng::act;
    eng::Sprite* veg = vegetableInPlay();
    cutPhase = kKnifeWork;
    hintLayer->OneWayHint(kKnifeHintDelay, knifeSprite->position(), boardSprite->position());
    knifeSprite->setScale(scalefactorx, scalefactory);
    drag.drop();
    plateVegSprite->runAction(seq(moveTo(kToBoardSeconds, veg->position()), scaleAtOnce(0, 0),
                                  place(app::scaled(*this, kPlateAt))));
    veg->runAction(seq(delay(kToBoardSeconds), scaleAtOnce(scalefactorx, scalefactory)));
}

void CutView::putKnifeOnVegetable() {
    drag.drop();
    knifeSprite->setImage(kKnifeOnVegetableImage);
    // One step below full opacity, invisible: the flag that a tap now cuts.
    app::setOpacity(knifeSprite, app::Opacity::Placed);
    knifeSprite->runAction(eng::act::moveTo(
        kKnifeSettleSeconds, app::scaled(*this, pizza::knifeStartPos[static_cast<size_t>(vegNo)])));
}

void CutView::cutTap() {
    using namespace eng::act;
    const int v = vegNo;
    if (!isVegetable(v)) return;
    ++cutStage;
    const int tap = cutStage - 1;
    const bool last = tap >= pizza::tapsToCut(v);
    if (last) {
        // The pieces can be carried off at once, while the knife still travels home.
        cutPhase = kToTheBowl;
        hintLayer->OneWayHint(kBowlHintDelay, boardSprite->position(), bowlSprite->position());
        app::setOpacity(knifeSprite, app::Opacity::Active);
        app::armOnce<&CutView::changeKnife>(
            *this, v == 1 ? kVegetable1KnifeResetAfterLastCut : kKnifeResetAfterLastCut);
    }
    knifeSprite->runAction(knifeStroke(v, tap, last));
    const double imageAfter = v == 1 ? kVegetable1CutImageAfter[tap] : kCutImageAfter;
    vegSprites[static_cast<size_t>(v)]->runAction(
        seq(delay(imageAfter), animate({cutImage(v, cutStage)}, kCutImageFrame)));
}

eng::ActionPtr CutView::knifeStroke(int v, int tap, bool last) const {
    using namespace eng::act;
    std::vector<pizza::KnifeStep> steps;
    if (v == 1) {
        const auto& table = tap == 1 ? std::span<const pizza::KnifeStep>(pizza::kVegetable1Tap1)
                                     : std::span<const pizza::KnifeStep>(pizza::kVegetable1Tap2);
        steps.assign(table.begin(), table.end());
    } else {
        const pizza::CutStroke stroke =
            pizza::cutStrokes[static_cast<size_t>(v)][static_cast<size_t>(tap - 1)];
        steps = {{.kind = pizza::KnifeStep::Move, .to = stroke.down, .seconds = kStrokeDownSeconds},
                 {.kind = pizza::KnifeStep::Strike},
                 {.kind = pizza::KnifeStep::Move,
                  .to = stroke.up,
                  .seconds = last ? kStrokeHomeSeconds : kStrokeUpSeconds}};
    }
    std::vector<eng::ActionPtr> actions;
    for (const pizza::KnifeStep& step : steps) {
        switch (step.kind) {
            case pizza::KnifeStep::Move:
                actions.push_back(moveTo(step.seconds, app::scaled(*this, step.to)));
                break;
            case pizza::KnifeStep::Strike:
                actions.push_back(callFunc([] { app::play(kKnifeSound); }));
                break;
            case pizza::KnifeStep::LoopSound:
                actions.push_back(callFunc([] { app::play(kKnifeSound, true); }));
                break;
            case pizza::KnifeStep::StopSounds:
                actions.push_back(callFunc([] { app::stopAllSounds(); }));
                break;
            case pizza::KnifeStep::Turn:
                actions.push_back(rotateTo(0, step.degrees));
                break;
        }
    }
    return sequence(std::move(actions));
}

void CutView::putIntoBowl() {
    using namespace eng::act;
    drag.drop();
    const int v = vegNo;
    const float sx = scalefactorx;
    const float sy = scalefactory;
    const eng::Vec2 filling = app::scaled(*this, kFillingAt);
    const eng::Vec2 bowl = app::scaled(*this, kBowlAt);
    const eng::Vec2 plate = app::scaled(*this, kPlateAt);

    vegSprites[static_cast<size_t>(v)]->runAction(
        seq(moveTo(kToBowlSeconds, filling), scaleAtOnce(0, 0)));
    bowlVegSprite->setImage(app::numbered("Pizza_BowlVeg%d.png", v));
    bowlVegSprite->runAction(seq(delay(kFillingShowsAfter), scaleAtOnce(sx, sy),
                                 delay(kFillingShowsAfter),
                                 moveTo(kRideOutSeconds, {kOffRightX, filling.y}),
                                 scaleAtOnce(0, 0), moveTo(kRideBackSeconds, filling)));
    bowlSprite->runAction(seq(delay(kBowlAndPlateWait),
                              moveTo(kRideOutSeconds, {kOffRightX, bowl.y}),
                              moveTo(kRideBackSeconds, bowl)));
    vegNo = v + 1;
    cutStage = 1;
    cutPhase = kWaitingForPlate;
    plateSprite->runAction(seq(delay(kBowlAndPlateWait),
                               moveTo(kRideOutSeconds, {kOffRightX, plate.y}),
                               moveTo(kRideBackSeconds, plate)));
    // After the seventh the plate brings the "well done" star instead of a vegetable.
    plateVegSprite->setImage(app::numbered("Pizza_PlateVeg%d.png", vegNo));
    plateVegSprite->runAction(seq(delay(kBowlAndPlateWait),
                                  moveTo(kRideOutSeconds, {kOffRightX, plate.y}),
                                  scaleAtOnce(sx, sy), moveTo(kRideBackSeconds, plate)));
    if (vegNo == pizza::kAllCut) app::armOnce<&CutView::redirToPizza>(*this, kPizzaAfter);
}

// --- timed steps ---------------------------------------------------------------------------------

void CutView::changeKnife() {
    knifeSprite->setImage(kKnifeImage);
}

void CutView::redirToPizza() {
    eng::Director::get().replaceScene(PizzaView::scene(), kPizzaFadeSeconds);
}
