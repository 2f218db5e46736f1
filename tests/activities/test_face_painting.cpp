// Face painting: the categories sliding in, the designs a page at a time, designs on the girl,
// the page kept on a real page and no design of an old page left over, the settings panel at the
// end, and the photo without the controls.

#include <string>

#include "activities/dressup/FacePaintingView.h"
#include "cake_fixture.h"
#include "menus/setting_penal.h"
#include "photo_check.h"

namespace {

class FacePaintingTest : public cake_test::CakeTest {
  protected:
    void SetUp() override {
        v = &startScreen<FacePaintingView>("FacePaintingView");
        d.wait(2.1);  // the fifth category icon has come in
    }
    void tapOn(const eng::Node* node) { d.tap(centre(node)); }
    // A category: the panel in, its designs loaded and grown.
    void chooseCategory(int c) {
        tapOn(v->categoryIcons[size_t(c)]);
        d.wait(0.9);
    }
    void pageDown() {
        tapOn(v->downArrow);
        d.wait(0.9);
    }
    void tapDesign(int j) { tapOn(v->itemIcons[size_t(j)]); }
    // The designs at full size, as "1,2,3,".
    std::string shownDesigns() const {
        std::string shown;
        for (int j = 1; j <= FacePaintingView::kDesigns; ++j)
            if (v->itemIcons[size_t(j)]->scale() == 1.0f) shown += std::to_string(j) + ",";
        return shown;
    }
    std::string paintOf(int c) const { return v->paintSprites[size_t(c)]->imageName(); }

    FacePaintingView* v = nullptr;
};

TEST_F(FacePaintingTest, CategoryIconsComeInOneAfterTheOtherAndThePanelWaitsOffScreen) {
    d.start("FacePaintingView");
    v = screen<FacePaintingView>();
    // Icon i waits 0.3 i s and then takes 0.5 s, counted from the screen's first frame: icon 1
    // settles in frame 49 (after a small overshoot), icon 5 in frame 121.
    d.frames(48);
    EXPECT_GT(v->categoryIcons[1]->position().x, 79);
    d.frames(1);
    EXPECT_EQ(v->categoryIcons[1]->position().x, 79);
    EXPECT_EQ(v->categoryIcons[5]->position().x, -79);
    d.frames(72);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(v->categoryIcons[size_t(i)]->position().x, 79) << i;
    EXPECT_EQ(v->itemPanel->position(), (eng::Vec2{-350, 0}));
    EXPECT_EQ(v->upArrow->opacity(), 180);
    EXPECT_EQ(v->downArrow->opacity(), 255);
}

TEST_F(FacePaintingTest, EachCategoryPagesItsEightDesignsThreeAtATime) {
    const char* pages[] = {"1,2,3,", "4,5,6,", "7,8,"};
    for (int c = 1; c <= 5; ++c) {
        SCOPED_TRACE("category " + std::to_string(c));
        chooseCategory(c);
        EXPECT_EQ(v->itemPanel->position(), (eng::Vec2{0, 0}));
        EXPECT_EQ(v->itemIcons[8]->imageName(), "FP_icon_" + std::to_string(c) + "_8.png");
        for (int page = 0; page < 3; ++page) {
            if (page > 0) pageDown();
            EXPECT_EQ(v->pageNo, page);
            EXPECT_EQ(shownDesigns(), pages[page]) << "page " << page;
            EXPECT_EQ(v->upArrow->opacity(), page == 0 ? 180 : 255) << "page " << page;
            EXPECT_EQ(v->downArrow->opacity(), page == 2 ? 180 : 255) << "page " << page;
        }
        pageDown();  // disabled on the last page
        EXPECT_EQ(v->pageNo, 2);
    }
}

TEST_F(FacePaintingTest, ArrowWaitsAtUsedUntilThePageChangesAndIgnoresASecondTap) {
    chooseCategory(2);
    tapOn(v->downArrow);
    EXPECT_EQ(v->downArrow->opacity(), 250);
    d.wait(0.2);
    tapOn(v->downArrow);
    EXPECT_EQ(d.soundCount("btnClick.mp3"), 2);  // the category and the first arrow tap
    // The first tap's press came in frame N (its release in N + 1); the page changes in N + 30.
    // Now at N + 15.
    d.frames(14);
    EXPECT_EQ(v->downArrow->opacity(), 250);
    d.frames(1);
    EXPECT_EQ(v->downArrow->opacity(), 255);
    EXPECT_EQ(v->pageNo, 1);
}

TEST_F(FacePaintingTest, DesignGoesOnTheGirlWithASparkleAndReplacesItsCategorysLast) {
    // Before any category the designs answer nothing, not even where they will show.
    d.tap({205, 580});
    EXPECT_EQ(d.soundCount("success_particle_4.mp3"), 0);
    EXPECT_EQ(paintOf(1), "FP_obj_1_8.png");

    chooseCategory(3);
    tapDesign(2);
    EXPECT_EQ(paintOf(3), "FP_obj_3_2.png");  // at once
    EXPECT_TRUE(v->categoryUsed[3]);
    EXPECT_EQ(d.soundCount("success_particle_4.mp3"), 1);
    d.frames(10);
    EXPECT_EQ(d.particles("fruit.plist"), 0);  // the sparkle comes 0.2 s after the tap
    d.frames(2);
    EXPECT_EQ(d.particles("fruit.plist"), 1);
    pageDown();
    tapDesign(5);
    d.wait(0.3);
    EXPECT_EQ(paintOf(3), "FP_obj_3_5.png");
    EXPECT_EQ(d.particles("fruit.plist"), 2);
    EXPECT_EQ(paintOf(1), "FP_obj_1_8.png");  // the other categories keep theirs
    EXPECT_FALSE(v->categoryUsed[1]);
}

TEST_F(FacePaintingTest, ArrowTappedRightAfterACategoryStaysOnARealPage) {
    // The arrows are still lit from the last page of the previous category.
    const struct {
        const char* what;
        int pagesDownFirst;
        bool up;
    } cases[] = {{"up from page 2: would be page -1", 2, true},
                 {"down from page 1: page 1 of the new category", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        chooseCategory(1);
        for (int n = 0; n < c.pagesDownFirst; ++n) pageDown();
        tapOn(v->categoryIcons[4]);
        tapOn(c.up ? v->upArrow : v->downArrow);
        d.wait(0.9);
        const int expected = c.up ? 0 : 1;
        EXPECT_EQ(v->pageNo, expected);
        EXPECT_EQ(shownDesigns(), expected == 0 ? "1,2,3," : "4,5,6,");
        EXPECT_EQ(v->upArrow->opacity(), expected == 0 ? 180 : 255);
        EXPECT_EQ(v->downArrow->opacity(), 255);
        EXPECT_EQ(v->itemIcons[1]->imageName(), "FP_icon_4_1.png");
    }
}

TEST_F(FacePaintingTest, DesignTappedJustBeforeAPageChangeDoesNotComeBackOnTheNewPage) {
    // A design's bounce lasts 0.6 s, longer than the half second to the page change.
    const struct {
        const char* what;
        bool arrow;  // else another category
        int tapped;  // a design of the page going
        const char* shown;
    } cases[] = {{"the down arrow, then a design", true, 2, "4,5,6,"},
                 {"a design, then another category", false, 5, "1,2,3,"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        chooseCategory(2);
        if (c.arrow) {
            tapOn(v->downArrow);
            tapDesign(c.tapped);
        } else {
            pageDown();
            tapDesign(c.tapped);
            tapOn(v->categoryIcons[5]);
        }
        d.wait(1.0);
        EXPECT_EQ(v->itemIcons[size_t(c.tapped)]->scale(), 0.0f);
        EXPECT_EQ(shownDesigns(), c.shown);
    }
}

TEST_F(FacePaintingTest, SettingsPanelComesOutOnEveryLiftOnceAllFiveCategoriesWereUsed) {
    setting_penal& panel = *v->settingPanel;
    for (int c = 1; c <= 5; ++c) {
        chooseCategory(c);
        tapDesign(1);
        EXPECT_EQ(panel.settingButtons[1]->tag(), c < 5 ? 100 : 10) << "after category " << c;
    }
    d.wait(0.6);
    EXPECT_EQ(panel.settingButtons[1]->position().x, 150);
    EXPECT_EQ(panel.settingButtons[3]->position().x, 330);
    // The toggle's first tap counts as opening (the buttons stay out); its second tucks them
    // away, but only until that finger lifts.
    const eng::Vec2 toggle = centre(panel.settingButtons[0]);
    d.tap(toggle);
    d.wait(0.9);
    EXPECT_TRUE(panel.isOpen);
    EXPECT_EQ(panel.settingButtons[1]->tag(), 10);
    d.press(toggle);
    EXPECT_FALSE(panel.isOpen);
    EXPECT_EQ(panel.settingButtons[1]->tag(), 100);
    d.release(toggle);
    EXPECT_EQ(panel.settingButtons[1]->tag(), 10);
    d.wait(0.6);
    EXPECT_EQ(panel.settingButtons[1]->position().x, 150);
}

TEST_F(FacePaintingTest, PhotoShowsThePaintedGirlWithoutTheControls) {
    chooseCategory(5);
    tapDesign(3);
    d.wait(3.0);  // the sparkle has died out
    std::vector<eng::Node*> controls{v->cameraButton, v->itemPanel};
    for (int i = 1; i <= 5; ++i) controls.push_back(v->categoryIcons[size_t(i)]);
    controls.push_back(v->settingPanel);
    photo_check::expectPhotoWithout(d, v->cameraButton, controls, "face_painting");
    EXPECT_EQ(d.soundCount("btn_camera.mp3"), 1);
    EXPECT_EQ(d.hostCalls("SaveImageAndroidJNI"), 1);
}

}  // namespace
