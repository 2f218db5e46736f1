#pragma once
// The popcorn screen: the child scoops kernels from the bowl into the popcorn machine, scoops
// again into the pan, puts the lid on, switches the stove on and (once the corn has popped) off,
// takes the lid off, scoops the popcorn into the two tubs and finally taps the tubs for new
// pictures. One step counter drives it all; bobbing arrows point at what to touch next.

#include <array>
#include <functional>

#include "app/screen_of.h"
#include "engine/core/action.h"
#include "engine/core/sprite.h"

class popCornView : public app::ScreenOf<popCornView> {
  public:
    static constexpr int kKernels = 16;
    static constexpr int kArrows = 7;
    static constexpr int kBowlParts = 3;
    // Steps 1 to 10 want their target picked first (touchTaken); 11 to 13 take any drag; 14
    // serves.
    static constexpr int kLastPickStep = 10;
    static constexpr int kServing = 14;

    bool init() override;

    // 1.0 s after the stove goes on: the corn has popped and the knob may switch it off.
    void cornPopped();
    // The work of the began rules that do more than sounds, arrows and the step (their table
    // names them).
    void takeLidOff();
    void putLidOn();
    void switchStoveOn();
    void switchStoveOff();

    int seqNo = 0;
    // Set by the touch-began rule of steps 1 to 10 that fired; cleared when that touch ends.
    bool touchTaken = false;
    int burningSoundId = 0;

    eng::Sprite* machineBack = nullptr;
    eng::Sprite* machineMid = nullptr;
    eng::Sprite* machineFront = nullptr;
    // Numbered from 1, index 0 unused, as the tables count them.
    std::array<eng::Sprite*, kKernels + 1> machineKernel{};
    eng::Sprite* stoveBody = nullptr;
    eng::Sprite* stoveKnob = nullptr;
    eng::Sprite* stoveFlame = nullptr;
    eng::Sprite* panBody = nullptr;
    eng::Sprite* panCorn = nullptr;
    eng::Sprite* panFront = nullptr;
    eng::Sprite* panLid = nullptr;
    std::array<eng::Sprite*, kBowlParts + 1> kernelBowl{};
    eng::Sprite* scoop = nullptr;
    eng::Sprite* scoopCorn = nullptr;
    eng::Sprite* scoopFront = nullptr;
    eng::Sprite* tub1Corn = nullptr;
    eng::Sprite* tub1 = nullptr;
    eng::Sprite* tub2Corn = nullptr;
    eng::Sprite* tub2 = nullptr;
    std::array<eng::Sprite*, kArrows + 1> hintArrow{};

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesMoved(const eng::Touches& touches) override;
    void onTouchesEnded(const eng::Touches& touches) override;

  private:
    void layOutKitchen();
    void layOutArrows();

    // Touch began: the rules of steps 1 to 10, then the serving taps of step 14.
    void takeTarget(eng::Vec2 p);
    void serve(eng::Vec2 p);

    // Touch ended, part A (the touch that took a target) and part B (every touch).
    void dropTaken(eng::Vec2 p);
    void dropAny(eng::Vec2 p);
    void scoopFromBowl(bool hit);
    void pourIntoMachine(bool hit);
    void pourIntoPan(bool hit);
    void scoopPopcorn(bool hit);
    void fillTub2(bool hit);
    void refillFromPan(bool hit);
    void fillTub1(bool hit);

    void popKernels();
    // Places the scoop and its front at `point` (screen coordinates) at once; a return still
    // running stops.
    void placeScoop(eng::Vec2 point);
    // The scoop glides home 1.0 s from now. The return can be stopped (stopScoopReturn) when
    // the child takes the scoop again; the follow-up (`then`, after `thenDelay`) still runs.
    void returnScoopHome(double thenDelay, std::function<void()> then);
    void stopScoopReturn();
    void showArrow(int n);
    void hideArrow(int n);
    bool holds(const eng::Node* node, eng::Vec2 p) const;
    // A design-space point where the screen places it.
    eng::Vec2 at(eng::Vec2 designPoint) const;

    // The return moves of the scoop and its front while they run; cleared by their last step.
    eng::Action* scoopReturn_ = nullptr;
    eng::Action* scoopFrontReturn_ = nullptr;
};
