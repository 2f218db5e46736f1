#include "activities/cake/CakeMakerView.h"

#include "activities/cake/cakeMakerView_2.h"
#include "activities/cake/cake_layout.h"
#include "app/game_state.h"
#include "app/particle_layer.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "menus/hint.h"
#include "menus/setting_penal.h"

namespace {

using Row = cake::SpriteRow<CakeMakerView>;

// The kitchen, in the order it is added (later rows draw on top at equal z). The flour dust
// particle system sits between the mixer and the water jug; it is added by hand at its place.
constexpr Row kBeforeDust[] = {
    {"CM_bg.png", {512, 384}},
    {"bowl_1.png", {502, 295}, 1, 0, true, &CakeMakerView::bowlBack},
    {"flour_1_1.png", {526, 318}, 1, 0, false, &CakeMakerView::batter},
    {"cm_mixer_2.png", {732, 340}, 0.9f, 0, true, &CakeMakerView::mixer},
};
constexpr eng::Vec2 kFlourDustAt{488, 408};
constexpr Row kAfterDust[] = {
    {"waterJug.png", {252, 347}, 1, 0, true, &CakeMakerView::waterJug},
    {"CM_water.png", {402, 466}, 1, 0, false, &CakeMakerView::waterStream},
    {"cm_egg.png", {266, 225}, 1, 0, true, &CakeMakerView::egg},
    {"egg_liq.png", {493, 430}, 1, 0, false, &CakeMakerView::eggYolk},
    {"CM_oilBottle.png", {763, 246}, 0.6f, 0, true, &CakeMakerView::oilBottle},
    {"CM_oil.png", {504, 435}, 1, 0, false, &CakeMakerView::oilStream},
    {"bowl_2.png", {502, 295}, 1, 1, true, &CakeMakerView::bowlFront},
};

// The flavour panel waits off the left edge and slides in (unscaled engine units).
constexpr eng::Vec2 kPanelOut{-200, 40};
constexpr eng::Vec2 kPanelIn{0, 40};
constexpr int kPanelZ = 2;

// Inside the panel (its own coordinates).
constexpr Row kPanelRows[] = {
    {"CV_up.png", {63, 635}, 1, 2, true, &CakeMakerView::upButton},
    {"CV_down.png", {64, 155}, 1, 2, true, &CakeMakerView::downButton},
};
constexpr eng::Vec2 kPanelBackAt{65, 394};
// Three slots, top to bottom; icon n sits in slot (n - 1) mod 3.
constexpr eng::Vec2 kIconSlots[CakeMakerView::kIconsPerPage] = {{54, 542}, {60, 400}, {61, 257}};
constexpr int kIconZ = 2;
constexpr int kDraggedIconZ = 4;
constexpr int kDraggedToolZ = 2;

// Where the tools come from, where used ones leave to.
constexpr eng::Vec2 kJugHome{252, 347};
constexpr eng::Vec2 kEggHome{266, 225};
constexpr eng::Vec2 kOilHome{763, 246};
constexpr eng::Vec2 kOffRight{1252, 347};
constexpr eng::Vec2 kYolkDrop{493, 320};
// The mixer circles the bowl twice.
constexpr eng::Vec2 kMixerCircle[] = {{540, 363}, {457, 396}, {562, 432}, {645, 410}};

constexpr const char* kSuccessSound = "success_particle_4.mp3";
constexpr double kStepChangeDelay = 2.0;
constexpr double kSparkleDelay = 2.0;
constexpr double kNextHintDelay = 2.0;
constexpr double kFadeSeconds = 0.5;

int pageOfIcon(int n) {
    return (n - 1) / CakeMakerView::kIconsPerPage;
}

void play(const char* file, bool loop = false) {
    eng::Director::get().audio().playEffect(file, loop);
}

}  // namespace

bool CakeMakerView::init() {
    if (!beginFrame(false)) return false;
    seqNo = 1;

    hintLayer = addChild(Hint::create(), 10);
    settingPanel = addChild(setting_penal::create(), 10);
    particleLayer = addChild(Particle::create(), 10);

    layOutTable();
    layOutFlavourPanel();
    for (int n = 1; n <= kFlavours; ++n) flavourHome[n] = flavourIcon[n]->position();

    hintLayer->OneWayHint(0.3, panelBack->position(), bowlBack->position());
    endFrame(app::TouchGate::Activity);
    return true;
}

void CakeMakerView::layOutTable() {
    cake::layOut<CakeMakerView>(*this, *this, kBeforeDust, scalefactorx, scalefactory);
    auto dust = eng::ParticleSystem::create("GaramMasala.plist");
    dust->setPosition(cake::scaled(*this, kFlourDustAt));
    dust->setScale(scalefactorx, scalefactory);
    // Ready for the flour pour, which restarts it; until then it shows nothing.
    dust->setDuration(0.5);
    dust->stopSystem();
    flourDust = addChild(std::move(dust));
    cake::layOut<CakeMakerView>(*this, *this, kAfterDust, scalefactorx, scalefactory);
}

void CakeMakerView::layOutFlavourPanel() {
    auto panel = eng::Layer::create();
    panel->setPosition(kPanelOut);
    flavourPanel = addChild(std::move(panel), kPanelZ);
    flavourPanel->runAction(eng::act::seq(eng::act::delay(0.3), eng::act::moveTo(0.3, kPanelIn)));

    panelBack = flavourPanel->addChild(eng::Sprite::create("CM_panel.png"));
    panelBack->setPosition(cake::scaled(*this, kPanelBackAt));
    panelBack->setScale(scalefactorx, 0.8f * scalefactory);
    cake::layOut<CakeMakerView>(*this, *flavourPanel, kPanelRows, scalefactorx, scalefactory);
    upButton->setOpacity(kDisabled);
    downButton->setOpacity(kActive);

    for (int n = 1; n <= kFlavours; ++n) {
        const eng::Vec2 slot = kIconSlots[(n - 1) % kIconsPerPage];
        auto* icon = flavourPanel->addChild(
            eng::Sprite::create(app::numbered("cm_flavour_%d.png", n)), kIconZ);
        icon->setPosition(cake::scaled(*this, slot));
        // Later pages wait at scale 0, which also keeps them from answering touches.
        if (pageOfIcon(n) == 0)
            icon->setScale(scalefactorx, scalefactory);
        else
            icon->setScale(0);
        flavourIcon[n] = icon;
    }
}

// --- touches -----------------------------------------------------------------------------------

void CakeMakerView::onTouchesBegan(const eng::Touches& touches) {
    if (touches.empty()) return;
    const eng::Vec2 p = firstTouch(touches);
    if (seqNo == 1) {
        // The arrows are tested in the panel's own space; the icons, like the tools, with the
        // screen point against their box in the panel's space. While the panel rests at (0, 40)
        // that box lies 40 units below the drawn icon, so icons are drawn well over 80 tall.
        const eng::Vec2 q = flavourPanel->toNodeSpace(touches.front().location);
        if (upButton->boundingBox().containsPoint(q) && upButton->opacity() == kActive)
            pressArrow(upButton, -1);
        else if (downButton->boundingBox().containsPoint(q) && downButton->opacity() == kActive)
            pressArrow(downButton, +1);
        pickFlavour(p);
    } else if (toolOfStep() != nullptr) {
        pickTool(p);
    }
}

void CakeMakerView::pressArrow(eng::Sprite* arrow, int pageStep) {
    play("btnClick.mp3");
    // Pressed: ignores taps until nextPrevChange resets it, so a quick second tap does nothing.
    arrow->setOpacity(kUsed);
    pageNo += pageStep;
    arrow->runAction(app::pressBounce());
    scheduleOnce("nextPrevChange", 0.5, [this] { nextPrevChange(); });
}

void CakeMakerView::pickFlavour(eng::Vec2 p) {
    for (int n = 1; n <= kFlavours; ++n) {
        eng::Sprite* icon = flavourIcon[n];
        // isDragging turns true on the first pick, so the lowest-numbered icon under the finger
        // wins when several share a slot.
        if (icon->boundingBox().containsPoint(p) && !isDragging && icon->opacity() == kActive) {
            play("tool_pick.mp3");
            WhichFlavour = n;
            hintLayer->HideHandHint();
            isDragging = true;
            pickedFlavour = n;
            icon->setScale(1.4f);
        }
    }
}

void CakeMakerView::pickTool(eng::Vec2 p) {
    eng::Sprite* tool = toolOfStep();
    if (tool->boundingBox().containsPoint(p) && !isDragging && tool->opacity() == kActive) {
        play("tool_pick_up.mp3");
        hintLayer->HideHandHint();
        isDragging = true;
    }
}

void CakeMakerView::onTouchesMoved(const eng::Touches& touches) {
    if (touches.empty() || !isDragging) return;
    const eng::Vec2 p = firstTouch(touches);
    if (seqNo == 1) {
        if (pickedFlavour > 0) {
            eng::Sprite* icon = flavourIcon[pickedFlavour];
            icon->setZOrder(kDraggedIconZ);
            // The screen point is used as a panel position: with the panel at (0, 40) the icon
            // rides 40 units above the finger.
            icon->setPosition(p);
        }
    } else if (eng::Sprite* tool = toolOfStep()) {
        tool->setZOrder(kDraggedToolZ);
        tool->setPosition(p);
    }
}

void CakeMakerView::onTouchesEnded(const eng::Touches& touches) {
    if (touches.empty() || !isDragging) return;
    isDragging = false;
    const bool hit = bowlBack->boundingBox().containsPoint(firstTouch(touches));
    switch (seqNo) {
        case 1:
            dropFlavour(hit);
            break;
        case 2:
            dropWater(hit);
            break;
        case 3:
            dropEgg(hit);
            break;
        case 4:
            dropOil(hit);
            break;
        case 5:
            dropMixer(hit);
            break;
        default:
            break;
    }
}

// --- drops ---------------------------------------------------------------------------------------

eng::Sprite* CakeMakerView::toolOfStep() const {
    switch (seqNo) {
        case 2:
            return waterJug;
        case 3:
            return egg;
        case 4:
            return oilBottle;
        case 5:
            return mixer;
        default:
            return nullptr;
    }
}

void CakeMakerView::afterDrop(const eng::Node* nextTool) {
    particleLayer->showParticle(bowlFront->position(), false, kSparkleDelay);
    hintLayer->OneWayHint(kNextHintDelay, nextTool->position(), bowlBack->position());
    scheduleOnce("changeSeqNo", kStepChangeDelay, [this] { changeSeqNo(); });
}

void CakeMakerView::dropFlavour(bool hit) {
    if (pickedFlavour <= 0) return;
    eng::Sprite* icon = flavourIcon[pickedFlavour];
    const eng::Vec2 home = flavourHome[pickedFlavour];
    if (!hit) {
        icon->setScale(1.0f, 1.0f);
        icon->setPosition(home);
        return;
    }
    using namespace eng::act;
    icon->setOpacity(kUsed);
    icon->runAction(
        seq(moveTo(0.5, cake::scaled(*this, pourPoint)), rotateTo(0.3, 90), callFunc([this] {
                flourDust->resetSystem();
                play("add_flour.mp3");
            }),
            delay(1.0), rotateTo(0.3, 0), delay(0.5), callFunc([] { play(kSuccessSound); }),
            scaleTo(0.3, 1.0f), moveTo(0.5, home)));
    batter->setImage(app::numbered("flour_%d_1.png", WhichFlavour));
    batter->runAction(seq(delay(1.0), show()));
    afterDrop(waterJug);
}

void CakeMakerView::dropWater(bool hit) {
    if (!hit) {
        waterJug->setPosition(cake::scaled(*this, kJugHome));
        return;
    }
    using namespace eng::act;
    waterJug->setOpacity(kUsed);
    waterJug->runAction(seq(moveTo(0.5, cake::scaled(*this, pourPoint)), callFunc([this] {
                                play("pouring_water.mp3");
                                waterJug->setImage("waterJug_1.png");
                            }),
                            delay(1.0), callFunc([this] {
                                waterJug->setImage("waterJug.png");
                                play(kSuccessSound);
                            }),
                            delay(0.2), scaleTo(0.3, 1.0f),
                            moveTo(0.5, cake::scaled(*this, kOffRight))));
    waterStream->runAction(seq(delay(0.5), show(), delay(1.0), hide()));
    afterDrop(egg);
}

void CakeMakerView::dropEgg(bool hit) {
    if (!hit) {
        egg->setPosition(cake::scaled(*this, kEggHome));
        return;
    }
    using namespace eng::act;
    play("Egg.mp3");
    egg->setOpacity(kUsed);
    egg->runAction(
        seq(moveTo(0.5, cake::scaled(*this, eggCrackPoint)),
            callFunc([this] { egg->setImage("egg_2.png"); }), delay(0.6), callFunc([this] {
                egg->setImage("egg_1.png");
                play(kSuccessSound);
            }),
            delay(0.2), scaleTo(0.3, 1.0f), moveTo(0.5, cake::scaled(*this, kOffRight))));
    eggYolk->runAction(seq(delay(0.9), show(), moveTo(0.3, cake::scaled(*this, kYolkDrop)),
                           scaleTo(0.3, 0.7f), scaleTo(0.3, 0.4f), scaleTo(0.3, 0.0f), hide()));
    afterDrop(oilBottle);
}

void CakeMakerView::dropOil(bool hit) {
    if (!hit) {
        oilBottle->setPosition(cake::scaled(*this, kOilHome));
        return;
    }
    using namespace eng::act;
    oilBottle->setOpacity(kUsed);
    oilBottle->runAction(seq(moveTo(0.5, cake::scaled(*this, oilPourPoint)), callFunc([this] {
                                 oilBottle->setImage("CM_oilBottle_1.png");
                                 play("drop_oil.mp3");
                             }),
                             delay(1.0), callFunc([this] {
                                 oilBottle->setImage("CM_oilBottle.png");
                                 play(kSuccessSound);
                             }),
                             delay(0.2), scaleTo(0.3, 0.6f),
                             moveTo(0.5, cake::scaled(*this, kOffRight))));
    oilStream->runAction(seq(delay(0.5), show(), delay(1.0), hide()));
    afterDrop(mixer);
}

void CakeMakerView::dropMixer(bool hit) {
    // A miss leaves the mixer where the child let go; it can be picked up again.
    if (!hit) return;
    using namespace eng::act;
    mixer->setOpacity(kUsed);
    seqNo = kFinished;
    isDragging = false;
    play("machine.mp3", true);
    // Into the bowl: below the bowl's front rim.
    mixer->setZOrder(0);

    std::vector<std::string> frames = {app::numbered("flour_%d_1.png", WhichFlavour), "flour_2.png",
                                       "flour_3.png", app::numbered("flour_%d_4.png", WhichFlavour),
                                       app::numbered("flour_%d_5.png", WhichFlavour)};
    batter->runAction(seq(delay(1.3), show(), animate(std::move(frames), 0.5)));

    std::vector<eng::ActionPtr> steps;
    for (int lap = 0; lap < 2; ++lap)
        for (eng::Vec2 point : kMixerCircle)
            steps.push_back(moveTo(0.5, cake::scaled(*this, point)));
    steps.push_back(delay(2.0));
    steps.push_back(moveTo(0.5, cake::scaled(*this, kOffRight)));
    steps.push_back(callFunc([this] {
        // Ends the looping motor sound with everything else.
        eng::Director::get().audio().stopAllEffects();
        play(kSuccessSound);
        particleLayer->showParticle(bowlFront->position(), false, 0.2);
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
        if (isDragging && pickedFlavour > 0) {
            isDragging = false;
            dropFlavour(false);
        }
        // The flavours are done with: the panel slides back out.
        flavourPanel->runAction(
            eng::act::seq(eng::act::delay(0.3), eng::act::moveTo(0.3, kPanelOut)));
    }
}

void CakeMakerView::nextPrevChange() {
    for (int n = 1; n <= kFlavours; ++n) flavourIcon[n]->setScale(0);
    for (int n = 1; n <= kFlavours; ++n) {
        if (pageOfIcon(n) == pageNo)
            flavourIcon[n]->runAction(eng::act::easeBackOut(eng::act::scaleTo(0.3, 1.0f)));
    }
    upButton->setOpacity(pageNo == 0 ? kDisabled : kActive);
    downButton->setOpacity(pageNo == kLastPage ? kDisabled : kActive);
}
