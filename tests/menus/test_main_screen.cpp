/*
 * Launches the game into the main menu for each test and checks what its buttons and the back key
 * do. Play sets whichLevelSelected in the tap itself, but the store page and the video follow half
 * a second after theirs. Back lays a quit popup over the menu, and no second one opens until the
 * first is answered.
 */
#include "app/game_state.h"
#include "app/settings.h"
#include "menu_test_support.h"
#include "menus/main_screen.h"

namespace {

struct MainMenu : MenuTest {
    // The flag is raised before the launch so that finding it false later proves the menu's build
    // cleared it. ASSERT cannot be used in a constructor, so the first test checks menu for null.
    MainMenu() {
        d.director().store().setBool(app::kRectAdsKey, true);
        d.launch();
        menu = running<MainScreen>();
    }
    MainScreen* menu = nullptr;
};

TEST_F(MainMenu, BuildCachesAnInterstitialClearsRectAdsAndMarksTheWayIn) {
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(d.hostCalls("cacheInterstitial"), 1);
    EXPECT_FALSE(d.store(app::kRectAdsKey));
    EXPECT_EQ(d.var("isFromMainScreen"), "true");
    // The small buttons and the title grow in; until then they answer no touch.
    EXPECT_EQ(d.drawnCount("main_moreApps.png"), 0);
    EXPECT_EQ(d.drawnCount("main_title.png"), 0);
    d.wait(1.6);
    EXPECT_EQ(d.drawnCount("main_moreApps.png"), 1);
    EXPECT_EQ(d.drawnCount("amin_video.png"), 1);
    EXPECT_EQ(d.drawnCount("main_title.png"), 1);
}

TEST_F(MainMenu, PlayOpensTheActivitySelectThroughAHalfSecondFade) {
    d.tap(d.at("main_play.png"));
    EXPECT_EQ(d.soundCount("play_btn_click.mp3"), 1);
    EXPECT_EQ(d.var("whichLevelSelected"), "1");
    EXPECT_TRUE(d.director().isFading());
    d.wait(0.5);
    EXPECT_EQ(d.screen(), "LevelScreen");
}

TEST_F(MainMenu, MoreAppsAndVideoActHalfASecondAfterTheTap) {
    d.wait(1.6);
    d.tap(d.at("main_moreApps.png"));
    EXPECT_EQ(d.soundCount("btnClick.mp3"), 1);
    // The tap's own frame adds to the waits: 0.4 s is still before the half second, and 0.1 s more
    // reaches it.
    d.wait(0.4);
    EXPECT_EQ(d.urls(), 0);
    d.wait(0.1);
    ASSERT_EQ(d.urls(), 1);
    EXPECT_EQ(d.runtime().platform->urls[0], app::settings().mainStoreUrl);

    d.tap(d.at("amin_video.png"));
    d.wait(0.4);
    EXPECT_EQ(d.hostCalls("ApplovinInterstitial"), 0);
    d.wait(0.1);
    EXPECT_EQ(d.hostCalls("ApplovinInterstitial"), 1);
    EXPECT_EQ(d.screen(), "MainScreen");
}

TEST_F(MainMenu, ATapOnPlayAndAnotherButtonAtOnceIsPlayOnly) {
    d.wait(1.6);
    const eng::Vec2 overlap = d.at("amin_video.png");
    // Play now covers the video button, so one touch falls on both; the 1 s wait below outlasts
    // the video's half-second delay and would show a stray call.
    menu->playButton->setPosition(overlap);
    d.tap(overlap);
    EXPECT_EQ(d.var("whichLevelSelected"), "1");
    EXPECT_EQ(d.soundCount("btnClick.mp3"), 0);
    d.wait(1.0);
    EXPECT_EQ(d.hostCalls("ApplovinInterstitial"), 0);
}

TEST_F(MainMenu, BackOpensOneQuitPopupAndAgainAfterNo) {
    d.keyBack();
    d.keyBack();
    EXPECT_EQ(d.layerCount("ExitPopoupView"), 1);
    EXPECT_EQ(d.var("isEndPopShow"), "true");
    EXPECT_TRUE(d.store(app::kRectAdsKey));
    // Title 2 is the quit question; the settings panel's next button opens the same popup class
    // with title 1.
    EXPECT_EQ(d.drawnCount("exit_title_2.png"), 1);

    d.tap(d.at("exit_no.png"));
    EXPECT_EQ(d.layerCount("ExitPopoupView"), 0);
    EXPECT_EQ(d.var("isEndPopShow"), "false");
    EXPECT_FALSE(d.store(app::kRectAdsKey));
    EXPECT_FALSE(d.ended());

    d.keyBack();
    EXPECT_EQ(d.layerCount("ExitPopoupView"), 1);
}

TEST_F(MainMenu, QuitYesEndsTheGame) {
    d.keyBack();
    d.tap(d.at("exit_yes.png"));
    EXPECT_TRUE(d.ended());
    EXPECT_EQ(d.var("isEndPopShow"), "false");
}

TEST_F(MainMenu, ButtonsStillActUnderTheQuitPopup) {
    d.keyBack();
    // The popup does not swallow touches, so play beneath it still starts the activity select.
    d.tap(centre(menu->playButton));
    EXPECT_EQ(d.var("whichLevelSelected"), "1");
    d.wait(0.5);
    EXPECT_EQ(d.screen(), "LevelScreen");
}

}  // namespace
