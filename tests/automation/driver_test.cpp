/*
 * Checks the automation driver against a small test game: finding sprites, sending input, running
 * frames, switching screens and answering questions about sound, host calls and variables. The
 * fixture starts the game, whose sprites have known places, and the game writes the input it
 * receives to a shared log. Tests act through the driver, then compare the log, the frame counter
 * or the driver's own answers. Requests that cannot be met throw DriverError, while find answers
 * null for an image no sprite shows.
 */
#include "automation/driver.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include "engine/core/director.h"
#include "test_game.h"

namespace {

using automation::DriverError;
using testgame::inputLog;

class DriverTest : public ::testing::Test {
  protected:
    testgame::Fixture fx;
    // Bound to the driver inside fx, so fx has to stay declared above it: members are built in
    // that order.
    automation::Driver& d = *fx.driver;
};

TEST_F(DriverTest, FindsTheTopmostDrawnSpriteAndCountsFromTheTop) {
    // b was added after a, so it is on top; a is the second from the top.
    EXPECT_EQ(d.at("box.png"), eng::Vec2(220, 310));
    EXPECT_EQ(d.at("box.png", 2), eng::Vec2(200, 300));
    EXPECT_EQ(d.find("box.png")->name(), "b");
    EXPECT_EQ(d.find("box.png", 2)->name(), "a");
    EXPECT_EQ(d.drawnCount("box.png"), 2);
    // Only two boxes are drawn, so asking for a third is an error, not a fall back to the last
    // one.
    EXPECT_THROW(d.at("box.png", 3), DriverError);
}

TEST_F(DriverTest, HiddenOffScreenAndScaleZeroSpritesAreNotDrawn) {
    // Of five dots only the one under the layer (negative z) is drawn.
    EXPECT_EQ(d.drawnCount("dot.png"), 1);
    EXPECT_EQ(d.at("dot.png"), eng::Vec2(900, 700));
    // Hides the one dot still drawn, so the checks below run with none on screen.
    d.find("dot.png")->setVisible(false);
    EXPECT_EQ(d.drawnCount("dot.png"), 0);
    EXPECT_THROW(d.at("dot.png"), DriverError);
    // With none drawn, checks still reach the topmost one: the scale-0 dot, last added.
    ASSERT_NE(d.find("dot.png"), nullptr);
    EXPECT_EQ(d.find("dot.png")->name(), "scale0");
    EXPECT_EQ(d.find("nothing.png"), nullptr);
    EXPECT_THROW(d.at("nothing.png"), DriverError);
}

TEST_F(DriverTest, TouchPointIsTheCentreOfTheOnScreenPart) {
    // A 20 x 20 sprite at x = 0 turned 30 degrees: its box reaches 13.66 either side; only the
    // right half is on screen.
    const eng::Vec2 p = d.at("two words.png");
    // The visible part runs from x = 0 to 13.66, and its middle is 6.83. The sprite's own centre
    // would lie right on the screen's edge.
    EXPECT_NEAR(p.x, 6.83, 0.01);
    EXPECT_NEAR(p.y, 100, 0.01);
}

TEST_F(DriverTest, TouchesReachTheScreenOneFrameEach) {
    const uint64_t f0 = d.director().frameCount();
    d.tap({10, 20});
    // One frame for the touch going down and one for it coming up.
    EXPECT_EQ(d.director().frameCount() - f0, 2u);
    d.drag({0, 0}, {100, 50}, 2);
    // Two frames from the tap plus four from the drag: a press, two moves and a release.
    EXPECT_EQ(d.director().frameCount() - f0, 6u);
    d.touches(eng::TouchPhase::Began, {{1, 2}, {3, 4}});
    d.cancel({5, 6});
    d.keyBack();
    // The number before each colon tells the fingers of one event apart. The drag's moves split
    // the way evenly, and its release repeats the last point.
    const std::vector<std::string> want = {"began 0:10,20",     "ended 0:10,20",   "began 0:0,0",
                                           "moved 0:50,25",     "moved 0:100,50",  "ended 0:100,50",
                                           "began 0:1,2 1:3,4", "cancelled 0:5,6", "key 6"};
    EXPECT_EQ(inputLog, want);
    EXPECT_THROW(d.touches(eng::TouchPhase::Moved, {}), DriverError);
}

TEST_F(DriverTest, WaitRunsWholeFramesRoundedUp) {
    struct Case {
        double seconds;
        uint64_t frames;
    };
    // Rounding up must not add a frame to an exact 1/60 s, nor lose a tiny wait: 1e-12 s still
    // costs one frame. 0.0167 s is 1.002 frames, so it takes two.
    for (const Case c : {Case{0.5, 30}, Case{0.01, 1}, Case{1.0 / 60, 1}, Case{0, 0}, Case{2, 120},
                         Case{1e-12, 1}, Case{0.0167, 2}}) {
        const uint64_t f0 = d.director().frameCount();
        d.wait(c.seconds);
        EXPECT_EQ(d.director().frameCount() - f0, c.frames) << c.seconds << " s";
    }
}

TEST_F(DriverTest, NoTimePassesInTheBackground) {
    d.frames(3);
    const double t = d.director().time();
    d.background();
    d.frames(10);
    EXPECT_EQ(d.director().time(), t);
    d.foreground();
    d.frames(1);
    EXPECT_GT(d.director().time(), t);
}

TEST_F(DriverTest, StartReplacesTheSceneAtOnce) {
    EXPECT_EQ(d.screen(), "TestScreen");
    EXPECT_EQ(d.layerCount("TestScreen"), 1);
    d.start("OtherScreen");
    // No frame has run since start, so the switch cannot be waiting for the next one.
    EXPECT_EQ(d.screen(), "OtherScreen");
    EXPECT_EQ(d.layerCount("TestScreen"), 0);
    EXPECT_THROW(d.start("NoSuchScreen"), DriverError);
    // The failed start has left the running screen in place.
    EXPECT_EQ(d.screen(), "OtherScreen");
}

TEST_F(DriverTest, DumpListsEveryNodeWithItsState) {
    const std::string dump = d.dump();
    EXPECT_NE(dump.find("1 TestScreen"), std::string::npos) << dump;
    // This dot lies off screen at x = 2000, so the dump covers sprites that drawnCount passes
    // over.
    EXPECT_NE(dump.find("2 Sprite image=\"dot.png\" pos=(2000,100) scale=(1,1) rot=0 opacity=180"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("3 Sprite image=\"dot.png\""), std::string::npos) << dump;
}

TEST_F(DriverTest, ScreenshotIsA1024By768Png) {
    const auto file = d.dataDir() / "shot.png";
    ASSERT_TRUE(d.screenshot(file));
    int w = 0, h = 0, n = 0;
    // Reads the size from the image header without decoding the pixels.
    ASSERT_TRUE(stbi_info(file.c_str(), &w, &h, &n));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_TRUE(d.fileExists("shot.png"));
    EXPECT_FALSE(d.fileExists("other.png"));
}

TEST_F(DriverTest, AnswersAboutSoundsHostAndVariables) {
    eng::Director& dir = d.director();
    dir.audio().playEffect("pop.mp3");
    // A looping sound goes on until stopped by this id, so playing cannot turn false by itself.
    const int loop = dir.audio().playEffect("hum.mp3", true);
    dir.host().callStatic("com/x", "cacheInterstitial", "()V", std::nullopt);
    dir.platform().messageBox("text", "title");
    EXPECT_EQ(d.soundCount("pop.mp3"), 1);
    EXPECT_TRUE(d.playing("hum.mp3"));
    dir.audio().stopEffect(loop);
    EXPECT_FALSE(d.playing("hum.mp3"));
    // Calls are counted by method name alone; the class and signature are not asked for.
    EXPECT_EQ(d.hostCalls("cacheInterstitial"), 1);
    EXPECT_EQ(d.messages(), 1);
    EXPECT_EQ(d.var("NextIcon"), "1");
    EXPECT_TRUE(d.setVar("NextIcon", "3"));
    EXPECT_EQ(d.var("NextIcon"), "3");
    // An unknown name is refused with false, not created.
    EXPECT_FALSE(d.setVar("Nope", "1"));
    EXPECT_FALSE(d.store("rectads"));
}

TEST(DriverDataDir, TemporaryDirectoryGoesAtExitAGivenOneStays) {
    std::filesystem::path temp;
    {
        automation::Driver d(testgame::hooks());
        temp = d.dataDir();
        EXPECT_TRUE(std::filesystem::is_directory(temp));
    }
    // Checked after the inner scope has destroyed the driver, which is when the temporary folder
    // goes.
    EXPECT_FALSE(std::filesystem::exists(temp));

    const auto mine = std::filesystem::temp_directory_path() / "gf-driver-given-dir";
    // The path is the same on each run, so leftovers of an interrupted one are cleared first.
    std::filesystem::remove_all(mine);
    {
        automation::DriverOptions o;
        o.dataDir = mine;
        automation::Driver d(testgame::hooks(), o);
        EXPECT_EQ(d.dataDir(), mine);
    }
    EXPECT_TRUE(std::filesystem::is_directory(mine));
    std::filesystem::remove_all(mine);
}

}  // namespace
