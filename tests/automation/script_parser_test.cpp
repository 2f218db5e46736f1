/*
 * Checks how play scripts are read: splitting lines into words, reading points, commands and
 * checks, and reporting mistakes. Most tests walk a table of script lines, parse each and compare
 * the resulting command's fields or the error's text. Nothing is played here, so images and
 * screens named in the scripts need not exist. Errors arrive as ScriptError, which carries the
 * bare message, the line number and a form that puts file and line in front. The last test covers
 * paths that can be named but are not readable scripts.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "automation/script.h"

namespace {

using automation::CheckKind;
using automation::Op;
using automation::parseScript;
using automation::ScriptError;

// Parses a script of one line for the table tests. Several commands or none is reported as a
// failure of the calling test.
automation::Command one(const std::string& line) {
    const auto s = parseScript(line, "t.play");
    EXPECT_EQ(s.commands.size(), 1u) << line;
    // The count check above does not end the function, so an empty result must not be indexed.
    return s.commands.empty() ? automation::Command{} : s.commands[0];
}

TEST(ScriptWords, QuotesGroupAndHashStartsAComment) {
    // Quoted and bare parts that touch make one word, so @, the name and #2 stay together. The
    // quote left open after the comment sign is never looked at.
    const auto w = automation::splitWords("  tap @\"success (7).png\"#2  # a comment \"x");
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].text, "tap");
    EXPECT_EQ(w[1].text, "@success (7).png#2");
    EXPECT_TRUE(automation::splitWords("# only a comment").empty());
    // Outside a comment an open quote is an error. The splitter knows no line number, so it throws
    // a plain exception; parseScript reports the same mistake as a ScriptError.
    EXPECT_THROW(automation::splitWords("tap @\"open"), std::invalid_argument);
}

TEST(ScriptPoints, EveryFormOfAPoint) {
    struct Case {
        const char* line;
        bool byImage;
        const char* image;
        // Counts from the topmost sprite, and is 1 when the script gives no number.
        int k;
        float x, y;  // the point, or the offset of an image point
    };
    // An offset may touch the image or stand as the next word, with the same result. Numbers may
    // be negative, have a fraction or use an exponent: 1e2 reads as 100.
    const Case cases[] = {
        {"tap 10 20.5", false, "", 1, 10, 20.5f},
        {"tap -3 1e2", false, "", 1, -3, 100},
        {"tap @main_play.png", true, "main_play.png", 1, 0, 0},
        {"tap @level_icon_2.png#3", true, "level_icon_2.png", 3, 0, 0},
        {"tap @knife.png+10,-5", true, "knife.png", 1, 10, -5},
        {"tap @knife.png#2+1.5,2", true, "knife.png", 2, 1.5f, 2},
        {"tap @knife.png +10,-5", true, "knife.png", 1, 10, -5},
        {"tap @\"success (7).png\"", true, "success (7).png", 1, 0, 0},
        // Quoted: '#' and '+' belong to the name.
        {"tap \"@odd#1+2,3.png\"", true, "odd#1+2,3.png", 1, 0, 0},
        {"tap @\"a b.png\"#2", true, "a b.png", 2, 0, 0},
    };
    for (const Case& c : cases) {
        const auto cmd = one(c.line);
        // An assertion, because the next line takes the first point.
        ASSERT_EQ(cmd.points.size(), 1u) << c.line;
        const auto& p = cmd.points[0];
        EXPECT_EQ(p.byImage, c.byImage) << c.line;
        EXPECT_EQ(p.image, c.image) << c.line;
        EXPECT_EQ(p.k, c.k) << c.line;
        // A point fills one of two fields: an image point has its offset, a plain one its
        // coordinates.
        const eng::Vec2 v = p.byImage ? p.offset : p.xy;
        EXPECT_FLOAT_EQ(v.x, c.x) << c.line;
        EXPECT_FLOAT_EQ(v.y, c.y) << c.line;
    }
}

TEST(ScriptCommands, EveryCommandParses) {
    const auto s = parseScript(R"(# a play-through
wait 0.5
frames 3
tap 1 2
press @a.png
move 3 4
release @a.png
cancel 5 6
drag @a.png 100 200
drag 0 0 @b.png 4
touches began 1 2 @a.png 3 4
touches cancelled 1 2
start CakeMakerView
set WhichFlavour 7
key back
background
foreground
seed 18446744073709551615
screenshot shots/menu.png
dump
dump tree.txt
expect screen MainScreen
require ended
)",
                               "all.play");
    const Op ops[] = {Op::Wait,       Op::Frames, Op::Tap,        Op::Press,   Op::Move,
                      Op::Release,    Op::Cancel, Op::Drag,       Op::Drag,    Op::Touches,
                      Op::Touches,    Op::Start,  Op::Set,        Op::KeyBack, Op::Background,
                      Op::Foreground, Op::Seed,   Op::Screenshot, Op::Dump,    Op::Dump,
                      Op::Expect,     Op::Require};
    // Stops the test on a mismatch, since the loop and the lines after it index by position.
    ASSERT_EQ(s.commands.size(), std::size(ops));
    for (size_t i = 0; i < std::size(ops); ++i) EXPECT_EQ(s.commands[i].op, ops[i]) << i;
    EXPECT_EQ(s.commands[0].line, 2);
    EXPECT_DOUBLE_EQ(s.commands[0].number, 0.5);
    EXPECT_EQ(s.commands[7].number, 10);  // drag's default steps
    // The number after the last point is the step count, even when that point is an image.
    EXPECT_EQ(s.commands[8].number, 4);
    // Plain and image points mix freely: 1 2, then @a.png, then 3 4.
    EXPECT_EQ(s.commands[9].points.size(), 3u);
    EXPECT_EQ(s.commands[9].phase, eng::TouchPhase::Began);
    EXPECT_EQ(s.commands[10].phase, eng::TouchPhase::Cancelled);
    EXPECT_EQ(s.commands[12].name, "WhichFlavour");
    EXPECT_EQ(s.commands[12].value, "7");
    // The seed is kept as text because a double cannot hold 2^64 - 1 exactly; it would round up to
    // 2^64.
    EXPECT_EQ(s.commands[16].name, "18446744073709551615");
    // With no file name the command is still valid, and the empty name tells it apart from a dump
    // to a file.
    EXPECT_EQ(s.commands[18].name, "");
    EXPECT_EQ(s.commands[19].name, "tree.txt");
}

TEST(ScriptChecks, EveryCheckParses) {
    struct Case {
        const char* line;
        CheckKind kind;
        // How many numbers the parser kept. This shows whether an optional one was seen: at has 2
        // for the place and 3 with a tolerance.
        size_t numbers;
    };
    // Store and playing take true or false, which is not counted as a number, and so does the
    // value of var. Require takes the same checks as expect.
    const Case cases[] = {
        {"expect screen LevelScreen", CheckKind::Screen, 0},
        {"expect layer ExitPopoupView 1", CheckKind::Layer, 1},
        {"expect drawn a.png", CheckKind::Drawn, 0},
        {"expect drawn a.png 3", CheckKind::Drawn, 1},
        {"expect not-drawn a.png", CheckKind::NotDrawn, 0},
        {"expect at @a.png 512 384", CheckKind::At, 2},
        {"expect at @a.png#2 512 384 5", CheckKind::At, 3},
        {"expect opacity @a.png 250", CheckKind::Opacity, 1},
        {"expect scale @a.png 0.9", CheckKind::Scale, 1},
        {"expect scale @a.png 1 0.5 0.1", CheckKind::Scale, 3},
        {"expect rotation @a.png -90", CheckKind::Rotation, 1},
        {"expect rotation @a.png 720 1", CheckKind::Rotation, 2},
        {"expect store AllowApplovin true", CheckKind::Store, 0},
        {"expect var isVideo[4] true", CheckKind::Var, 0},
        {"expect sound \"btn click.mp3\" 2", CheckKind::Sound, 1},
        {"expect playing loop.mp3 false", CheckKind::Playing, 0},
        {"expect host ApplovinInterstitial 1", CheckKind::Host, 1},
        {"expect url 0", CheckKind::Url, 1},
        {"expect message 2", CheckKind::Message, 1},
        {"expect particles \"success (7).plist\" 1", CheckKind::Particles, 1},
        {"expect file Image.png", CheckKind::File, 0},
        {"require ended", CheckKind::Ended, 0},
    };
    for (const Case& c : cases) {
        const auto cmd = one(c.line);
        EXPECT_EQ(cmd.check.kind, c.kind) << c.line;
        EXPECT_EQ(cmd.check.numbers.size(), c.numbers) << c.line;
    }
    EXPECT_TRUE(one("expect store k true").check.flag);
    EXPECT_FALSE(one("expect playing x false").check.flag);
    // A variable's value stays text even when it looks like a boolean, unlike store and playing,
    // which fill the flag.
    EXPECT_EQ(one("expect var isVideo[4] true").check.value, "true");
    EXPECT_EQ(one("expect particles \"success (7).plist\" 1").check.name, "success (7).plist");
}

TEST(ScriptErrors, EveryMistakeNamesItsLine) {
    struct Case {
        const char* line;
        const char* message;  // a part of the error
    };
    // The largest frame count is 60 x 604800 = 36288000, so 36288001 is the first one refused.
    // "+1" has no comma, so it is a word left over, while "+1," is taken for an offset and found
    // bad. Coordinates may reach 1000000 either way, and half a unit more is too far. The drawn
    // checks want a bare image name, where at wants the @ form; giving the wrong one gets a
    // message that shows the right one.
    const Case cases[] = {
        {"jump 1 2", "unknown command \"jump\""},
        {"wait", "missing seconds"},
        {"wait soon", "bad number \"soon\""},
        {"wait -1", "seconds from 0"},
        {"wait 1e12", "seconds from 0"},
        {"wait nan", "bad number"},
        {"frames 2.5", "whole number"},
        {"frames -1", "whole number"},
        // Counts of frames are capped at a week of them, like wait.
        {"frames 36288001", "\"36288001\" is too many frames (at most 36288000"},
        {"frames 1e9", "too many frames"},
        {"drag 1 2 3 4 36288001", "too many steps"},
        {"tap 10", "missing Y"},
        {"tap 10 x", "bad number \"x\""},
        {"tap ten 20", "bad point \"ten\""},
        {"tap @", "missing image name"},
        {"tap @a.png#0", "bad sprite number"},
        {"tap @a.png#x", "bad sprite number"},
        {"tap @a.png +1", "unexpected \"+1\""},
        {"tap @a.png +1,x", "bad offset"},
        {"tap 1 2 +1,", "bad offset"},
        {"tap 1 2 3", "unexpected \"3\""},
        {"drag 1 2", "missing point"},
        // Points are floats: a finite double beyond a float's range must not become infinity.
        {"drag 1e60 2 3 4", "off any screen"},
        {"tap 1 -1000000.5", "off any screen"},
        {"tap @a.png +1e39,0", "bad offset"},
        {"drag 1 2 3 4 -1", "whole number"},
        {"touches began", "missing point"},
        {"touches pressed 1 2", "unknown touch phase"},
        {"start", "missing screen class"},
        {"set WhichFlavour", "missing value"},
        {"key menu", "unknown key \"menu\""},
        {"seed -4", "bad number"},
        {"screenshot", "missing file name"},
        {"background now", "unexpected \"now\""},
        {"expect", "missing check"},
        {"expect colour red", "unknown check \"colour\""},
        {"expect layer Hint", "missing layer count"},
        {"expect drawn a.png many", "bad number"},
        {"expect drawn @a.png", "without the @: \"a.png\""},
        {"expect not-drawn @\"a b.png\"", "without the @: \"a b.png\""},
        {"expect at 1 2 3 4", "give it as @IMAGE"},
        {"expect at @a.png+1,1 3 4", "offset means nothing"},
        {"expect opacity @a.png 2.5", "whole number"},
        {"expect store k yes", "expected true or false"},
        {"expect screen A B", "unexpected \"B\""},
        {"tap \"@open", "unterminated quote"},
    };
    // Failures inside the loop do not end it, so one run reports each row that is wrong.
    for (const Case& c : cases) {
        try {
            parseScript(std::string("# first line\n") + c.line + "\n", "bad.play");
            // Reached only when nothing was thrown.
            ADD_FAILURE() << "no error for: " << c.line;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), 2) << c.line;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.line << " -> " << e.what();
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the text begins with the prefix.
            EXPECT_EQ(e.where().rfind("bad.play:2: error: ", 0), 0u) << e.where();
        }
    }
}

// Lines as an author elsewhere writes them, from the language's own description: each must mean
// what it says, shown as the points (and number) the parser read.
TEST(ScriptLeniency, LinesWrittenElsewhereMeanWhatTheySay) {
    struct Case {
        const char* text;    // a whole script of one command
        const char* points;  // Point::text() of each, joined by " | "
        double number;       // wait / frames / drag steps / seed
    };
    // Carriage returns, a UTF-8 byte order mark, tabs and blank lines must leave no trace in the
    // words. A whole number may be written 1e1, which gives 10 frames. "#2" after an image picks a
    // sprite, but a # followed by a space starts a comment even right after a word. In the last
    // drag "+3,4" has a comma and so belongs to @b.png, which leaves 0 as the step count.
    const Case cases[] = {
        {"tap 10 20\r\n", "10 20", 0},
        {"\xEF\xBB\xBFwait 0.5\n", "", 0.5},
        {"\twait\t.5  \t\n\n\n", "", 0.5},
        {"wait 1. # let the fade end\n", "", 1},
        {"wait 1# no space before the comment", "", 1},
        {"frames 1e1", "", 10},
        {"frames 36288000", "", 36288000},
        {"drag 1 2 3 4 36288000", "1 2 | 3 4", 36288000},
        {"tap -20 -0.5", "-20 -0.5", 0},
        {"tap +20 30", "20 30", 0},
        {"tap @a.png+-5,2.5", "@a.png +-5,2.5", 0},
        {"tap @a.png#2 +-1.5,-2", "@a.png#2 +-1.5,-2", 0},
        {"tap @a.png# the star", "@a.png", 0},
        {"tap @a.png#2# the second star", "@a.png#2", 0},
        {"tap 100 200 +5,-5", "100 200 +5,-5", 0},
        {"tap -1000000 1000000", "-1e+06 1e+06", 0},
        // A plus word without a comma is the next point, not an offset.
        {"drag @a.png +10 20", "@a.png | 10 20", 10},
        {"drag 1 2 @b.png +3,4 0", "1 2 | @b.png +3,4", 0},
        {"seed +3", "", 3},
    };
    for (const Case& c : cases) {
        const auto s = parseScript(c.text, "t.play");
        ASSERT_EQ(s.commands.size(), 1u) << c.text;
        const auto& cmd = s.commands[0];
        std::string points;
        // The separator goes in front of each point but the first, so a command without points
        // gives an empty string.
        for (const auto& p : cmd.points) points += (points.empty() ? "" : " | ") + p.text();
        EXPECT_EQ(points, c.points) << c.text;
        EXPECT_DOUBLE_EQ(cmd.number, c.number) << c.text;
    }
    // The comment rule keeps quoted text and the #K of images.
    EXPECT_EQ(one("expect drawn \"a#b.png\"# c").check.name, "a#b.png");
    // A bare # directly after a screen name starts a comment; there is no sprite number to read
    // here.
    EXPECT_EQ(one("expect screen MainScreen#c").check.name, "MainScreen");
    // The number is read and written out again, so leading zeros are gone from the stored text.
    EXPECT_EQ(one("seed 007").name, "7");
}

// A NUL byte inside a word shows in the message instead of ending it there.
TEST(ScriptErrors, AControlByteInAWordIsShownAndDoesNotCutTheMessage) {
    // Joined from pieces because a string made from a plain literal would stop at the NUL.
    const std::string line = std::string("key ba") + '\0' + "ck";
    try {
        parseScript(line, "nul.play");
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& e) {
        // Compares the whole text: the byte appears as \x00 and the "ck" behind it survives.
        EXPECT_EQ(e.where(), "nul.play:1: error: unknown key \"ba\\x00ck\" (only: back)");
    }
    try {
        // An octal escape takes at most three digits, so this is a NUL followed by the digit 2.
        // The length of 10 counts seven characters of "frames ", then 1, NUL and 2; without it the
        // string would end after the 1.
        parseScript(std::string("frames 1\0002", 10), "nul.play");
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& e) {
        // The bare message carries no file or line, unlike the text compared above.
        EXPECT_EQ(std::string(e.what()), "bad number \"1\\x002\" for frames (a whole number >= 0)");
    }
}

TEST(ScriptFiles, AMissingFileAFolderOrAFifoIsAScriptError) {
    EXPECT_THROW(automation::loadScript("/nonexistent/x.play"), ScriptError);
    // A folder opens and reads as nothing; it must not pass as an empty script.
    EXPECT_THROW(automation::loadScript(std::filesystem::temp_directory_path().string()),
                 ScriptError);
    // A FIFO would wait for a writer for ever.
    const std::string fifo =
        (std::filesystem::temp_directory_path() / ("gf-fifo-" + std::to_string(::getpid())))
            .string();
    // The process id in the name keeps test runs going side by side apart. mkfifo fails if the
    // path is already there, so the result is checked before going on.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    try {
        // Opening a FIFO to read blocks until something opens it to write, and nothing here does.
        // Its kind has to be found out before a blocking open, or this test would hang instead of
        // failing.
        automation::loadScript(fifo);
        ADD_FAILURE() << "a FIFO read as a script";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("a FIFO"), std::string::npos) << e.what();
    }
    std::filesystem::remove(fifo);
}

}  // namespace
