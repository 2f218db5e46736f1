/*
 * Drives the activity select by taps and checks what it leaves in the globals NextIcon,
 * whichLevelSelected and isVideo, in its sprites and in the calls to the host. Browsing moves
 * NextIcon within 1..11 at once, while a lock appears only through a delayed update. A tap on the
 * icon starts the activity one second later; for a locked one it first asks the host for a video
 * and unlocks it. open() sets NextIcon before the screen is built, because the build picks its
 * first picture from it.
 */
#include "app/game_state.h"
#include "app/settings.h"
#include "main/game_hooks.h"
#include "menu_test_support.h"
#include "menus/level_screen.h"

namespace {

struct ActivitySelect : MenuTest {
    void open(int nextIcon) {
        NextIcon = nextIcon;
        d.start("LevelScreen");
        select = running<LevelScreen>();
        ASSERT_NE(select, nullptr);
        d.wait(1.0);  // the intro flip
    }
    void next() { d.tap(centre(select->nextButton)); }
    void prev() { d.tap(centre(select->prevButton)); }
    // Counts all the locks, not just the expected one, so a lock left over from another activity
    // fails the test too.
    int locksShown() const {
        int n = 0;
        for (eng::Sprite* lock : select->lockSprites) n += lock->isVisible() ? 1 : 0;
        return n;
    }
    LevelScreen* select = nullptr;
};

TEST_F(ActivitySelect, ArrowsDimAndIgnoreTapsAtBothEnds) {
    open(1);
    EXPECT_EQ(select->prevButton->opacity(), 180);
    EXPECT_EQ(select->nextButton->opacity(), 255);
    prev();
    EXPECT_EQ(NextIcon, 1);
    EXPECT_EQ(d.soundCount("btnClick.mp3"), 0);
    // Twelve taps from 1: ten move on to 11, the last two meet the dimmed arrow and make no click,
    // hence the 10 below.
    for (int i = 0; i < 12; ++i) next();
    EXPECT_EQ(NextIcon, 11);
    EXPECT_EQ(d.soundCount("btnClick.mp3"), 10);
    EXPECT_EQ(select->nextButton->opacity(), 180);
    EXPECT_EQ(select->prevButton->opacity(), 255);
    d.wait(0.7);
    EXPECT_EQ(select->activityIcon->imageName(), "level_icon_11.png");
    EXPECT_EQ(select->activityTitle->imageName(), "level_title_11.png");
    prev();
    EXPECT_EQ(NextIcon, 10);
    EXPECT_EQ(select->nextButton->opacity(), 255);
}

TEST_F(ActivitySelect, LockShowsAFifthOfASecondAfterBrowsingToAnEvenActivity) {
    open(1);
    // The tap's press arms the lock for 12 frames later; the tap itself takes one of them.
    next();
    d.frames(10);
    EXPECT_EQ(locksShown(), 0);
    d.frames(1);
    // lockSprites counts from 0, so activity 2 has index 1; isVideo is indexed by the activity
    // number itself.
    EXPECT_TRUE(select->lockSprites[1]->isVisible());
    EXPECT_EQ(locksShown(), 1);
    EXPECT_EQ(select->lockSprites[1]->opacity(), 200);
    next();  // 3: odd, every lock goes at once
    EXPECT_EQ(locksShown(), 0);
}

TEST_F(ActivitySelect, BrowsingOnQuicklyShowsNoLockOnAnActivityThatHasNone) {
    open(1);
    next();  // 2 ...
    next();  // ... and straight on to 3 before the lock shows
    d.wait(0.5);
    EXPECT_EQ(NextIcon, 3);
    EXPECT_EQ(locksShown(), 0);
    prev();  // 2 ...
    prev();  // ... and back to 1
    d.wait(0.5);
    EXPECT_EQ(locksShown(), 0);
    // 2 -> 3 -> 4 within the delay: the one pending update shows the lock of 4.
    open(1);
    next();
    next();
    next();
    // 0.3 s is 18 frames, enough for the 12-frame delay even when counted from the last tap.
    d.wait(0.3);
    EXPECT_EQ(NextIcon, 4);
    EXPECT_TRUE(select->lockSprites[3]->isVisible());
    EXPECT_EQ(locksShown(), 1);
}

// Only browsing brings up a lock: the build leaves them all hidden, even on activity 4.
TEST_F(ActivitySelect, ReturningOnALockedActivityShowsNoLockUntilBrowsing) {
    open(4);
    EXPECT_EQ(locksShown(), 0);
    EXPECT_EQ(select->activityIcon->imageName(), "level_icon_4.png");
    EXPECT_EQ(select->prevButton->opacity(), 255);
    EXPECT_EQ(select->nextButton->opacity(), 255);
    EXPECT_EQ(whichChar, 1);
}

TEST_F(ActivitySelect, LockedTapAsksForTheVideoUnlocksAndStartsASecondLater) {
    open(2);
    d.tap(centre(select->activityIcon));
    EXPECT_EQ(d.soundCount("button_click.mp3"), 1);
    EXPECT_EQ(d.hostCalls("ApplovinInterstitial"), 1);
    EXPECT_TRUE(isVideo[2]);
    EXPECT_EQ(locksShown(), 0);
    EXPECT_FALSE(LevelScreen::isLocked(2));
    // The tap takes one frame, so 1 + 58 = 59 falls one short of the second; the 60th sets the
    // code, which is the activity number plus one.
    d.frames(58);
    EXPECT_EQ(whichLevelSelected, 0);
    d.frames(1);
    EXPECT_EQ(whichLevelSelected, 3);
    d.frames(1);
    EXPECT_TRUE(d.director().isFading());
    d.wait(0.5);
    EXPECT_EQ(d.screen(), "CutView");
    // Unlocks last for the run only.
    automation::Driver again(gameHooks());
    EXPECT_TRUE(LevelScreen::isLocked(2));
}

// 14 is even, yet no video is asked for. It is set after open() because the select pulls NextIcon
// back into 1..11 when it is built.
TEST_F(ActivitySelect, ANumberBeyondTheElevenHasNoLockToShow) {
    open(1);
    NextIcon = 14;  // as a script's `set` may leave it
    d.tap(centre(select->activityIcon));
    EXPECT_EQ(d.hostCalls("ApplovinInterstitial"), 0);
    EXPECT_EQ(locksShown(), 0);
    EXPECT_FALSE(isVideo[14]);
}

TEST_F(ActivitySelect, PollClearsTheHostsAnswerOnlyAfterALockedTap) {
    open(2);
    app::storeFlag(app::kAllowApplovinKey, true);
    d.frames(5);
    EXPECT_TRUE(d.store(app::kAllowApplovinKey));  // no poll before a locked tap

    app::storeFlag(app::kAllowApplovinKey, false);
    d.tap(centre(select->activityIcon));
    // 0.3 s stays short of the one-second start, so the select is still running and polling.
    d.wait(0.3);
    EXPECT_TRUE(select->isUpdateScheduled());
    // The host reports the video watched: the next frame's poll takes the answer and stops.
    d.director().store().setBool(app::kAllowApplovinKey, true);
    d.frames(1);
    EXPECT_FALSE(d.store(app::kAllowApplovinKey));
    EXPECT_FALSE(select->isUpdateScheduled());
    // A second store reads what was saved; the fallback of true would show if the cleared flag had
    // not been written.
    eng::Store onDisk(d.dataDir());
    EXPECT_FALSE(onDisk.getBool(app::kAllowApplovinKey, true));
}

TEST_F(ActivitySelect, BackCancelsAPendingStartAndANewTapStartsAgain) {
    open(1);
    d.tap(centre(select->activityIcon));
    d.wait(0.5);
    d.keyBack();
    // 0.5 + 1.5 s outlasts the one-second delay and the half-second fade, so a start still pending
    // would have changed the screen.
    d.wait(1.5);
    EXPECT_EQ(d.screen(), "LevelScreen");
    EXPECT_EQ(whichLevelSelected, 0);
    d.tap(centre(select->activityIcon));
    d.wait(1.6);
    EXPECT_EQ(whichLevelSelected, 2);
    EXPECT_EQ(d.screen(), "CakeMakerView");
}

TEST_F(ActivitySelect, InterstitialShowsOnlyWhenEnteredFromTheMainMenu) {
    d.launch();
    d.tap(d.at("main_play.png"));
    d.wait(0.5);
    ASSERT_EQ(d.screen(), "LevelScreen");
    EXPECT_EQ(d.hostCalls("showInterstitial"), 1);
    // One call comes from building the main menu, the other from the select.
    EXPECT_EQ(d.hostCalls("cacheInterstitial"), 2);
    EXPECT_EQ(d.var("isFromMainScreen"), "false");
    // Entered again from anywhere else (an activity's settings panel): no advertisement.
    d.start("LevelScreen");
    EXPECT_EQ(d.hostCalls("showInterstitial"), 1);
    EXPECT_EQ(d.hostCalls("cacheInterstitial"), 2);
}

TEST_F(ActivitySelect, HomeFadesToTheMenuAndMoreAppsOpensTheStorePage) {
    open(1);
    d.tap(centre(select->moreAppsButton));
    d.wait(0.5);
    ASSERT_EQ(d.urls(), 1);
    EXPECT_EQ(d.runtime().platform->urls[0], app::settings().mainStoreUrl);
    EXPECT_EQ(select->moreAppsButton->imageName(), "more-apps.png");
    d.tap(centre(select->homeButton));
    EXPECT_EQ(whichLevelSelected, 0);
    EXPECT_TRUE(d.director().isFading());
    d.wait(0.5);
    EXPECT_EQ(d.screen(), "MainScreen");
}

}  // namespace
