// The photo booth: props on, off and on again, only the last chosen prop dragged, the count of
// props that opens the settings panel, the icon pages per theme, and the photo that keeps the
// settings panel but not the booth's own controls.

#include <string>

#include "activities/dressup/PhotoBoothView.h"
#include "cake_fixture.h"
#include "menus/setting_penal.h"
#include "photo_check.h"

namespace {

class PhotoBoothTest : public cake_test::CakeTest {
  protected:
    void open(int theme) {
        d.setVar("whichtheme", std::to_string(theme));
        v = &startScreen<PhotoBoothView>("PhotoBoothView");
        d.wait(1.5);  // the girls and the panel are in place
    }
    void tapOn(const eng::Node* node) { d.tap(centre(node)); }
    eng::Sprite* prop(int k) const { return v->propSprites[size_t(k)]; }
    eng::Sprite* icon(int k) const { return v->propIcons[size_t(k)]; }
    // The settings panel has slid its buttons out (they are tappable then).
    bool panelOpened() const { return v->settingPanel->settingButtons[1]->tag() == 10; }

    PhotoBoothView* v = nullptr;
};

TEST_F(PhotoBoothTest, PropIconPutsThePropOnTakesItOffAndPutsItBackWithASparkle) {
    const struct {
        int theme;
        float startScaleY;  // theme 1 grows from a point, the others unfold sideways
    } themes[] = {{1, 0.0f}, {2, 1.0f}, {3, 1.0f}};
    for (const auto& t : themes) {
        SCOPED_TRACE("theme " + std::to_string(t.theme));
        open(t.theme);
        const int clicks = d.soundCount("btnClick.mp3");  // sounds are counted over the run
        EXPECT_EQ(prop(2)->imageName(), app::numbered(t.theme == 1   ? "thm1_prop_%d.png"
                                                      : t.theme == 2 ? "thm2_prop_%d.png"
                                                                     : "thm3_prop_%d.png",
                                                      2));
        EXPECT_EQ(prop(2)->scaleX(), 0.0f);
        EXPECT_EQ(prop(2)->scaleY(), t.startScaleY);

        tapOn(icon(2));
        EXPECT_TRUE(v->propOnFlags[2]);
        EXPECT_EQ(v->propsOnCount, 1);
        EXPECT_EQ(v->selectedProp, 2);
        d.wait(0.3);
        EXPECT_EQ(prop(2)->scaleX(), 1.0f);
        EXPECT_EQ(prop(2)->scaleY(), 1.0f);
        EXPECT_EQ(d.particles("fruit.plist"), 1);

        tapOn(icon(2));
        EXPECT_FALSE(v->propOnFlags[2]);
        EXPECT_EQ(v->propsOnCount, 0);
        d.wait(0.3);
        EXPECT_EQ(prop(2)->scaleX(), 0.0f);
        EXPECT_EQ(d.particles("fruit.plist"), 1);  // no sparkle for taking it off

        tapOn(icon(2));
        EXPECT_TRUE(v->propOnFlags[2]);
        d.wait(0.3);
        EXPECT_EQ(prop(2)->scaleX(), 1.0f);
        EXPECT_EQ(d.particles("fruit.plist"), 2);
        EXPECT_EQ(d.soundCount("btnClick.mp3"), clicks + 3);
    }
}

TEST_F(PhotoBoothTest, OnlyThePropChosenLastCanBeDraggedAgain) {
    open(1);
    // The finger that taps an icon drags its prop straight away.
    d.press(centre(icon(1)));
    d.move({300, 500});
    d.release({300, 500});
    EXPECT_EQ(prop(1)->position(), (eng::Vec2{300, 500}));
    EXPECT_FALSE(v->isDragging);
    tapOn(icon(2));
    d.wait(0.4);

    // Prop 1 is no longer the chosen one: it stays where it was left.
    d.drag({300, 500}, {600, 620});
    EXPECT_EQ(prop(1)->position(), (eng::Vec2{300, 500}));
    d.drag({512, 384}, {700, 450});
    EXPECT_EQ(prop(2)->position(), (eng::Vec2{700, 450}));

    // A prop still growing cannot be picked up by a new touch.
    tapOn(icon(3));
    d.press({512, 384});
    EXPECT_LT(prop(3)->scaleX(), 1.0f);
    EXPECT_FALSE(v->isDragging);
    d.move({400, 600});
    d.release({400, 600});
    EXPECT_EQ(prop(3)->position(), (eng::Vec2{512, 384}));
    d.wait(0.3);
    d.drag({512, 384}, {400, 600});
    EXPECT_EQ(prop(3)->position(), (eng::Vec2{400, 600}));
}

TEST_F(PhotoBoothTest, ThirdPropOpensThePanelAtTheEndOfItsTouchAndTheCountStartsAgain) {
    open(1);
    tapOn(icon(1));
    tapOn(icon(2));
    d.press(centre(icon(3)));
    EXPECT_EQ(v->propsOnCount, 3);
    EXPECT_FALSE(panelOpened());  // not yet: at the lift
    d.release(centre(icon(3)));
    EXPECT_TRUE(panelOpened());
    EXPECT_EQ(v->propsOnCount, 0);

    // After the reset a prop taken off takes the count below 0, and later props count from there.
    v->settingPanel->Setting_btn_effect_Close();
    d.wait(0.6);
    tapOn(icon(1));
    EXPECT_EQ(v->propsOnCount, -1);
    tapOn(v->nextArrow);
    d.wait(0.9);
    for (int k = 4; k <= 6; ++k) tapOn(icon(k));
    EXPECT_EQ(v->propsOnCount, 2);
    EXPECT_FALSE(panelOpened());
    tapOn(v->prevArrow);
    d.wait(0.9);
    tapOn(icon(1));
    EXPECT_TRUE(panelOpened());
    EXPECT_EQ(v->propsOnCount, 0);
}

TEST_F(PhotoBoothTest, IconPagesPerThemeWithTheArrowsAtTheirEnds) {
    const struct {
        int theme;
        int pages;
        const char* iconPattern;
    } themes[] = {{1, 2, "thm1_icon_%d.png"}, {2, 3, "thm2_icon_%d.png"}};
    for (const auto& t : themes) {
        SCOPED_TRACE("theme " + std::to_string(t.theme));
        open(t.theme);
        EXPECT_EQ(v->prevArrow->opacity(), 180);
        EXPECT_EQ(v->nextArrow->opacity(), 255);
        EXPECT_EQ(v->nextArrow->rotation(), 90);
        EXPECT_EQ(v->prevArrow->rotation(), -90);
        const int clicks = d.soundCount("btnClick.mp3");  // sounds are counted over the run
        tapOn(v->prevArrow);                              // nothing before the first page
        EXPECT_EQ(d.soundCount("btnClick.mp3"), clicks);
        for (int page = 1; page < t.pages; ++page) {
            tapOn(v->nextArrow);
            EXPECT_EQ(v->nextArrow->opacity(), 250);
            tapOn(v->nextArrow);  // within the half second: counts once
            d.wait(0.9);
            EXPECT_EQ(v->iconPage, page);
            for (int k = 1; k <= v->propCount; ++k)
                EXPECT_EQ(icon(k)->scale(), (k - 1) / 3 == page ? 0.8f : 0.0f) << "icon " << k;
            EXPECT_EQ(v->prevArrow->opacity(), 255);
            EXPECT_EQ(v->nextArrow->opacity(), page == t.pages - 1 ? 180 : 255);
        }
        EXPECT_EQ(d.soundCount("btnClick.mp3"), clicks + t.pages - 1);
        EXPECT_EQ(d.drawnCount(app::numbered(t.iconPattern, 3 * t.pages - 2)), 1);
    }
}

TEST_F(PhotoBoothTest, PhotoKeepsTheSettingsPanelButNotThePanelArrowsCameraOrIcons) {
    open(2);
    tapOn(icon(1));
    tapOn(icon(3));
    d.wait(3.0);  // the sparkles have died out
    std::vector<eng::Node*> controls{v->panelSprite, v->nextArrow, v->prevArrow, v->cameraButton};
    for (int k = 1; k <= v->propCount; ++k) controls.push_back(icon(k));
    photo_check::expectPhotoWithout(d, v->cameraButton, controls, "photo_booth");
    EXPECT_TRUE(v->panelLayer->isVisible());

    // The settings panel is in the picture: without it the screen would look different.
    for (eng::Node* n : controls) n->setVisible(false);
    v->settingPanel->setVisible(false);
    eng::Pixels withoutSettings;
    ASSERT_TRUE(d.runtime().screenshot(withoutSettings));
    std::string error;
    auto saved = eng::decodeImageFile(d.dataDir() / "Image.png", error);
    ASSERT_TRUE(saved) << error;
    EXPECT_GT(photo_check::differingPixels(withoutSettings, *saved->pixels()), 2000);
}

TEST_F(PhotoBoothTest, CameraWorksWhileTheGirlsAreStillComingInAndEveryTapSavesAgain) {
    d.setVar("whichtheme", "3");
    v = &startScreen<PhotoBoothView>("PhotoBoothView");
    d.frames(6);
    tapOn(v->cameraButton);
    tapOn(v->cameraButton);
    d.frames(2);
    EXPECT_EQ(d.soundCount("btn_camera.mp3"), 2);
    EXPECT_EQ(d.hostCalls("SaveImageAndroidJNI"), 2);
    EXPECT_EQ(d.messages(), 2);
}

TEST_F(PhotoBoothTest, ThemeOutsideTheThreeShowsTheFirst) {
    open(7);
    EXPECT_EQ(v->propCount, 6);
    EXPECT_EQ(d.drawnCount("pic_bg_1.png"), 1);
}

}  // namespace
