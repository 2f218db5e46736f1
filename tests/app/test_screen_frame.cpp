/*
 * Runs a small probe screen through the automation driver and checks the rules a screen lives by:
 * which touches it receives, what its back key stops, what it stores when built and how it tests a
 * sprite for a hit. The fixture stores a value, starts the screen and keeps a pointer to it. Each
 * test then feeds input through the driver and reads the counters the probe keeps.
 */
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "app/screen.h"
#include "engine/core/action.h"
#include "main/game_hooks.h"
#include "probe_screen.h"

namespace {

struct ScreenFrame : ::testing::Test {
    ScreenFrame() {
        // Registration comes before start, which finds a screen by its class name.
        registerProbeScreen();
        // The opposite value goes in first, so the false read back later must have been written
        // while the screen was being built.
        d.director().store().setBool(app::kRectAdsKey, true);
        d.start("ProbeScreen");
        probe = d.screenAs<ProbeScreen>();
    }
    automation::Driver d{gameHooks()};
    ProbeScreen* probe = nullptr;
};

TEST_F(ScreenFrame, BuildStoresItsRectAdsValueOnDisk) {
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(d.store(app::kRectAdsKey));
    // Written through to the file the host reads, not only kept in memory.
    eng::Store reread(d.dataDir());
    EXPECT_TRUE(reread.has(app::kRectAdsKey));
    // The default of true makes a missing key fail too, not just a wrong value.
    EXPECT_FALSE(reread.getBool(app::kRectAdsKey, true));
}

TEST_F(ScreenFrame, OnlyTheFirstTouchCountsAndCancelledEndsTheTouch) {
    // Two fingers land in one event, yet began rises by 1 and holds the first point.
    d.touches(eng::TouchPhase::Began, {{100, 200}, {700, 500}});
    EXPECT_EQ(probe->began, 1);
    EXPECT_EQ(probe->firstBegan, (eng::Vec2{100, 200}));
    d.cancel({120, 220});
    EXPECT_EQ(probe->ended, 1);
}

TEST_F(ScreenFrame, PopupAndLoadingFlagsDropTouchBeganButNotMovedOrEnded) {
    // These flags are globals that outlive the fixture, so each pass sets one and clears it again.
    for (bool* flag : {&isExitShow, &isLoadingScreen}) {
        probe->began = probe->moved = probe->ended = 0;
        // A drag already under way when the popup opens carries on to its end.
        d.press({300, 300});
        *flag = true;
        d.move({320, 300});
        d.release({340, 300});
        d.press({400, 400});
        d.move({420, 400});
        d.release({420, 400});
        // Only the press at 300 came before the flag; the moves to 320 and 420 and both releases
        // still arrive, giving 1, 2 and 2.
        EXPECT_EQ(probe->began, 1);
        EXPECT_EQ(probe->moved, 2);
        EXPECT_EQ(probe->ended, 2);
        *flag = false;
        d.tap({400, 400});
        EXPECT_EQ(probe->began, 2);
    }
}

TEST_F(ScreenFrame, TouchOffSilencesInputUntilTouchOn) {
    probe->TouchOff();
    d.tap({10, 10});
    EXPECT_EQ(probe->began, 0);
    probe->TouchOn();
    d.tap({10, 10});
    EXPECT_EQ(probe->began, 1);
}

TEST_F(ScreenFrame, BackKeyStopsSoundsStepAndTimersForGoodButNotActions) {
    int fired = 0;
    probe->scheduleOnce("later", 0.5, [&] { ++fired; });
    auto* child = probe->addChild(std::make_unique<eng::Node>());
    child->runAction(eng::act::moveTo(1.0, {100, 0}));
    const int effect = d.director().audio().playEffect("btnClick.mp3", true);
    ASSERT_GT(effect, 0);
    ASSERT_TRUE(probe->isUpdateScheduled());

    d.keyBack();
    EXPECT_FALSE(d.playing("btnClick.mp3"));
    EXPECT_FALSE(probe->isUpdateScheduled());
    // Long enough for both the 0.5 s timer and the 1 s move to finish, so a timer still alive
    // would have fired.
    d.wait(1.5);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(child->position(), (eng::Vec2{100, 0}));
    EXPECT_EQ(d.screen(), "ProbeScreen");
    // Other keys change nothing.
    probe->scheduleOnce("again", 0.1, [&] { ++fired; });
    d.director().queueKeyReleased(eng::key::kMenu);
    d.wait(0.2);
    EXPECT_EQ(fired, 1);
}

TEST_F(ScreenFrame, HitsTestInTheSpriteParentsSpace) {
    auto* panel = probe->addChild(std::make_unique<eng::Layer>());
    // The panel's offset puts the item's position at (310, 10) on screen, so (15, 15) would hit
    // only if that offset were ignored.
    panel->setPosition(300, 0);
    auto* item = panel->addChild(std::make_unique<eng::Node>());
    item->setContentSize({20, 20});
    item->setPosition(10, 10);
    EXPECT_TRUE(probe->hits(item, {315, 15}));
    EXPECT_FALSE(probe->hits(item, {15, 15}));
    // Scale 0 answers no touch, not even at its own position; nor does a container shrunk away.
    item->setScale(0);
    EXPECT_FALSE(probe->hits(item, {310, 10}));
    item->setScale(1);
    panel->setScale(0);
    // A parent of scale 0 has no inverse transform, so the touch cannot simply be converted into
    // its space.
    EXPECT_FALSE(probe->hits(item, {315, 15}));
    EXPECT_FALSE(probe->hits(nullptr, {0, 0}));
}

TEST(ScreenHelpers, NumberedFillsThePattern) {
    EXPECT_EQ(app::numbered("level_icon_%d.png", 11), "level_icon_11.png");
    EXPECT_EQ(app::numbered("LoadingAnim%d.png", 1), "LoadingAnim1.png");
}

}  // namespace
