// The batter screen: the flavour panel's pages, picking and dropping, the tools' order and the
// hand-over to the oven.

#include <string>

#include "activities/cake/CakeMakerView.h"
#include "cake_fixture.h"

namespace {

using cake_test::CakeTest;

class BatterTest : public CakeTest {
  protected:
    void SetUp() override {
        v = &startScreen<CakeMakerView>("CakeMakerView");
        d.wait(0.7);  // the flavour panel has slid in
    }
    eng::Vec2 icon(int n) const { return centre(v->flavourIcon[n]); }
    eng::Vec2 bowl() const { return centre(v->bowlBack); }
    // A spot with nothing to pick or drop on.
    static constexpr eng::Vec2 kNowhere{880, 600};

    void pressArrow(eng::Sprite* arrow) { d.tap(centre(arrow)); }
    // Drops flavour `n` into the bowl and waits for the step to change.
    void doFlavourStep(int n) {
        d.drag(icon(n), bowl());
        d.wait(2.0);
    }
    // Plays the steps before `step` (2 water ... 5 mixer).
    void advanceTo(int step) {
        doFlavourStep(1);
        eng::Sprite* tools[] = {v->waterJug, v->egg, v->oilBottle};
        for (int s = 2; s < step; ++s) {
            d.drag(centre(tools[s - 2]), bowl());
            d.wait(2.0);
        }
        ASSERT_EQ(v->seqNo, step);
    }
    std::string var(const char* name) const { return d.var(name).value_or("?"); }

    CakeMakerView* v = nullptr;
};

TEST_F(BatterTest, PanelPagesThreeIconsAtATimeAndDisablesTheArrowsAtTheEnds) {
    EXPECT_EQ(v->upButton->opacity(), 180);
    EXPECT_EQ(v->downButton->opacity(), 255);
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(v->flavourIcon[n]->scale(), n <= 3 ? 1.0f : 0.0f) << n;

    pressArrow(v->upButton);  // disabled on page 0
    EXPECT_EQ(v->pageNo, 0);
    EXPECT_EQ(d.soundCount("btnClick.mp3"), 0);

    // Page by page to the end; each page shows only its own icons once the 0.3 s growth is over.
    const struct {
        int page, first, last, up, down;
    } pages[] = {{1, 4, 6, 255, 255}, {2, 7, 9, 255, 255}, {3, 10, 10, 255, 180}};
    for (const auto& want : pages) {
        pressArrow(v->downButton);
        d.wait(0.9);
        ASSERT_EQ(v->pageNo, want.page);
        for (int n = 1; n <= 10; ++n) {
            const bool shown = n >= want.first && n <= want.last;
            EXPECT_EQ(v->flavourIcon[n]->scale(), shown ? 1.0f : 0.0f)
                << "page " << want.page << " icon " << n;
        }
        EXPECT_EQ(v->upButton->opacity(), want.up);
        EXPECT_EQ(v->downButton->opacity(), want.down);
    }
    EXPECT_EQ(d.drawnCount("cm_flavour_10.png"), 1);
    EXPECT_EQ(d.drawnCount("cm_flavour_1.png"), 0);

    pressArrow(v->downButton);  // disabled on page 3
    d.wait(0.6);
    EXPECT_EQ(v->pageNo, 3);

    pressArrow(v->upButton);
    d.wait(0.9);
    EXPECT_EQ(v->pageNo, 2);
    EXPECT_EQ(v->flavourIcon[7]->scale(), 1.0f);
    EXPECT_EQ(v->downButton->opacity(), 255);
}

TEST_F(BatterTest, ArrowIgnoresTapsForHalfASecondAfterAPress) {
    d.press(centre(v->downButton));  // handled in this frame; the lock counts from it
    d.release(centre(v->downButton));
    EXPECT_EQ(v->downButton->opacity(), 250);
    EXPECT_EQ(v->pageNo, 1);

    d.frames(10);
    pressArrow(v->downButton);  // still pressed: nothing
    EXPECT_EQ(v->pageNo, 1);
    EXPECT_EQ(d.soundCount("btnClick.mp3"), 1);

    d.frames(16);  // 29 frames after the press
    EXPECT_EQ(v->downButton->opacity(), 250);
    d.frames(1);  // 30 frames: 0.5 s
    EXPECT_EQ(v->downButton->opacity(), 255);
    pressArrow(v->downButton);
    EXPECT_EQ(v->pageNo, 2);
}

TEST_F(BatterTest, LowestNumberedIconUnderTheFingerWins) {
    // Grab icon 2 just after paging down: the page change shrinks it while it is held, and
    // letting it go away from the bowl puts it back in its slot at full size, beside icon 5.
    pressArrow(v->downButton);
    d.press(icon(2));
    ASSERT_EQ(v->pickedFlavour, 2);
    d.wait(0.6);
    d.move(kNowhere);
    d.release(kNowhere);
    d.wait(0.4);
    ASSERT_EQ(v->flavourIcon[2]->scale(), 1.0f);
    ASSERT_EQ(v->flavourIcon[5]->scale(), 1.0f);
    ASSERT_EQ(v->flavourIcon[2]->position(), v->flavourIcon[5]->position());

    d.press(icon(5));
    EXPECT_EQ(v->pickedFlavour, 2);
    EXPECT_EQ(var("WhichFlavour"), "2");
    EXPECT_FLOAT_EQ(v->flavourIcon[2]->scale(), 1.4f);
    EXPECT_EQ(v->flavourIcon[5]->scale(), 1.0f);
    EXPECT_EQ(d.soundCount("tool_pick.mp3"), 2);  // one per pick, not one per icon
}

TEST_F(BatterTest, FlavourReleasedOffTheBowlJumpsBackAtScaleOneButStaysChosen) {
    const eng::Vec2 home = v->flavourHome[3];
    d.drag(icon(3), kNowhere);
    EXPECT_EQ(v->flavourIcon[3]->position(), home);
    EXPECT_EQ(v->flavourIcon[3]->scaleX(), 1.0f);
    EXPECT_EQ(v->flavourIcon[3]->scaleY(), 1.0f);
    EXPECT_EQ(v->flavourIcon[3]->opacity(), 255);
    EXPECT_EQ(var("WhichFlavour"), "3");
    d.wait(2.5);
    EXPECT_EQ(v->seqNo, 1);

    // A drag that did not start on an icon moves nothing and drops nothing.
    d.drag(kNowhere, bowl());
    EXPECT_FALSE(v->isDragging);
    EXPECT_EQ(d.soundCount("add_flour.mp3"), 0);
    d.wait(2.5);
    EXPECT_EQ(v->seqNo, 1);

    // The last pick is the flavour, wherever the earlier ones went.
    d.drag(icon(2), bowl());
    EXPECT_EQ(var("WhichFlavour"), "2");
    EXPECT_EQ(v->flavourIcon[2]->opacity(), 250);
    d.wait(1.0);
    EXPECT_TRUE(v->batter->isVisible());
    EXPECT_EQ(v->batter->imageName(), "flour_2_1.png");
}

TEST_F(BatterTest, ToolsTakeTheirTurnWaterEggOilMixerAndAreUsedOnce) {
    // Too early: the egg does not move while the flavour is due.
    const eng::Vec2 eggAt = v->egg->position();
    d.drag(centre(v->egg), bowl());
    EXPECT_EQ(v->egg->position(), eggAt);
    EXPECT_EQ(v->seqNo, 1);

    d.drag(icon(1), bowl());
    d.wait(1.0);
    // The used icon is on its way to the bowl and cannot be picked again.
    d.press(centre(v->flavourIcon[1]));
    EXPECT_FALSE(v->isDragging);
    d.release(centre(v->flavourIcon[1]));
    d.wait(1.0);
    ASSERT_EQ(v->seqNo, 2);
    d.wait(0.7);
    EXPECT_EQ(v->flavourPanel->position(), (eng::Vec2{-200, 40}));

    const struct {
        eng::Sprite* tool;
        eng::Sprite* notYet;  // the next tool, which must wait
        const char* sound;
    } steps[] = {{v->waterJug, v->egg, "pouring_water.mp3"},
                 {v->egg, v->oilBottle, "Egg.mp3"},
                 {v->oilBottle, v->mixer, "drop_oil.mp3"}};
    for (const auto& s : steps) {
        const int step = v->seqNo;
        const eng::Vec2 waiting = s.notYet->position();
        d.drag(centre(s.notYet), bowl());
        EXPECT_EQ(s.notYet->position(), waiting) << "step " << step;

        d.drag(centre(s.tool), bowl());
        EXPECT_EQ(s.tool->opacity(), 250) << "step " << step;
        d.wait(1.0);
        EXPECT_EQ(d.soundCount(s.sound), 1) << "step " << step;
        d.press(centre(s.tool));  // mid-pour: used, not picked up again
        EXPECT_FALSE(v->isDragging) << "step " << step;
        d.release(centre(s.tool));
        EXPECT_EQ(v->seqNo, step);
        d.wait(1.0);
        EXPECT_EQ(v->seqNo, step + 1);
    }

    d.drag(centre(v->mixer), bowl());
    EXPECT_EQ(v->seqNo, 6);
    EXPECT_EQ(v->mixer->opacity(), 250);
    EXPECT_TRUE(d.playing("machine.mp3"));
    EXPECT_EQ(v->mixer->zOrder(), 0);
}

TEST_F(BatterTest, ToolsReleasedAwayJumpHomeButTheMixerStaysWhereDropped) {
    const struct {
        eng::Sprite* CakeMakerView::*tool;
        eng::Vec2 home;
    } homes[] = {{&CakeMakerView::waterJug, {252, 347}},
                 {&CakeMakerView::egg, {266, 225}},
                 {&CakeMakerView::oilBottle, {763, 246}}};
    doFlavourStep(1);
    for (const auto& h : homes) {
        eng::Sprite* tool = v->*h.tool;
        d.press(centre(tool));
        d.move(kNowhere);
        EXPECT_EQ(tool->position(), kNowhere);
        d.release(kNowhere);
        EXPECT_EQ(tool->position(), h.home) << "step " << v->seqNo;
        d.drag(centre(tool), bowl());
        d.wait(2.0);
    }
    ASSERT_EQ(v->seqNo, 5);

    d.drag(centre(v->mixer), kNowhere);
    EXPECT_EQ(v->mixer->position(), kNowhere);
    EXPECT_EQ(v->mixer->opacity(), 255);
    EXPECT_EQ(v->seqNo, 5);
    d.drag(kNowhere, bowl());  // picked up again from where it lay
    EXPECT_EQ(v->seqNo, 6);
}

// "In the bowl" is the bowl's own box (its picture at (502, 295)) tested with the finger's point
// on the screen, for the flavour and for every tool. So a release just inside any edge lands and
// one just outside does not; near the bottom edge a release lands although the same touch in the
// flavour panel's coordinates (40 units lower while the panel rests at (0, 40)) would be outside,
// and just over the top edge it misses although that point would be inside.
TEST_F(BatterTest, AReleaseLandsExactlyWhenTheFingerIsInsideTheBowlsBox) {
    const eng::Vec2 bowlAt{502, 295};
    const float hw = v->bowlBack->contentSize().width / 2;
    const float hh = v->bowlBack->contentSize().height / 2;
    const struct {
        float dx, dy;
        bool lands;
        const char* where;
    } releases[] = {
        {-hw + 1, 0, true, "inside the left rim"},
        {-hw - 1, 0, false, "outside the left rim"},
        {hw - 1, 0, true, "inside the right rim"},
        {hw + 1, 0, false, "outside the right rim"},
        {0, hh - 1, true, "inside the top edge"},
        {0, hh + 1, false, "over the top edge"},
        {0, -hh + 1, true, "inside the bottom edge"},
        {0, -hh + 30, true, "30 units above the bottom edge"},
        {0, -hh - 1, false, "under the bottom edge"},
    };
    const char* steps[] = {"", "flavour", "water jug", "egg", "oil bottle", "mixer"};
    for (int step = 1; step <= 5; ++step) {
        for (const auto& r : releases) {
            SCOPED_TRACE(std::string(steps[step]) + " released " + r.where);
            v = &startScreen<CakeMakerView>("CakeMakerView");
            d.wait(0.7);
            if (step > 1) advanceTo(step);
            if (HasFatalFailure()) return;
            eng::Sprite* const tools[] = {v->flavourIcon[1], v->waterJug, v->egg, v->oilBottle,
                                          v->mixer};
            eng::Sprite* held = tools[step - 1];
            d.drag(centre(held), {bowlAt.x + r.dx, bowlAt.y + r.dy});
            EXPECT_EQ(held->opacity(), r.lands ? 250 : 255);
            EXPECT_EQ(v->seqNo, step == 5 && r.lands ? 6 : step);
        }
    }
}

TEST_F(BatterTest, MixingAnimatesTheChosenFlavourThenTheOvenBakesIt) {
    // Flavour 7 lives on page 2.
    pressArrow(v->downButton);
    d.wait(0.6);
    pressArrow(v->downButton);
    d.wait(0.9);
    d.drag(icon(7), bowl());
    d.wait(2.0);
    for (eng::Sprite* tool : {v->waterJug, v->egg, v->oilBottle}) {
        d.drag(centre(tool), bowl());
        d.wait(2.0);
    }
    d.drag(centre(v->mixer), bowl());

    // The batter, shown since the flour went in, starts turning at 1.3 s, a frame each 0.5 s.
    d.wait(1.7);
    EXPECT_EQ(v->batter->imageName(), "flour_7_1.png");
    d.wait(0.3);
    EXPECT_EQ(v->batter->imageName(), "flour_2.png");
    d.wait(1.9);  // 3.9 s: the animation ended on the flavoured fifth frame
    EXPECT_EQ(v->batter->imageName(), "flour_7_5.png");
    d.wait(2.7);  // 6.6 s: the mixer has left, the motor is quiet
    EXPECT_EQ(v->mixer->position(), (eng::Vec2{1252, 347}));
    EXPECT_FALSE(d.playing("machine.mp3"));
    EXPECT_EQ(d.screen(), "CakeMakerView");

    // Touches change nothing any more; the screen moves on by itself.
    d.drag(centre(v->waterJug), bowl());
    d.wait(2.5);
    EXPECT_EQ(d.screen(), "cakeMakerView_2");
    EXPECT_EQ(d.drawnCount("cakeFlavour_7.png"), 1);
}

TEST_F(BatterTest, NothingStartsWhileTheNextActivityPopupIsUp) {
    d.setVar("isExitShow", "true");
    pressArrow(v->downButton);
    d.drag(icon(1), bowl());
    EXPECT_EQ(v->pageNo, 0);
    EXPECT_EQ(v->pickedFlavour, 0);
    EXPECT_EQ(var("WhichFlavour"), "1");

    // A drag already under way when the popup opens still ends as usual.
    d.setVar("isExitShow", "false");
    d.press(icon(2));
    d.setVar("isExitShow", "true");
    d.move(kNowhere);
    d.release(bowl());
    EXPECT_EQ(v->flavourIcon[2]->opacity(), 250);
}

TEST_F(BatterTest, SecondFlavourStillHeldWhenTheStepMovesOnGoesBackAndLeavesTheJugAlone) {
    d.drag(icon(3), bowl());
    d.wait(1.0);
    d.press(icon(2));  // grabbed while the first flavour pours
    ASSERT_TRUE(v->isDragging);
    d.move(kNowhere);
    d.wait(1.1);  // the step has moved on to the water under the finger
    ASSERT_EQ(v->seqNo, 2);
    EXPECT_FALSE(v->isDragging);
    EXPECT_EQ(v->flavourIcon[2]->position(), v->flavourHome[2]);
    EXPECT_EQ(v->flavourIcon[2]->scale(), 1.0f);

    // The rest of that drag moves nothing and pours nothing.
    d.move(bowl());
    d.release(bowl());
    EXPECT_EQ(v->waterJug->position(), (eng::Vec2{252, 347}));
    EXPECT_EQ(v->waterJug->opacity(), 255);
    EXPECT_EQ(d.soundCount("pouring_water.mp3"), 0);
    EXPECT_EQ(var("WhichFlavour"), "2");  // still the last pick, as always

    // The jug itself is picked as usual.
    d.drag(centre(v->waterJug), bowl());
    EXPECT_EQ(v->waterJug->opacity(), 250);
}

TEST_F(BatterTest, BackKeyCancelsTheDelayedStepChange) {
    d.drag(icon(1), bowl());
    d.keyBack();
    d.wait(2.5);
    EXPECT_EQ(v->seqNo, 1);
    EXPECT_EQ(d.screen(), "CakeMakerView");
}

TEST_F(BatterTest, BackKeyWhileMixingSilencesTheMotorButTheMixingStillLeadsToTheOven) {
    advanceTo(5);
    d.drag(centre(v->mixer), bowl());
    ASSERT_TRUE(d.playing("machine.mp3"));
    d.keyBack();
    EXPECT_FALSE(d.playing("machine.mp3"));
    // The mixing is actions, not timers: it goes on, and so does the way to the oven.
    d.wait(9.0);
    EXPECT_EQ(d.screen(), "cakeMakerView_2");
}

}  // namespace
