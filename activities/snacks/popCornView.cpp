/*
 * Runs the popcorn recipe as numbered steps held in seqNo, each finished step adding one. In steps
 * 1 to 10 a touch must begin on the target that kTakeRules names; this sets touchTaken, and
 * dropTaken judges the place where the finger lifts. Steps 11 to 13 have no such rule: any touch
 * carries the scoop and dropAny judges its end. After that, touches go to serve. The scoop is two
 * sprites that must move together, so it is moved only through placeScoop and returnScoopHome.
 */
#include "activities/snacks/popCornView.h"

#include "app/bob.h"
#include "app/bursts.h"
#include "app/hit_test.h"
#include "app/layout.h"
#include "app/opacity.h"
#include "app/sound.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "menus/overlays.h"
#include "menus/setting_penal.h"

namespace {

using Row = app::SpriteRow<popCornView>;
using namespace eng::act;

constexpr menus::OverlayRow kOverlays[] = {
    {.overlay = menus::Overlay::SettingsPanel},
    {.overlay = menus::Overlay::Bursts},
};

// The kitchen up to the machine's kernels, which sit between its middle and its front.
// clang-format off
constexpr Row kMachine[] = {
    {.image = "PC_bg.png", .at = {512, 384}},
    {.image = "machine_1.png", .at = {172, 315}, .slot = &popCornView::machineBack},
    {.image = "machine_2.png", .at = {174, 313}, .slot = &popCornView::machineMid},
};
// Counts from 0 while machineKernel counts from 1, so kernel n stands at entry n - 1.
constexpr eng::Vec2 kKernelAt[popCornView::kKernels] = {
    {104, 337}, {126, 333}, {135, 346}, {148, 334}, {167, 336}, {188, 334}, {209, 338}, {161, 349},
    {193, 350}, {232, 339}, {217, 355}, {109, 351}, {256, 287}, {243, 258}, {70, 281}, {263, 256},
};
constexpr Row kKitchen[] = {
    {.image = "machine_3.png", .at = {171, 312}, .slot = &popCornView::machineFront},
    {.image = "stove_1.png", .at = {559, 243}, .slot = &popCornView::stoveBody},
    {.image = "stove_2.png", .at = {560, 174}, .slot = &popCornView::stoveKnob},
    {.image = "stove_3.png", .at = {552, 289}, .visible = false, .slot = &popCornView::stoveFlame},
    {.image = "pan_1.png", .at = {587, 314}, .slot = &popCornView::panBody},
    {.image = "pan_corn.png", .at = {588, 308}, .visible = false, .slot = &popCornView::panCorn},
    {.image = "pan_3.png", .at = {548, 271}, .slot = &popCornView::panFront},
    {.image = "pan_4.png", .at = {549, 313}, .slot = &popCornView::panLid},
    {.image = "bowl_corn_%d.png", .number = 1, .at = {884, 431}, .slotAt = app::element<&popCornView::kernelBowl>},
    {.image = "bowl_corn_%d.png", .number = 2, .at = {885, 441}, .slotAt = app::element<&popCornView::kernelBowl>},
    {.image = "bowl_corn_%d.png", .number = 3, .at = {883, 434}, .slotAt = app::element<&popCornView::kernelBowl>},
    {.image = "Scoop.png", .at = {365, 335}, .slot = &popCornView::scoop},
};
// The scoop's front is laid out after the scoop and its corn, so it covers the lower part of the
// load. The corn in the tubs has z 2 and shows over the tubs at 0 and 1.
constexpr Row kServingTable[] = {
    {.image = "Scoop_front.png", .at = {365, 335}, .slot = &popCornView::scoopFront},
    {.image = "PC_corn_1.png", .at = {955, 235}, .z = 2, .visible = false, .slot = &popCornView::tub1Corn},
    {.image = "tub1_full.png", .at = {955, 235}, .z = 0, .slot = &popCornView::tub1},
    {.image = "PC_corn_2.png", .at = {814, 236}, .z = 2, .visible = false, .slot = &popCornView::tub2Corn},
    {.image = "tub2_full.png", .at = {814, 236}, .z = 1, .slot = &popCornView::tub2},
};
// clang-format on

// The corn in the scoop rides in the scoop's own coordinates.
constexpr eng::Vec2 kScoopCornAt{35, 64};

// Arrows 1 to 7: the scoop at home, the kernel bowl, the machine, the pan, the stove knob,
// tub 2, tub 1.
constexpr eng::Vec2 kArrowAt[popCornView::kArrows] = {
    {377, 451}, {867, 559}, {224, 558}, {540, 430}, {557, 229}, {800, 338}, {951, 346},
};
constexpr float kArrowScale = 0.4f;
constexpr float kArrowBob = 10;  // engine units, not scaled
constexpr double kArrowBobSeconds = 0.4;

constexpr eng::Vec2 kScoopHome{365, 335};
constexpr eng::Vec2 kBowlPoint{903, 500};
constexpr eng::Vec2 kMachinePoint{252, 591};
constexpr eng::Vec2 kPanPoint{534, 383};
constexpr eng::Vec2 kTub2Point{824, 350};
constexpr eng::Vec2 kTub1Point{970, 354};
constexpr eng::Vec2 kLidOff{669, 333};
constexpr eng::Vec2 kLidOn{549, 313};
constexpr float kLidOffAngle = 10;
constexpr double kLidLeg = 0.3;
constexpr eng::Vec2 kServedTub1{953, 209};
constexpr eng::Vec2 kServedTub2{816, 220};
// Above the tubs' corn at z 2, so a served tub's picture covers it.
constexpr int kServedZ = 3;
constexpr int kTubPictures = 8;

// Pause before the scoop sets off; with the glide of kReturnSeconds it is home 1.3 seconds after
// the drop.
constexpr double kReturnDelay = 1.0;
constexpr double kReturnSeconds = 0.3;
constexpr double kPopSeconds = 1.0;
constexpr float kPoppedKernelScale = 0.5f;
constexpr float kScoopedPanCornScale = 0.5f;

constexpr const char* kPressSound = "press.mp3";

// What a touch-began rule of steps 1 to 10 does when its target holds the touch: the sound, the
// arrows, the step, and the rule's own work. Arrows 0 mean none.
struct TakeRule {
    int step;
    // A pointer to member, so the table can be constant and the sprite is looked up at the moment
    // of the touch.
    eng::Sprite* popCornView::*target;
    // Set for step 7 alone, where the knob must not be pressed again while the corn is popping.
    bool onlyWhenActive = false;
    const char* sound = nullptr;
    // The arrows change when the target is taken. onTouchesEnded hides all of them again, so
    // dropTaken has to show the one that should remain.
    int showArrow = 0;
    int hideArrow = 0;
    // True where the tap itself completes the step. The scoop's rules leave it false, since a step
    // with the scoop is complete only when the drop hits. Step 7 leaves it false as well, because
    // cornPopped moves on from there.
    bool advances = false;
    void (popCornView::*work)() = nullptr;
    const char* debugLine = nullptr;
};

// clang-format off
constexpr TakeRule kTakeRules[] = {
    {.step = 1, .target = &popCornView::scoop, .sound = app::kPickSound, .showArrow = 2, .hideArrow = 1},
    {.step = 2, .target = &popCornView::scoop, .sound = app::kPickSound, .showArrow = 3, .hideArrow = 2},
    {.step = 3, .target = &popCornView::panLid, .showArrow = 1, .hideArrow = 4, .advances = true, .work = &popCornView::takeLidOff},
    {.step = 4, .target = &popCornView::scoop, .sound = app::kPickSound, .showArrow = 2, .hideArrow = 1, .debugLine = "==4===scoob"},
    {.step = 5, .target = &popCornView::scoop, .sound = app::kPickSound, .showArrow = 4, .hideArrow = 2, .debugLine = "==5===scoob from bowl"},
    {.step = 6, .target = &popCornView::panBody, .showArrow = 5, .hideArrow = 4, .advances = true, .work = &popCornView::putLidOn, .debugLine = "==6===close pan top"},
    {.step = 7, .target = &popCornView::stoveKnob, .onlyWhenActive = true, .work = &popCornView::switchStoveOn, .debugLine = "==7===stove btn on"},
    {.step = 8, .target = &popCornView::stoveKnob, .showArrow = 4, .hideArrow = 5, .advances = true, .work = &popCornView::switchStoveOff, .debugLine = "==8===stove btn off"},
    {.step = 9, .target = &popCornView::panLid, .showArrow = 1, .hideArrow = 4, .advances = true, .work = &popCornView::takeLidOff, .debugLine = "==9=open pan top"},
    {.step = 10, .target = &popCornView::scoop, .showArrow = 4, .hideArrow = 1, .debugLine = "==10=scoobe"},
};
// clang-format on

const TakeRule* takeRuleOf(int step) {
    // Steps 11 to 13 and the serving step have no row and give null.
    for (const TakeRule& rule : kTakeRules)
        if (rule.step == step) return &rule;
    return nullptr;
}

}  // namespace

bool popCornView::init() {
    if (!beginFrame(false)) return false;
    seqNo = 1;
    menus::attachOverlays(*this, kOverlays);
    layOutKitchen();
    layOutArrows();
    endFrame(app::TouchGate::Activity);
    return true;
}

void popCornView::layOutKitchen() {
    app::layOut<popCornView>(*this, kMachine);
    for (int n = 1; n <= kKernels; ++n) {
        // Unpopped kernels wait at scale 0; popping grows them in the machine.
        machineKernel[n] = app::layOutRow<popCornView>(
            *this, {.image = "machine_corn.png", .at = kKernelAt[n - 1], .scale = 0});
    }
    // Comes after the kernels so that the machine's front covers them, and before the corn below,
    // which needs the scoop as its parent.
    app::layOut<popCornView>(*this, kKitchen);
    auto corn = eng::Sprite::create("cornInScoop.png");
    corn->setPosition(kScoopCornAt);
    corn->setVisible(false);
    // As a child of the scoop the corn follows each of its moves, so placeScoop and the glide need
    // not handle it. The scoop takes over ownership and the plain pointer is kept for later use.
    scoopCorn = scoop->addChild(std::move(corn));
    app::layOut<popCornView>(*this, kServingTable);
}

void popCornView::layOutArrows() {
    for (int n = 1; n <= kArrows; ++n) {
        eng::Sprite* arrow = app::layOutRow<popCornView>(*this, {.image = "commonHint_arrow.png",
                                                                 .at = kArrowAt[n - 1],
                                                                 .scale = kArrowScale,
                                                                 .scaleBy = app::ScaleBy::Mean,
                                                                 .visible = n == 1});
        // Hidden arrows bob too, so showing one later is only a matter of visibility.
        arrow->runAction(app::bob(arrow->position(), kArrowBob, kArrowBobSeconds));
        hintArrow[n] = arrow;
    }
}

// --- touch began -------------------------------------------------------------------------------

void popCornView::onTouchesBegan(const eng::Touches& touches) {
    const eng::Vec2 p = firstTouch(touches);
    // This is the last step: nothing in serve changes seqNo, so the tubs can be tapped again and
    // again.
    if (seqNo == kServing)
        serve(p);
    else
        takeTarget(p);
}

void popCornView::takeTarget(eng::Vec2 p) {
    const TakeRule* rule = takeRuleOf(seqNo);
    // touchTaken also shuts out a second finger: nothing more can be taken until a touch ends.
    if (rule == nullptr || touchTaken) return;
    eng::Sprite* target = this->*rule->target;
    if (!holds(target, p)) return;
    if (rule->onlyWhenActive && !app::isActive(target)) return;
    touchTaken = true;
    if (rule->debugLine != nullptr) eng::log::debug("%s", rule->debugLine);
    // Taken again while it still glides home: the finger wins, the glide stops.
    if (target == scoop) stopScoopReturn();
    if (rule->sound != nullptr) app::play(rule->sound);
    if (rule->work != nullptr) (this->*rule->work)();
    showArrow(rule->showArrow);
    hideArrow(rule->hideArrow);
    if (rule->advances) ++seqNo;
}

void popCornView::takeLidOff() {
    // The lid slides aside first and tilts after, 0.6 seconds in all. putLidOn runs the two legs
    // in the opposite order, so the lid is level before it slides back over the pan.
    panLid->runAction(seq(moveTo(kLidLeg, at(kLidOff)), rotateTo(kLidLeg, kLidOffAngle)));
}

void popCornView::putLidOn() {
    panLid->runAction(seq(rotateTo(kLidLeg, 0), moveTo(kLidLeg, at(kLidOn))));
}

void popCornView::switchStoveOn() {
    // Busy until the corn has popped: the knob ignores taps till cornPopped.
    app::setOpacity(stoveKnob, app::Opacity::Used);
    app::play(kPressSound);
    // The sound loops, so its id is kept for switchStoveOff to stop it.
    burningSoundId = app::play("stove_burning.mp3", true);
    stoveFlame->setVisible(true);
    // The popping lasts 1 second; until cornPopped runs, the step stays at 7.
    panCorn->runAction(seq(delay(kPopSeconds), callFunc([this] { cornPopped(); })));
}

void popCornView::cornPopped() {
    panCorn->setImage("pan_backcorn.png");
    // Moves from step 7 to 8 here and not at the tap, so the stove cannot be switched off before
    // the corn has popped.
    ++seqNo;
    showArrow(5);
    app::setOpacity(stoveKnob, app::Opacity::Active);
}

void popCornView::switchStoveOff() {
    app::stopSound(burningSoundId);
    app::play(kPressSound);
    stoveFlame->setVisible(false);
}

void popCornView::serve(eng::Vec2 p) {
    hideArrow(4);
    tub1Corn->setVisible(true);
    tub2Corn->setVisible(true);
    // Tub 1 is tested first, so a point inside both boxes serves tub 1. The tubs were hidden by
    // fillTub1 and are made visible again one at a time, each with its new picture.
    if (holds(tub1, p)) {
        app::play(app::kSuccessSound);
        tub1->setZOrder(kServedZ);
        tub2->setZOrder(kServedZ);
        // Drawn anew at each tap, so tapping a served tub again may change its picture.
        tub1->setImage(app::numbered("tub_2_%d.png", eng::random(1, kTubPictures)));
        tub1->setPosition(at(kServedTub1));
        tub1->setVisible(true);
        app::burst(particleLayer, app::Burst::LevelComplete, tub1->position(), 0);
    } else if (holds(tub2, p)) {
        app::play(app::kSuccessSound);
        app::burst(particleLayer, app::Burst::LevelComplete, tub2->position(), 0);
        tub1->setZOrder(kServedZ);
        tub2->setZOrder(kServedZ);
        tub2->setImage(app::numbered("tub_1_%d.png", eng::random(1, kTubPictures)));
        tub2->setPosition(at(kServedTub2));
        tub2->setVisible(true);
        // Serving tub 2 is what opens the panel; tub 1 gives only its sound and burst.
        settingPanel->Setting_btn_effect_Open();
    }
}

// --- touch moved -------------------------------------------------------------------------------

void popCornView::onTouchesMoved(const eng::Touches& touches) {
    const eng::Vec2 p = firstTouch(touches);
    // The steps whose target is the scoop. In the others the lid, the pan or the knob was tapped,
    // and those do not follow the finger.
    const bool carriesTaken = seqNo == 1 || seqNo == 2 || seqNo == 4 || seqNo == 5 || seqNo == 10;
    // No take is needed in these steps: the scoop jumps to the finger at the first move, wherever
    // the touch began.
    const bool carriesAny = seqNo >= 11 && seqNo <= 13;
    if (touchTaken && carriesTaken) {
        placeScoop(p);
    } else if (!touchTaken && carriesAny) {
        placeScoop(p);
        if (seqNo >= 12) showArrow(7);
    }
}

// --- touch ended -------------------------------------------------------------------------------

void popCornView::onTouchesEnded(const eng::Touches& touches) {
    const eng::Vec2 p = firstTouch(touches);
    // Part A sees the step the same touch's began rule may already have advanced (the lid taken
    // off in step 3 lets this end test the bowl of step 4); part B then sees what A left.
    if (touchTaken) {
        touchTaken = false;
        // Must come before dropTaken, which shows the arrow for what comes next; hiding afterwards
        // would wipe that out.
        for (int n = 1; n <= kArrows; ++n) hideArrow(n);
        dropTaken(p);
    }
    // Both parts can act on one lift. If dropTaken fills the scoop at the pan and moves from step
    // 10 to 11, this call already tests tub 2 with the same point; a miss just puts the scoop back
    // at the pan.
    dropAny(p);
}

void popCornView::dropTaken(eng::Vec2 p) {
    switch (seqNo) {
        case 1:
        case 4:
            // Serves both trips to the bowl, from step 1 to 2 for the machine and from step 4 to 5
            // for the pan. Only the first of the three bowl pictures is tested.
            scoopFromBowl(holds(kernelBowl[1], p));
            break;
        case 2:
            pourIntoMachine(holds(machineFront, p));
            break;
        case 5:
            pourIntoPan(holds(panBody, p));
            break;
        case 6:
        case 7:
            // The tap on the pan in step 6 has already moved on to 7, so nothing is dropped here;
            // the knob's arrow just comes back after all were hidden.
            showArrow(5);
            break;
        case 8:
        case 9:
            showArrow(4);
            break;
        case 10:
            // The tap that takes the lid off in step 9 also ends here, in step 10. Letting go over
            // the pan then fills the scoop at once.
            scoopPopcorn(holds(panBody, p));
            break;
        default:
            break;
    }
}

void popCornView::dropAny(eng::Vec2 p) {
    switch (seqNo) {
        case 11:
            fillTub2(holds(tub2, p));
            break;
        case 12:
            refillFromPan(holds(panBody, p));
            break;
        case 13:
            fillTub1(holds(tub1, p));
            break;
        default:
            break;
    }
}

void popCornView::scoopFromBowl(bool hit) {
    if (!hit) {
        showArrow(1);
        placeScoop(at(kScoopHome));
        return;
    }
    scoopCorn->setVisible(true);
    // The full scoop waits at the bowl, where the next touch has to take it again. A missed pour
    // brings it back to this point too.
    placeScoop(at(kBowlPoint));
    ++seqNo;
    showArrow(2);
}

void popCornView::pourIntoMachine(bool hit) {
    if (!hit) {
        placeScoop(at(kBowlPoint));
        return;
    }
    scoopCorn->setVisible(false);
    // placeScoop cancels a running glide, so it has to come before returnScoopHome; the other way
    // round the scoop would never go home.
    placeScoop(at(kMachinePoint));
    ++seqNo;
    hideArrow(3);
    // The slowest kernel waits 3 seconds and grows for 0.3, which matches the chime below at 1.0 +
    // 0.3 + 2.0 = 3.3 seconds.
    popKernels();
    // The machine chimes 2.0 s after the scoop is home.
    returnScoopHome(kReturnDelay + kReturnSeconds + 2.0, [this] {
        app::play("maschine_done.mp3");
        showArrow(4);
    });
    app::burst(particleLayer, app::Burst::Event, machineFront->position(), 1.0);
}

void popCornView::popKernels() {
    for (int n = 1; n <= kKernels; ++n) {
        // Each kernel draws its own wait in whole seconds, so the pops come in up to three waves.
        // The easing overshoots a little before settling at half size.
        const int seconds = eng::random(1, 3);
        machineKernel[n]->runAction(
            seq(delay(seconds), easeBackOut(scaleTo(0.3, kPoppedKernelScale))));
    }
}

void popCornView::pourIntoPan(bool hit) {
    if (!hit) {
        placeScoop(at(kBowlPoint));
        return;
    }
    ++seqNo;
    scoopCorn->setVisible(false);
    placeScoop(at(kPanPoint));
    panCorn->setVisible(true);
    // The pan's arrow shows at 1.3 seconds, just as the glide ends. Step 6 is already open by
    // then, so an early tap on the pan counts.
    returnScoopHome(kReturnDelay + kReturnSeconds, [this] { showArrow(4); });
}

void popCornView::scoopPopcorn(bool hit) {
    if (!hit) return;  // the scoop stays where it was let go
    ++seqNo;
    // The new picture stays on the sprite, so refillFromPan only has to make the corn visible
    // again.
    scoopCorn->setImage("backCornInScoop.png");
    scoopCorn->setVisible(true);
    placeScoop(at(kPanPoint));
    // Half size shows that part of the popcorn has left the pan; refillFromPan later hides the
    // rest.
    panCorn->setScale(kScoopedPanCornScale);
    showArrow(6);
}

void popCornView::fillTub2(bool hit) {
    if (!hit) {
        placeScoop(at(kPanPoint));
        return;
    }
    hideArrow(6);
    ++seqNo;
    scoopCorn->setVisible(false);
    placeScoop(at(kTub2Point));
    panCorn->setScale(kScoopedPanCornScale);
    tub2Corn->setVisible(true);
    showArrow(4);
    app::burst(particleLayer, app::Burst::Event, tub2Corn->position(), 0.2);
    // Runs as an action of its own that stopScoopReturn knows nothing about, so moving the scoop
    // within that second does not silence it.
    scoopFront->runAction(seq(delay(1.0), callFunc([] { app::play(app::kSuccessSound); })));
}

void popCornView::refillFromPan(bool hit) {
    // On a miss the scoop stays where it was let go, unlike in steps 11 and 13, where it goes back
    // to the pan.
    if (!hit) return;
    ++seqNo;
    scoopCorn->setVisible(true);
    placeScoop(at(kPanPoint));
    panCorn->setVisible(false);
}

void popCornView::fillTub1(bool hit) {
    if (!hit) {
        placeScoop(at(kPanPoint));
        return;
    }
    hideArrow(7);
    ++seqNo;
    scoopCorn->setVisible(false);
    placeScoop(at(kTub1Point));
    panCorn->setVisible(false);
    tub1Corn->setVisible(true);
    // Here the follow-up comes after 1.0 second, when the scoop sets off, and not at 1.3 when it
    // arrives. The two arrows then point at the tubs to be served.
    returnScoopHome(kReturnDelay, [this] {
        app::play(app::kSuccessSound);
        showArrow(6);
        showArrow(7);
    });
    putLidOn();
    app::burst(particleLayer, app::Burst::Event, tub1Corn->position(), 1.0);
    // The plain tubs disappear while their corn stays in view; serve shows each tub again with a
    // decorated picture.
    tub2->setVisible(false);
    tub1->setVisible(false);
    // Arrow 4 has been showing since fillTub2 and step 12 leaves it on, so it is cleared here.
    hideArrow(4);
}

// --- the scoop ---------------------------------------------------------------------------------

void popCornView::placeScoop(eng::Vec2 point) {
    // A glide home still running would keep writing the position over this one.
    stopScoopReturn();
    // Both sprites get the same point. Moving only one would pull the scoop's front away from its
    // back and the corn.
    scoop->setPosition(point);
    scoopFront->setPosition(point);
}

void popCornView::returnScoopHome(double thenDelay, std::function<void()> then) {
    // Without this a second return would overwrite the handles of the first, and that glide could
    // no longer be stopped.
    stopScoopReturn();
    // Each glide clears its own handle in its last step, so a handle is never kept past its
    // action's life.
    const auto glide = [home = at(kScoopHome)](eng::Action** handle) {
        // home is captured already scaled. handle is the address of the view's own field, so the
        // last step clears the very pointer that stopScoopReturn tests.
        return seq(delay(kReturnDelay), easeBackOut(moveTo(kReturnSeconds, home)),
                   callFunc([handle] { *handle = nullptr; }));
    };
    // Each sprite runs its own glide with the same times, so the two halves stay together all the
    // way.
    scoopReturn_ = scoop->runAction(glide(&scoopReturn_));
    scoopFrontReturn_ = scoopFront->runAction(glide(&scoopFrontReturn_));
    // The follow-up runs apart from the glide, so taking the scoop early does not lose it.
    scoopFront->runAction(seq(delay(thenDelay), callFunc(std::move(then))));
}

void popCornView::stopScoopReturn() {
    // Null means no glide is running, either because none was started or because it ended and
    // cleared its handle. The follow-up has no handle and keeps running.
    if (scoopReturn_ != nullptr) scoop->stopAction(scoopReturn_);
    if (scoopFrontReturn_ != nullptr) scoopFront->stopAction(scoopFrontReturn_);
    scoopReturn_ = nullptr;
    scoopFrontReturn_ = nullptr;
}

// --- small helpers -----------------------------------------------------------------------------

void popCornView::showArrow(int n) {
    // Out-of-range numbers are ignored, which lets a rule use 0 for no arrow.
    if (n >= 1 && n <= kArrows) hintArrow[n]->setVisible(true);
}

void popCornView::hideArrow(int n) {
    if (n >= 1 && n <= kArrows) hintArrow[n]->setVisible(false);
}

eng::Vec2 popCornView::at(eng::Vec2 designPoint) const {
    // For the design positions in the tables above. A position read from a sprite is already
    // scaled and must not pass through here again.
    return app::scaled(*this, designPoint);
}

bool popCornView::holds(const eng::Node* node, eng::Vec2 p) const {
    return app::boxHolds(app::Box::InParent, *this, node, p);
}
