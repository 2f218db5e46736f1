/*
 * Puts the settings panel on a probe activity and checks when its buttons answer and where they
 * lead. Button 1 is the toggle that slides buttons 2 to 4 (home, activity select, more apps) out
 * and back, and a button's tag decides whether it answers a touch. The toggle is locked for 1.5 s
 * after the build and for 0.8 s after a use, so the waits between taps matter. The next and corner
 * buttons work during the first lock.
 */
#include "app/game_state.h"
#include "app/settings.h"
#include "menu_test_support.h"
#include "menus/setting_penal.h"

namespace {

struct Panel : MenuTest {
    void open(int code) {
        // The code must be set before the panel is built, which decides from it whether the next
        // button shows.
        whichLevelSelected = code;
        probe = startProbe();
        panel = probe->settingPanel;
    }
    eng::Sprite* button(int i) const { return panel->settingButtons[static_cast<size_t>(i - 1)]; }
    void tapButton(int i) { d.tap(centre(button(i))); }
    std::vector<float> xs() const {
        return {button(2)->position().x, button(3)->position().x, button(4)->position().x};
    }
    std::vector<int> tags() const {
        return {button(1)->tag(), button(2)->tag(), button(3)->tag(), button(4)->tag()};
    }
    ProbeActivity* probe = nullptr;
    setting_penal* panel = nullptr;
};

// The x of buttons 2 to 4: tucked, they share one place under the toggle; out, they stand 90
// apart.
const std::vector<float> kTucked{60, 60, 60};
const std::vector<float> kOut{150, 240, 330};

TEST_F(Panel, FirstSecondAndAHalfLocksTheToggleButNotNextOrTheCornerButton) {
    open(2);
    EXPECT_EQ(tags(), (std::vector<int>{10, 100, 100, 100}));
    d.wait(1.0);
    tapButton(1);
    EXPECT_FALSE(panel->isOpen);
    EXPECT_EQ(d.soundCount("btnClick.mp3"), 0);

    d.tap(centre(panel->cornerMoreApps));
    d.wait(0.5);
    ASSERT_EQ(d.urls(), 1);
    EXPECT_EQ(d.runtime().platform->urls[0], app::settings().panelStoreUrl);

    tapButton(1);  // 1.55 s in
    EXPECT_TRUE(panel->isOpen);
    d.wait(0.5);
    EXPECT_EQ(xs(), kOut);
    EXPECT_EQ(tags(), (std::vector<int>{10, 10, 10, 10}));
    EXPECT_FLOAT_EQ(button(1)->rotation(), 720);
}

// The lock lasts 1.5 s from the build: its timer fires in the 91st frame, after that frame's
// input. So a press after 89 or 90 frames is still ignored and one after 91 frames opens.
TEST_F(Panel, TheToggleLockEndsAfterNinetyOneFrames) {
    for (const auto& [framesBefore, opens] : {std::pair{89, false}, {90, false}, {91, true}}) {
        SCOPED_TRACE("press after " + std::to_string(framesBefore) + " frames");
        open(2);
        // The click count runs on through the three rounds, so only the difference belongs to this
        // press.
        const int clicks = d.soundCount("btnClick.mp3");
        d.frames(framesBefore);
        d.press(centre(button(1)));
        EXPECT_EQ(panel->isOpen, opens);
        EXPECT_EQ(d.soundCount("btnClick.mp3") - clicks, opens ? 1 : 0);
        d.release(centre(button(1)));
    }
}

TEST_F(Panel, NextOpensThePopupAtOnceAndOnlyOnce) {
    open(2);
    d.tap(centre(panel->nextButton));
    EXPECT_EQ(d.layerCount("ExitPopoupView"), 1);
    EXPECT_EQ(d.var("isExitShow"), "true");
    EXPECT_EQ(d.soundCount("Button_Click.mp3"), 1);
    EXPECT_EQ(d.drawnCount("exit_title_1.png"), 1);
    d.tap(centre(panel->nextButton));
    EXPECT_EQ(d.layerCount("ExitPopoupView"), 1);
    EXPECT_EQ(d.soundCount("Button_Click.mp3"), 1);
}

TEST_F(Panel, TuckedButtonsDoNotAnswerThoughTheyLieUnderTheToggle) {
    open(2);
    d.wait(1.6);
    // Take the toggle out of the way: what is left under the finger is tucked away.
    button(1)->setTag(setting_penal::kTagTucked);
    // The tucked buttons share one spot, so this touch falls on 2, 3 and 4 alike; the 1 s wait
    // gives a delayed action time to show.
    tapButton(2);
    d.wait(1.0);
    EXPECT_EQ(d.soundCount("btnClick.mp3"), 0);
    EXPECT_EQ(d.screen(), "ProbeActivity");
    EXPECT_EQ(d.urls(), 0);
}

TEST_F(Panel, AfterTheActivityOpensItTheToggleKeepsTheButtonsOutThenTucksThem) {
    open(2);
    d.wait(1.6);
    // Called directly, this slides the buttons out but leaves isOpen false, so the first toggle
    // tap only raises the flag and the next accepted one tucks them.
    panel->Setting_btn_effect_Open();
    d.wait(0.6);
    EXPECT_EQ(xs(), kOut);
    EXPECT_FALSE(panel->isOpen);

    tapButton(1);
    EXPECT_TRUE(panel->isOpen);
    d.wait(0.6);
    EXPECT_EQ(xs(), kOut);
    tapButton(1);  // 0.8 s lock still on
    EXPECT_TRUE(panel->isOpen);
    // 0.6 + 0.2 s and the taps' own frames come to just over the 0.8 s lock.
    d.wait(0.2);
    tapButton(1);
    EXPECT_FALSE(panel->isOpen);
    d.wait(0.5);
    EXPECT_EQ(xs(), kTucked);
    EXPECT_EQ(tags(), (std::vector<int>{10, 100, 100, 100}));
    EXPECT_FLOAT_EQ(button(1)->rotation(), -720);
}

TEST_F(Panel, TheLastActivityHasNoNextButton) {
    open(11);
    EXPECT_TRUE(panel->nextButton->isVisible());
    EXPECT_EQ(panel->nextButton->opacity(), 255);
    // Codes 2 to 12 are the eleven activities, so 12 is the last, while 11 still has one to
    // follow.
    open(12);
    EXPECT_FALSE(panel->nextButton->isVisible());
    EXPECT_EQ(panel->nextButton->opacity(), 100);
    d.tap(centre(panel->nextButton));
    EXPECT_EQ(d.layerCount("ExitPopoupView"), 0);
    EXPECT_EQ(d.var("isExitShow"), "false");
}

TEST_F(Panel, HomeAndSelectChangeTheSceneAtOnceWithoutAFade) {
    struct Case {
        int button;
        int frames;  // from the press to the new screen
        const char* screen;
        int code;
    };
    for (const Case c : {Case{2, 13, "MainScreen", 0}, Case{3, 25, "LevelScreen", 1}}) {
        open(5);
        d.wait(1.6);
        panel->Setting_btn_effect_Open();
        d.wait(0.6);
        // A sound the activity has running: leaving through the panel must silence it.
        d.director().audio().playEffect("machine.mp3", true);
        // A press is enough, with the finger still down: home changes the screen in the 13th frame
        // after it, the select in the 25th.
        d.press(centre(button(c.button)));
        d.frames(c.frames - 1);
        EXPECT_EQ(d.screen(), "ProbeActivity") << c.screen;
        d.frames(1);
        EXPECT_EQ(d.screen(), c.screen);
        EXPECT_FALSE(d.director().isFading());
        EXPECT_EQ(whichLevelSelected, c.code);
        EXPECT_FALSE(d.playing("machine.mp3"));
        d.release({0, 0});
    }
}

TEST_F(Panel, MoreAppsInThePanelOpensThePanelsStorePage) {
    open(2);
    d.wait(1.6);
    panel->Setting_btn_effect_Open();
    d.wait(0.6);
    tapButton(4);
    // The tap locks the panel at once, before the page opens.
    EXPECT_TRUE(panel->isLocked);
    d.wait(0.4);
    ASSERT_EQ(d.urls(), 1);
    EXPECT_EQ(d.runtime().platform->urls[0], app::settings().panelStoreUrl);
}

}  // namespace
