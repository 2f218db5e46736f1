#pragma once
// The pizza, second of the two pizza screens: topping bowls come in from the right three at a
// time; the child taps a bowl, then the pizza, once per piece. After the second set the pizza
// bakes on the grill for ten seconds and a third set brings toppings for the baked pizza. One
// piece from each of the first three bowls counts as done: a celebration and the panel opens.

#include <array>

#include "app/screen_of.h"
#include "engine/core/sprite.h"
#include "engine/core/types.h"

class PizzaView : public app::ScreenOf<PizzaView> {
  public:
    static constexpr int kBowls = 9;
    static constexpr int kBowlsPerSet = 3;
    static constexpr int kPiecesPerBowl = 20;

    // Where the bowls of a set stand, numbered 1..9 (index 0 unused): bowls 1, 4 and 7 share a
    // place, and so on.
    // clang-format off
    static constexpr std::array<eng::Vec2, kBowls + 1> bowlPos = {{
        {},
        {837, 638}, {913, 418}, {868, 197},
        {837, 638}, {913, 418}, {868, 197},
        {837, 638}, {913, 418}, {868, 197},
    }};
    // clang-format on

    bool init() override;

    // Ends the baking: the grill leaves, the plate comes back, the third set comes in.
    void showBakedPizza();

    int selectedBowl = 0;
    std::array<int, kBowls + 1> toppingCount{};
    // Only bowls 1 to 3 count towards the celebration.
    std::array<bool, kBowlsPerSet + 1> bowlUsedFlags{};

    eng::Sprite* bgSprite = nullptr;
    eng::Sprite* plateSprite = nullptr;
    eng::Sprite* grillSprite = nullptr;
    eng::Sprite* pizzaBaseSprite = nullptr;
    eng::Sprite* bakedBorderSprite = nullptr;
    eng::Sprite* dropAreaSprite = nullptr;
    eng::Sprite* hintCircleSprite = nullptr;
    std::array<eng::Sprite*, kBowls + 1> bowlSprites{};

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesEnded(const eng::Touches& touches) override;

  private:
    void startCirclePulse();
    void slideInFirstSet();

    // Touch began: a bowl, then the pizza (one touch may do both).
    void chooseBowl(eng::Vec2 p);
    void tapPizza(eng::Vec2 p);
    void placePiece(eng::Vec2 p);
    void useUpBowl(int k);
    bool setIsUsedUp(int set) const;
    void finishSet(int set);
    void startBaking();

    // A bowl's idle move on or off the screen.
    void slideBowl(int k, double wait, double seconds, eng::Vec2 to);
    eng::Vec2 bowlShownAt(int k) const;
    eng::Vec2 bowlAwayAt(int k) const;
};
