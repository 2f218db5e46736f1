#pragma once
// The cutting board, first of the two pizza screens: the child drags the vegetable from the
// plate onto the board, drags the knife onto it and taps the knife once per cut, then drags the
// pieces into the bowl. Bowl and plate ride out and back with the next vegetable; after the
// seventh the screen fades to the pizza.

#include <array>

#include "activities/pizza/cut_tables.h"
#include "app/drag.h"
#include "app/screen_of.h"
#include "engine/core/sprite.h"

class CutView : public app::ScreenOf<CutView> {
  public:
    // Phases of one vegetable.
    static constexpr int kWaitingForPlate = 0;
    static constexpr int kPlateVegPicked = 1;
    static constexpr int kKnifeWork = 2;
    static constexpr int kToTheBowl = 3;

    bool init() override;

    // Puts the knife's own picture back (a one-shot after it goes home).
    void changeKnife();
    // Fades to the pizza screen (1.0 s after the seventh vegetable went into the bowl).
    void redirToPizza();

    int vegNo = 0;
    int cutStage = 0;
    int cutPhase = kWaitingForPlate;
    bool isDragging = false;

    eng::Sprite* bgSprite = nullptr;
    eng::Sprite* boardSprite = nullptr;
    eng::Sprite* knifeSprite = nullptr;
    eng::Sprite* plateSprite = nullptr;
    eng::Sprite* plateVegSprite = nullptr;
    eng::Sprite* bowlSprite = nullptr;
    eng::Sprite* bowlVegSprite = nullptr;
    // Numbered 1..7; index 0 unused.
    std::array<eng::Sprite*, pizza::kVegetables + 1> vegSprites{};

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesMoved(const eng::Touches& touches) override;
    void onTouchesEnded(const eng::Touches& touches) override;

  private:
    // The vegetable in play on the board; null once all seven are done.
    eng::Sprite* vegetableInPlay() const;

    // Touch began, by what the finger is on.
    void pickPlateVegetable();
    void pickKnife();
    void pickCutVegetable();
    void cutTap();

    // Drops, made as soon as the dragged thing touches its target.
    void putOnBoard();
    void putKnifeOnVegetable();
    void putIntoBowl();

    // The knife's stroke for tap `tap` of vegetable `v` (vegetable 1's long cuts included).
    eng::ActionPtr knifeStroke(int v, int tap, bool last) const;

    app::DragSession drag{isDragging};
};
