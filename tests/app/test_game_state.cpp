/*
 * Checks the game's global variables by two routes: as plain globals, and by name through
 * app::getVar and app::setVar, which work in text. One test dirties some globals and expects
 * resetGameState to restore launch values; the other feeds setVar a table of good and bad input.
 * The globals outlive a test, so each one resets them before it relies on them.
 */
#include <gtest/gtest.h>

#include "app/game_state.h"

namespace {

TEST(GameState, ResetPutsEveryVariableBackToItsLaunchValue) {
    whichLevelSelected = 7;
    NextIcon = 9;
    whichChar = 3;
    DV_ch3_No = 4;
    PV_ch1_No = 2;
    isGameLoaded = true;
    isExitShow = true;
    isVideo[4] = true;
    isVideo[29] = true;
    app::resetGameState();

    const std::pair<const char*, const char*> expected[] = {
        {"whichLevelSelected", "0"},
        {"NextIcon", "1"},
        {"whichChar", "1"},
        {"whichtheme", "1"},
        {"WhichFlavour", "1"},
        {"DV_ch1_No", "1"},
        {"DV_ch3_No", "1"},
        {"PV_ch1_No", "1"},
        {"PV_ch3_No", "1"},
        {"isIphone5", "false"},
        {"i5_Width", "0"},
        {"isGameLoaded", "false"},
        {"isFromMainScreen", "false"},
        {"isLoadingScreen", "false"},
        {"isExitShow", "false"},
        {"isEndPopShow", "false"},
        {"isVideo[4]", "false"},
        {"isVideo[29]", "false"},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(app::getVar(name), value) << name;
}

TEST(GameState, SetVarParsesByTypeAndRejectsWhatDoesNotFit) {
    app::resetGameState();
    struct Case {
        const char* name;
        const char* value;
        bool accepted;
        const char* after;  // what getVar reads afterwards (nullptr: unknown name)
    };
    // The rows run in order and share state. NextIcon becomes 4 in the first, so the two refused
    // values after it must still read 4.
    const Case cases[] = {
        {"NextIcon", "4", true, "4"},
        {"NextIcon", "4x", false, "4"},
        {"NextIcon", "", false, "4"},
        {"whichLevelSelected", "-3", true, "-3"},
        {"isVideo[4]", "true", true, "true"},
        {"isVideo[4]", "0", true, "false"},
        {"isVideo[4]", "yes", false, "false"},
        {"isExitShow", "1", true, "true"},
        {"isVideo[30]", "true", false, nullptr},
        {"isVideo[-1]", "true", false, nullptr},
        {"isVideo[]", "true", false, nullptr},
        {"isVideo[4", "true", false, nullptr},
        {"NoSuchVariable", "1", false, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::setVar(c.name, c.value), c.accepted) << c.name << " = " << c.value;
        if (c.after) {
            EXPECT_EQ(app::getVar(c.name), c.after) << c.name;
        } else {
            EXPECT_FALSE(app::getVar(c.name).has_value()) << c.name;
        }
    }
    // Reads the globals themselves, so a setVar that changed only what getVar reports would fail.
    // isVideo[4] is false from "0", since "yes" was refused.
    EXPECT_TRUE(isVideo[4] == false && isExitShow && NextIcon == 4);
    app::resetGameState();
}

}  // namespace
