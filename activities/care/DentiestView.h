#pragma once
// The dentist: a sad girl waits; the Next button opens the treatment, six steps with one tool
// each, always the tool that pulses in the panel: pick the black dots off, brush, rinse, drain,
// treat the tooth, finish. Each tool is dragged from the panel to her mouth (the brush instead
// comes with toothpaste and is rubbed over the teeth).

#include <array>
#include <functional>

#include "app/drag.h"
#include "app/paged_panel.h"
#include "app/screen_of.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"

class DentiestView : public app::ScreenOf<DentiestView> {
  public:
    static constexpr int kTools = 6;
    static constexpr int kDone = 7;  // currentStep once all six steps are done

    bool init() override;
    // Step 2: the brush and the toothpaste come in, the paste goes on the brush.
    void pasteAnimation();
    // Step 3: water fills the mouth; the rinsing follows 2.5 s later.
    void waterAnimation();
    // The cheeks puff while she rinses; then the mouth opens again and tools 3 to 5 wake.
    void checkAnimation();
    // Shows the tool icons of toolPage and sets the arrows (0.5 s after an arrow tap).
    void nextPrevChange();

    eng::Sprite* bgSprite = nullptr;
    eng::Sprite* startButton = nullptr;
    std::array<eng::Sprite*, 4> characterLayers{};  // 1..3
    eng::Layer* treatmentLayer = nullptr;
    eng::Sprite* patientSprite = nullptr;
    eng::Sprite* lipsSprite = nullptr;
    eng::Sprite* brushSprite = nullptr;
    eng::Vec2 brushHome{};
    eng::Sprite* pasteSprite = nullptr;
    eng::Vec2 pasteHome{};
    eng::Sprite* dustSprite = nullptr;
    std::array<eng::Sprite*, 3> blackDots{};     // 1..2
    std::array<eng::Sprite*, 4> waterSprites{};  // 1..3
    std::array<eng::Sprite*, 3> cheekSprites{};  // 1..2
    eng::Layer* toolPanel = nullptr;
    eng::Sprite* upArrow = nullptr;
    eng::Sprite* downArrow = nullptr;
    std::array<eng::Sprite*, kTools + 1> toolIcons{};

    int currentStep = 0;
    int selectedTool = 0;
    bool toolInHand = false;
    int toolPage = 0;
    int dotsRemoved = 0;
    bool brushSoundPlaying = false;
    int brushSoundId = 0;
    std::array<bool, kTools + 1> toolDone{};

    // The drop rules of steps 3 to 6 (public for the step table).
    void pourWater();
    void drainWater();
    void treatTooth();
    void finishTreatment();

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesMoved(const eng::Touches& touches) override;
    void onTouchesEnded(const eng::Touches& touches) override;

  private:
    void layOutWaitingRoom();
    void layOutTreatment();
    void layOutPanel();

    void openTreatment();
    bool treatmentOpen() const;
    void pickStepTool();
    void pickUpBrush();

    void pickDots(eng::Vec2 s);
    void brushTeeth(eng::Vec2 s);
    void playBrushing();
    void endDotsStep();
    void endBrushStep();
    void letGo();
    void openPanelWhenAllDone();

    void pulse(int icon, double pause);
    void restThenReturn(int step, std::function<void()> then);

    app::DragSession drag{toolInHand};
    app::PagedPanel panel{toolPage, {.perPage = 3, .shownScale = 0.6f, .refreshDelay = 0.5}};
};
