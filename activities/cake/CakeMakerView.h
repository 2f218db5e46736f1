#pragma once
// The batter screen, first of the three cake screens: the child drags a flavour from the
// sliding panel into the bowl, then the water jug, the egg, the oil bottle and the mixer. The
// mixer's drop plays the mixing animation and hands over to the oven. The picked flavour is left
// in WhichFlavour for the oven and the decorating screen.

#include <array>
#include <memory>
#include <string>

#include "app/drag.h"
#include "app/paged_panel.h"
#include "app/screen_of.h"
#include "engine/core/particles.h"
#include "engine/core/sprite.h"

class CakeMakerView : public app::ScreenOf<CakeMakerView> {
  public:
    static constexpr int kFlavours = 10;
    static constexpr int kIconsPerPage = 3;
    static constexpr int kLastPage = 3;
    // Steps: 1 flavour, 2 water, 3 egg, 4 oil, 5 mixer, 6 finished.
    static constexpr int kFinished = 6;
    bool init() override;

    // Shows the icons of page `pageNo` and sets the arrows (0.5 s after an arrow press).
    void nextPrevChange();
    // Moves to the next step (2.0 s after each drop of steps 1 to 4).
    void changeSeqNo();
    // A drop of the step's tool in the bowl: what a hit does, in the step table.
    void dropWater();
    void dropEgg();
    void dropOil();
    void dropMixer();

    int seqNo = 0;
    int pageNo = 0;
    int pickedFlavour = 0;
    bool isDragging = false;
    app::PagedPanel panel{pageNo, {.perPage = kIconsPerPage, .arrowBox = app::Box::Drawn}};
    app::DragSession drag{isDragging};
    eng::Vec2 pourPoint{404, 463};
    eng::Vec2 oilPourPoint{559, 511};
    eng::Vec2 eggCrackPoint{483, 469};
    // Index 0 unused, so the icons keep their numbers 1 to 10.
    std::array<eng::Vec2, kFlavours + 1> flavourHome{};

    eng::Sprite* bowlBack = nullptr;
    eng::Sprite* batter = nullptr;
    eng::Sprite* mixer = nullptr;
    eng::ParticleSystem* flourDust = nullptr;
    eng::Sprite* waterJug = nullptr;
    eng::Sprite* waterStream = nullptr;
    eng::Sprite* egg = nullptr;
    eng::Sprite* eggYolk = nullptr;
    eng::Sprite* oilBottle = nullptr;
    eng::Sprite* oilStream = nullptr;
    eng::Sprite* bowlFront = nullptr;
    eng::Layer* flavourPanel = nullptr;
    eng::Sprite* panelBack = nullptr;
    eng::Sprite* upButton = nullptr;
    eng::Sprite* downButton = nullptr;
    std::array<eng::Sprite*, kFlavours + 1> flavourIcon{};

  protected:
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesMoved(const eng::Touches& touches) override;
    void onTouchesEnded(const eng::Touches& touches) override;

  private:
    void layOutTable();
    void layOutFlavourPanel();

    // Touch began, by what the finger is on.
    void pickFlavour(eng::Vec2 p);
    void pickTool(eng::Vec2 p);

    // A flavour let go in the bowl, or away from it (back to its slot, at its own size).
    void dropFlavour();
    void missFlavour();
    // The common tail of a drop in steps 1 to 4: sparkle at the bowl, hint to the next tool,
    // and the step change 2.0 s later.
    void afterDrop(const eng::Node* nextTool);
};
