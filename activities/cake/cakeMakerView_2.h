#pragma once
// The oven, second cake screen: the child closes the door, switches the oven on, waits while the
// arrow travels along the bar, switches it off and opens the door; then the decorating screen.
// Every step is one tap.

#include <array>
#include <memory>
#include <string>

#include "app/screen_of.h"
#include "engine/core/sprite.h"

class cakeMakerView_2 : public app::ScreenOf<cakeMakerView_2> {
  public:
    // Steps: 1 close the door, 2 switch on, 3 switch off, 4 open the door.
    static constexpr int kCloseDoor = 1;
    static constexpr int kSwitchOn = 2;
    static constexpr int kSwitchOff = 3;
    static constexpr int kOpenDoor = 4;
    // The switch reacts only at Active; Used while the oven bakes.
    static constexpr int kDoorFrames = 3;
    bool init() override;

    int seqNo = 0;

    eng::Sprite* oven = nullptr;
    eng::Sprite* loadingBar = nullptr;
    eng::Sprite* progressArrow = nullptr;
    eng::Sprite* cake = nullptr;
    eng::Sprite* ovenSwitch = nullptr;
    // Index 0 unused: frame 1 open, 2 half closed, 3 closed.
    std::array<eng::Sprite*, kDoorFrames + 1> doorFrame{};

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;

  private:
    void closeDoor();
    void switchOn();
    void switchOff();
    void openDoor();
    void hintAtDoor(double delay);
    void hintAtSwitch(double delay);
};
