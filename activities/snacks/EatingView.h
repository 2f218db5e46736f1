#pragma once
// The party table: three girls behind it, two tubs of corn, a glass, a cake of six slices and a
// pizza of four. The child taps the tubs and the glass empty and drags each slice to a girl's
// face, where it is eaten. When everything is gone the big sparkle plays and the settings panel
// opens.

#include <array>
#include <span>

#include "app/drag.h"
#include "app/screen_of.h"
#include "engine/core/sprite.h"

class EatingView : public app::ScreenOf<EatingView> {
  public:
    static constexpr int kGirls = 3;
    static constexpr int kCakeSlices = 6;
    static constexpr int kPizzaSlices = 4;

    bool init() override;

    // Every numbered array counts from 1; index 0 is unused.
    eng::Sprite* bgSprite = nullptr;
    std::array<eng::Sprite*, kGirls + 1> chairSprites{};
    std::array<eng::Sprite*, kGirls + 1> girlSprites{};
    std::array<eng::Sprite*, kGirls + 1> girlFaceSprites{};
    eng::Sprite* tableSprite = nullptr;
    eng::Sprite* corn1Sprite = nullptr;
    eng::Sprite* corn2Sprite = nullptr;
    eng::Sprite* glassSprite = nullptr;
    eng::Sprite* cakeDishSprite = nullptr;
    eng::Sprite* pizzaDishSprite = nullptr;
    std::array<eng::Sprite*, 4> arrowSprites{};
    std::array<eng::Sprite*, kGirls + 1> mouthTargets{};
    std::array<eng::Sprite*, kCakeSlices + 1> cakeSlices{};
    std::array<eng::Sprite*, kPizzaSlices + 1> pizzaSlices{};
    std::array<eng::Vec2, kCakeSlices + 1> cakeHomePos{};
    std::array<eng::Vec2, kPizzaSlices + 1> pizzaHomePos{};

    int corn1Taps = 0;
    int corn2Taps = 0;
    int glassTaps = 0;
    int cakeEaten = 0;
    int pizzaEaten = 0;
    int corn1Done = 0;
    int corn2Done = 0;
    int glassDone = 0;
    int cakeDone = 0;
    int pizzaDone = 0;
    int selectedPizza = 0;
    int selectedCake = 0;
    bool isDragging = false;

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesMoved(const eng::Touches& touches) override;
    void onTouchesEnded(const eng::Touches& touches) override;

  private:
    void startIdleActions();

    void tapDrink(eng::Vec2 p, int item);
    // Picks the first slice of the family under the finger; true when one was taken.
    bool pickSlice(eng::Vec2 p, std::span<eng::Sprite* const> slices,
                   std::span<const eng::Vec2> homes, int& selected);
    void eat(eng::Sprite* slice, const eng::Sprite* mouth);
    bool everythingFinished() const;
    eng::Sprite* draggedSlice() const;

    app::DragSession drag_{isDragging};
};
