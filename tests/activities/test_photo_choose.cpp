// The photo theme choice: the girl page swapped for the theme page, taps going to the page at
// full size (the girls' until their page starts to shrink), and the theme carried into the booth.

#include <string>

#include "activities/dressup/PhotoBoothView.h"
#include "activities/dressup/PhotoChooseView.h"
#include "app/game_state.h"
#include "cake_fixture.h"

namespace {

class PhotoChooseTest : public cake_test::CakeTest {
  protected:
    void SetUp() override {
        d.setVar("whichtheme", "3");
        v = &startScreen<PhotoChooseView>("PhotoChooseView");
        d.wait(0.5);
    }
    void tapOn(const eng::Node* node) { d.tap(centre(node)); }

    PhotoChooseView* v = nullptr;
};

// Inside theme 1's picture but outside girl 1's, so only the theme page can answer there.
constexpr eng::Vec2 kThemeOneOnly{152, 380};

TEST_F(PhotoChooseTest, ThemePageTakesTapsOnlyOnceTheGirlPageStartsToShrink) {
    const struct {
        int framesAfterTap;  // frames between the girl tap's end and the theme tap's press
        bool chosen;
    } cases[] = {
        // The girl tap's press came in frame N. The girl page waits at full size until frame
        // N + 30 and shrinks from N + 31; a touch is delivered before the frame's actions, so a
        // press in N + 31 still finds the page as N + 30 left it. The theme page is at full size
        // from N + 18.
        {29, false},  // pressed in frame N + 31
        {30, true},   // pressed in frame N + 32
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.framesAfterTap);
        d.start("PhotoChooseView");
        v = screen<PhotoChooseView>();
        d.wait(0.5);
        tapOn(v->girlButtons[1]);  // press in frame N, release in N + 1
        d.frames(c.framesAfterTap);
        EXPECT_EQ(v->themePage->scale(), 1.0f);
        EXPECT_EQ(v->girlPage->scale() == 1.0f, !c.chosen);
        d.press(kThemeOneOnly);
        EXPECT_EQ(d.var("whichtheme"), c.chosen ? "1" : "3");
        d.release(kThemeOneOnly);
        d.wait(0.5);
        EXPECT_EQ(d.screen(), c.chosen ? "PhotoBoothView" : "PhotoChooseView");
    }
}

TEST_F(PhotoChooseTest, GirlTappedAgainWhileHerPageWaitsStartsTheSwapAgain) {
    tapOn(v->girlButtons[2]);
    d.wait(0.3);
    tapOn(v->girlButtons[3]);
    EXPECT_EQ(d.soundCount("btnClick.mp3"), 2);
    EXPECT_GE(v->girlPage->numberOfRunningActions(), 2);
    d.wait(1.0);
    EXPECT_EQ(v->girlPage->scale(), 0.0f);
    EXPECT_EQ(v->themePage->scale(), 1.0f);
    EXPECT_EQ(d.var("whichtheme"), "3");  // a girl never chooses a theme
}

TEST_F(PhotoChooseTest, TapOutsideEveryPictureDoesNothingOnEitherPage) {
    const eng::Vec2 empty{330, 250};
    d.tap(empty);
    EXPECT_EQ(v->themePage->scale(), 0.0f);
    tapOn(v->girlButtons[1]);
    d.wait(1.0);
    d.tap(empty);
    d.wait(0.6);
    EXPECT_EQ(d.screen(), "PhotoChooseView");
    EXPECT_EQ(d.soundCount("btnClick.mp3"), 1);
}

TEST_F(PhotoChooseTest, EveryGirlLeadsToTheBoothOfTheChosenThemeWithAllThreeGirls) {
    for (int girl = 1; girl <= 3; ++girl) {
        for (int theme = 1; theme <= 3; ++theme) {
            SCOPED_TRACE("girl " + std::to_string(girl) + ", theme " + std::to_string(theme));
            d.start("PhotoChooseView");
            v = screen<PhotoChooseView>();
            d.wait(0.5);
            tapOn(v->girlButtons[size_t(girl)]);
            d.wait(0.9);
            tapOn(v->themeButtons[size_t(theme)]);
            EXPECT_EQ(d.var("whichtheme"), std::to_string(theme));
            // A fade through black of 0.5 s: the booth is the running screen from its middle.
            d.wait(0.6);
            ASSERT_EQ(d.screen(), "PhotoBoothView");
            d.wait(1.5);
            EXPECT_EQ(d.drawnCount(app::numbered("pic_bg_%d.png", theme)), 1);
            for (int k = 1; k <= 3; ++k)
                EXPECT_EQ(d.drawnCount(app::numbered("pic_char_%d_1.png", k)), 1) << k;
        }
    }
}

}  // namespace
