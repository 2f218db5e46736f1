#include "app/game_state.h"
#include "menu_test_support.h"
#include "menus/exit_popup.h"

namespace {

struct NextPopup : MenuTest {
    void open(int code) {
        whichLevelSelected = code;
        probe = startProbe();
        d.tap(centre(probe->settingPanel->nextButton));
        popup = dynamic_cast<ExitPopoupView*>(probe->settingPanel->children().empty()
                                                  ? nullptr
                                                  : probe->settingPanel->children().back());
        ASSERT_NE(popup, nullptr);
        probe->began = probe->moved = probe->ended = 0;
    }
    ProbeActivity* probe = nullptr;
    ExitPopoupView* popup = nullptr;
};

TEST_F(NextPopup, ActivityUnderneathGetsNoTouchBeganButStillMovedAndEnded) {
    open(2);
    EXPECT_TRUE(d.store(app::kRectAdsKey));
    d.drag({512, 600}, {600, 650}, 3);
    EXPECT_EQ(probe->began, 0);
    EXPECT_EQ(probe->moved, 3);
    EXPECT_EQ(probe->ended, 1);
    // The panel is gated too: its toggle ignores the tap.
    d.wait(1.6);
    d.tap(centre(probe->settingPanel->settingButtons[0]));
    EXPECT_FALSE(probe->settingPanel->isOpen);
    // A tap outside both answers leaves the popup as it is.
    EXPECT_EQ(d.layerCount("ExitPopoupView"), 1);
    EXPECT_EQ(d.var("isExitShow"), "true");
}

TEST_F(NextPopup, YesMovesOnToTheNextActivityThroughTheLoadingScreen) {
    open(2);
    d.tap(d.at("exit_yes.png"));
    EXPECT_EQ(d.var("isExitShow"), "false");
    EXPECT_EQ(d.var("isLoadingScreen"), "true");
    EXPECT_EQ(whichLevelSelected, 3);
    EXPECT_EQ(d.drawnCount("exit_yes.png"), 0);  // the popup's pictures are scaled away
    EXPECT_EQ(d.layerCount("LoadingScreen"), 1);
    // The loading screen covers the popup; touches no longer reach the answers.
    d.tap(centre(popup->noButton));
    EXPECT_EQ(d.layerCount("ExitPopoupView"), 1);
    d.wait(6.5);
    EXPECT_EQ(d.screen(), "CutView");
    EXPECT_EQ(NextIcon, 2);
    EXPECT_EQ(d.var("isLoadingScreen"), "false");
}

TEST_F(NextPopup, YesOnTheLastCodeReplaysIt) {
    whichLevelSelected = 12;
    probe = startProbe();
    isExitShow = true;
    probe->settingPanel->addChild(ExitPopoupView::create(), 1000);
    d.tap(d.at("exit_yes.png"));
    EXPECT_EQ(whichLevelSelected, 12);
    d.wait(6.5);
    EXPECT_EQ(d.screen(), "DentiestView");
}

TEST_F(NextPopup, NoClosesItAndNextOpensANewOne) {
    open(4);
    d.tap(d.at("exit_no.png"));
    EXPECT_EQ(d.layerCount("ExitPopoupView"), 0);
    EXPECT_EQ(d.var("isExitShow"), "false");
    EXPECT_FALSE(d.store(app::kRectAdsKey));
    EXPECT_EQ(whichLevelSelected, 4);
    d.tap(centre(probe->settingPanel->nextButton));
    EXPECT_EQ(d.layerCount("ExitPopoupView"), 1);
}

TEST_F(NextPopup, BackStopsSoundsAndTimersOfPopupAndActivityAlike) {
    open(2);
    int fired = 0;
    popup->scheduleOnce("popup", 0.5, [&] { ++fired; });
    probe->scheduleOnce("activity", 0.5, [&] { ++fired; });
    d.keyBack();
    EXPECT_FALSE(popup->isUpdateScheduled());
    d.wait(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(d.layerCount("ExitPopoupView"), 1);
}

}  // namespace

namespace {

TEST_F(NextPopup, ActivityMovingOnByItselfUnderTheOpenPopupLeavesTheNextScreenPlayable) {
    open(2);
    // The activity's own handover (the batter screen going on to the oven) while the child
    // has the popup open: the popup goes with the old scene.
    d.director().replaceScene(app::makeScene<ProbeActivity>(), 0.5);
    d.wait(0.6);
    auto* next = running<ProbeActivity>();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, probe);
    d.tap({512, 600});
    EXPECT_EQ(next->began, 1);
    d.tap(centre(next->settingPanel->nextButton));
    EXPECT_EQ(d.layerCount("ExitPopoupView"), 1);
}

TEST_F(MenuTest, PlayTappedUnderTheQuitPopupLeavesBackWorkingOnTheNextMenu) {
    d.launch();
    d.keyBack();
    d.tap(d.at("main_play.png"));
    d.wait(0.5);
    ASSERT_EQ(d.screen(), "LevelScreen");
    d.tap(d.at("Setting_2.png"));  // home
    d.wait(0.5);
    ASSERT_EQ(d.screen(), "MainScreen");
    d.keyBack();
    EXPECT_EQ(d.layerCount("ExitPopoupView"), 1);
}

TEST_F(MenuTest, FlagsSetBeforeAStartStayUntilAPopupThatRaisedThemGoes) {
    // A test or script may raise the gate by hand before starting a screen: only a popup or a
    // loading screen leaving with its scene clears the flags, never a new scene as such.
    d.setVar("isExitShow", "true");
    d.start("MainScreen");
    d.frames(2);
    EXPECT_EQ(d.var("isExitShow"), "true");
}

}  // namespace
