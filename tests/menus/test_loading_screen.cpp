#include "app/game_state.h"
#include "app/screen_registry.h"
#include "menu_test_support.h"
#include "menus/loading_screen.h"
#include "menus/routing.h"

namespace {

// The loading jingle, by the name the pack gives it.
constexpr const char* kJingle = "quillo_loading.mp3";

struct Loading : MenuTest {
    // Laid over the activity as the next-activity popup does, with the flag the popup sets.
    LoadingScreen* cover(int code) {
        whichLevelSelected = code;
        isLoadingScreen = true;
        return probe->addChild(LoadingScreen::create(), 1000);
    }
    ProbeActivity* probe = startProbe();
};

TEST_F(Loading, OnlyTheFirstLoadingScreenOfARunSingsAndCaches) {
    d.director().store().setBool(app::kRectAdsKey, false);
    cover(1);
    EXPECT_TRUE(d.store(app::kRectAdsKey));
    EXPECT_EQ(d.soundCount(kJingle), 1);
    EXPECT_EQ(d.hostCalls("cacheInterstitial"), 1);
    EXPECT_EQ(d.var("isGameLoaded"), "true");
    d.frames(2);
    cover(1);
    EXPECT_EQ(d.soundCount(kJingle), 1);
    EXPECT_EQ(d.hostCalls("cacheInterstitial"), 1);
    EXPECT_EQ(d.layerCount("LoadingScreen"), 2);
}

TEST_F(Loading, FillsForSixSecondsThenRoutesWithAFade) {
    // Laid over between frames: its six seconds count from the next frame, so they end in the
    // 361st.
    LoadingScreen* loading = cover(1);
    d.frames(180);
    EXPECT_NEAR(loading->progressBar->percentage(), 50, 1);
    d.frames(180);
    EXPECT_EQ(d.var("isLoadingScreen"), "true");
    EXPECT_FALSE(d.director().hasPendingScene() || d.director().isFading());
    d.frames(1);
    EXPECT_EQ(d.var("isLoadingScreen"), "false");
    EXPECT_FLOAT_EQ(loading->progressBar->percentage(), 100);
    d.frames(1);
    EXPECT_TRUE(d.director().isFading());
    d.wait(0.5);
    EXPECT_EQ(d.screen(), "LevelScreen");
}

TEST_F(Loading, RouteSetsTheActivityNumberAndCharacterOneForTheDressUps) {
    struct Case {
        int code;
        const char* screen;
        int nextIcon;
        int whichChar;  // starts at 3
    };
    // Every row of the routing table; only the two dress-up codes touch the character. (The
    // activity select itself keeps NextIcon in 1..11 and sets the character to 1.)
    const Case cases[] = {
        {0, "MainScreen", 12, 3},     {1, "LevelScreen", 11, 1}, {2, "CakeMakerView", 1, 3},
        {3, "CutView", 2, 3},         {4, "popCornView", 3, 3},  {5, "EatingView", 4, 3},
        {6, "WatchMovieView", 5, 3},  {7, "DressUpView", 6, 1},  {8, "FacePaintingView", 7, 3},
        {9, "PhotoChooseView", 8, 3}, {10, "PartyView", 9, 1},   {11, "CleaningView", 10, 3},
        {12, "DentiestView", 11, 3}};
    for (const Case& c : cases) {
        probe = startProbe();
        whichChar = 3;
        NextIcon = 12;  // no row sets 12; codes 0 and 1 leave it alone
        cover(c.code);
        d.wait(6.6);
        EXPECT_EQ(d.screen(), c.screen) << c.code;
        EXPECT_EQ(NextIcon, c.nextIcon) << c.code;
        EXPECT_EQ(whichChar, c.whichChar) << c.code;
    }
}

TEST_F(Loading, BackSilencesTheJingleButTheCountdownGoesOn) {
    cover(1);
    d.wait(1.0);
    d.keyBack();
    const auto& effects = d.runtime().audio->effects;
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.front().file, kJingle);
    EXPECT_TRUE(effects.front().stopped);
    d.wait(5.6);
    EXPECT_EQ(d.screen(), "LevelScreen");
}

TEST_F(Loading, ACodeWithNoScreenGoesNowhere) {
    cover(42);
    d.wait(7.0);
    EXPECT_EQ(d.screen(), "ProbeActivity");
    EXPECT_EQ(d.var("isLoadingScreen"), "false");
}

TEST_F(Loading, AnActivityMissingFromTheBuildOpensTheActivitySelectInstead) {
    // As in a build without the cleaning activity: its class is known but builds nothing.
    const std::string missing = menus::findRoute(11)->screenClass;
    app::ScreenRegistry::instance().add(missing, {});
    cover(11);
    d.wait(6.1);
    registerStandIn(missing);
    EXPECT_EQ(d.var("isLoadingScreen"), "false");
    EXPECT_TRUE(d.director().isFading());
    d.wait(0.5);
    EXPECT_EQ(d.screen(), "LevelScreen");
    EXPECT_EQ(whichLevelSelected, 1);
    EXPECT_EQ(NextIcon, 10);  // the select shows the activity that would have come
}

}  // namespace
