// The party table: taps empty the tubs and the glass, slices dragged to a face are eaten.

#include <vector>

#include "activities/snacks/EatingView.h"
#include "menus/hint.h"
#include "snacks_fixture.h"

namespace {

constexpr eng::Vec2 kPizzaMiddle{700, 188};
constexpr eng::Vec2 kCakeMiddle{421, 196};
constexpr eng::Vec2 kAwayFromFaces{500, 330};

class EatingTest : public snacks_test::SnackTest<EatingView> {
  protected:
    eng::Vec2 mouth(int girl) const { return v->mouthTargets[girl]->position(); }
    void tapTimes(eng::Vec2 p, int n) {
        for (int i = 0; i < n; ++i) d.tap(p);
    }
    // Everything but the last cake slice.
    void eatAndDrinkAllButOneSlice() {
        tapTimes(v->corn1Sprite->position(), 4);
        tapTimes(v->corn2Sprite->position(), 4);
        tapTimes(v->glassSprite->position(), 5);
        for (int k = 0; k < EatingView::kPizzaSlices; ++k) d.drag(kPizzaMiddle, mouth(1));
        for (int k = 0; k < EatingView::kCakeSlices - 1; ++k) d.drag(kCakeMiddle, mouth(2));
    }
};

TEST_F(EatingTest, TubsAndTheGlassEmptyTapByTapThenIgnoreTaps) {
    struct Case {
        eng::Sprite* EatingView::*item;
        int EatingView::*done;
        const char* pattern;
        int taps;  // to the last picture
        int arrow;
    };
    const Case cases[] = {
        {&EatingView::corn1Sprite, &EatingView::corn1Done, "EV_corn1_%d.png", 4, 1},
        {&EatingView::corn2Sprite, &EatingView::corn2Done, "EV_corn2_%d.png", 4, 2},
        {&EatingView::glassSprite, &EatingView::glassDone, "EV_glass_%d.png", 5, 3},
    };
    for (const Case& c : cases) {
        eng::Sprite* item = v->*c.item;
        const eng::Vec2 at = item->position();
        tapTimes(at, c.taps - 1);
        EXPECT_EQ(item->imageName(), app::numbered(c.pattern, c.taps));
        EXPECT_EQ(v->*c.done, 0);
        EXPECT_EQ(item->opacity(), 255);
        d.tap(at);
        EXPECT_EQ(item->imageName(), app::numbered(c.pattern, c.taps + 1));
        EXPECT_EQ(v->*c.done, 1);
        EXPECT_EQ(item->opacity(), 250);
        EXPECT_FALSE(v->arrowSprites[c.arrow]->isVisible());
        tapTimes(at, 3);  // finished: nothing changes
        EXPECT_EQ(item->imageName(), app::numbered(c.pattern, c.taps + 1));
    }
    EXPECT_EQ(d.runtime().audio->effects.size(), 0u);  // the taps play no sound
    // Each finished item sparkles where it stands.
    d.wait(0.1);
    const std::vector<Burst> expected = {
        {"fruit.plist", {64, 218}}, {"fruit.plist", {204, 211}}, {"fruit.plist", {884, 224}}};
    EXPECT_EQ(bursts(), expected);
}

TEST_F(EatingTest, ATubTapThatAlsoLiesOnASliceAdvancesTheTubAndPicksTheSlice) {
    // A slice pushed over corn tub 1, as a child might have left it.
    v->pizzaSlices[2]->setPosition(v->corn1Sprite->position());
    d.press(v->corn1Sprite->position());
    EXPECT_EQ(v->corn1Taps, 2);
    EXPECT_EQ(v->corn1Sprite->imageName(), "EV_corn1_2.png");
    EXPECT_TRUE(v->isDragging);
    EXPECT_EQ(v->selectedPizza, 2);
    EXPECT_EQ(d.soundCount("tool_pick.mp3"), 1);
}

TEST_F(EatingTest, TheLowestNumberedSliceUnderTheFingerIsPickedWhicheverIsOnTop) {
    ASSERT_EQ(d.find("EV_pizza_4.png"), v->pizzaSlices[4]);
    d.press(kPizzaMiddle);
    EXPECT_EQ(v->selectedPizza, 1);
    EXPECT_EQ(v->selectedCake, 0);
    d.release(kPizzaMiddle);
    d.press(kCakeMiddle);
    EXPECT_EQ(v->selectedCake, 1);
    EXPECT_EQ(v->selectedPizza, 0);
    // The hand hint went away at the first pick and stays away.
    EXPECT_EQ(v->hintLayer->handSprite->position(), Hint::kParked);
    EXPECT_FALSE(v->hintLayer->handSprite->isRunningActions());
}

TEST_F(EatingTest, ASliceLetGoAwayFromEveryFaceIsBackHomeAtOnceWithoutASound) {
    d.press(kPizzaMiddle);
    d.move(kAwayFromFaces);
    EXPECT_EQ(v->pizzaSlices[1]->position(), kAwayFromFaces);
    const size_t sounds = d.runtime().audio->effects.size();
    d.release(kAwayFromFaces);
    EXPECT_EQ(v->pizzaSlices[1]->position(), v->pizzaHomePos[1]);
    EXPECT_FALSE(v->isDragging);
    EXPECT_EQ(v->selectedPizza, 0);
    EXPECT_EQ(d.runtime().audio->effects.size(), sounds);
    EXPECT_EQ(v->pizzaEaten, 0);
}

TEST_F(EatingTest, ASliceMeetingAnyFaceIsEatenThereAndAnswersNoMoreTouches) {
    d.press(kCakeMiddle);
    d.move(mouth(3) + eng::Vec2{0, -30});  // meeting the mouth, not on it
    EXPECT_FALSE(v->isDragging);
    EXPECT_EQ(v->cakeEaten, 1);
    EXPECT_EQ(v->selectedCake, 0);
    EXPECT_EQ(d.soundCount("Eating.wav"), 1);
    EXPECT_EQ(d.soundCount("mmmm-01.mp3"), 1);
    d.move(kAwayFromFaces);  // the finger goes on, the slice does not follow
    d.release(kAwayFromFaces);
    d.wait(0.3);
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_EQ(bursts()[0], (Burst{"fruit.plist", mouth(3)}));
    d.wait(0.3);
    EXPECT_EQ(v->cakeSlices[1]->position(), mouth(3));
    EXPECT_FLOAT_EQ(v->cakeSlices[1]->scaleX(), 0);

    // Mended: a finger on the face while the slice still shrinks there does not take it again
    // (it would be eaten, and counted, a second time).
    d.press(kCakeMiddle);
    d.move(mouth(1));
    EXPECT_EQ(v->cakeEaten, 2);
    d.release(mouth(1));
    d.press(mouth(1));
    EXPECT_FALSE(v->isDragging);
    d.move(mouth(1) + eng::Vec2{5, 0});
    EXPECT_EQ(v->cakeEaten, 2);
}

TEST_F(EatingTest, TheLastThingFinishedBurstsAndOpensThePanelOnce) {
    eatAndDrinkAllButOneSlice();
    EXPECT_EQ(v->cakeDone, 0);
    EXPECT_EQ(v->pizzaDone, 1);
    EXPECT_FALSE(panelOpened());
    d.press(kCakeMiddle);
    d.move(mouth(2));
    EXPECT_EQ(v->cakeDone, 1);
    EXPECT_FALSE(panelOpened());  // completion waits for the finger to lift
    d.release(mouth(2));
    EXPECT_TRUE(panelOpened());
    EXPECT_EQ(v->corn1Done, 0);
    d.wait(0.2);
    EXPECT_EQ(d.particles("success (7).plist"), 1);
    // Before the last slice's own sparkle, which waits 0.2 s.
    const std::vector<Burst> shown = bursts();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], (Burst{"success (7).plist", {512, 384}}));
    // Later touches anywhere add nothing.
    d.tap(v->corn1Sprite->position());
    d.drag(kCakeMiddle, mouth(1));
    d.wait(0.5);
    EXPECT_EQ(d.particles("success (7).plist"), 1);
}

}  // namespace
