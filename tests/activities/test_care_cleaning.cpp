// House cleaning: each kind of mess goes by its own tool's rule, finished tools grey out, and the
// settings panel comes out only once all six tools are done.

#include "activities/care/CleaningView.h"
#include "cake_fixture.h"
#include "menus/setting_penal.h"

namespace {

class CleaningTest : public cake_test::CakeTest {
  protected:
    void SetUp() override {
        v = &startScreen<CleaningView>("CleaningView");
        d.frames(1);
    }

    eng::Sprite* item(int family, int n) const { return v->dustItems[family][n]; }
    eng::Vec2 at(int family, int n) const { return item(family, n)->position(); }

    // Brings the panel's page of the tool up (the panel must be in) and taps the tool's icon.
    void pickTool(int tool) {
        const int page = (tool - 1) / 3;
        if (v->toolPage != page) {
            d.tap(centre(page > v->toolPage ? v->downArrow : v->upArrow));
            d.wait(0.9);
        }
        d.tap(centre(v->toolIcons[tool]));
        d.wait(0.5);  // the tool glides in, the panel slides out
    }
    // Takes the tool in hand where it stands and passes the finger over each point, one move
    // event a point.
    void dragToolOver(const std::vector<eng::Vec2>& points, bool lift = true) {
        const eng::Vec2 grip = v->toolSprite->position();
        d.press(grip);
        for (eng::Vec2 p : points) d.move(p);
        if (lift) d.release(points.empty() ? grip : points.back());
    }
    void tapTab() {
        d.tap(centre(v->backTab));
        d.wait(0.6);
    }
    // Drags family-2 item n from where it lies to `to`.
    void carryLitter(int n, eng::Vec2 to) {
        d.press(at(2, n));
        d.move(to);
        d.release(to);
    }
    bool panelOpen() const {
        return v->settingPanel->settingButtons[1]->tag() == setting_penal::kTagActive;
    }
    // The whole family of a tool, finished in one go (tool picked with the panel in).
    void finishFamily(int tool) {
        pickTool(tool);
        std::vector<eng::Vec2> points;
        const int passes = tool == 5 ? 18 : 1;
        for (int n = 1; n <= CleaningView::kMostItems; ++n)
            if (item(tool, n) != nullptr)
                for (int i = 0; i < passes; ++i) points.push_back(at(tool, n));
        dragToolOver(points);
        d.wait(0.8);
        tapTab();
    }
    void binAllLitter() {
        pickTool(2);
        for (int n = 1; n <= 9; ++n) {
            carryLitter(n, v->collectorBack->position());
            d.wait(1.2);
        }
        d.wait(2.4);
        tapTab();
    }

    CleaningView* v = nullptr;
};

TEST_F(CleaningTest, BuildsTheRoomWithEveryItemInPlaceAndThePanelOnItsFirstPage) {
    EXPECT_EQ(v->bgSprite->imageName(), "CV_bg.png");
    EXPECT_EQ(v->cakeSprite->imageName(), "CV_cake.png");
    EXPECT_EQ(at(1, 13), (eng::Vec2{411, 91}));
    EXPECT_EQ(at(2, 9), (eng::Vec2{358, 319}));
    EXPECT_EQ(v->dustHomes[4], (eng::Vec2{131, 143}));
    EXPECT_EQ(at(5, 1), (eng::Vec2{505, 543}));
    EXPECT_EQ(v->hintArrows[3][2]->position(), at(3, 2));
    EXPECT_FLOAT_EQ(v->hintArrows[3][2]->scaleX(), 0.4f);
    EXPECT_FALSE(v->hintArrows[3][2]->isVisible());
    EXPECT_EQ(v->upArrow->opacity(), 180);
    EXPECT_EQ(v->downArrow->opacity(), 255);
    EXPECT_FLOAT_EQ(v->toolIcons[3]->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(v->toolIcons[4]->scaleX(), 0.0f);
    EXPECT_EQ(v->toolSprite->position(), (eng::Vec2{1806, 305}));
    EXPECT_EQ(v->collectorFront->zOrder(), 1);
    EXPECT_EQ(v->selectedTool, 0);
}

TEST_F(CleaningTest, PickingAToolSlidesThePanelOutBringsTheToolAndPointsAtItsMessOnly) {
    d.tap(centre(v->toolIcons[1]));  // pressed in frame N, released in N + 1
    EXPECT_EQ(v->selectedTool, 1);
    EXPECT_EQ(d.soundCount("tool_pick.mp3"), 1);
    EXPECT_TRUE(v->hintArrows[1][5]->isVisible());
    EXPECT_FALSE(v->hintArrows[2][5]->isVisible());
    // The arrow waits a second on its dust, then stands 40 over it and bounces down to 20.
    d.frames(58);
    EXPECT_EQ(v->hintArrows[1][5]->position(), at(1, 5));
    d.frames(1);
    EXPECT_EQ(v->hintArrows[1][5]->position(), (eng::Vec2{at(1, 5).x, at(1, 5).y + 40}));
    EXPECT_EQ(v->toolSprite->position(), (eng::Vec2{634, 316}));
    EXPECT_EQ(v->toolPanel->position(), (eng::Vec2{-130, 0}));
    d.frames(90);
    EXPECT_EQ(v->hintArrows[1][5]->position(), (eng::Vec2{at(1, 5).x, at(1, 5).y + 20}));
}

TEST_F(CleaningTest, EachDustIsWipedOnceAndTheThirteenthFinishesTheDuster) {
    pickTool(1);
    dragToolOver({at(1, 1), at(1, 1), at(1, 2)}, false);
    EXPECT_EQ(v->cleanedCount[1], 2);  // passing twice over one dust counts it once
    EXPECT_EQ(item(1, 1)->opacity(), 250);
    EXPECT_FLOAT_EQ(v->hintArrows[1][1]->scaleX(), 0.0f);
    EXPECT_EQ(d.soundCount("tool_10_wiper.mp3"), 2);
    EXPECT_EQ(v->toolSprite->position(), (eng::Vec2{at(1, 2).x + 90, at(1, 2).y - 140}));
    for (int n = 3; n <= 12; ++n) d.move(at(1, n));
    EXPECT_EQ(v->cleanedCount[1], 12);
    EXPECT_FALSE(v->toolDone[1]);
    EXPECT_TRUE(v->isDragging);
    d.move(at(1, 13));
    EXPECT_EQ(v->cleanedCount[1], 13);
    EXPECT_TRUE(v->toolDone[1]);
    EXPECT_FALSE(v->isDragging);
    EXPECT_EQ(v->toolIcons[1]->opacity(), 180);
    EXPECT_EQ(d.soundCount("success_particle_4.mp3"), 1);
    d.move(at(1, 1));
    d.release(at(1, 1));
    EXPECT_EQ(v->cleanedCount[1], 13);
    EXPECT_EQ(d.soundCount("success_particle_4.mp3"), 1);
    d.wait(0.7);
    EXPECT_EQ(v->toolSprite->position(), (eng::Vec2{1934, 116}));
    EXPECT_LT(at(1, 1).y, -1000);  // flown off
    EXPECT_FALSE(panelOpen());
}

TEST_F(CleaningTest, LitterDroppedBesideTheCollectorGoesHomeAndEachItemCountsOnce) {
    pickTool(2);
    EXPECT_EQ(v->collectorBack->position(), (eng::Vec2{934, 116}));
    const eng::Vec2 bin = v->collectorBack->position();

    carryLitter(4, {500, 600});  // missed: back where it was built
    EXPECT_EQ(at(2, 4), v->dustHomes[4]);
    EXPECT_EQ(item(2, 4)->zOrder(), 3);
    EXPECT_EQ(v->pickedItem, 0);
    EXPECT_EQ(v->cleanedCount[2], 0);

    d.press(at(2, 4));
    EXPECT_EQ(v->pickedItem, 4);
    d.move(bin);
    EXPECT_EQ(at(2, 4), bin);
    d.release(bin);
    EXPECT_EQ(v->cleanedCount[2], 1);
    EXPECT_FALSE(v->isDragging);
    // While it flies in, no other item can be picked.
    d.tap(at(2, 5));
    EXPECT_EQ(v->pickedItem, 4);
    d.wait(0.2);
    EXPECT_EQ(v->collectorBack->imageName(), "cv_use_2_2.png");
    d.wait(1.0);
    EXPECT_EQ(v->pickedItem, 0);
    EXPECT_FALSE(item(2, 4)->isVisible());
    EXPECT_EQ(item(2, 4)->zOrder(), 0);
    EXPECT_NEAR(item(2, 4)->rotation(), 720, 0.01);

    // Binned: touching where it lies picks nothing, so it can never count again.
    d.press(at(2, 4));
    EXPECT_EQ(v->pickedItem, 0);
    d.release(at(2, 4));
    // A new pick shows the empty collector again.
    d.press(at(2, 5));
    EXPECT_EQ(v->collectorBack->imageName(), "cv_use_2_1.png");
    d.release(at(2, 5));

    for (int n : {1, 2, 3, 5, 6, 7, 8}) {
        carryLitter(n, bin);
        d.wait(1.2);
    }
    EXPECT_EQ(v->cleanedCount[2], 8);
    EXPECT_FALSE(v->toolDone[2]);
    carryLitter(9, bin);
    EXPECT_TRUE(v->toolDone[2]);
    EXPECT_EQ(v->toolIcons[2]->opacity(), 180);
    d.wait(2.0);
    EXPECT_EQ(v->collectorFront->position(), bin);
    d.wait(0.35);
    EXPECT_EQ(v->collectorFront->position(), (eng::Vec2{1934, 116}));
    EXPECT_EQ(v->collectorBack->position(), (eng::Vec2{1934, 116}));
}

TEST_F(CleaningTest, CobwebsAndPuddlesGoAtOneTouchEach) {
    struct Case {
        int tool;
        int items;
    };
    for (const Case c : {Case{3, 5}, Case{4, 2}}) {
        SCOPED_TRACE(c.tool);
        pickTool(c.tool);
        std::vector<eng::Vec2> points;
        for (int n = 1; n < c.items; ++n) points.push_back(at(c.tool, n));
        dragToolOver(points, false);
        EXPECT_EQ(v->cleanedCount[c.tool], c.items - 1);
        EXPECT_FLOAT_EQ(item(c.tool, 1)->scaleX(), 0.0f);
        EXPECT_FALSE(v->toolDone[c.tool]);
        d.move(at(c.tool, c.items));
        EXPECT_EQ(v->cleanedCount[c.tool], c.items);
        EXPECT_TRUE(v->toolDone[c.tool]);
        EXPECT_EQ(v->toolIcons[c.tool]->opacity(), 180);
        d.release(at(c.tool, c.items));
        d.wait(0.8);
        tapTab();
    }
    EXPECT_EQ(d.soundCount("tool_10_wiper.mp3"), 2);  // the mop's two puddles
}

TEST_F(CleaningTest, AStainTakesEighteenRubsAndSeventeenLeaveItAtEightyFive) {
    pickTool(5);
    dragToolOver(std::vector<eng::Vec2>(17, at(5, 1)), false);
    EXPECT_EQ(item(5, 1)->opacity(), 85);
    EXPECT_EQ(v->cleanedCount[5], 0);
    EXPECT_EQ(d.soundCount("rub.mp3"), 0);
    d.move(at(5, 1));
    EXPECT_EQ(item(5, 1)->opacity(), 0);
    EXPECT_EQ(v->cleanedCount[5], 1);
    EXPECT_EQ(d.soundCount("rub.mp3"), 1);
    d.move(at(5, 1));  // gone: no more rubs
    EXPECT_EQ(v->cleanedCount[5], 1);
    d.wait(0.3);
    EXPECT_FLOAT_EQ(item(5, 1)->scaleX(), 0.0f);
}

TEST_F(CleaningTest, TheShaverHumsAsOneLoopPerDragAndStopsWhenTheDragEndsOrTheWebsAreGone) {
    pickTool(3);
    const eng::Vec2 empty{600, 650};
    dragToolOver({empty, {610, 650}, {620, 650}, {630, 650}, {640, 650}}, false);
    EXPECT_EQ(d.soundCount("tool3_shaver.mp3"), 1);
    EXPECT_TRUE(d.playing("tool3_shaver.mp3"));
    d.release({640, 650});
    EXPECT_FALSE(d.playing("tool3_shaver.mp3"));

    dragToolOver({at(3, 1), at(3, 2), at(3, 3), at(3, 4)}, false);
    EXPECT_EQ(d.soundCount("tool3_shaver.mp3"), 2);
    EXPECT_TRUE(d.playing("tool3_shaver.mp3"));
    d.move(at(3, 5));
    EXPECT_TRUE(v->toolDone[3]);
    EXPECT_FALSE(d.playing("tool3_shaver.mp3"));
    // Only the loop is stopped: the chime of the finished tool plays on.
    const std::vector<std::string>& log = d.runtime().audio->log;
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back(), "play success_particle_4.mp3");
    EXPECT_EQ(log[log.size() - 2].rfind("stop ", 0), 0u);
    d.move(at(3, 5));
    EXPECT_EQ(d.soundCount("tool3_shaver.mp3"), 2);
    d.release(at(3, 5));
}

TEST_F(CleaningTest, TheTabTogglesThePanelAndIgnoresTapsForSixTenthsOfASecond) {
    d.press(centre(v->backTab));
    EXPECT_EQ(v->backTab->opacity(), 250);
    d.release(centre(v->backTab));
    d.wait(0.5);
    EXPECT_EQ(v->toolPanel->position(), (eng::Vec2{-130, 0}));
    d.tap(centre(v->backTab));  // still locked: nothing
    EXPECT_EQ(d.soundCount("btnClick.mp3"), 1);
    // Unlocked in the 36th frame after the press.
    d.frames(36 - 33 - 1);
    EXPECT_EQ(v->backTab->opacity(), 250);
    d.frames(1);
    EXPECT_EQ(v->backTab->opacity(), 255);
    d.tap(centre(v->backTab));
    EXPECT_EQ(d.soundCount("btnClick.mp3"), 2);
    d.wait(0.5);
    EXPECT_EQ(v->toolPanel->position(), (eng::Vec2{0, 0}));
}

TEST_F(CleaningTest, ProgressStaysWhenTheToolIsPutAwayAndPickedAgain) {
    pickTool(4);
    dragToolOver({at(4, 1)});
    EXPECT_EQ(v->cleanedCount[4], 1);
    tapTab();
    EXPECT_EQ(v->selectedTool, 4);
    d.wait(0.3);
    EXPECT_EQ(v->toolSprite->position(), (eng::Vec2{1806, 305}));
    EXPECT_EQ(v->toolPanel->position(), (eng::Vec2{0, 0}));

    pickTool(4);
    EXPECT_TRUE(v->hintArrows[4][2]->isVisible());
    EXPECT_FLOAT_EQ(v->hintArrows[4][1]->scaleX(), 0.0f);  // its puddle is gone
    dragToolOver({at(4, 2)});
    EXPECT_TRUE(v->toolDone[4]);
}

TEST_F(CleaningTest, AGreyedToolOrOneDuringADragCannotBePicked) {
    pickTool(6);
    EXPECT_TRUE(v->toolDone[6]);
    EXPECT_EQ(v->toolIcons[6]->opacity(), 180);
    EXPECT_EQ(v->cakeSprite->imageName(), "cv_use_6.png");
    tapTab();
    d.tap(centre(v->toolIcons[6]));
    EXPECT_EQ(d.soundCount("tool_pick.mp3"), 1);
    EXPECT_EQ(v->toolPanel->position(), (eng::Vec2{0, 0}));

    // A drag in progress: the icons ignore a touch (the second finger's touch comes first).
    pickTool(4);
    tapTab();
    pickTool(5);
    d.press(v->toolSprite->position());
    ASSERT_TRUE(v->isDragging);
    // A second finger brings the panel back while the first still holds the tool.
    d.touches(eng::TouchPhase::Began, {centre(v->backTab)});
    d.wait(0.6);
    ASSERT_EQ(v->toolPanel->position(), (eng::Vec2{0, 0}));
    d.touches(eng::TouchPhase::Began, {centre(v->toolIcons[4])});
    EXPECT_EQ(v->selectedTool, 5);
    EXPECT_EQ(d.soundCount("tool_pick.mp3"), 3);
}

TEST_F(CleaningTest, ThePanelComesOutOnTheTouchEndAfterTheLastToolOnly) {
    finishFamily(1);
    binAllLitter();
    finishFamily(3);
    finishFamily(4);
    finishFamily(5);
    for (int tool = 1; tool <= 5; ++tool) ASSERT_TRUE(v->toolDone[tool]) << tool;
    d.tap({500, 700});
    EXPECT_FALSE(panelOpen());

    d.press(centre(v->toolIcons[6]));
    EXPECT_TRUE(v->toolDone[6]);
    EXPECT_FALSE(panelOpen());
    d.release(centre(v->toolIcons[6]));
    EXPECT_TRUE(panelOpen());
}

}  // namespace
