#include "activities/cake/CakeMakerView.h"

#include "activities/cake/cakeMakerView_2.h"
#include "app/bursts.h"
#include "app/drag_steps.h"
#include "app/frames.h"
#include "app/game_state.h"
#include "app/layout.h"
#include "app/opacity.h"
#include "app/sound.h"
#include "app/timers.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "menus/overlays.h"

namespace {

using Row = app::SpriteRow<CakeMakerView>;
using Step = app::DragStep<CakeMakerView>;
using app::scaled;

constexpr menus::OverlayRow kOverlays[] = {
    {.overlay = menus::Overlay::Hint},
    {.overlay = menus::Overlay::SettingsPanel},
    {.overlay = menus::Overlay::Bursts},
};

// The kitchen, in the order it is added (later rows draw on top at equal z). The flour dust
// particle system sits between the mixer and the water jug; it is added by hand at its place.
// clang-format off
constexpr Row kBeforeDust[] = {
    {.image = "CM_bg.png", .at = {512, 384}},
    {.image = "bowl_1.png", .at = {502, 295}, .slot = &CakeMakerView::bowlBack},
    {.image = "flour_1_1.png", .at = {526, 318}, .visible = false, .slot = &CakeMakerView::batter},
    {.image = "cm_mixer_2.png", .at = {732, 340}, .scale = 0.9f, .slot = &CakeMakerView::mixer},
};
constexpr eng::Vec2 kFlourDustAt{488, 408};
constexpr Row kAfterDust[] = {
    {.image = "waterJug.png", .at = {252, 347}, .slot = &CakeMakerView::waterJug},
    {.image = "CM_water.png", .at = {402, 466}, .visible = false, .slot = &CakeMakerView::waterStream},
    {.image = "cm_egg.png", .at = {266, 225}, .slot = &CakeMakerView::egg},
    {.image = "egg_liq.png", .at = {493, 430}, .visible = false, .slot = &CakeMakerView::eggYolk},
    {.image = "CM_oilBottle.png", .at = {763, 246}, .scale = 0.6f, .slot = &CakeMakerView::oilBottle},
    {.image = "CM_oil.png", .at = {504, 435}, .visible = false, .slot = &CakeMakerView::oilStream},
    {.image = "bowl_2.png", .at = {502, 295}, .z = 1, .slot = &CakeMakerView::bowlFront},
};
// clang-format on

// The flavour panel waits off the left edge and slides in (unscaled engine units).
constexpr eng::Vec2 kPanelOut{-200, 40};
constexpr eng::Vec2 kPanelIn{0, 40};
constexpr int kPanelZ = 2;

// Inside the panel (its own coordinates); the icons follow in the slots below.
// clang-format off
constexpr Row kPanelRows[] = {
    {.image = "CM_panel.png", .at = {65, 394}, .scaleX = 1, .scaleY = 0.8f,
     .parent = &CakeMakerView::flavourPanel, .slot = &CakeMakerView::panelBack},
    {.image = "CV_up.png", .at = {63, 635}, .z = 2, .opacity = int(app::Opacity::Disabled),
     .parent = &CakeMakerView::flavourPanel, .slot = &CakeMakerView::upButton},
    {.image = "CV_down.png", .at = {64, 155}, .z = 2,
     .parent = &CakeMakerView::flavourPanel, .slot = &CakeMakerView::downButton},
};
// clang-format on
// Three slots, top to bottom; icon n sits in slot (n - 1) mod 3.
constexpr eng::Vec2 kIconSlots[CakeMakerView::kIconsPerPage] = {{54, 542}, {60, 400}, {61, 257}};
constexpr int kIconZ = 2;
constexpr int kDraggedIconZ = 4;
constexpr int kDraggedToolZ = 2;

// Steps 2 to 5: the tool each wants in the bowl and where a miss sends it. The mixer stays where
// the child let go; it can be picked up again.
// clang-format off
constexpr Step kSteps[] = {
    {.step = 2, .tool = &CakeMakerView::waterJug, .home = {252, 347}, .onHit = &CakeMakerView::dropWater},
    {.step = 3, .tool = &CakeMakerView::egg, .home = {266, 225}, .onHit = &CakeMakerView::dropEgg},
    {.step = 4, .tool = &CakeMakerView::oilBottle, .home = {763, 246}, .onHit = &CakeMakerView::dropOil},
    {.step = 5, .tool = &CakeMakerView::mixer, .home = {732, 340}, .onHit = &CakeMakerView::dropMixer,
     .onMiss = {.how = app::Return::Stay}},
};
// clang-format on

// Where used tools leave to.
constexpr eng::Vec2 kOffRight{1252, 347};
constexpr eng::Vec2 kYolkDrop{493, 320};
// The mixer circles the bowl twice.
constexpr eng::Vec2 kMixerCircle[] = {{540, 363}, {457, 396}, {562, 432}, {645, 410}};

constexpr double kStepChangeDelay = 2.0;
constexpr double kSparkleDelay = 2.0;
constexpr double kNextHintDelay = 2.0;
constexpr double kFadeSeconds = 0.5;

}  // namespace

bool CakeMakerView::init() {
    if (!beginFrame(false)) return false;
    seqNo = 1;
    menus::attachOverlays(*this, kOverlays);

    layOutTable();
    layOutFlavourPanel();
    for (int n = 1; n <= kFlavours; ++n) flavourHome[n] = flavourIcon[n]->position();

    hintLayer->OneWayHint(0.3, panelBack->position(), bowlBack->position());
    endFrame(app::TouchGate::Activity);
    return true;
}

void CakeMakerView::layOutTable() {
    app::layOut<CakeMakerView>(*this, kBeforeDust);
    auto dust = eng::ParticleSystem::create("GaramMasala.plist");
    dust->setPosition(scaled(*this, kFlourDustAt));
    dust->setScale(scalefactorx, scalefactory);
    // Ready for the flour pour, which restarts it; until then it shows nothing.
    dust->setDuration(0.5);
    dust->stopSystem();
    flourDust = addChild(std::move(dust));
    app::layOut<CakeMakerView>(*this, kAfterDust);
}

void CakeMakerView::layOutFlavourPanel() {
    auto panelLayer = eng::Layer::create();
    panelLayer->setPosition(kPanelOut);
    flavourPanel = addChild(std::move(panelLayer), kPanelZ);
    flavourPanel->runAction(eng::act::seq(eng::act::delay(0.3), eng::act::moveTo(0.3, kPanelIn)));

    app::layOut<CakeMakerView>(*this, kPanelRows);
    for (int n = 1; n <= kFlavours; ++n) {
        app::layOutRow<CakeMakerView>(*this, {.image = "cm_flavour_%d.png",
                                              .number = n,
                                              .at = kIconSlots[(n - 1) % kIconsPerPage],
                                              .z = kIconZ,
                                              .parent = &CakeMakerView::flavourPanel,
                                              .slotAt = app::element<&CakeMakerView::flavourIcon>});
    }
    panel.bind(*this, flavourIcon, upButton, downButton,
               app::armerOf<&CakeMakerView::nextPrevChange>(*this));
    // Later pages wait at scale 0, which also keeps them from answering touches.
    panel.hideLaterPages();
}

// --- touches -----------------------------------------------------------------------------------

void CakeMakerView::onTouchesBegan(const eng::Touches& touches) {
    const eng::Vec2 p = firstTouch(touches);
    if (seqNo == 1) {
        // The arrows are tested where they are drawn; the icons, like the tools, with the screen
        // point against their box in the panel's space. While the panel rests at (0, 40) that
        // box lies 40 units below the drawn icon, so icons are drawn well over 80 tall.
        panel.pressArrows(p);
        pickFlavour(p);
    } else {
        pickTool(p);
    }
}

void CakeMakerView::pickFlavour(eng::Vec2 p) {
    // The lowest-numbered icon under the finger wins when several share a slot.
    for (int n = 1; n <= kFlavours && !drag.active(); ++n) {
        eng::Sprite* icon = flavourIcon[n];
        if (!app::parentBoxHolds(icon, p) || !drag.pick(icon, flavourHome[n])) continue;
        app::play(app::kPickSound);
        WhichFlavour = n;
        hintLayer->HideHandHint();
        pickedFlavour = n;
        icon->setScale(1.4f);
    }
}

void CakeMakerView::pickTool(eng::Vec2 p) {
    const Step* row = app::stepRow<CakeMakerView>(kSteps, seqNo);
    if (row == nullptr) return;
    eng::Sprite* tool = this->*row->tool;
    if (app::parentBoxHolds(tool, p) && drag.pick(tool, scaled(*this, row->home))) {
        app::play(row->pickSound);
        hintLayer->HideHandHint();
    }
}

void CakeMakerView::onTouchesMoved(const eng::Touches& touches) {
    // The screen point is used as a position in the thing's parent: with the flavour panel at
    // (0, 40) the icon rides 40 units above the finger.
    drag.follow(firstTouch(touches), seqNo == 1 ? kDraggedIconZ : kDraggedToolZ);
}

void CakeMakerView::onTouchesEnded(const eng::Touches& touches) {
    if (!drag.active()) return;
    const bool hit = app::parentBoxHolds(bowlBack, firstTouch(touches));
    const Step* row = app::stepRow<CakeMakerView>(kSteps, seqNo);
    if (seqNo == 1) {
        drag.drop();
        hit ? dropFlavour() : missFlavour();
    } else if (row != nullptr && !hit) {
        drag.miss(row->onMiss);
    } else {
        drag.drop();
        if (row != nullptr) (this->*row->onHit)();
    }
}

// --- drops ---------------------------------------------------------------------------------------

void CakeMakerView::afterDrop(const eng::Node* nextTool) {
    app::burst(particleLayer, app::Burst::Event, bowlFront->position(), kSparkleDelay);
    hintLayer->OneWayHint(kNextHintDelay, nextTool->position(), bowlBack->position());
    app::armOnce<&CakeMakerView::changeSeqNo>(*this, kStepChangeDelay);
}

void CakeMakerView::missFlavour() {
    if (pickedFlavour <= 0) return;
    eng::Sprite* icon = flavourIcon[pickedFlavour];
    icon->setScale(1.0f, 1.0f);
    icon->setPosition(flavourHome[pickedFlavour]);
}

void CakeMakerView::dropFlavour() {
    if (pickedFlavour <= 0) return;
    eng::Sprite* icon = flavourIcon[pickedFlavour];
    const eng::Vec2 home = flavourHome[pickedFlavour];
    using namespace eng::act;
    app::setOpacity(icon, app::Opacity::Used);
    icon->runAction(seq(moveTo(0.5, scaled(*this, pourPoint)), rotateTo(0.3, 90), callFunc([this] {
                            flourDust->resetSystem();
                            app::play("add_flour.mp3");
                        }),
                        delay(1.0), rotateTo(0.3, 0), delay(0.5),
                        callFunc([] { app::play(app::kSuccessSound); }), scaleTo(0.3, 1.0f),
                        moveTo(0.5, home)));
    batter->setImage(app::numbered("flour_%d_1.png", WhichFlavour));
    batter->runAction(seq(delay(1.0), show()));
    afterDrop(waterJug);
}

void CakeMakerView::dropWater() {
    using namespace eng::act;
    app::setOpacity(waterJug, app::Opacity::Used);
    waterJug->runAction(seq(moveTo(0.5, scaled(*this, pourPoint)), callFunc([this] {
                                app::play("pouring_water.mp3");
                                waterJug->setImage("waterJug_1.png");
                            }),
                            delay(1.0), callFunc([this] {
                                waterJug->setImage("waterJug.png");
                                app::play(app::kSuccessSound);
                            }),
                            delay(0.2), scaleTo(0.3, 1.0f), moveTo(0.5, scaled(*this, kOffRight))));
    waterStream->runAction(seq(delay(0.5), show(), delay(1.0), hide()));
    afterDrop(egg);
}

void CakeMakerView::dropEgg() {
    using namespace eng::act;
    app::play("Egg.mp3");
    app::setOpacity(egg, app::Opacity::Used);
    egg->runAction(seq(moveTo(0.5, scaled(*this, eggCrackPoint)),
                       callFunc([this] { egg->setImage("egg_2.png"); }), delay(0.6),
                       callFunc([this] {
                           egg->setImage("egg_1.png");
                           app::play(app::kSuccessSound);
                       }),
                       delay(0.2), scaleTo(0.3, 1.0f), moveTo(0.5, scaled(*this, kOffRight))));
    eggYolk->runAction(seq(delay(0.9), show(), moveTo(0.3, scaled(*this, kYolkDrop)),
                           scaleTo(0.3, 0.7f), scaleTo(0.3, 0.4f), scaleTo(0.3, 0.0f), hide()));
    afterDrop(oilBottle);
}

void CakeMakerView::dropOil() {
    using namespace eng::act;
    app::setOpacity(oilBottle, app::Opacity::Used);
    oilBottle->runAction(seq(moveTo(0.5, scaled(*this, oilPourPoint)), callFunc([this] {
                                 oilBottle->setImage("CM_oilBottle_1.png");
                                 app::play("drop_oil.mp3");
                             }),
                             delay(1.0), callFunc([this] {
                                 oilBottle->setImage("CM_oilBottle.png");
                                 app::play(app::kSuccessSound);
                             }),
                             delay(0.2), scaleTo(0.3, 0.6f),
                             moveTo(0.5, scaled(*this, kOffRight))));
    oilStream->runAction(seq(delay(0.5), show(), delay(1.0), hide()));
    afterDrop(mixer);
}

void CakeMakerView::dropMixer() {
    using namespace eng::act;
    app::setOpacity(mixer, app::Opacity::Used);
    seqNo = kFinished;
    app::play("machine.mp3", true);
    // Into the bowl: below the bowl's front rim.
    mixer->setZOrder(0);

    std::vector<std::string> frames = {app::numbered("flour_%d_1.png", WhichFlavour), "flour_2.png",
                                       "flour_3.png", app::numbered("flour_%d_4.png", WhichFlavour),
                                       app::numbered("flour_%d_5.png", WhichFlavour)};
    batter->runAction(seq(delay(1.3), show(), animate(std::move(frames), 0.5)));

    std::vector<eng::ActionPtr> steps;
    for (int lap = 0; lap < 2; ++lap)
        for (eng::Vec2 point : kMixerCircle) steps.push_back(moveTo(0.5, scaled(*this, point)));
    steps.push_back(delay(2.0));
    steps.push_back(moveTo(0.5, scaled(*this, kOffRight)));
    steps.push_back(callFunc([this] {
        // Ends the looping motor sound with everything else.
        app::stopAllSounds();
        app::play(app::kSuccessSound);
        app::burst(particleLayer, app::Burst::Event, bowlFront->position(), 0.2);
    }));
    steps.push_back(delay(2.0));
    steps.push_back(callFunc(
        [] { eng::Director::get().replaceScene(cakeMakerView_2::scene(), kFadeSeconds); }));
    mixer->runAction(sequence(std::move(steps)));
}

// --- timed steps ---------------------------------------------------------------------------------

void CakeMakerView::changeSeqNo() {
    ++seqNo;
    if (seqNo == 2) {
        // A second flavour still in the child's hand when the step moves on goes back to its
        // slot, as if let go away from the bowl: otherwise the rest of this drag would move the
        // water jug, which the child never touched, and leave the big icon stranded.
        if (drag.active()) {
            drag.cancel();
            missFlavour();
        }
        // The flavours are done with: the panel slides back out.
        flavourPanel->runAction(
            eng::act::seq(eng::act::delay(0.3), eng::act::moveTo(0.3, kPanelOut)));
    }
}

void CakeMakerView::nextPrevChange() {
    panel.refresh();
}
