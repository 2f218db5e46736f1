// The decorating screen: category pages, items on the cake, the hand-over through the settings
// panel and the photo without the controls.

#include <string>

#include "activities/cake/cakeMakerView_3.h"
#include "cake_fixture.h"
#include "menus/setting_penal.h"
#include "photo_check.h"

namespace {

using cake_test::CakeTest;

class DecoratingTest : public CakeTest {
  protected:
    void SetUp() override {
        d.setVar("WhichFlavour", "4");
        v = &startScreen<cakeMakerView_3>("cakeMakerView_3");
        d.wait(0.5);  // the category panel has slid in
    }
    void chooseCategory(int n) {
        d.tap(centre(v->categoryButton[n]));
        d.wait(0.9);  // thumbnails loaded and grown
    }
    void pageDown() {
        d.tap(centre(v->downButton));
        d.wait(0.9);
    }
    void tapThumbnail(int k) { d.tap(centre(v->thumbnail[k])); }
    // Which thumbnails are at full size, as a string of their numbers ("1234").
    std::string shownThumbnails() const {
        std::string shown;
        for (int k = 1; k <= 10; ++k)
            if (v->thumbnail[k]->scale() == 1.0f) shown += std::to_string(k) + ",";
        return shown;
    }
    setting_penal& panel() const { return *v->settingPanel; }

    cakeMakerView_3* v = nullptr;
};

TEST_F(DecoratingTest, EachCategoryPagesItsOwnThumbnailsFourAtATime) {
    const struct {
        int category;
        const char* thumbnail;
        const char* pages[3];
    } kinds[] = {{1, "cm_cake_thmb_%d.png", {"1,2,3,4,", "5,6,7,8,", "9,10,"}},
                 {2, "cm_cream_thmb_%d.png", {"1,2,3,4,", "5,6,7,8,", "9,10,"}},
                 {3, "cm_thmb_%d.png", {"1,2,3,4,", "5,6,7,8,", "9,10,"}},
                 {4, "cm_top_thmb_%d.png", {"1,2,3,4,", "5,6,7,8,", nullptr}},
                 {5, "cm_candle_thmb_%d.png", {"1,2,3,4,", "5,6,7,8,", nullptr}}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.thumbnail);
        chooseCategory(kind.category);
        EXPECT_EQ(v->itemPanel->position(), (eng::Vec2{0, 0}));
        EXPECT_EQ(v->thumbnail[3]->imageName(), app::numbered(kind.thumbnail, 3));
        const int pages = kind.pages[2] ? 3 : 2;
        for (int page = 0; page < pages; ++page) {
            if (page > 0) pageDown();
            EXPECT_EQ(v->pageNo, page);
            EXPECT_EQ(shownThumbnails(), kind.pages[page]) << "page " << page;
            EXPECT_EQ(v->upButton->opacity(), page == 0 ? 180 : 255) << "page " << page;
            EXPECT_EQ(v->downButton->opacity(), page == pages - 1 ? 180 : 255) << "page " << page;
        }
        pageDown();  // disabled on the last page
        EXPECT_EQ(v->pageNo, pages - 1);
    }
}

TEST_F(DecoratingTest, ToppersAfterTheThirdCakePageShowOnlyTheirFirstFour) {
    chooseCategory(1);
    pageDown();
    pageDown();
    ASSERT_EQ(shownThumbnails(), "9,10,");
    chooseCategory(4);
    EXPECT_EQ(v->pageNo, 0);
    EXPECT_EQ(shownThumbnails(), "1,2,3,4,");
    EXPECT_EQ(v->thumbnail[1]->imageName(), "cm_top_thmb_1.png");
    EXPECT_EQ(d.drawnCount("cm_cake_thmb_9.png"), 0);
}

TEST_F(DecoratingTest, AQuickTapJustBeforeAPageChangeLeavesNoThumbnailOfTheOldPage) {
    // A thumbnail's press bounce lasts 0.6 s, longer than the page change takes to come.
    const struct {
        const char* what;
        int tapped;  // thumbnail tapped on cake page 1 or 2
        bool arrowFirst;
        int thenCategory;  // 0: the down arrow instead
        const char* shown;
    } cases[] = {
        {"arrow, then a thumbnail of the page going", 7, true, 0, "9,10,"},
        {"a thumbnail, then the topper", 9, false, 4, "1,2,3,4,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        chooseCategory(1);
        pageDown();
        if (c.tapped > 8) pageDown();
        if (c.arrowFirst) d.tap(centre(v->downButton));
        tapThumbnail(c.tapped);
        if (c.thenCategory != 0) d.tap(centre(v->categoryButton[c.thenCategory]));
        d.wait(1.0);
        EXPECT_EQ(shownThumbnails(), c.shown);
        EXPECT_EQ(v->thumbnail[c.tapped]->scale(), 0.0f);
    }
}

TEST_F(DecoratingTest, ArrowOfThePreviousKindTappedRightAfterACategoryStaysOnARealPage) {
    chooseCategory(1);
    pageDown();  // cake page 1: both arrows lit
    d.tap(centre(v->categoryButton[4]));
    d.tap(centre(v->upButton));  // still lit from the cake list
    d.wait(0.9);
    EXPECT_EQ(v->pageNo, 0);
    EXPECT_EQ(shownThumbnails(), "1,2,3,4,");
    EXPECT_EQ(v->upButton->opacity(), 180);
    EXPECT_EQ(v->downButton->opacity(), 255);
}

TEST_F(DecoratingTest, ArrowIgnoresASecondTapWithinHalfASecond) {
    chooseCategory(2);
    d.tap(centre(v->downButton));
    EXPECT_EQ(v->downButton->opacity(), 250);
    d.wait(0.2);
    d.tap(centre(v->downButton));
    d.wait(0.9);
    EXPECT_EQ(v->pageNo, 1);
    EXPECT_EQ(d.soundCount("btnClick.mp3"), 2);  // the category and the first arrow tap
}

TEST_F(DecoratingTest, ThumbnailPutsItsItemOnTheCakeWithASparkle) {
    EXPECT_EQ(v->cakeSprite->imageName(), "cm_cake_4.png");
    EXPECT_FALSE(v->creamSprite->isVisible());

    chooseCategory(1);
    pageDown();
    pageDown();
    tapThumbnail(9);
    d.wait(0.4);
    EXPECT_EQ(v->cakeSprite->imageName(), "cm_cake_4.png");  // applied 0.5 s after the tap
    d.wait(0.4);
    EXPECT_EQ(v->cakeSprite->imageName(), "cm_cake_9.png");
    EXPECT_EQ(d.particles("fruit.plist"), 1);
    tapThumbnail(9);  // again: the same item, a new sparkle
    d.wait(0.8);
    EXPECT_EQ(d.particles("fruit.plist"), 2);
    EXPECT_EQ(d.soundCount("success_particle_4.mp3"), 2);

    chooseCategory(2);
    tapThumbnail(3);
    d.wait(0.8);
    EXPECT_TRUE(v->creamSprite->isVisible());
    EXPECT_EQ(v->creamSprite->imageName(), "cm_cream_3.png");
}

TEST_F(DecoratingTest, ItemTappedJustBeforeSwitchingToAShorterListLeavesTheCakeAlone) {
    chooseCategory(3);
    pageDown();
    pageDown();
    tapThumbnail(10);
    d.tap(centre(v->categoryButton[5]));  // the candles have only eight
    d.wait(0.9);
    EXPECT_FALSE(v->candleSprite->isVisible());
    EXPECT_EQ(v->candleSprite->imageName(), "cm_candle_1.png");
    EXPECT_FALSE(v->decorateSprite->isVisible());
    EXPECT_TRUE(v->categoryUsed[3]);
}

TEST_F(DecoratingTest, SettingsPanelOpensOnlyOnceAllFiveKindsWereUsed) {
    for (int n = 1; n <= 5; ++n) {
        chooseCategory(n);
        tapThumbnail(1);
        d.wait(0.6);
        for (int b = 1; b < 4; ++b)
            EXPECT_EQ(panel().settingButtons[b]->tag(), n < 5 ? 100 : 10)
                << "after kind " << n << ", button " << b + 1;
    }
    d.wait(0.5);
    EXPECT_EQ(panel().settingButtons[1]->position().x, 150);
    EXPECT_EQ(panel().settingButtons[3]->position().x, 330);
    EXPECT_FALSE(panel().isOpen);
}

TEST_F(DecoratingTest, SavedPictureLeavesOutTheCameraThePanelsAndTheSettings) {
    chooseCategory(2);
    tapThumbnail(2);
    // Long enough for the sparkle to have died out: then nothing moves but the next button's
    // pulse, and that button is one of the controls left out of the picture.
    d.wait(3.0);

    photo_check::expectPhotoWithout(
        d, v->cameraButton, {v->cameraButton, v->categoryPanel, v->itemPanel, v->settingPanel},
        "cake");
    EXPECT_EQ(d.soundCount("btn_camera.mp3"), 1);
    EXPECT_EQ(d.hostCalls("SaveImageAndroidJNI"), 1);
}

}  // namespace
