// Popcorn: one step counter, taps and drags of the scoop, arrows that point the way.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "activities/snacks/popCornView.h"
#include "engine/core/log.h"
#include "engine/headless/recording.h"
#include "snacks_fixture.h"

namespace {

// On the lid but off the pan below it, so a lid tap's end does not also test the pan.
constexpr eng::Vec2 kLidOffThePan{450, 313};
constexpr eng::Vec2 kScoopHome{365, 335};
constexpr eng::Vec2 kBowlPoint{903, 500};
constexpr eng::Vec2 kPanPoint{534, 383};
constexpr eng::Vec2 kAwayFromEverything{700, 700};

class PopcornTest : public snacks_test::SnackTest<popCornView> {
  protected:
    eng::Vec2 scoop() const { return v->scoop->position(); }
    bool scoopAt(eng::Vec2 p) const {
        return v->scoop->position() == p && v->scoopFront->position() == p;
    }
    std::vector<int> shownArrows() const {
        std::vector<int> shown;
        for (int n = 1; n <= popCornView::kArrows; ++n)
            if (v->hintArrow[n]->isVisible()) shown.push_back(n);
        return shown;
    }

    // Plays the steps as a child would until `step` is reached.
    void playTo(int step) {
        while (v->seqNo < step) {
            const int before = v->seqNo;
            playStep();
            ASSERT_GT(v->seqNo, before) << "step " << before << " did not move on";
        }
    }
    void playStep() {
        switch (v->seqNo) {
            case 1:
            case 4:
                d.drag(scoop(), centre(v->kernelBowl[1]));
                break;
            case 2:
                d.drag(scoop(), centre(v->machineFront));
                break;
            case 3:
            case 9:
                d.tap(kLidOffThePan);
                d.wait(0.7);
                break;
            case 5:
            case 10:
            case 12:
                d.drag(scoop(), centre(v->panBody));
                d.wait(1.4);
                break;
            case 6:
                d.tap(centre(v->panBody));
                d.wait(0.7);
                break;
            case 7:
                d.tap(centre(v->stoveKnob));
                d.wait(1.1);
                break;
            case 8:
                d.tap(centre(v->stoveKnob));
                break;
            case 11:
                d.drag(scoop(), centre(v->tub2));
                break;
            case 13:
                d.drag(scoop(), centre(v->tub1));
                d.wait(1.5);
                break;
            default:
                break;
        }
    }
};

TEST_F(PopcornTest, ATakenTouchBlocksEveryOtherPickUntilItEnds) {
    EXPECT_EQ(shownArrows(), std::vector<int>{1});
    d.press(scoop());
    EXPECT_TRUE(v->touchTaken);
    EXPECT_EQ(d.soundCount("tool_pick.mp3"), 1);
    EXPECT_EQ(shownArrows(), std::vector<int>{2});
    // A second touch beginning on the scoop while the first is taken fires nothing.
    d.press(scoop());
    EXPECT_EQ(d.soundCount("tool_pick.mp3"), 1);
    d.move({600, 600});
    EXPECT_TRUE(scoopAt({600, 600}));
    // Let go away from the bowl: the scoop jumps home and arrow 1 shows again.
    d.release({600, 600});
    EXPECT_FALSE(v->touchTaken);
    EXPECT_TRUE(scoopAt(kScoopHome));
    EXPECT_EQ(shownArrows(), std::vector<int>{1});
    EXPECT_EQ(v->seqNo, 1);

    // A touch that took nothing does not move the scoop.
    d.drag({100, 700}, {600, 600});
    EXPECT_TRUE(scoopAt(kScoopHome));
}

TEST_F(PopcornTest, FilledScoopsMissingTheirTargetGoBackToTheBowlWithNoArrow) {
    playTo(2);
    EXPECT_TRUE(scoopAt(kBowlPoint));
    EXPECT_TRUE(v->scoopCorn->isVisible());
    d.drag(scoop(), kAwayFromEverything);
    EXPECT_TRUE(scoopAt(kBowlPoint));
    EXPECT_TRUE(shownArrows().empty());
    EXPECT_EQ(v->seqNo, 2);

    playTo(5);
    d.drag(scoop(), kAwayFromEverything);
    EXPECT_TRUE(scoopAt(kBowlPoint));
    EXPECT_TRUE(shownArrows().empty());
    EXPECT_EQ(v->seqNo, 5);
}

TEST_F(PopcornTest, TheSameTouchEndSeesTheStepItsBeganRuleAdvanced) {
    playTo(3);
    // Step 3's lid tap moves on to 4 at once; its end misses the bowl of step 4.
    d.tap(kLidOffThePan);
    EXPECT_EQ(v->seqNo, 4);
    EXPECT_EQ(shownArrows(), std::vector<int>{1});
    EXPECT_TRUE(scoopAt(kScoopHome));

    // Step 9's lid tap ends on the pan: step 10 is done by the same touch, and part B, run
    // after it, already tests step 11's tub (a miss, so the scoop rests over the pan).
    playTo(9);
    d.tap(centre(v->panLid));
    EXPECT_EQ(v->seqNo, 11);
    EXPECT_EQ(v->scoopCorn->imageName(), "backCornInScoop.png");
    EXPECT_TRUE(v->scoopCorn->isVisible());
    EXPECT_TRUE(scoopAt(kPanPoint));
    EXPECT_EQ(shownArrows(), std::vector<int>{6});
}

TEST_F(PopcornTest, TheKnobIgnoresTapsForOneSecondAfterSwitchingOnAndStopsItsLoopById) {
    playTo(7);
    d.press(centre(v->stoveKnob));
    const auto onFrame = static_cast<int>(d.director().frameCount());
    const auto since = [&] { return static_cast<int>(d.director().frameCount()) - onFrame; };
    EXPECT_EQ(v->stoveKnob->opacity(), 250);
    EXPECT_TRUE(v->stoveFlame->isVisible());
    EXPECT_TRUE(d.playing("stove_burning.mp3"));
    d.release(centre(v->stoveKnob));

    d.frames(58 - since());
    d.press(centre(v->stoveKnob));  // frame 59: still busy
    EXPECT_EQ(since(), 59);
    EXPECT_EQ(v->seqNo, 7);
    EXPECT_EQ(v->stoveKnob->opacity(), 250);
    EXPECT_EQ(d.soundCount("press.mp3"), 1);
    d.release(centre(v->stoveKnob));  // frame 60: the corn has popped
    EXPECT_EQ(v->seqNo, 8);
    EXPECT_EQ(v->stoveKnob->opacity(), 255);
    EXPECT_EQ(v->panCorn->imageName(), "pan_backcorn.png");
    EXPECT_TRUE(d.playing("stove_burning.mp3"));

    const auto& audio = *d.runtime().audio;
    const int loopId = audio.effects.at(static_cast<size_t>(v->burningSoundId) - 1).id;
    ASSERT_EQ(loopId, v->burningSoundId);
    d.tap(centre(v->stoveKnob));
    EXPECT_EQ(v->seqNo, 9);
    EXPECT_FALSE(d.playing("stove_burning.mp3"));
    EXPECT_FALSE(v->stoveFlame->isVisible());
    EXPECT_EQ(d.soundCount("press.mp3"), 2);
    // Stopped alone, by its handle: nothing else is silenced.
    EXPECT_NE(std::find(audio.log.begin(), audio.log.end(), "stop " + std::to_string(loopId)),
              audio.log.end());
    EXPECT_EQ(std::count(audio.log.begin(), audio.log.end(), "stop-all"), 0);
}

TEST_F(PopcornTest, InStepsElevenToThirteenAnyDragMovesTheScoopAndAnyEndIsTested) {
    playTo(11);
    // No pick needed: a touch far from the scoop carries it.
    d.press({100, 700});
    d.move({300, 650});
    EXPECT_TRUE(scoopAt({300, 650}));
    EXPECT_FALSE(v->hintArrow[7]->isVisible());
    d.release({300, 650});  // away from tub 2: back over the pan
    EXPECT_TRUE(scoopAt(kPanPoint));
    EXPECT_EQ(v->seqNo, 11);

    // Just touching tub 2 is enough.
    d.tap(centre(v->tub2));
    EXPECT_EQ(v->seqNo, 12);
    EXPECT_TRUE(v->tub2Corn->isVisible());
    d.drag({100, 700}, {300, 650});
    EXPECT_TRUE(v->hintArrow[7]->isVisible());
    EXPECT_EQ(v->seqNo, 12);  // a miss in step 12 leaves the scoop where it is
    EXPECT_TRUE(scoopAt({300, 650}));

    d.drag({100, 700}, centre(v->panBody));
    EXPECT_EQ(v->seqNo, 13);
    d.drag({100, 700}, {300, 650});
    EXPECT_TRUE(scoopAt(kPanPoint));  // a miss in step 13 goes back over the pan
    d.drag({100, 700}, centre(v->tub1));
    EXPECT_EQ(v->seqNo, 14);
    EXPECT_TRUE(v->tub1Corn->isVisible());
    EXPECT_FALSE(v->tub1->isVisible());
    EXPECT_FALSE(v->tub2->isVisible());
    d.wait(1.3);
    EXPECT_TRUE(scoopAt(kScoopHome));
    EXPECT_TRUE(v->hintArrow[6]->isVisible());
    EXPECT_TRUE(v->hintArrow[7]->isVisible());
}

TEST_F(PopcornTest, ServingDrawsANewTubPictureOnEveryTapAndTub2OpensThePanel) {
    playTo(14);
    const eng::Vec2 tub1At = centre(v->tub1);
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        d.tap(tub1At);
        const std::string image = v->tub1->imageName();
        ASSERT_EQ(image.rfind("tub_2_", 0), 0u) << image;
        const int n = std::stoi(image.substr(6));
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 8);
        seen.insert(image);
    }
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_TRUE(v->tub1->isVisible());
    EXPECT_EQ(v->tub1->position(), (eng::Vec2{953, 209}));
    EXPECT_EQ(v->tub1->zOrder(), 3);
    EXPECT_EQ(d.particles("success (7).plist"), 40);  // a burst on every tap
    EXPECT_FALSE(panelOpened());

    d.tap(centre(v->tub2));
    EXPECT_EQ(v->tub2->imageName().rfind("tub_1_", 0), 0u);
    EXPECT_EQ(v->tub2->position(), (eng::Vec2{816, 220}));
    EXPECT_TRUE(panelOpened());
    // The machine's popped corn stays where it is.
    for (int n = 1; n <= popCornView::kKernels; ++n)
        EXPECT_FLOAT_EQ(v->machineKernel[n]->scaleX(), 0.5f);
}

TEST_F(PopcornTest, EachSparkleShowsWhereItsStepAsks) {
    playTo(14);
    d.tap(centre(v->tub1));
    d.tap(centre(v->tub2));
    // The machine's front, the corn in tub 2 and in tub 1; then the served tubs: tub 1 where it
    // has just been moved, tub 2 where it stood before its move.
    const std::vector<Burst> expected = {
        {"fruit.plist", {171, 312}},       {"fruit.plist", {814, 236}},
        {"fruit.plist", {955, 235}},       {"success (7).plist", {953, 209}},
        {"success (7).plist", {814, 236}},
    };
    EXPECT_EQ(bursts(), expected);
}

// The mended fault: the scoop taken again while it glides home is the finger's, not the glide's.
TEST_F(PopcornTest, TakingTheScoopWhileItGlidesHomeStopsTheGlideButNotTheChime) {
    playTo(2);
    d.drag(scoop(), centre(v->machineFront));
    EXPECT_EQ(v->seqNo, 3);
    d.tap(kLidOffThePan);  // step 3 at once; its end puts the scoop home
    d.wait(0.9);           // the glide home starts 1.0 s after the pour
    d.press(scoop());
    EXPECT_TRUE(v->touchTaken);
    d.move({700, 650});
    d.wait(0.6);  // well past the glide's end
    EXPECT_TRUE(scoopAt({700, 650}));
    d.release(centre(v->kernelBowl[1]));
    EXPECT_EQ(v->seqNo, 5);
    EXPECT_TRUE(scoopAt(kBowlPoint));
    d.wait(2.0);
    EXPECT_TRUE(scoopAt(kBowlPoint));
    EXPECT_EQ(d.soundCount("maschine_done.mp3"), 1);
}

TEST_F(PopcornTest, TheBackKeySilencesTheStove) {
    playTo(7);
    d.tap(centre(v->stoveKnob));
    EXPECT_TRUE(d.playing("stove_burning.mp3"));
    d.keyBack();
    EXPECT_FALSE(d.playing("stove_burning.mp3"));
}

TEST_F(PopcornTest, StepLinesGoToTheDebugLogOnlyWhenItIsOn) {
    std::vector<std::string> lines;
    eng::log::setSink([&](eng::log::Level level, const std::string& line) {
        if (level == eng::log::Level::Debug) lines.push_back(line.substr(line.rfind(": ") + 2));
    });
    playTo(6);  // off by default: steps 4 and 5 say nothing
    EXPECT_TRUE(lines.empty());
    eng::log::setMinimumLevel(eng::log::Level::Debug);
    playTo(11);
    eng::log::setMinimumLevel(eng::log::Level::Info);
    eng::log::setSink(nullptr);
    const std::vector<std::string> expected = {"==6===close pan top", "==7===stove btn on",
                                               "==8===stove btn off", "==9=open pan top",
                                               "==10=scoobe"};
    EXPECT_EQ(lines, expected);
}

TEST_F(PopcornTest, ArrowsBobTenUnitsUpAndBackEveryPointEightSeconds) {
    const eng::Vec2 at{377, 451};
    EXPECT_NEAR(v->hintArrow[1]->position().y, at.y, 0.5);
    d.frames(24);  // 0.4 s from the first frame
    EXPECT_EQ(v->hintArrow[1]->position(), (at + eng::Vec2{0, 10}));
    d.frames(24);
    EXPECT_EQ(v->hintArrow[1]->position(), at);
    EXPECT_FLOAT_EQ(v->hintArrow[1]->scaleX(), 0.4f);
}

}  // namespace
