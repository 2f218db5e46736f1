// The dentist: the waiting room opens onto the treatment, whose six steps go in order, each with
// the one tool that pulses.

#include "activities/care/DentiestView.h"
#include "cake_fixture.h"
#include "menus/setting_penal.h"

namespace {

constexpr eng::Vec2 kMouth{453, 419};
constexpr eng::Vec2 kAway{600, 650};  // nowhere near the mouth

class DentistTest : public cake_test::CakeTest {
  protected:
    void SetUp() override {
        v = &startScreen<DentiestView>("DentiestView");
        d.frames(1);
    }

    void openTreatment() {
        d.tap(centre(v->startButton));
        d.wait(1.4);  // grown in 0.3 s, the panel in 1.3 s after the tap
    }
    eng::Sprite* icon(int n) const { return v->toolIcons[n]; }
    eng::Vec2 iconAt(int n) const { return icon(n)->position(); }
    void showPage(int page) {
        if (v->toolPage == page) return;
        d.tap(centre(page > v->toolPage ? v->downArrow : v->upArrow));
        d.wait(0.9);
    }
    // Picks the step's tool at its panel place and carries it over the given points.
    void carry(int tool, const std::vector<eng::Vec2>& points, bool lift = true) {
        showPage((tool - 1) / 3);
        const eng::Vec2 grip = iconAt(tool);
        d.press(grip);
        for (eng::Vec2 p : points) d.move(p);
        if (lift) d.release(points.empty() ? grip : points.back());
    }
    void removeDots() {
        carry(1, {v->blackDots[1]->position(), v->blackDots[2]->position()});
        d.wait(0.6);
    }
    // Step 2 to its end: the paste goes on, then 88 strokes over the mouth.
    void brush() {
        d.tap(iconAt(2));
        d.wait(2.0);
        d.press(v->brushSprite->position());
        for (int i = 0; i < 88; ++i) d.move(kMouth);
        d.release(kMouth);
        d.wait(0.7);
    }
    bool panelOpen() const {
        return v->settingPanel->settingButtons[1]->tag() == setting_penal::kTagActive;
    }

    DentiestView* v = nullptr;
};

TEST_F(DentistTest, TheTreatmentTakesNoTouchBeforeItHasGrownAndASecondStartTapLeavesItWhole) {
    EXPECT_EQ(v->currentStep, 1);
    EXPECT_EQ(d.soundCount("girl_sad.mp3"), 1);
    EXPECT_FLOAT_EQ(v->treatmentLayer->scaleX(), 0.0f);
    EXPECT_EQ(v->toolPanel->position(), (eng::Vec2{200, 0}));
    // Icon 1's panel place: nothing answers while the waiting room shows.
    d.tap(iconAt(1));
    EXPECT_EQ(d.soundCount("tool_pick.mp3"), 0);

    d.tap(centre(v->startButton));  // pressed in frame N
    EXPECT_EQ(d.soundCount("pop_up_open.mp3"), 1);
    d.frames(16);  // N + 17: still growing
    EXPECT_NE(v->treatmentLayer->scaleX(), 1.0f);
    d.tap(iconAt(1));
    EXPECT_FALSE(v->toolInHand);
    EXPECT_EQ(d.soundCount("tool_pick.mp3"), 0);
    d.wait(0.2);
    EXPECT_EQ(v->treatmentLayer->scaleX(), 1.0f);

    d.wait(1.0);
    EXPECT_EQ(v->toolPanel->position(), (eng::Vec2{0, 0}));
    d.tap(centre(v->startButton));
    EXPECT_EQ(d.soundCount("pop_up_open.mp3"), 2);
    d.wait(0.1);
    EXPECT_EQ(v->treatmentLayer->scaleX(), 1.0f);  // exactly: the gate tests 1.0
    d.wait(1.5);
    EXPECT_EQ(v->treatmentLayer->scaleX(), 1.0f);
    EXPECT_EQ(v->treatmentLayer->scaleY(), 1.0f);
    d.press(iconAt(1));
    EXPECT_TRUE(v->toolInHand);
}

TEST_F(DentistTest, OnlyThePulsingToolOfTheStepCanBePicked) {
    openTreatment();
    EXPECT_GT(icon(1)->numberOfRunningActions(), 0);
    d.tap(iconAt(2));
    d.tap(iconAt(3));
    EXPECT_EQ(d.soundCount("tool_pick.mp3"), 0);
    EXPECT_EQ(v->selectedTool, 0);

    removeDots();
    EXPECT_EQ(v->currentStep, 2);
    EXPECT_TRUE(v->toolDone[1]);
    EXPECT_EQ(icon(1)->opacity(), 180);
    EXPECT_EQ(icon(1)->imageName(), "DV_icon_1.png");
    EXPECT_EQ(iconAt(1), (eng::Vec2{939, 577}));
    d.tap(iconAt(1));  // finished: 180
    EXPECT_EQ(d.soundCount("tool_pick.mp3"), 1);

    d.tap(iconAt(2));
    EXPECT_EQ(icon(2)->opacity(), 250);
    EXPECT_EQ(d.soundCount("tool_pick.mp3"), 2);
    d.tap(iconAt(2));  // busy: 250
    EXPECT_EQ(d.soundCount("tool_pick.mp3"), 2);
}

TEST_F(DentistTest, ToolOneLetGoAfterOneDotHidesTheOtherAndTheNextPickShowsIt) {
    openTreatment();
    const eng::Vec2 dot1 = v->blackDots[1]->position();
    carry(1, {dot1, kAway});
    EXPECT_EQ(v->dotsRemoved, 1);
    EXPECT_EQ(d.soundCount("drop_fish.mp3"), 1);
    EXPECT_FALSE(v->toolInHand);
    EXPECT_EQ(v->selectedTool, 0);
    EXPECT_EQ(icon(1)->imageName(), "DV_icon_1.png");
    EXPECT_EQ(iconAt(1), (eng::Vec2{939, 577}));
    EXPECT_FALSE(v->blackDots[2]->isVisible());
    EXPECT_EQ(v->lipsSprite->imageName(), "lips_1.png");

    d.press(iconAt(1));
    EXPECT_EQ(icon(1)->imageName(), "DV_tool_1.png");
    EXPECT_TRUE(v->blackDots[2]->isVisible());
    d.move(dot1);  // the dot picked off before stays gone
    EXPECT_EQ(v->dotsRemoved, 1);
    EXPECT_EQ(v->lipsSprite->imageName(), "lips_3.png");
    EXPECT_EQ(icon(1)->position(), (eng::Vec2{dot1.x - 40, dot1.y}));
    d.move(v->blackDots[2]->position());
    EXPECT_EQ(v->currentStep, 2);
    EXPECT_EQ(v->dotsRemoved, 0);
    EXPECT_EQ(d.soundCount("success_particle_4.mp3"), 1);
}

TEST_F(DentistTest, BrushingTakesEightyEightStrokesOnTheMouthWithTheSoundAtMostEveryHalfSecond) {
    openTreatment();
    removeDots();
    d.tap(iconAt(2));
    EXPECT_TRUE(v->dustSprite->isVisible());
    d.wait(1.6);
    EXPECT_EQ(v->brushSprite->imageName(), "Brush_paste.png");
    EXPECT_EQ(v->brushSprite->position(), v->brushHome);
    EXPECT_FALSE(v->toolInHand);
    d.wait(0.3);
    EXPECT_TRUE(v->toolInHand);  // the brush follows the finger by itself

    d.press(v->brushSprite->position());
    for (int i = 0; i < 10; ++i) d.move(kAway);
    EXPECT_EQ(v->dustSprite->opacity(), 255);
    EXPECT_EQ(v->brushSprite->position(), (eng::Vec2{kAway.x + 80, kAway.y}));
    for (int i = 0; i < 87; ++i) d.move(kMouth);
    EXPECT_EQ(v->dustSprite->opacity(), 81);
    EXPECT_EQ(v->currentStep, 2);
    // 87 strokes a frame apart: the sound started at strokes 1, 32 and 63.
    EXPECT_EQ(d.soundCount("brushNew.mp3"), 3);
    d.move(kMouth);
    EXPECT_EQ(v->currentStep, 3);
    EXPECT_EQ(v->dustSprite->opacity(), 0);
    EXPECT_TRUE(v->toolDone[2]);
    EXPECT_EQ(icon(2)->opacity(), 180);
    EXPECT_FALSE(v->toolInHand);
    // The chime comes after the brushing is silenced, not before.
    EXPECT_EQ(d.runtime().audio->log.back(), "play success_particle_4.mp3");
    d.release(kMouth);
    d.wait(0.6);
    EXPECT_EQ(v->brushSprite->position(), (eng::Vec2{1934, 251}));
    EXPECT_EQ(v->brushSprite->imageName(), "Brush.png");
}

TEST_F(DentistTest, TheRinsingHoldsToolsThreeToFiveUntilSevenAndAHalfSecondsAfterTheDrop) {
    openTreatment();
    removeDots();
    brush();
    carry(3, {kAway}, false);
    EXPECT_EQ(icon(3)->imageName(), "DV_tool_3.png");
    d.move(kMouth);  // dropped in frame D
    EXPECT_EQ(icon(3)->position(), (eng::Vec2{408, 291}));
    EXPECT_TRUE(v->toolDone[3]);
    EXPECT_FALSE(v->toolInHand);
    for (int n = 3; n <= 5; ++n) EXPECT_EQ(icon(n)->opacity(), 250) << n;
    EXPECT_FALSE(icon(4)->isVisible());
    d.release(kMouth);  // D + 1

    d.frames(148);  // D + 149
    EXPECT_EQ(v->currentStep, 3);
    EXPECT_TRUE(v->waterSprites[3]->isVisible());
    d.frames(1);  // D + 150: 2.5 s
    EXPECT_EQ(v->currentStep, 4);
    EXPECT_EQ(icon(3)->opacity(), 180);
    EXPECT_EQ(icon(3)->imageName(), "DV_icon_3.png");
    EXPECT_FALSE(v->waterSprites[3]->isVisible());  // she rinses
    EXPECT_EQ(v->lipsSprite->imageName(), "lips_1.png");

    showPage(1);  // D + 206
    EXPECT_TRUE(icon(4)->isVisible());
    d.tap(iconAt(4));  // D + 208: current, but the rinsing goes on: 250
    EXPECT_FALSE(v->toolInHand);
    EXPECT_EQ(icon(4)->opacity(), 250);
    d.frames(449 - 208);  // D + 449
    EXPECT_EQ(icon(4)->opacity(), 250);
    d.frames(1);  // D + 450: 7.5 s after the drop
    for (int n = 3; n <= 5; ++n) EXPECT_EQ(icon(n)->opacity(), 255) << n;
    EXPECT_EQ(v->lipsSprite->imageName(), "lips_3.png");
    EXPECT_TRUE(v->waterSprites[1]->isVisible());

    // Icon 3 is back at 255 but is not the step's tool: only tool 4 answers.
    showPage(0);
    d.tap(iconAt(3));
    EXPECT_FALSE(v->toolInHand);
    showPage(1);
    carry(4, {kMouth});
    EXPECT_EQ(icon(4)->position(), (eng::Vec2{410, 323}));
    d.wait(2.5);
    EXPECT_EQ(v->currentStep, 5);
    EXPECT_FALSE(v->waterSprites[1]->isVisible());
}

// Tool 4 rests at the mouth for 2.5 s after its drop, as busy as tool 3 is while it rests: a
// touch on it there must not take it back into the hand and undo the drop.
TEST_F(DentistTest, ToolFourRestingAtTheMouthIsBusyUntilItsStepEnds) {
    openTreatment();
    removeDots();
    brush();
    carry(3, {kMouth});
    d.wait(7.6);
    carry(4, {kMouth});  // dropped in frame D, released in D + 1
    EXPECT_EQ(iconAt(4), (eng::Vec2{410, 323}));
    EXPECT_EQ(icon(4)->opacity(), 250);
    d.tap(iconAt(4));  // D + 3
    EXPECT_FALSE(v->toolInHand);
    d.press(iconAt(4));  // D + 4
    d.move(kAway);
    d.release(kAway);  // D + 6
    EXPECT_EQ(iconAt(4), (eng::Vec2{410, 323}));
    EXPECT_EQ(d.soundCount("pouring_water.mp3"), 2);  // tool 3's and tool 4's, no replay
    d.frames(149 - 6);                                // D + 149
    EXPECT_EQ(v->currentStep, 4);
    d.frames(1);  // D + 150: 2.5 s after the drop
    EXPECT_EQ(v->currentStep, 5);
    EXPECT_TRUE(v->toolDone[4]);
    EXPECT_EQ(icon(4)->opacity(), 180);
}

TEST_F(DentistTest, AToolLetGoAwayFromTheMouthReturnsToItsPanelPlaceWithItsIcon) {
    openTreatment();
    removeDots();
    brush();
    carry(3, {kAway});
    EXPECT_EQ(v->currentStep, 3);
    EXPECT_EQ(iconAt(3), (eng::Vec2{934, 251}));
    EXPECT_EQ(icon(3)->imageName(), "DV_icon_3.png");
    EXPECT_FLOAT_EQ(icon(3)->scaleX(), 0.6f);
    EXPECT_EQ(v->selectedTool, 0);
    EXPECT_FALSE(v->toolDone[3]);
}

TEST_F(DentistTest, TheSettingsPanelOpensOnTheFirstTouchEndAfterTheSixthStep) {
    openTreatment();
    removeDots();
    brush();
    carry(3, {kMouth});
    d.wait(7.6);
    carry(4, {kMouth});
    d.wait(2.6);
    carry(5, {kMouth});
    EXPECT_EQ(icon(5)->imageName(), "DV_tool_5.png");
    EXPECT_EQ(d.soundCount("ooch-03.mp3"), 1);
    d.wait(1.3);
    EXPECT_EQ(v->currentStep, 6);
    EXPECT_EQ(icon(5)->imageName(), "DV_tool_5.png");  // keeps its picture
    EXPECT_EQ(iconAt(5), (eng::Vec2{938, 419}));
    EXPECT_FALSE(panelOpen());

    carry(6, {kMouth}, false);
    EXPECT_TRUE(v->toolDone[6]);
    EXPECT_EQ(d.soundCount("ooooh.mp3"), 1);
    EXPECT_FALSE(panelOpen());
    d.release(kMouth);
    EXPECT_TRUE(panelOpen());
    d.wait(1.3);
    EXPECT_EQ(v->currentStep, DentiestView::kDone);
    EXPECT_EQ(icon(6)->imageName(), "DV_icon_6.png");
    EXPECT_EQ(d.particles("success (7).plist"), 1);
}

}  // namespace
