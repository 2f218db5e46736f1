// The cutting board: the plate vegetable onto the board, the knife onto it, one tap a cut, the
// pieces into the bowl, and the hand-over to the pizza, each pinned to the frame.

#include <functional>
#include <string>

#include "activities/pizza/CutView.h"
#include "app/opacity.h"
#include "app/timers.h"
#include "pizza_fixture.h"

namespace {

using pizza::knifeStartPos;
using pizza::vegBoardPos;

constexpr eng::Vec2 kPlateAt{851, 612};
constexpr eng::Vec2 kFillingAt{887, 255};

class CutTest : public pizza_test::PizzaTest {
  protected:
    void SetUp() override {
        v = &startScreen<CutView>("CutView");
        d.frames(1);
    }
    eng::Sprite* veg(int n) const { return v->vegSprites[static_cast<size_t>(n)]; }
    eng::Vec2 knife() const { return centre(v->knifeSprite); }

    // The plate's vegetable, played as vegetable n, dragged onto n's board place.
    void vegetableOnBoard(int n) {
        v->vegNo = n;
        d.drag(centre(v->plateVegSprite), vegBoardPos[static_cast<size_t>(n)], 4);
        d.wait(0.4);
        ASSERT_EQ(v->cutPhase, CutView::kKnifeWork);
    }
    void knifeOnVegetable() {
        d.drag(knife(), centre(veg(v->vegNo)), 6);
        d.wait(0.3);
        ASSERT_TRUE(app::hasOpacity(v->knifeSprite, app::Opacity::Placed));
    }
    // Taps the knife once the previous stroke has ended.
    void cutTap() {
        while (v->knifeSprite->isRunningActions()) d.frames(1);
        d.tap(knife());
    }
    // Vegetable n cut through, as if the child had made every tap: its pieces wait on the board.
    void readyForTheBowl(int n) {
        v->vegNo = n;
        v->cutPhase = CutView::kToTheBowl;
        v->plateVegSprite->setScale(0);
        veg(n)->setScale(1);
    }

    CutView* v = nullptr;
};

TEST_F(CutTest, TheKnifeAnswersOnlyInKnifeWorkAndNotBeforeTheVegetableIsOnTheBoard) {
    d.press(pizza::kKnifeRest);  // at scale 0: nowhere to touch
    EXPECT_FALSE(v->isDragging);
    d.release(pizza::kKnifeRest);

    readyForTheBowl(1);
    v->knifeSprite->setScale(1);  // at rest, full opacity, still: only the phase refuses it
    d.press(knife());
    EXPECT_FALSE(v->isDragging);
    EXPECT_EQ(d.soundCount("tool_pick_up.mp3"), 0);
}

TEST_F(CutTest, AKnifeTapWhileAStrokeRunsDoesNothing) {
    vegetableOnBoard(2);
    knifeOnVegetable();
    d.press(knife());
    const uint64_t tapped = now();
    d.release(knife());
    EXPECT_EQ(v->cutStage, 2);

    // Half-way down: ignored, and the strike has not sounded yet.
    d.frames(18);
    d.tap(knife());
    EXPECT_EQ(v->cutStage, 2);
    EXPECT_EQ(d.soundCount("knief.mp3"), 0);
    until(tapped, 30);
    EXPECT_EQ(d.soundCount("knief.mp3"), 1);
    EXPECT_EQ(v->knifeSprite->position(), (eng::Vec2{458, 157}));

    // The stroke ends 0.7 s after the tap; the knife still counts as moving in that frame's input.
    until(tapped, 41);
    d.press(knife());
    ASSERT_EQ(since(tapped), 42);
    EXPECT_EQ(v->knifeSprite->position(), (eng::Vec2{448, 416}));
    EXPECT_EQ(v->cutStage, 2);
    d.release(knife());
    d.tap(knife());
    EXPECT_EQ(v->cutStage, 3);
}

TEST_F(CutTest, TheLastCutTapMakesTheVegetableDraggableAtOnce) {
    vegetableOnBoard(2);
    knifeOnVegetable();
    for (int tap = 1; tap <= 3; ++tap) cutTap();
    while (v->knifeSprite->isRunningActions()) d.frames(1);
    // A point of the vegetable clear of the knife, which rests at (416, 412) after tap 3.
    const eng::Vec2 onVegetable{560, 369};
    d.press(onVegetable);
    EXPECT_FALSE(v->isDragging);  // still knife work
    d.release(onVegetable);

    d.tap(knife());  // the last
    EXPECT_EQ(v->cutPhase, CutView::kToTheBowl);
    EXPECT_EQ(v->knifeSprite->opacity(), 255);
    d.press(onVegetable);
    EXPECT_TRUE(v->isDragging);
    EXPECT_TRUE(v->knifeSprite->isRunningActions());
    EXPECT_EQ(veg(2)->imageName(), "Pizza_Veg2_4.png");
    // Held, the last cut image still arrives as the blade reaches the bottom.
    d.move({600, 300});
    d.wait(0.5);
    EXPECT_EQ(veg(2)->imageName(), "Pizza_Veg2_5.png");
    EXPECT_EQ(veg(2)->position(), (eng::Vec2{600, 300}));
}

TEST_F(CutTest, VegetableOneIsCutInTwoLongTaps) {
    vegetableOnBoard(1);
    knifeOnVegetable();
    EXPECT_EQ(v->knifeSprite->position(), knifeStartPos[1]);

    d.press(knife());
    const uint64_t first = now();
    d.release(knife());
    until(first, 30);
    EXPECT_EQ(v->knifeSprite->position(), (eng::Vec2{585, 94}));
    EXPECT_TRUE(d.playing("knief.mp3"));
    d.tap(knife());  // mid-cut: ignored
    EXPECT_EQ(v->cutStage, 2);
    until(first, 210);  // the seventh move ends at the bottom: the loop stops
    EXPECT_EQ(v->knifeSprite->position(), (eng::Vec2{351, 94}));
    EXPECT_FALSE(d.playing("knief.mp3"));
    until(first, 239);
    EXPECT_EQ(veg(1)->imageName(), "Pizza_Veg1_1.png");
    EXPECT_EQ(v->knifeSprite->rotation(), 0);
    until(first, 240);
    EXPECT_EQ(veg(1)->imageName(), "Pizza_Veg1_2.png");
    EXPECT_EQ(v->knifeSprite->position(), (eng::Vec2{647, 406}));
    EXPECT_EQ(v->knifeSprite->rotation(), 90);
    EXPECT_TRUE(app::hasOpacity(v->knifeSprite, app::Opacity::Placed));
    EXPECT_EQ(v->cutPhase, CutView::kKnifeWork);

    d.frames(1);
    d.press(knife());
    const uint64_t second = now();
    d.release(knife());
    EXPECT_EQ(v->cutStage, 3);
    EXPECT_EQ(v->cutPhase, CutView::kToTheBowl);
    EXPECT_TRUE(app::isActive(v->knifeSprite));
    until(second, 42);
    EXPECT_EQ(v->knifeSprite->position(), (eng::Vec2{639, 319}));
    EXPECT_TRUE(d.playing("knief.mp3"));
    until(second, 72);  // back from the level slice: the loop stops, the blade turns upright
    EXPECT_EQ(v->knifeSprite->position(), (eng::Vec2{120, 319}));
    EXPECT_EQ(v->knifeSprite->rotation(), 0);
    EXPECT_FALSE(d.playing("knief.mp3"));
    until(second, 83);
    EXPECT_EQ(veg(1)->imageName(), "Pizza_Veg1_2.png");
    EXPECT_EQ(v->knifeSprite->imageName(), "Pizza_Knife2.png");
    until(second, 84);
    EXPECT_EQ(veg(1)->imageName(), "Pizza_Veg1_3.png");
    EXPECT_EQ(v->knifeSprite->imageName(), "Pizza_Knife.png");
    until(second, 102);
    EXPECT_EQ(v->knifeSprite->position(), pizza::kKnifeRest);
    EXPECT_FALSE(v->knifeSprite->isRunningActions());
}

// What a miss sends back where, each 0.5 s after the finger lifts.
struct MissCase {
    const char* what;
    int phase;
    eng::Vec2 letGoAt;
};

class CutMissTest : public CutTest, public ::testing::WithParamInterface<MissCase> {
  protected:
    // Sets the phase up and returns the thing that is dragged in it and where it lives.
    std::pair<eng::Sprite*, eng::Vec2> prepare(int phase) {
        switch (phase) {
            case CutView::kPlateVegPicked:
                return {v->plateVegSprite, kPlateAt};
            case CutView::kKnifeWork:
                vegetableOnBoard(3);
                return {v->knifeSprite, pizza::kKnifeRest};
            default:
                readyForTheBowl(3);
                return {veg(3), vegBoardPos[3]};
        }
    }
};

TEST_P(CutMissTest, AMissGoesBackInHalfASecondAndAPickMidWayHoldsIt) {
    const MissCase& c = GetParam();
    auto [thing, home] = prepare(c.phase);
    d.press(centre(thing));
    ASSERT_TRUE(v->isDragging) << c.what;
    d.move(c.letGoAt);
    d.release(c.letGoAt);
    const uint64_t letGo = now();
    EXPECT_EQ(v->cutPhase, c.phase) << c.what;
    until(letGo, 29);
    EXPECT_NE(thing->position(), home) << c.what;
    if (c.phase == CutView::kKnifeWork) {
        EXPECT_TRUE(app::isArmed<&CutView::changeKnife>(*v));
    }
    until(letGo, 30);
    EXPECT_EQ(thing->position(), home) << c.what;
    if (c.phase == CutView::kKnifeWork) {
        EXPECT_FALSE(app::isArmed<&CutView::changeKnife>(*v));
        EXPECT_EQ(thing->imageName(), "Pizza_Knife.png");
    }

    // Let go again and caught on the way back: the child holds it, the glide gives up.
    d.press(centre(thing));
    d.move(c.letGoAt);
    d.release(c.letGoAt);
    d.frames(12);
    if (c.phase == CutView::kKnifeWork) {
        d.press(centre(thing));  // a moving knife is not picked
        EXPECT_FALSE(v->isDragging);
        return;
    }
    d.press(centre(thing));
    ASSERT_TRUE(v->isDragging) << c.what;
    d.move({300, 200});
    d.wait(0.5);
    EXPECT_EQ(thing->position(), (eng::Vec2{300, 200})) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Phases, CutMissTest,
                         ::testing::Values(MissCase{"plate vegetable", 1, {300, 650}},
                                           MissCase{"knife", 2, {200, 650}},
                                           MissCase{"cut vegetable", 3, {300, 150}}));

TEST_F(CutTest, ThePlateVegetableCaughtOnItsWayToTheBoardStaysInHandAndCanBeDroppedAgain) {
    d.press(centre(v->plateVegSprite));
    d.move(vegBoardPos[1]);  // dropped: it flies onto the board for 0.3 s
    d.release(vegBoardPos[1]);
    d.frames(5);
    d.press(centre(v->plateVegSprite));
    ASSERT_TRUE(v->isDragging);
    EXPECT_EQ(v->cutPhase, CutView::kPlateVegPicked);
    d.move({700, 600});
    d.release({700, 600});
    d.wait(0.6);
    // Not shrunk away on the way: back on the plate, whole, and it can be carried again.
    EXPECT_EQ(v->plateVegSprite->position(), kPlateAt);
    EXPECT_EQ(v->plateVegSprite->scale(), 1);
    d.drag(centre(v->plateVegSprite), vegBoardPos[1], 4);
    EXPECT_EQ(v->cutPhase, CutView::kKnifeWork);
}

TEST_F(CutTest, TheHandOverRidesBowlAndPlateOutAndFadesToThePizzaAfterTheSeventh) {
    readyForTheBowl(7);
    d.press(centre(veg(7)));
    d.move(kFillingAt);
    const uint64_t drop = now();
    EXPECT_FALSE(v->isDragging);
    EXPECT_EQ(v->vegNo, pizza::kAllCut);
    EXPECT_EQ(v->cutStage, 1);
    EXPECT_EQ(v->cutPhase, CutView::kWaitingForPlate);
    EXPECT_EQ(v->bowlVegSprite->imageName(), "Pizza_BowlVeg7.png");
    // The eighth plate image: the pack's "well done" star.
    EXPECT_EQ(v->plateVegSprite->imageName(), "Pizza_PlateVeg8.png");
    d.release(kFillingAt);

    until(drop, 17);
    EXPECT_EQ(v->bowlVegSprite->scale(), 0);
    EXPECT_NE(veg(7)->scale(), 0);
    until(drop, 18);
    EXPECT_EQ(v->bowlVegSprite->scale(), 1);
    EXPECT_EQ(veg(7)->scale(), 0);
    EXPECT_EQ(veg(7)->position(), kFillingAt);
    until(drop, 36);
    EXPECT_EQ(v->plateSprite->position(), kPlateAt);  // rides out from 0.6 s
    until(drop, 59);
    EXPECT_TRUE(app::isArmed<&CutView::redirToPizza>(*v));
    until(drop, 60);
    EXPECT_FALSE(app::isArmed<&CutView::redirToPizza>(*v));
    EXPECT_EQ(d.screen(), "CutView");
    // The fade freezes the board from the next frame and shows the pizza half-way through.
    until(drop, 90);
    EXPECT_EQ(d.screen(), "CutView");
    until(drop, 91);
    EXPECT_EQ(d.screen(), "PizzaView");
}

TEST_F(CutTest, AfterTheSeventhTheBackKeyKeepsTheBoardAndTheStarCannotBePicked) {
    readyForTheBowl(7);
    d.press(centre(veg(7)));
    d.move(kFillingAt);
    const uint64_t drop = now();
    d.release(kFillingAt);
    d.wait(0.5);
    d.keyBack();  // cancels the switch to the pizza
    until(drop, 65);
    EXPECT_EQ(v->plateVegSprite->scale(), 0);
    EXPECT_NE(v->plateVegSprite->position(), (eng::Vec2{1500, 612}));
    until(drop, 66);  // out at 1.1 s: the star shows and rides back with the plate
    EXPECT_EQ(v->plateVegSprite->scale(), 1);
    EXPECT_EQ(v->plateVegSprite->position(), (eng::Vec2{1500, 612}));
    EXPECT_EQ(v->plateSprite->position(), (eng::Vec2{1500, 612}));
    EXPECT_EQ(v->bowlVegSprite->position(), (eng::Vec2{1500, 255}));
    EXPECT_EQ(v->bowlVegSprite->scale(), 0);
    until(drop, 126);
    EXPECT_EQ(v->plateSprite->position(), kPlateAt);
    EXPECT_EQ(v->plateVegSprite->position(), kPlateAt);
    EXPECT_EQ(v->bowlVegSprite->position(), kFillingAt);
    EXPECT_EQ(v->bowlSprite->position(), (eng::Vec2{888, 256}));
    d.wait(2);
    EXPECT_EQ(d.screen(), "CutView");
    EXPECT_EQ(d.drawnCount("Pizza_PlateVeg8.png"), 1);

    const int picks = d.soundCount("tool_pick_up.mp3");
    d.press(kPlateAt);
    d.move(vegBoardPos[7]);
    d.release(vegBoardPos[7]);
    EXPECT_FALSE(v->isDragging);
    EXPECT_EQ(v->cutPhase, CutView::kWaitingForPlate);
    EXPECT_EQ(v->vegNo, pizza::kAllCut);
    EXPECT_EQ(d.soundCount("tool_pick_up.mp3"), picks);
    EXPECT_EQ(v->plateVegSprite->position(), kPlateAt);
}

TEST_F(CutTest, EveryVegetableIsCutAndCarriedToTheBowlInTurn) {
    for (int n = 1; n <= pizza::kVegetables; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(v->plateVegSprite->imageName(), app::numbered("Pizza_PlateVeg%d.png", n));
        vegetableOnBoard(n);
        knifeOnVegetable();
        for (int tap = 1; tap <= pizza::tapsToCut(n); ++tap) cutTap();
        EXPECT_EQ(v->cutPhase, CutView::kToTheBowl);
        d.wait(2);
        const std::string last = "Pizza_Veg" + std::to_string(n) + "_" +
                                 std::to_string(pizza::tapsToCut(n) + 1) + ".png";
        EXPECT_EQ(veg(n)->imageName(), last);
        EXPECT_EQ(v->knifeSprite->position(), pizza::kKnifeRest);
        d.drag(centre(veg(n)), kFillingAt, 6);
        EXPECT_EQ(v->vegNo, n + 1);
        d.wait(2.2);
    }
    EXPECT_EQ(d.screen(), "PizzaView");
}

}  // namespace
