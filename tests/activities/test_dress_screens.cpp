// The two dressing screens (dress up and party dress): each girl's dress remembered, the pages of
// dresses, next and previous, the settings panel's opening, and the photo without the controls.
// Most cases run on both screens from one table of what tells them apart.

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "activities/dressup/dress_screen.h"
#include "app/game_state.h"
#include "cake_fixture.h"
#include "menus/routing.h"
#include "menus/setting_penal.h"
#include "photo_check.h"

namespace {

using dressup::DressScreen;

// What the tests need to know of each screen.
struct Kind {
    const char* screenClass;
    int code;                // routing code
    const char* dressImage;  // girl 1's dress pattern
    const char* iconImage;   // girl 1's icon pattern
    const char* dressNoVar;  // girl 1's remembered dress
    float prevY;
    int pageFrames;          // from an arrow's tap to its page change
    bool opensOnEveryDress;  // girl 3's choices open the settings panel each time
};
constexpr Kind kDressUp{
    "DressUpView", 7, "DV_CH%d_dress_%d.png", "DV_CH1_icon_%d.png", "DV_ch1_No", 729, 30, true};
constexpr Kind kParty{
    "PartyView", 10, "PV_CH%d_dress_%d.png", "PV_CH1_icon_%d.png", "PV_ch1_No", 727, 12, false};

// gtest names the case by its screen rather than dumping the row's bytes.
void PrintTo(const Kind& kind, std::ostream* os) {
    *os << kind.screenClass;
}

std::string dressOf(const Kind& kind, int girl, int dress) {
    std::string pattern = kind.dressImage;
    pattern.replace(pattern.find("%d"), 2, std::to_string(girl));
    return app::numbered(pattern.c_str(), dress);
}

class DressScreenTest : public cake_test::CakeTest, public ::testing::WithParamInterface<Kind> {
  protected:
    const Kind& kind() const { return GetParam(); }

    // Starts the screen for girl `girl`, its entry slide done.
    DressScreen& open(int girl = 1) {
        d.setVar("whichChar", std::to_string(girl));
        startScreen<DressScreen>(kind().screenClass);
        d.wait(0.6);
        return now();
    }
    DressScreen& now() const {
        DressScreen* s = screen<DressScreen>();
        if (s == nullptr) throw std::runtime_error("no dressing screen running");
        return *s;
    }
    void tapOn(const eng::Node* node) { d.tap(centre(node)); }
    // A dress tapped, put on (0.3 s later) and its sparkle started (0.2 s after that).
    void chooseDress(int n) {
        tapOn(now().dressIcons[size_t(n)]);
        d.wait(0.6);
    }
    // Next or previous, through the fade, to the rebuilt screen.
    DressScreen& switchGirl(bool next) {
        tapOn(next ? now().nextButton : now().prevButton);
        d.wait(1.2);
        return now();
    }
    void pageDown() {
        tapOn(now().downArrow);
        d.wait(0.6);
    }
    // The icons shown now ("1,2,3,"): those at full icon size, not hidden at scale 0.
    std::string shownIcons() const {
        std::string shown;
        for (int n = 1; n <= 10; ++n)
            if (now().dressIcons[size_t(n)]->scale() > 0.85f) shown += std::to_string(n) + ",";
        return shown;
    }
    int var(const std::string& name) const { return std::stoi(d.var(name).value()); }
};

TEST_P(DressScreenTest, FirstEntryShowsGirlOneInDressOneWithPreviousAndUpDimmed) {
    d.launch();
    ASSERT_TRUE(menus::routeTo(kind().code, true));
    d.wait(0.3);  // through the middle of the fade, where the screen starts
    ASSERT_EQ(d.screen(), kind().screenClass);
    EXPECT_EQ(var("whichChar"), 1);
    DressScreen& v = now();
    // Still standing off: the girl 1000 to the right, the panel 200.
    EXPECT_EQ(v.dressSprite->imageName(), dressOf(kind(), 1, 1));
    EXPECT_EQ(v.characterLayers[1]->imageName(), "PV_char_1_1.png");
    EXPECT_FLOAT_EQ(v.characterLayers[1]->position().x, 1631);
    EXPECT_EQ(v.iconPanel->position(), (eng::Vec2{200, 0}));
    d.wait(0.6);
    EXPECT_EQ(v.characterLayers[1]->position(), (eng::Vec2{631, 375}));
    EXPECT_EQ(v.iconPanel->position(), (eng::Vec2{0, 0}));
    EXPECT_EQ(v.prevButton->position(), (eng::Vec2{716, kind().prevY}));
    EXPECT_EQ(v.prevButton->opacity(), 180);
    EXPECT_EQ(v.nextButton->opacity(), 255);
    EXPECT_EQ(v.upArrow->opacity(), 180);
    EXPECT_EQ(v.downArrow->opacity(), 255);
    EXPECT_EQ(shownIcons(), "1,2,3,");
    EXPECT_EQ(v.dressIcons[1]->imageName(), app::numbered(kind().iconImage, 1));
    EXPECT_EQ(v.characterLayers[3]->zOrder(), 2);  // the head over the dress

    tapOn(v.prevButton);  // dimmed: nothing
    d.wait(1.2);
    EXPECT_EQ(&now(), &v);
    EXPECT_EQ(var("whichChar"), 1);
}

TEST_P(DressScreenTest, TheSparkleLayerBlinksWithOnePauseDrawnAtTheBuild) {
    std::set<int> pauses;
    for (const uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        d.seed(seed);
        startScreen<DressScreen>(kind().screenClass);
        DressScreen& v = now();
        ASSERT_TRUE(v.blinkPause == 1 || v.blinkPause == 2) << v.blinkPause;
        pauses.insert(v.blinkPause);
        const eng::Sprite* blink = v.characterLayers[2];
        // Actions set at the build count from the screen's first frame; from there it is shown
        // for 0.5 s and hidden for the same pause every time round.
        d.frames(1);
        for (int round = 0; round < 3; ++round) {
            d.frames(29);
            EXPECT_TRUE(blink->isVisible()) << "seed " << seed << ", round " << round;
            d.frames(1);
            EXPECT_FALSE(blink->isVisible()) << "seed " << seed << ", round " << round;
            d.frames(60 * v.blinkPause - 1);
            EXPECT_FALSE(blink->isVisible()) << "seed " << seed << ", round " << round;
            d.frames(1);
            EXPECT_TRUE(blink->isVisible()) << "seed " << seed << ", round " << round;
        }
    }
    EXPECT_EQ(pauses.size(), 2u) << "the seeds should have drawn both pauses";
}

TEST_P(DressScreenTest, ArrowsPageThroughTenDressesThreeAtATimeOnTheScreensOwnDelay) {
    DressScreen& v = open();
    const struct {
        const char* shown;
        int up, down;
    } pages[] = {{"4,5,6,", 255, 255}, {"7,8,9,", 255, 255}, {"10,", 255, 180}};
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        tapOn(v.downArrow);
        EXPECT_EQ(v.downArrow->opacity(), 250);
        EXPECT_EQ(v.iconPage, page);
        tapOn(v.downArrow);  // a second tap before the page change does nothing
        EXPECT_EQ(v.iconPage, page);
        // The page changes in the frame its delay ends, not one before.
        d.frames(kind().pageFrames - 4);
        EXPECT_EQ(v.downArrow->opacity(), 250);
        d.frames(1);
        EXPECT_EQ(v.downArrow->opacity(), pages[page - 1].down);
        EXPECT_EQ(v.upArrow->opacity(), pages[page - 1].up);
        d.wait(0.4);
        EXPECT_EQ(shownIcons(), pages[page - 1].shown);
    }
    tapOn(v.downArrow);  // dimmed on the last page
    d.wait(0.6);
    EXPECT_EQ(v.iconPage, 3);
    EXPECT_EQ(d.soundCount("btnClick.mp3"), 3);
    for (int page = 2; page >= 0; --page) {
        tapOn(v.upArrow);
        d.wait(0.6);
    }
    EXPECT_EQ(v.iconPage, 0);
    EXPECT_EQ(shownIcons(), "1,2,3,");
    EXPECT_EQ(v.upArrow->opacity(), 180);
}

TEST_P(DressScreenTest, EachGirlKeepsHerDressAcrossGirlChangesAndLeavingTheActivity) {
    open(2);
    for (int k = 0; k < 2; ++k) pageDown();
    chooseDress(7);
    EXPECT_EQ(now().dressSprite->imageName(), dressOf(kind(), 2, 7));
    EXPECT_EQ(d.particles("fruit.plist"), 1);
    EXPECT_EQ(d.soundCount("success_particle_4.mp3"), 1);

    switchGirl(true);
    EXPECT_EQ(now().dressSprite->imageName(), dressOf(kind(), 3, 1));
    EXPECT_EQ(now().nextButton->opacity(), 180);
    switchGirl(false);
    EXPECT_EQ(now().shownChar, 2);
    EXPECT_EQ(now().dressSprite->imageName(), dressOf(kind(), 2, 7));
    EXPECT_EQ(now().iconPage, 0);  // a new screen: its pages start again

    // Away to the main menu and back in: girl 1 first, girl 2 still in dress 7.
    d.start("MainScreen");
    ASSERT_TRUE(menus::routeTo(kind().code, true));
    d.wait(1.2);
    EXPECT_EQ(now().dressSprite->imageName(), dressOf(kind(), 1, 1));
    EXPECT_EQ(switchGirl(true).dressSprite->imageName(), dressOf(kind(), 2, 7));

    // A new run of the game starts every girl in dress 1 again.
    app::resetGameState();
    EXPECT_EQ(open(2).dressSprite->imageName(), dressOf(kind(), 2, 1));
}

TEST_P(DressScreenTest, QuickTapsOnNextOrPreviousStopAtTheFirstAndLastGirl) {
    for (const bool next : {true, false}) {
        SCOPED_TRACE(next ? "next" : "previous");
        DressScreen& v = open(next ? 1 : 3);
        for (int k = 0; k < 5; ++k) {
            tapOn(next ? v.nextButton : v.prevButton);
            EXPECT_GE(var("whichChar"), 1);
            EXPECT_LE(var("whichChar"), 3);
        }
        EXPECT_EQ(var("whichChar"), next ? 3 : 1);
        d.wait(1.2);
        EXPECT_EQ(now().shownChar, next ? 3 : 1);
        EXPECT_EQ(now().characterLayers[1]->imageName(),
                  next ? "PV_char_3_1.png" : "PV_char_1_1.png");
    }
}

TEST_P(DressScreenTest, ADressTappedJustBeforeNextGoesOnTheGirlWhoWasShown) {
    DressScreen& v = open(1);
    tapOn(v.dressIcons[3]);
    tapOn(v.nextButton);  // whichChar is 2 before the dress goes on
    d.wait(0.3);
    EXPECT_EQ(v.dressSprite->imageName(), dressOf(kind(), 1, 3));
    EXPECT_EQ(var(kind().dressNoVar), 3);
    d.wait(1.0);
    EXPECT_EQ(now().shownChar, 2);
    EXPECT_EQ(now().dressSprite->imageName(), dressOf(kind(), 2, 1));
}

TEST_P(DressScreenTest, ThirdGirlsDressOpensTheSettingsPanelEachTimeOrOnlyFirstPerScreen) {
    DressScreen& v = open(3);
    setting_penal& panel = *v.settingPanel;
    const auto opened = [&] { return panel.settingButtons[1]->tag() == setting_penal::kTagActive; };
    EXPECT_FALSE(opened());
    chooseDress(1);
    EXPECT_TRUE(opened());
    // Tucked away again, the next choice on the same screen opens it on one screen only.
    panel.Setting_btn_effect_Close();
    chooseDress(2);
    EXPECT_EQ(opened(), kind().opensOnEveryDress);

    // A new screen for girl 3 counts its first dress again.
    switchGirl(false);
    switchGirl(true);
    setting_penal& again = *now().settingPanel;
    chooseDress(3);
    EXPECT_EQ(again.settingButtons[1]->tag(), setting_penal::kTagActive);

    // Girls 1 and 2 never open it, not even in the half second after next, while girl 2 is still
    // the one shown and whichChar already names girl 3.
    for (int girl : {1, 2}) {
        DressScreen& other = open(girl);
        chooseDress(2);
        EXPECT_EQ(other.settingPanel->settingButtons[1]->tag(), setting_penal::kTagTucked);
    }
    DressScreen& second = open(2);
    tapOn(second.nextButton);
    tapOn(second.dressIcons[3]);
    d.wait(0.3);
    EXPECT_EQ(second.settingPanel->settingButtons[1]->tag(), setting_penal::kTagTucked);
}

TEST_P(DressScreenTest, APageChangeHidesADressStillInItsBounce) {
    // Girl 2's dresses 2 and 5 sit almost on one place, on pages 0 and 1.
    DressScreen& v = open(2);
    tapOn(v.dressIcons[2]);
    tapOn(v.downArrow);
    d.wait(1.0);  // the bounce (0.6 s) outlasts the page change on both screens
    EXPECT_EQ(v.dressIcons[2]->scale(), 0.0f);
    EXPECT_EQ(shownIcons(), "4,5,6,");
    tapOn(v.dressIcons[5]);
    EXPECT_EQ(v.selectedIcon, 5);
    d.wait(0.4);
    EXPECT_EQ(v.dressSprite->imageName(), dressOf(kind(), 2, 5));
}

TEST_P(DressScreenTest, TouchesDoNothingWhileTheLoadingScreenOrThePopupIsUp) {
    for (const char* flag : {"isLoadingScreen", "isExitShow"}) {
        SCOPED_TRACE(flag);
        DressScreen& v = open(2);
        d.setVar(flag, "true");
        tapOn(v.dressIcons[1]);
        tapOn(v.downArrow);
        tapOn(v.nextButton);
        tapOn(v.cameraButton);
        d.wait(1.2);
        EXPECT_EQ(&now(), &v);
        EXPECT_EQ(v.selectedIcon, 0);
        EXPECT_EQ(v.iconPage, 0);
        EXPECT_FALSE(d.fileExists("Image.png"));
        d.setVar(flag, "false");
    }
}

TEST_P(DressScreenTest, PhotoLeavesOutTheCameraTheGirlButtonsThePanelAndTheSettings) {
    DressScreen& v = open(1);
    chooseDress(2);
    // The sparkle has died out by then; only the settings' next button still pulses, and it is
    // one of the controls left out.
    d.wait(3.0);
    photo_check::expectPhotoWithout(
        d, v.cameraButton,
        {v.cameraButton, v.nextButton, v.prevButton, v.iconPanel, v.settingPanel},
        kind().screenClass);
    EXPECT_EQ(d.soundCount("btn_camera.mp3"), 1);
    EXPECT_EQ(d.hostCalls("SaveImageAndroidJNI"), 1);
    EXPECT_EQ(v.prevButton->opacity(), 180);  // dimmed before, dimmed after
    EXPECT_EQ(v.savedImagePath, (d.dataDir() / "Image.png").string());
}

class DressNumbersTest : public cake_test::CakeTest {};

// Every test of the first touch runs, whatever an earlier one did: on girl 1's third page the
// top of dress 7 reaches under the up arrow, and a finger there does both.
TEST_F(DressNumbersTest, ATapWhereADressMeetsTheUpArrowChoosesTheDressAndTurnsThePage) {
    d.setVar("whichChar", "1");
    auto& v = startScreen<DressScreen>("DressUpView");
    d.wait(0.6);
    for (int k = 0; k < 2; ++k) {
        d.tap(centre(v.downArrow));
        d.wait(0.9);
    }
    ASSERT_EQ(v.iconPage, 2);
    const eng::Rect dress = v.dressIcons[7]->worldBoundingBox();
    const eng::Rect arrow = v.upArrow->worldBoundingBox();
    ASSERT_GT(dress.maxY(), arrow.minY());
    d.tap({v.upArrow->position().x, (dress.maxY() + arrow.minY()) / 2});
    EXPECT_EQ(v.selectedIcon, 7);
    EXPECT_EQ(v.upArrow->opacity(), 250);
    EXPECT_EQ(v.iconPage, 1);
}

// Party pages turn 0.2 s after the tap and grow for 0.3 s, so a second down tap can hide a page
// whose icons are still growing: they stay hidden, and the dress on the new page (7 sits where 4
// did) is the one a tap there chooses.
TEST_F(DressNumbersTest, APartyPageHiddenWhileItStillGrowsStaysHidden) {
    d.setVar("whichChar", "1");
    auto& v = startScreen<DressScreen>("PartyView");
    d.wait(0.6);
    d.tap(centre(v.downArrow));
    d.frames(11);  // page 1 starts to grow in the 12th frame from the tap
    ASSERT_EQ(v.downArrow->opacity(), 255);
    ASSERT_LT(v.dressIcons[4]->scale(), 0.5f);
    d.tap(centre(v.downArrow));
    d.wait(0.6);
    ASSERT_EQ(v.iconPage, 2);
    for (int n : {4, 5, 6}) EXPECT_EQ(v.dressIcons[size_t(n)]->scale(), 0.0f) << "icon " << n;
    d.tap(centre(v.dressIcons[7]));
    EXPECT_EQ(v.selectedIcon, 7);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, DressScreenTest, ::testing::Values(kDressUp, kParty),
                         [](const auto& info) { return std::string(info.param.screenClass); });

// The two screens remember their own dresses: a choice on one never shows on the other.

TEST_F(DressNumbersTest, DressUpAndPartyChoicesAreKeptApart) {
    d.setVar("whichChar", "1");
    auto& dressUp = startScreen<DressScreen>("DressUpView");
    d.wait(0.6);
    d.tap(centre(dressUp.dressIcons[2]));
    d.wait(0.4);
    EXPECT_EQ(d.var("DV_ch1_No"), "2");

    auto& party = startScreen<DressScreen>("PartyView");
    d.wait(0.6);
    EXPECT_EQ(party.dressSprite->imageName(), "PV_CH1_dress_1.png");
    d.tap(centre(party.dressIcons[3]));
    d.wait(0.4);
    EXPECT_EQ(d.var("PV_ch1_No"), "3");
    EXPECT_EQ(d.var("DV_ch1_No"), "2");

    auto& back = startScreen<DressScreen>("DressUpView");
    EXPECT_EQ(back.dressSprite->imageName(), "DV_CH1_dress_2.png");
}

}  // namespace
