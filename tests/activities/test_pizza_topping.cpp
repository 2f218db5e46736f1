// The pizza: bowls chosen and used up, pieces placed, the celebration, the bake and the back key.

#include "activities/pizza/PizzaView.h"
#include "app/opacity.h"
#include "app/timers.h"
#include "menus/setting_penal.h"
#include "pizza_fixture.h"

namespace {

constexpr eng::Vec2 kOnPizza{483, 423};
constexpr const char* kCelebration = "success (7).plist";

class PizzaViewTest : public pizza_test::PizzaTest {
  protected:
    void SetUp() override {
        v = &startScreen<PizzaView>("PizzaView");
        d.frames(1);
    }
    eng::Sprite* bowl(int k) const { return v->bowlSprites[static_cast<size_t>(k)]; }
    // Where bowl k stands now (bowls waiting off the right edge still answer there).
    eng::Vec2 at(int k) const { return bowl(k)->position(); }
    int pieces(int k) const {
        return static_cast<int>(d.showing(app::numbered("Pizza_DecorFood%d.png", k)).size());
    }
    void topWith(int k, int taps) {
        d.tap(at(k));
        for (int i = 0; i < taps; ++i) d.tap(kOnPizza + eng::Vec2{float(i % 5) * 20, 0});
    }
    // Bowls 4 and 5 used up and bowl 6 one piece short: the next piece starts the bake.
    void oneTapFromBaking() {
        d.wait(1.5);  // the first set in place, so only the second waits off the edge
        for (int k = 4; k <= 5; ++k) app::setOpacity(bowl(k), app::Opacity::UsedUp);
        v->toppingCount[6] = PizzaView::kPiecesPerBowl - 1;
        d.tap(at(6));
        ASSERT_EQ(v->selectedBowl, 6);
    }

    PizzaView* v = nullptr;
};

TEST_F(PizzaViewTest, ABowlGivesTwentyPiecesThenGreysOutAndTheTwentyFirstPlacesNothing) {
    d.wait(1.5);
    topWith(1, PizzaView::kPiecesPerBowl - 1);
    EXPECT_EQ(pieces(1), 19);
    EXPECT_TRUE(app::isActive(bowl(1)));
    EXPECT_TRUE(bowl(1)->isRunningActions());  // the chosen bowl's pulse

    d.tap(kOnPizza);
    EXPECT_EQ(pieces(1), 20);
    EXPECT_TRUE(app::hasOpacity(bowl(1), app::Opacity::UsedUp));
    EXPECT_FALSE(bowl(1)->isRunningActions());
    EXPECT_EQ(bowl(1)->scale(), 1);

    const int sounds = d.soundCount("tool_pick_up.mp3");
    d.tap(kOnPizza);  // the empty bowl is still chosen: a sound, no piece
    EXPECT_EQ(d.soundCount("tool_pick_up.mp3"), sounds + 1);
    EXPECT_EQ(pieces(1), 20);
    EXPECT_EQ(v->toppingCount[1], 21);
    d.tap(at(1));  // and it cannot be chosen again
    EXPECT_EQ(d.soundCount("tool_pick_up.mp3"), sounds + 1);
}

TEST_F(PizzaViewTest, APieceLandsOnlyInsideTheMiddleOfTheBaseAndOnlyWithABowlChosen) {
    d.wait(1.5);
    d.tap(kOnPizza);  // no bowl yet: the sound only
    EXPECT_EQ(d.soundCount("tool_pick_up.mp3"), 1);
    d.tap(at(2));
    // The drop area is the base at 0.6: 240 x 204 around (483, 423), edges included.
    struct Point {
        eng::Vec2 p;
        bool lands;
    };
    const Point points[] = {
        {{363, 423}, true}, {{362.5f, 423}, false}, {{603, 423}, true}, {{603.5f, 423}, false},
        {{483, 525}, true}, {{483, 525.5f}, false}, {{483, 321}, true}, {{483, 320.5f}, false},
    };
    int placed = 0;
    for (const Point& point : points) {
        d.tap(point.p);
        placed += point.lands ? 1 : 0;
        EXPECT_EQ(pieces(2), placed) << point.p.x << "," << point.p.y;
    }
    const eng::Node* piece = d.showing("Pizza_DecorFood2.png").front();
    EXPECT_LE(piece->rotation(), 30);
    EXPECT_GE(piece->rotation(), -30);
}

TEST_F(PizzaViewTest, TheCelebrationComesAtTheEndOfTheFirstTapAfterBowlsOneTwoAndThree) {
    d.wait(1.5);
    topWith(1, 1);
    topWith(2, 1);
    d.tap(at(3));
    d.press(kOnPizza);
    EXPECT_TRUE(v->bowlUsedFlags[3]);
    d.wait(0.5);
    EXPECT_EQ(d.particles(kCelebration), 0);  // not until the finger lifts
    EXPECT_FALSE(v->settingPanel->settingButtons[1]->isRunningActions());
    d.release(kOnPizza);
    EXPECT_FALSE(v->bowlUsedFlags[1]);
    EXPECT_TRUE(v->bowlUsedFlags[2]);
    EXPECT_TRUE(v->settingPanel->settingButtons[1]->isRunningActions());
    d.wait(0.2);
    EXPECT_EQ(d.particles(kCelebration), 1);

    topWith(3, 3);  // bowl 1's flag is down: nothing more
    EXPECT_FALSE(v->bowlUsedFlags[1]);
    topWith(1, 1);  // a piece from bowl 1 again: the celebration again
    EXPECT_FALSE(v->bowlUsedFlags[1]);
}

TEST_F(PizzaViewTest, BowlsFourToNineNeverCelebrate) {
    // Each laid out where a finger can choose it alone.
    for (int k = 4; k <= PizzaView::kBowls; ++k) {
        bowl(k)->setPosition({250, 130 + 95 * float(k - 4)});
        topWith(k, 2);
    }
    EXPECT_EQ(pieces(9), 2);
    EXPECT_FALSE(v->bowlUsedFlags[1] || v->bowlUsedFlags[2] || v->bowlUsedFlags[3]);
    d.wait(0.5);
    EXPECT_EQ(d.particles(kCelebration), 0);
    EXPECT_FALSE(v->settingPanel->settingButtons[1]->isRunningActions());
}

TEST_F(PizzaViewTest, ChoosingABowlStopsOnlyPulsesBowlsSlidingInStillArrive) {
    d.wait(0.8);  // the first set is half-way in
    d.tap(at(1));
    EXPECT_EQ(v->selectedBowl, 1);
    EXPECT_TRUE(v->hintCircleSprite->isVisible());
    d.tap(at(2));
    EXPECT_EQ(v->selectedBowl, 2);
    EXPECT_EQ(bowl(1)->scale(), 1);
    d.wait(0.8);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(bowl(k)->position(), PizzaView::bowlPos[static_cast<size_t>(k)]) << k;
    EXPECT_FALSE(bowl(1)->isRunningActions());  // its pulse stopped with the second choice
    EXPECT_TRUE(bowl(2)->isRunningActions());
}

TEST_F(PizzaViewTest, TheFirstSetLeavesAndTheSecondComesIn) {
    d.wait(1.5);
    for (int k = 1; k <= 3; ++k) topWith(k, PizzaView::kPiecesPerBowl);
    EXPECT_EQ(v->selectedBowl, 0);
    EXPECT_FALSE(v->hintCircleSprite->isVisible());
    d.wait(1.0);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(bowl(k)->position().x, 1800) << k;
    for (int k = 4; k <= 6; ++k)
        EXPECT_EQ(bowl(k)->position(), PizzaView::bowlPos[static_cast<size_t>(k)]) << k;
}

TEST_F(PizzaViewTest, TheBakeFlickersFromItsStartAndEndsTenSecondsLater) {
    oneTapFromBaking();
    d.press(kOnPizza);
    const uint64_t bake = now();
    d.release(kOnPizza);
    EXPECT_EQ(v->grillSprite->imageName(), "Pizza_Grill1.png");
    until(bake, 29);
    EXPECT_EQ(v->grillSprite->imageName(), "Pizza_Grill1.png");
    until(bake, 30);
    EXPECT_EQ(v->grillSprite->imageName(), "Pizza_Grill2.png");
    until(bake, 90);  // the slide starts on a Grill2 frame
    EXPECT_EQ(v->grillSprite->imageName(), "Pizza_Grill2.png");
    EXPECT_EQ(v->grillSprite->position(), (eng::Vec2{-489, 418}));
    until(bake, 150);
    EXPECT_EQ(v->grillSprite->position(), (eng::Vec2{489, 418}));
    EXPECT_EQ(v->plateSprite->position(), (eng::Vec2{1500, 425}));
    until(bake, 599);
    EXPECT_TRUE(app::isArmed<&PizzaView::showBakedPizza>(*v));
    until(bake, 600);
    EXPECT_FALSE(app::isArmed<&PizzaView::showBakedPizza>(*v));
    EXPECT_EQ(v->bakedBorderSprite->opacity(), 255);
    until(bake, 600 + 150);
    EXPECT_EQ(v->grillSprite->position(), (eng::Vec2{-489, 418}));
    EXPECT_EQ(v->plateSprite->position(), (eng::Vec2{481, 425}));
    until(bake, 600 + 210);
    for (int k = 7; k <= 9; ++k)
        EXPECT_EQ(bowl(k)->position(), PizzaView::bowlPos[static_cast<size_t>(k)]) << k;
}

TEST_F(PizzaViewTest, TheBackKeyDuringTheBakeCancelsTheBakedPizzaForGood) {
    oneTapFromBaking();
    d.tap(kOnPizza);
    d.wait(5);
    d.keyBack();
    d.wait(20);
    EXPECT_EQ(v->grillSprite->position(), (eng::Vec2{489, 418}));
    EXPECT_EQ(v->plateSprite->position(), (eng::Vec2{1500, 425}));
    for (int k = 7; k <= 9; ++k) EXPECT_EQ(bowl(k)->position().x, 1800) << k;
    EXPECT_FALSE(app::isArmed<&PizzaView::showBakedPizza>(*v));
}

}  // namespace
