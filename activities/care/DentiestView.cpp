#include "activities/care/DentiestView.h"

#include <functional>

#include "app/bursts.h"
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

using Row = app::SpriteRow<DentiestView>;
using app::Opacity;

// The settings panel comes after the bursts, so it is drawn above them on this screen.
constexpr menus::OverlayRow kOverlays[] = {
    {.overlay = menus::Overlay::Bursts},
    {.overlay = menus::Overlay::SettingsPanel},
};

constexpr auto kTreatment = &DentiestView::treatmentLayer;
constexpr auto kPanel = &DentiestView::toolPanel;

// clang-format off
constexpr Row kWaitingRoom[] = {
    {.image = "DV_bg_1.png", .at = {512, 384}, .slot = &DentiestView::bgSprite},
    {.image = "Next.png", .at = {774, 458}, .slot = &DentiestView::startButton},
    {.image = "DV1_char_z_%d.png", .number = 1, .at = {240, 388}, .slotAt = app::element<&DentiestView::characterLayers>},
    {.image = "DV1_char_z_%d.png", .number = 2, .at = {213, 575}, .slotAt = app::element<&DentiestView::characterLayers>},
    {.image = "DV1_char_z_%d.png", .number = 3, .at = {213, 500}, .slotAt = app::element<&DentiestView::characterLayers>},
};

constexpr Row kTreatmentRows[] = {
    {.image = "DV_bg_2.png", .at = {512, 384}, .parent = kTreatment},
    {.image = "DV_chair.png", .at = {487, 345}, .parent = kTreatment},
    {.image = "DV1_char_1.png", .at = {471, 290}, .parent = kTreatment, .slot = &DentiestView::patientSprite},
    {.image = "lips_1.png", .at = {453, 419}, .parent = kTreatment, .slot = &DentiestView::lipsSprite},
    {.image = "Basin.png", .at = {470, 225}, .parent = kTreatment},
    {.image = "DV_obj_%d.png", .number = 1, .at = {139, 245}, .parent = kTreatment},
    {.image = "DV_obj_%d.png", .number = 2, .at = {116, 318}, .parent = kTreatment},
    {.image = "DV_obj_%d.png", .number = 3, .at = {168, 305}, .parent = kTreatment},
    {.image = "DV_obj_%d.png", .number = 4, .at = {139, 245}, .parent = kTreatment},
    {.image = "DV_obj_%d.png", .number = 5, .at = {70, 161}, .parent = kTreatment},
    {.image = "Brush.png", .at = {-675, 380}, .parent = kTreatment, .slot = &DentiestView::brushSprite},
    {.image = "paste_1.png", .at = {1607, 453}, .parent = kTreatment, .slot = &DentiestView::pasteSprite},
    {.image = "DV_Dust.png", .at = {450, 419}, .visible = false, .parent = kTreatment, .slot = &DentiestView::dustSprite},
    {.image = "black_dot.png", .number = 1, .at = {435, 421}, .visible = false, .parent = kTreatment, .slotAt = app::element<&DentiestView::blackDots>},
    {.image = "black_dot.png", .number = 2, .at = {471, 421}, .visible = false, .parent = kTreatment, .slotAt = app::element<&DentiestView::blackDots>},
    {.image = "water_%d.png", .number = 1, .at = {453, 421}, .visible = false, .parent = kTreatment, .slotAt = app::element<&DentiestView::waterSprites>},
    {.image = "water_%d.png", .number = 2, .at = {454, 416}, .visible = false, .parent = kTreatment, .slotAt = app::element<&DentiestView::waterSprites>},
    {.image = "water_%d.png", .number = 3, .at = {453, 419}, .visible = false, .parent = kTreatment, .slotAt = app::element<&DentiestView::waterSprites>},
    {.image = "DV_cheeck_%d.png", .number = 1, .at = {465, 293}, .visible = false, .parent = kTreatment, .slotAt = app::element<&DentiestView::cheekSprites>},
    {.image = "DV_cheeck_%d.png", .number = 2, .at = {468, 288}, .visible = false, .parent = kTreatment, .slotAt = app::element<&DentiestView::cheekSprites>},
};

constexpr Row kPanelRows[] = {
    {.image = "common_panel.png", .at = {935, 394}, .parent = kPanel},
    {.image = "common_up.png", .at = {933, 664}, .opacity = 180, .parent = kPanel, .slot = &DentiestView::upArrow},
    {.image = "common_down.png", .at = {934, 126}, .parent = kPanel, .slot = &DentiestView::downArrow},
    {.image = "DV_icon_%d.png", .number = 1, .at = {939, 577}, .scale = 0.6f, .parent = kPanel, .slotAt = app::element<&DentiestView::toolIcons>},
    {.image = "DV_icon_%d.png", .number = 2, .at = {938, 419}, .scale = 0.6f, .parent = kPanel, .slotAt = app::element<&DentiestView::toolIcons>},
    {.image = "DV_icon_%d.png", .number = 3, .at = {934, 251}, .scale = 0.6f, .parent = kPanel, .slotAt = app::element<&DentiestView::toolIcons>},
    {.image = "DV_icon_%d.png", .number = 4, .at = {939, 577}, .scale = 0.6f, .parent = kPanel, .slotAt = app::element<&DentiestView::toolIcons>},
    {.image = "DV_icon_%d.png", .number = 5, .at = {938, 419}, .scale = 0.6f, .parent = kPanel, .slotAt = app::element<&DentiestView::toolIcons>},
    {.image = "DV_icon_%d.png", .number = 6, .at = {934, 251}, .scale = 0.6f, .parent = kPanel, .slotAt = app::element<&DentiestView::toolIcons>},
};

// The treatment, one row per step: the picture the icon shows while it is the tool in hand,
// where the tool stands off the finger, its place in the panel, and for the tools taken to the
// mouth where they rest there and what the drop does. Step 2's tool in hand is the brush.
struct ToolStep {
    const char* toolImage = nullptr;
    eng::Vec2 offFinger{};
    eng::Vec2 home{};
    eng::Vec2 restAt{};
    float restLift = 0;  // added after the factors (engine units)
    void (DentiestView::*onDrop)() = nullptr;
};
constexpr ToolStep kSteps[DentiestView::kTools + 1] = {
    {},
    {.toolImage = "DV_tool_1.png", .offFinger = {-40, 0}, .home = {939, 577}},
    {.offFinger = {80, 0}},
    {.toolImage = "DV_tool_3.png", .offFinger = {-40, -120}, .home = {934, 251}, .restAt = {408, 291}, .onDrop = &DentiestView::pourWater},
    {.toolImage = "DV_tool_4.png", .offFinger = {-40, -140}, .home = {939, 577}, .restAt = {410, 323}, .onDrop = &DentiestView::drainWater},
    {.toolImage = "DV_tool_5.png", .offFinger = {0, -50}, .home = {938, 419}, .restAt = {449, 379}, .onDrop = &DentiestView::treatTooth},
    {.toolImage = "DV_tool_6.png", .offFinger = {-60, -120}, .home = {934, 251}, .restAt = {390, 309}, .restLift = 40, .onDrop = &DentiestView::finishTreatment},
};
// clang-format on

constexpr int kDotsStep = 1;
constexpr int kBrushStep = 2;
constexpr int kRinseStep = 3;
constexpr int kDrainStep = 4;
constexpr int kTreatStep = 5;
constexpr int kDots = 2;
constexpr int kWaters = 3;

constexpr float kIconScale = 0.6f;
constexpr float kPulseHigh = 0.5f;
constexpr float kPulseLow = 0.4f;
constexpr double kPulseLeg = 0.3;

constexpr eng::Vec2 kPanelIn{0, 0};
constexpr eng::Vec2 kPanelOff{200, 0};
constexpr eng::Vec2 kToolsAway{1934, 251};
constexpr eng::Vec2 kPasteAway{1607, 453};

constexpr int kDirtLeft = 50;  // dirt at or below this takes no more brushing
constexpr int kDirtGone = 80;  // brushed below this, the teeth are clean
constexpr int kBrushStroke = 2;
constexpr double kBrushSoundGap = 0.5;

constexpr double kRinseWait = 2.5;
constexpr double kRinseSeconds = 5.0;

eng::ActionPtr showAfter(double seconds) {
    return eng::act::seq(eng::act::delay(seconds), eng::act::show());
}
eng::ActionPtr hideAfter(double seconds) {
    return eng::act::seq(eng::act::delay(seconds), eng::act::hide());
}

}  // namespace

bool DentiestView::init() {
    currentStep = 1;
    if (!beginFrame(false)) return false;
    menus::attachOverlays(*this, kOverlays);
    layOutWaitingRoom();
    layOutTreatment();
    layOutPanel();
    pulse(currentStep, 0);
    app::play("girl_sad.mp3");
    endFrame(app::TouchGate::Activity);
    return true;
}

void DentiestView::layOutWaitingRoom() {
    using namespace eng::act;
    app::layOut<DentiestView>(*this, kWaitingRoom);
    startButton->runAction(
        repeatForever(seq(scaleTo(0.3, 0.9f * scalefactor), scaleTo(0.3, scalefactor))));
    // She blinks now and then: the pause is drawn once, when the scene is built.
    const int pause = eng::random(1, 2);
    characterLayers[2]->runAction(repeatForever(seq(delay(0.5), hide(), delay(pause), show())));
}

void DentiestView::layOutTreatment() {
    treatmentLayer = addChild(eng::Layer::create());
    treatmentLayer->setScale(0);
    app::layOut<DentiestView>(*this, kTreatmentRows);
    brushHome = app::scaled(*this, {675, 380});
    pasteHome = app::scaled(*this, {607, 453});
}

void DentiestView::layOutPanel() {
    toolPanel = addChild(eng::Layer::create());
    toolPanel->setPosition(app::scaled(*this, kPanelOff));
    app::layOut<DentiestView>(*this, kPanelRows);
    panel.bind(*this, toolIcons, upArrow, downArrow,
               app::armerOf<&DentiestView::nextPrevChange>(*this));
    panel.hideLaterPages();
}

// The icon of the step it waits for breathes: forever, after `pause` seconds each time.
void DentiestView::pulse(int icon, double pause) {
    using namespace eng::act;
    auto breathe = seq(scaleTo(kPulseLeg, kPulseHigh), scaleTo(kPulseLeg, kPulseLow));
    toolIcons[icon]->runAction(
        repeatForever(pause > 0 ? seq(delay(pause), std::move(breathe)) : std::move(breathe)));
}

// --- touch began
// ----------------------------------------------------------------------------------

void DentiestView::onTouchesBegan(const eng::Touches& touches) {
    if (touches.empty()) return;
    const eng::Vec2 s = firstTouch(touches);
    // The button stays under the treatment and keeps answering; a tap then only replays its
    // sound, as the growth and the slide end where they already are.
    if (app::parentBoxHolds(startButton, s)) openTreatment();
    if (!treatmentOpen()) return;

    if (currentStep >= 1 && currentStep <= kTools) {
        eng::Sprite* icon = toolIcons[currentStep];
        if (app::parentBoxHolds(icon, s) && !toolInHand && app::isActive(icon)) pickStepTool();
    }
    if (panel.pressArrows(s)) return;
    if (currentStep == kBrushStep && app::parentBoxHolds(brushSprite, s)) pickUpBrush();
}

void DentiestView::openTreatment() {
    using namespace eng::act;
    app::play("pop_up_open.mp3");
    treatmentLayer->runAction(easeBackOut(scaleTo(0.3, 1.0f)));
    toolPanel->runAction(seq(delay(1.0), easeBackOut(moveTo(0.3, app::scaled(*this, kPanelIn)))));
}

// The treatment takes touches only once it has grown to its full size. Scale actions end on
// their exact value, so this holds from the frame the growth ends.
bool DentiestView::treatmentOpen() const {
    return treatmentLayer->scaleX() == 1.0f && treatmentLayer->scaleY() == 1.0f;
}

void DentiestView::pickStepTool() {
    eng::Sprite* icon = toolIcons[currentStep];
    icon->stopAllActions();
    app::play(app::kPickSound);
    selectedTool = currentStep;
    if (currentStep == kBrushStep) {
        dustSprite->setVisible(true);
        app::setOpacity(icon, Opacity::Used);
        pasteAnimation();
        return;
    }
    if (currentStep == kRinseStep) brushSprite->setPosition(app::scaled(*this, kToolsAway));
    drag.pick(icon, app::scaled(*this, kSteps[currentStep].home));
    icon->setImage(kSteps[currentStep].toolImage);
    if (currentStep == kDotsStep)
        for (int n = 1; n <= kDots; ++n) blackDots[n]->setVisible(true);
}

void DentiestView::pickUpBrush() {
    dustSprite->setVisible(true);
    drag.pick(brushSprite, brushSprite->position());
}

// --- touch moved
// ----------------------------------------------------------------------------------

void DentiestView::onTouchesMoved(const eng::Touches& touches) {
    if (touches.empty() || !toolInHand) return;
    const eng::Vec2 s = firstTouch(touches);
    lipsSprite->setImage("lips_3.png");
    if (currentStep < 1 || currentStep > kTools) return;
    const ToolStep& step = kSteps[currentStep];
    drag.follow({s.x + step.offFinger.x, s.y + step.offFinger.y});
    if (currentStep == kDotsStep) {
        pickDots(s);
        return;
    }
    if (currentStep == kBrushStep) {
        brushTeeth(s);
        return;
    }
    if (!app::parentBoxHolds(lipsSprite, s)) return;
    eng::Sprite* tool = drag.drop();
    if (tool != nullptr) {
        // Busy while it rests at the mouth: picked there again, it would stop its step's end and
        // leave the step undone while the next tool already pulses. The step may grey it further.
        app::setOpacity(tool, Opacity::Used);
        const eng::Vec2 rest = app::scaled(*this, step.restAt);
        tool->setPosition(rest.x, rest.y + step.restLift);
    }
    (this->*step.onDrop)();
}

void DentiestView::pickDots(eng::Vec2 s) {
    for (int n = 1; n <= kDots; ++n) {
        eng::Sprite* dot = blackDots[n];
        if (!app::parentBoxHolds(dot, s)) continue;
        ++dotsRemoved;
        app::play("drop_fish.mp3");
        dot->setScale(0);
        if (dotsRemoved == kDots) {
            endDotsStep();
            return;
        }
    }
}

void DentiestView::brushTeeth(eng::Vec2 s) {
    if (!app::parentBoxHolds(lipsSprite, s) || dustSprite->opacity() <= kDirtLeft) return;
    playBrushing();
    dustSprite->setOpacity(dustSprite->opacity() - kBrushStroke);
    if (dustSprite->opacity() < kDirtGone) endBrushStep();
}

// One brushing sound at a time: it is let to play for half a second, then stopped, and the
// next stroke after that starts it again.
void DentiestView::playBrushing() {
    using namespace eng::act;
    if (brushSoundPlaying) return;
    brushSoundPlaying = true;
    brushSoundId = app::play("brushNew.mp3");
    runAction(seq(delay(kBrushSoundGap), callFunc([this] {
                      brushSoundPlaying = false;
                      app::stopSound(brushSoundId);
                  })));
}

void DentiestView::endDotsStep() {
    using namespace eng::act;
    app::play(app::kSuccessSound);
    currentStep = kBrushStep;
    pulse(kBrushStep, 0);
    dotsRemoved = 0;
    drag.drop();
    eng::Sprite* icon = toolIcons[kDotsStep];
    app::setOpacity(icon, Opacity::Disabled);
    toolDone[kDotsStep] = true;
    app::burst(particleLayer, app::Burst::Event, lipsSprite->position(), 0.2);
    icon->runAction(seq(delay(0.2), callFunc([this, icon] {
                            icon->setImage("DV_icon_1.png");
                            lipsSprite->setImage("lips_1.png");
                        }),
                        moveTo(0.3, app::scaled(*this, kSteps[kDotsStep].home))));
}

void DentiestView::endBrushStep() {
    using namespace eng::act;
    currentStep = kRinseStep;
    pulse(kRinseStep, 0);
    app::setOpacity(toolIcons[kBrushStep], Opacity::Disabled);
    dustSprite->setOpacity(0);
    drag.drop();
    selectedTool = 0;
    toolDone[kBrushStep] = true;
    app::burst(particleLayer, app::Burst::Event, lipsSprite->position(), 0.2);
    // The brushing stops first: stopping every sound after the chime would silence it at once.
    app::stopAllSounds();
    app::play(app::kSuccessSound);
    brushSprite->setImage("Brush.png");
    brushSprite->runAction(seq(delay(0.3), moveTo(0.3, app::scaled(*this, kToolsAway))));
}

// --- the drops of steps 3 to 6
// --------------------------------------------------------------------

void DentiestView::pourWater() {
    using namespace eng::act;
    for (int n = kRinseStep; n <= kTreatStep; ++n) app::setOpacity(toolIcons[n], Opacity::Used);
    app::play("pouring_water.mp3");
    waterAnimation();
    app::burst(particleLayer, app::Burst::Event, lipsSprite->position(), kRinseWait);
    toolDone[kRinseStep] = true;
    eng::Sprite* icon = toolIcons[kRinseStep];
    icon->runAction(seq(delay(kRinseWait), callFunc([this, icon] {
                            icon->setImage("DV_icon_3.png");
                            app::setOpacity(icon, Opacity::Disabled);
                            currentStep = kDrainStep;
                            app::play(app::kSuccessSound);
                        }),
                        moveTo(0.3, app::scaled(*this, kSteps[kRinseStep].home))));
    // Tool 4 sits on the other page: it comes into sight with its page.
    toolIcons[kDrainStep]->setVisible(false);
    pulse(kDrainStep, 3.0);
}

void DentiestView::drainWater() {
    using namespace eng::act;
    eng::Sprite* icon = toolIcons[kDrainStep];
    app::play("pouring_water.mp3");
    for (int n = kWaters; n >= 1; --n)
        waterSprites[n]->runAction(hideAfter(0.3 * (kWaters + 1 - n)));
    app::burst(particleLayer, app::Burst::Event, lipsSprite->position(), 2.5);
    icon->runAction(seq(delay(2.5), callFunc([this, icon] {
                            icon->setImage("DV_icon_4.png");
                            app::setOpacity(icon, Opacity::Disabled);
                            lipsSprite->setImage("lips_1.png");
                            currentStep = kTreatStep;
                            toolDone[kDrainStep] = true;
                            app::play(app::kSuccessSound);
                        }),
                        moveTo(0.3, app::scaled(*this, kSteps[kDrainStep].home))));
    pulse(kTreatStep, 3.0);
}

// Steps 5 and 6: the tool is done at once, rests at the mouth for 0.8 s, goes back to its panel
// place and, 0.2 s later, the step moves on.
void DentiestView::restThenReturn(int step, std::function<void()> then) {
    using namespace eng::act;
    eng::Sprite* icon = toolIcons[step];
    app::setOpacity(icon, Opacity::Disabled);
    toolDone[step] = true;
    icon->runAction(seq(delay(0.8), moveTo(0.3, app::scaled(*this, kSteps[step].home)), delay(0.2),
                        callFunc(std::move(then))));
}

// Tool 5 keeps its tool picture when it goes back to the panel.
void DentiestView::treatTooth() {
    restThenReturn(kTreatStep, [this] {
        lipsSprite->setImage("lips_1.png");
        currentStep = kTools;
    });
    app::play("ooch-03.mp3");
    app::burst(particleLayer, app::Burst::Event, lipsSprite->position(), 0.5);
    pulse(kTools, 1.0);
}

void DentiestView::finishTreatment() {
    restThenReturn(kTools, [this] {
        eng::Sprite* icon = toolIcons[kTools];
        icon->setImage("DV_icon_6.png");
        icon->setScale(kIconScale * scalefactorx, kIconScale * scalefactory);
        selectedTool = 0;
        currentStep = kDone;
        lipsSprite->setImage("lips_1.png");
    });
    app::play("ooooh.mp3");
    app::burst(particleLayer, app::Burst::LevelComplete, bgSprite->position(), 0.5);
}

// --- touch ended
// ----------------------------------------------------------------------------------

void DentiestView::onTouchesEnded(const eng::Touches& touches) {
    if (touches.empty()) return;
    if (toolInHand) {
        lipsSprite->setImage("lips_1.png");
        letGo();
    }
    openPanelWhenAllDone();
}

// A tool let go before it reached the mouth goes home at once with its icon picture; the brush
// stays where it was let go.
void DentiestView::letGo() {
    if (currentStep == kBrushStep || currentStep < 1 || currentStep > kTools) {
        drag.miss({.how = app::Return::Stay});
        return;
    }
    eng::Sprite* icon = drag.miss({.how = app::Return::AtOnce});
    selectedTool = 0;
    if (icon == nullptr) return;
    icon->setImage(app::numbered("DV_icon_%d.png", currentStep));
    if (currentStep == kDotsStep) {
        // Dots already picked off stay at scale 0; dotsRemoved keeps its count.
        for (int n = 1; n <= kDots; ++n) blackDots[n]->setVisible(false);
        return;
    }
    icon->setScale(kIconScale * scalefactorx, kIconScale * scalefactory);
}

void DentiestView::openPanelWhenAllDone() {
    for (int tool = 1; tool <= kTools; ++tool)
        if (!toolDone[tool]) return;
    settingPanel->Setting_btn_effect_Open();
}

// --- animations
// -----------------------------------------------------------------------------------

void DentiestView::pasteAnimation() {
    using namespace eng::act;
    brushSprite->runAction(seq(delay(0.5), moveTo(0.3, brushHome), delay(0.8),
                               callFunc([this] { brushSprite->setImage("Brush_paste.png"); })));
    pasteSprite->runAction(seq(
        delay(0.5), moveTo(0.3, pasteHome), delay(0.3),
        callFunc([this] { pasteSprite->setImage("paste_2.png"); }), delay(0.3),
        callFunc([this] { pasteSprite->setImage("paste_3.png"); }), delay(0.5), callFunc([this] {
            pasteSprite->setImage("paste_1.png");
            // The brush follows the finger from now on. A child quick enough to brush the
            // teeth clean before the paste is done has moved on to step 3: the brush must
            // not come back into the hand then, or the next move would drop it as tool 3.
            if (currentStep == kBrushStep) drag.pick(brushSprite, brushSprite->position());
        }),
        delay(0.5), moveTo(0.3, app::scaled(*this, kPasteAway))));
}

void DentiestView::waterAnimation() {
    for (int n = 1; n <= kWaters; ++n) waterSprites[n]->runAction(showAfter(0.3 * n));
    app::armOnce<&DentiestView::checkAnimation>(*this, kRinseWait);
}

void DentiestView::checkAnimation() {
    using namespace eng::act;
    for (int n = 1; n <= kWaters; ++n) waterSprites[n]->setVisible(false);
    lipsSprite->setImage("lips_1.png");
    cheekSprites[1]->runAction(repeat(seq(delay(0.3), show(), delay(0.3), hide()), 6));
    cheekSprites[2]->runAction(repeat(seq(delay(0.3), hide(), delay(0.3), show()), 6));
    lipsSprite->runAction(seq(delay(kRinseSeconds), callFunc([this] {
                                  lipsSprite->setImage("lips_3.png");
                                  cheekSprites[2]->setVisible(false);
                                  for (int n = 1; n <= kWaters; ++n)
                                      waterSprites[n]->setVisible(true);
                                  // Icon 3 wakes too; only the current step's icon is ever
                                  // picked, so it stays where it is.
                                  for (int n = kRinseStep; n <= kTreatStep; ++n)
                                      app::setOpacity(toolIcons[n], Opacity::Active);
                              })));
}

void DentiestView::nextPrevChange() {
    panel.refresh();
    // On this screen the icons off the page are also hidden, and those of the page shown.
    for (int n = 1; n <= kTools; ++n) toolIcons[n]->setVisible(panel.isShown(n));
}
