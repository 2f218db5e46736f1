// The oven: one tap a step, each step answering only its own target.

#include "activities/cake/cakeMakerView_2.h"
#include "cake_fixture.h"

namespace {

using cake_test::CakeTest;

class OvenTest : public CakeTest {
  protected:
    void SetUp() override {
        d.setVar("WhichFlavour", "7");
        v = &startScreen<cakeMakerView_2>("cakeMakerView_2");
        d.frames(1);
    }
    eng::Vec2 door() const { return centre(v->doorFrame[1]); }
    eng::Vec2 ovenSwitch() const { return centre(v->ovenSwitch); }

    cakeMakerView_2* v = nullptr;
};

TEST_F(OvenTest, StepsRunCloseSwitchOnBakeSwitchOffOpenAndEachIgnoresTheOtherTarget) {
    EXPECT_EQ(d.drawnCount("cakeFlavour_7.png"), 1);
    EXPECT_TRUE(v->doorFrame[1]->isVisible());
    EXPECT_FALSE(v->doorFrame[3]->isVisible());

    d.tap(ovenSwitch());  // the door is open: the switch does nothing
    d.wait(0.7);
    EXPECT_EQ(v->seqNo, 1);
    EXPECT_EQ(d.soundCount("btnClick.mp3"), 0);
    EXPECT_EQ(v->ovenSwitch->imageName(), "Off.png");
    EXPECT_EQ(d.soundCount("press.mp3"), 0);

    d.tap(door());
    d.wait(0.5);
    EXPECT_EQ(v->seqNo, 1);  // the door is still closing
    d.wait(0.2);
    EXPECT_EQ(v->seqNo, 2);
    EXPECT_TRUE(v->doorFrame[3]->isVisible());
    EXPECT_FALSE(v->doorFrame[1]->isVisible());
    EXPECT_FALSE(v->doorFrame[2]->isVisible());

    // Switch on; the press is handled in its own frame, from which the bake counts.
    d.press(ovenSwitch());
    const auto pressFrame = static_cast<int>(d.director().frameCount());
    const auto framesSincePress = [&] {
        return static_cast<int>(d.director().frameCount()) - pressFrame;
    };
    EXPECT_EQ(v->ovenSwitch->imageName(), "On.png");
    EXPECT_EQ(v->ovenSwitch->opacity(), 250);
    EXPECT_TRUE(v->loadingBar->isVisible());
    EXPECT_TRUE(v->progressArrow->isVisible());
    d.release(ovenSwitch());

    d.tap(ovenSwitch());  // baking: ignored
    d.tap(door());        // the oven is on: ignored
    EXPECT_EQ(d.soundCount("press.mp3"), 1);
    EXPECT_EQ(d.soundCount("btnClick.mp3"), 1);
    d.wait(5.6);
    EXPECT_EQ(v->progressArrow->position(), (eng::Vec2{605, 578}));

    d.frames(539 - framesSincePress());
    EXPECT_EQ(v->seqNo, 2);
    EXPECT_EQ(v->ovenSwitch->opacity(), 250);
    d.frames(1);  // 9.0 s
    EXPECT_EQ(v->seqNo, 3);
    EXPECT_EQ(v->ovenSwitch->opacity(), 255);
    EXPECT_EQ(d.soundCount("maschine_done.mp3"), 1);

    d.tap(door());  // still on: ignored
    EXPECT_EQ(v->seqNo, 3);
    d.tap(ovenSwitch());
    EXPECT_EQ(v->seqNo, 4);
    EXPECT_EQ(v->ovenSwitch->imageName(), "Off.png");
    EXPECT_FALSE(v->loadingBar->isVisible());
    EXPECT_FALSE(v->progressArrow->isVisible());
    d.tap(ovenSwitch());  // off already: nothing more
    EXPECT_EQ(d.soundCount("press.mp3"), 2);

    d.tap(centre(v->doorFrame[3]));
    EXPECT_EQ(v->seqNo, 4);
    d.wait(0.3);
    EXPECT_EQ(d.particles("success (7).plist"), 1);
    d.wait(2.2);  // 2.5 s after the tap
    EXPECT_EQ(d.screen(), "cakeMakerView_2");
    d.wait(0.5);  // the fade switches at 2.6 + 0.25 s
    EXPECT_EQ(d.screen(), "cakeMakerView_3");
    EXPECT_EQ(d.drawnCount("cm_cake_7.png"), 1);
}

TEST_F(OvenTest, QuickTapsOnTheClosingDoorStillLeaveTheBakeToDo) {
    for (int i = 0; i < 4; ++i) {
        d.tap(door());
        d.frames(4);
    }
    d.wait(1.0);
    EXPECT_EQ(v->seqNo, 2);
    EXPECT_TRUE(v->doorFrame[3]->isVisible());
}

TEST_F(OvenTest, LiftingOrMovingAFingerChangesNothing) {
    d.release(door());
    d.move(ovenSwitch());
    d.cancel(door());
    d.wait(1.0);
    EXPECT_EQ(v->seqNo, 1);
    EXPECT_TRUE(v->doorFrame[1]->isVisible());
}

}  // namespace
