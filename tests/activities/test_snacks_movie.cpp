// Movie night: four icons, each swapping one thing for a random variant with a sparkle.

#include "activities/snacks/WatchMovieView.h"
#include "app/game_state.h"
#include "snacks_fixture.h"

namespace {

class MovieTest : public snacks_test::SnackTest<WatchMovieView> {
  protected:
    eng::Vec2 icon(int i) const { return centre(v->movieIcons[i]); }
};

TEST_F(MovieTest, EachIconsFirstUsePlaysTheSuccessSoundLaterUsesOnlyTheClick) {
    for (int i = 1; i <= WatchMovieView::kIcons; ++i) {
        d.tap(icon(i));
        d.tap(icon(i));
        d.tap(icon(i));
        EXPECT_EQ(d.soundCount("success_particle_4.mp3"), i) << "icon " << i;
        EXPECT_EQ(d.soundCount("btnClick.mp3"), 3 * i) << "icon " << i;
    }
}

TEST_F(MovieTest, ThePanelOpensAtTheEndOfTheTouchThatUsedTheLastIcon) {
    for (int i = 1; i <= 3; ++i) d.tap(icon(i));
    d.press(icon(4));
    EXPECT_TRUE(v->iconUsed[4]);
    EXPECT_FALSE(panelOpened());
    d.release(icon(4));
    EXPECT_TRUE(panelOpened());
    // Icon 1 starts over: its next use sounds again; the others only swap.
    EXPECT_FALSE(v->iconUsed[1]);
    d.tap(icon(2));
    EXPECT_EQ(d.soundCount("success_particle_4.mp3"), 4);
    d.tap(icon(1));
    EXPECT_EQ(d.soundCount("success_particle_4.mp3"), 5);
    EXPECT_FALSE(v->iconUsed[1]);  // reset again at the end of that touch
}

TEST_F(MovieTest, TwoIconTapsWithinABurstsDelayGiveOneBurstAtTheSecondPlace) {
    d.tap(icon(3));  // two frames
    d.wait(0.1);
    d.tap(icon(4));
    d.wait(0.2);
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_EQ(bursts()[0].at, v->object4Sprite->position());

    // The faces ask twice in one touch: one burst, at girl 1's face.
    d.wait(0.5);
    d.tap(icon(2));
    d.wait(0.3);
    ASSERT_EQ(bursts().size(), 2u);
    EXPECT_EQ(bursts()[1].at, v->face1Sprite->position());
}

TEST_F(MovieTest, Object1sFourthVariantHangsFortyUnitsLower) {
    bool sawLow = false;
    bool sawHighAfterLow = false;
    for (int tap = 0; tap < 200 && !sawHighAfterLow; ++tap) {
        d.tap(icon(1));
        const bool low = v->object1Sprite->imageName() == "WM_obj_1_4.png";
        EXPECT_EQ(v->object1Sprite->position(),
                  low ? (eng::Vec2{430, 640}) : (eng::Vec2{430, 680}));
        if (low) sawLow = true;
        if (!low && sawLow) sawHighAfterLow = true;
    }
    EXPECT_TRUE(sawHighAfterLow);
}

TEST_F(MovieTest, IconTapsChangeNothingWhileTheNextActivityPopupIsOpen) {
    isExitShow = true;
    const std::string face = v->face1Sprite->imageName();
    for (int i = 1; i <= WatchMovieView::kIcons; ++i) d.tap(icon(i));
    EXPECT_EQ(d.soundCount("btnClick.mp3"), 0);
    EXPECT_FALSE(v->iconUsed[1]);
    EXPECT_EQ(v->face1Sprite->imageName(), face);
    isExitShow = false;
}

}  // namespace
