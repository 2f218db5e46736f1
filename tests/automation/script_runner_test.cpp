/*
 * Plays short scripts against the test game and checks what the runner counts, prints and makes
 * the game do. A helper parses a text, runs it on a driver and returns the result together with
 * the output. Passing checks print nothing, and failed ones print a line and let the run go on. A
 * failed require stops the run, and a script error ends it with an exit code of its own. Input is
 * checked through the log the test game keeps, and time through the frame counter.
 */
#include "automation/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/director.h"
#include "test_game.h"

namespace {

struct Played {
    automation::RunResult result;
    std::string out;
};

// Parses the text under the name "s.play", which is why the expected messages start with it. A
// mistake in parsing would throw from here, so the errors seen in the results come from running.
Played run(automation::Driver& d, const std::string& text) {
    std::ostringstream out;
    Played r;
    r.result = automation::runScript(d, automation::parseScript(text, "s.play"), out);
    r.out = out.str();
    return r;
}

class ScriptRunnerTest : public ::testing::Test {
  protected:
    testgame::Fixture fx;
    // Refers to the driver that fx owns, so fx must be declared first.
    automation::Driver& d = *fx.driver;
};

TEST_F(ScriptRunnerTest, PassingChecksCountAndPrintNothing) {
    // Only checks are counted: of the 21 commands, set and tap add nothing, which leaves 19. The
    // second box is really at x = 200, and passes for 201 because the line allows 1.5.
    const Played r = run(d, R"(
expect screen TestScreen
expect layer TestScreen 1
expect drawn box.png
expect drawn box.png 2
expect not-drawn missing.png
expect at @box.png 220 310
expect at @box.png#2 201 300 1.5
expect opacity @dot.png 255
expect scale @box.png 1
expect rotation @"two words.png" 30
expect var NextIcon 1
set NextIcon 4
expect var NextIcon 4
expect store rectads false
expect url 0
expect message 0
expect host cacheInterstitial 0
expect sound pop.mp3 0
expect playing hum.mp3 false
expect particles fire.plist 0
tap @box.png+5,5
)");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.result.passed, 19);
    EXPECT_EQ(r.result.failed, 0);
    EXPECT_EQ(automation::exitCode(r.result), 0);
    EXPECT_EQ(automation::summaryLine(r.result), "19 passed, 0 failed");
    // The offset is added to the place of the box: 220 + 5 and 310 + 5.
    EXPECT_EQ(testgame::inputLog.front(), "began 0:225,315");
}

TEST_F(ScriptRunnerTest, AFailureSaysWhatWasExpectedAndGoesOn) {
    const Played r = run(d, R"(expect screen MainScreen
expect drawn box.png 3
expect at @box.png 0 0
expect opacity @dot.png 180
expect ended
expect screen TestScreen
)");
    EXPECT_EQ(r.result.failed, 5);
    // The last check still ran after five failures.
    EXPECT_EQ(r.result.passed, 1);
    EXPECT_EQ(automation::exitCode(r.result), 1);
    EXPECT_NE(r.out.find("s.play:1: expected screen MainScreen, got TestScreen\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("s.play:2: expected drawn box.png 3, got 2\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("s.play:3: expected @box.png at 0 0 (+-1), got 220 310\n"),
              std::string::npos)
        << r.out;
    // The only drawn dot shows its own opacity, not the off-screen one's.
    EXPECT_NE(r.out.find("s.play:4: expected @dot.png opacity 180, got 255\n"), std::string::npos)
        << r.out;
}

TEST_F(ScriptRunnerTest, RequireStopsAtItsFailure) {
    // The tap would leave an entry in the log and the last check would pass, so an empty log and a
    // count of 0 show that neither was reached.
    const Played r = run(d, "require screen OtherScreen\ntap 1 1\nexpect screen TestScreen\n");
    EXPECT_TRUE(r.result.stopped);
    EXPECT_EQ(r.result.failed, 1);
    EXPECT_EQ(r.result.passed, 0);
    EXPECT_TRUE(testgame::inputLog.empty());
}

TEST_F(ScriptRunnerTest, ScriptErrorsEndTheRunWithExitTwo) {
    struct Case {
        const char* script;
        const char* out;
    };
    const Case cases[] = {
        {"tap @missing.png\n", "s.play:1: error: no drawn sprite showing \"missing.png\""},
        // Not drawn (under an invisible parent, off screen, scale 0): a finger cannot reach it.
        {"wait 0\ntap @dot.png#2\n", "s.play:2: error: no drawn sprite showing \"dot.png\" #2"},
        {"start Nowhere\n", "s.play:1: error: no screen class \"Nowhere\""},
        {"set Nope 1\n", "s.play:1: error: cannot set \"Nope\""},
        {"expect var Nope 1\n", "s.play:1: error: no shared variable \"Nope\""},
        {"expect opacity @missing.png 255\n", "s.play:1: error: no sprite showing \"missing.png\""},
        {"wait 0\nstart BrokenScreen\n", "s.play:2: error: the broken screen's picture"},
    };
    for (const Case& c : cases) {
        // A new game for each row, so whatever an error leaves half done cannot affect the next
        // one.
        testgame::Fixture fresh;
        // This check would pass if reached, so the count of 0 below proves that the run ended at
        // the error.
        const Played r = run(*fresh.driver, std::string(c.script) + "expect screen TestScreen\n");
        EXPECT_TRUE(r.result.error) << c.script;
        EXPECT_EQ(r.result.passed, 0) << c.script;  // nothing after the error ran
        EXPECT_EQ(automation::exitCode(r.result), 2) << c.script;
        // Asks only whether the output starts this way; more text may follow.
        EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
    }
}

TEST_F(ScriptRunnerTest, ChecksOnUndrawnSpritesUseTheTopmostOne) {
    // Every box hidden: the check still finds the top one and reads its values.
    for (eng::Node* n : d.showing("box.png")) n->setVisible(false);
    // Finding a sprite for a check does not need it drawn, which is why both lines pass: the place
    // is read from a box that the second line confirms is hidden.
    const Played r = run(d, "expect at @box.png 220 310\nexpect not-drawn box.png\n");
    EXPECT_EQ(r.result.passed, 2) << r.out;
}

TEST_F(ScriptRunnerTest, TimeTouchesKeysAndLifecycleReachTheGame) {
    // The expected total is 38 frames: 30 for the half second, 2 asked for, 4 for the drag, 1 for
    // the touches and 1 for the key. Seeding, dumping and starting a screen take none.
    const uint64_t f0 = d.director().frameCount();
    const Played r = run(d, R"(wait 0.5
frames 2
drag 10 10 20 20 2
touches moved 1 1 @box.png
key back
background
wait 1
foreground
seed 42
dump
start OtherScreen
expect screen OtherScreen
)");
    EXPECT_EQ(r.result.passed, 1) << r.out;
    // The second of waiting in the background runs no frame at all.
    EXPECT_EQ(d.director().frameCount() - f0, 30u + 2 + 4 + 1 + 1);
    // The drag's first move is half way, at 15,15. In the event with two fingers, the image point
    // has become the place of the box, 220,310.
    const std::vector<std::string> want = {"began 0:10,10",         "moved 0:15,15",
                                           "moved 0:20,20",         "ended 0:20,20",
                                           "moved 0:1,1 1:220,310", "key 6"};
    EXPECT_EQ(testgame::inputLog, want);
    EXPECT_NE(r.out.find("TestScreen"), std::string::npos);  // the dump
}

TEST_F(ScriptRunnerTest, ADragOfNoStepsAndAnOffsetDesignPointReachTheGame) {
    const uint64_t f0 = d.director().frameCount();
    const Played r = run(d, "drag 5 5 9 9 0\ntap 1 2 +3,-1\n");
    EXPECT_FALSE(r.result.error) << r.out;
    // Two frames each: with no steps the drag is a press and a release with no move between, and
    // the tap is the same pair.
    EXPECT_EQ(d.director().frameCount() - f0, 4u);
    // The release jumps straight to 9,9. The tap lands at 1 + 3 and 2 - 1.
    const std::vector<std::string> want = {"began 0:5,5", "ended 0:9,9", "began 0:4,1",
                                           "ended 0:4,1"};
    EXPECT_EQ(testgame::inputLog, want);
}

TEST_F(ScriptRunnerTest, ScreenshotsAndDumpsLandInTheOutputFolder) {
    automation::RunOptions o;
    // Placed inside the data folder because the file check looks there, which makes "out/a.png"
    // the right path for it.
    o.outputDir = d.dataDir() / "out";
    std::filesystem::create_directories(o.outputDir);
    int after = 0;
    // Counts how often the runner calls back; the script's check counts as a command too, so four
    // are expected.
    o.afterCommand = [&](automation::Driver&) { ++after; };
    std::ostringstream out;
    const auto r = automation::runScript(
        d,
        automation::parseScript(
            "screenshot a.png\ndump tree.txt\ndump new/tree.txt\nexpect file out/a.png\n", "s"),
        out, o);
    EXPECT_EQ(r.passed, 1) << out.str();
    EXPECT_TRUE(std::filesystem::exists(o.outputDir / "tree.txt"));
    // A dump, like a screenshot, makes the folder it names.
    EXPECT_TRUE(std::filesystem::exists(o.outputDir / "new" / "tree.txt"));
    EXPECT_EQ(after, 4);
}

}  // namespace
