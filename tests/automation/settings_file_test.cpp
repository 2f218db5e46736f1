/*
 * Runs INI text, file paths and argument lists through the settings and command-line parsers and
 * checks what comes back. The settings calls return the values and a list of problem strings
 * together, so a bad line becomes a message while good lines still count. Problems found in parsed
 * text start with the file name passed in and a line number counted from 1. parseOptions takes the
 * whole argument list, program name first, and reports refusal by returning false with an error
 * text.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "main/cli_options.h"
#include "main/cli_settings.h"

namespace {

TEST(SettingsFile, ReadsEveryKnownSetting) {
    const auto r = cli::parseSettings(R"(# the family's own store pages
[store]
main_url = https://example.org/dev
panel_url = "https://example.org/kids"

; a bigger window
[window]
fullscreen = true
size = 1280x960
)",
                                      "s.ini");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    EXPECT_EQ(r.settings.mainStoreUrl, "https://example.org/dev");
    EXPECT_EQ(r.settings.panelStoreUrl, "https://example.org/kids");
    EXPECT_EQ(r.settings.fullscreen, true);
    EXPECT_EQ(r.settings.width, 1280);
    EXPECT_EQ(r.settings.height, 960);
}

TEST(SettingsFile, AByteOrderMarkAndCrlfLinesAreNotMistakes) {
    // The escape \xBF stops at the [ because that is not a hex digit. If the parser kept the
    // carriage return, the value would end in \r and the comparison below would fail.
    const auto r =
        cli::parseSettings("\xEF\xBB\xBF[store]\r\nmain_url = https://example.org/a\r\n", "s.ini");
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    EXPECT_EQ(r.settings.mainStoreUrl, "https://example.org/a");
}

TEST(SettingsFile, MistakesAreReportedByLineAndKeepTheDefault) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"[store]\nmain_url = http://example.org",
         "s.ini:2: \"http://example.org\" is not an https"},
        {"[store]\npanel_url = https://a b", "s.ini:2: \"https://a b\" is not an https"},
        {"[store]\nmain_url = javascript:alert(1)", "s.ini:2: "},
        {"[store]\ncolour = red", "s.ini:2: unknown key \"colour\" in [store]"},
        {"[sound]\nvolume = 3", "s.ini:1: unknown section [sound]"},
        {"main_url = https://x.org", "s.ini:1: \"main_url\" is outside any section"},
        {"[window]\nfullscreen = yes", "s.ini:2: fullscreen wants true or false"},
        {"[window]\nsize = 10x10", "s.ini:2: size wants WIDTHxHEIGHT"},
        {"[window]\nsize = big", "s.ini:2: size wants WIDTHxHEIGHT"},
        {"[window]\njust words", "s.ini:2: expected key = value"},
        {"[window\nsize = 800x600", "s.ini:1: a section header needs a closing ]"},
    };
    for (const Case& c : cases) {
        const auto r = cli::parseSettings(c.text, "s.ini");
        // Exactly one: after the broken [window header or the unknown [sound] section, the key
        // line that follows must not raise a second problem.
        ASSERT_EQ(r.problems.size(), 1u) << c.text;
        // With position 0, rfind can match only at the start, so the table needs just the opening
        // of each message.
        EXPECT_EQ(r.problems[0].rfind(c.problem, 0), 0u) << r.problems[0];
        EXPECT_FALSE(r.settings.mainStoreUrl || r.settings.panelStoreUrl || r.settings.fullscreen ||
                     r.settings.width)
            << c.text;
    }
}

TEST(SettingsFile, GoodLinesStillCountAroundABadOne) {
    const auto r = cli::parseSettings(
        "[window]\nsize = 800x600\nsize = 640x480\nfullscreen = maybe\n[store]\nmain_url = "
        "https://ok.example\n",
        "s.ini");
    ASSERT_EQ(r.problems.size(), 2u);
    EXPECT_EQ(r.problems[0].rfind("s.ini:3: \"size\" is given twice", 0), 0u) << r.problems[0];
    EXPECT_EQ(r.problems[1].rfind("s.ini:4: ", 0), 0u) << r.problems[1];
    EXPECT_EQ(r.settings.width, 800);
    EXPECT_EQ(r.settings.mainStoreUrl, "https://ok.example");
}

TEST(SettingsFile, AnUnreadableFileIsOneProblem) {
    const auto r = cli::loadSettings("/nonexistent/settings.ini");
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find("/nonexistent/settings.ini: cannot read"), std::string::npos);
}

// A folder must not read as an empty file, and a FIFO must not block the start.
TEST(SettingsFile, AFolderOrAFifoIsRefusedAsOneProblem) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gf-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "folder.ini");
    ASSERT_EQ(::mkfifo((dir / "fifo.ini").c_str(), 0644), 0);
    for (const char* name : {"folder.ini", "fifo.ini"}) {
        // Nothing opens the FIFO for writing, so a plain blocking open for reading would hang here
        // rather than fail.
        const auto r = cli::loadSettings((dir / name).string());
        ASSERT_EQ(r.problems.size(), 1u) << name;
        EXPECT_NE(r.problems[0].find("not a regular file"), std::string::npos) << r.problems[0];
    }
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, ParsesEveryOption) {
    cli::Options o;
    std::string error;
    // A value may be the next argument or follow an equals sign; a repeated --script appends, so
    // both scripts survive in order.
    ASSERT_TRUE(
        cli::parseOptions({"glimmerfete", "--headless", "--script", "a.play", "--script=b.play",
                           "--shots", "out", "--seed", "7", "--assets", "art", "--data-dir", "data",
                           "--settings", "s.ini", "--fullscreen", "--size", "800x600"},
                          o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scripts, (std::vector<std::string>{"a.play", "b.play"}));
    EXPECT_EQ(o.shotsDir, "out");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.assetsDir, "art");
    EXPECT_EQ(o.dataDir, "data");
    EXPECT_EQ(o.settingsFile, "s.ini");
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
}

TEST(CommandLine, MistakesAreRefused) {
    const std::vector<std::vector<std::string>> bad = {
        {"g", "--script"},        {"g", "--seed", "-1"},
        {"g", "--seed", "x"},     {"g", "--size", "800"},
        {"g", "--size", "0x600"}, {"g", "--frobnicate"},
        {"g", "--headless=yes"},  {"g", "--autoplay", "--script", "a.play"},
        {"g", "--data-dir="},
    };
    for (const auto& args : bad) {
        // Fresh for each row, so a message left by an earlier row can't satisfy the check that
        // error is filled.
        cli::Options o;
        std::string error;
        EXPECT_FALSE(cli::parseOptions(args, o, error)) << args[1];
        EXPECT_FALSE(error.empty()) << args[1];
    }
}

}  // namespace
