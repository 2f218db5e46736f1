/*
 * Checks the logger through a sink that gathers the finished lines in a vector. The sink, the
 * minimum level and the program names are shared by the whole program, so the fixture puts them
 * back after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/program_names.h"

namespace {

struct Log : ::testing::Test {
    Log() {
        eng::ProgramNames names = before;
        names.messagePrefix = "party";
        eng::setProgramNames(names);
        eng::log::setSink(
            [this](eng::log::Level, const std::string& line) { lines.push_back(line); });
    }
    ~Log() override {
        // The sink holds `this`, so it has to go before the fixture does.
        eng::log::setSink(nullptr);
        eng::log::setMinimumLevel(eng::log::Level::Info);
        eng::setProgramNames(before);
    }
    // Initialised before the constructor body runs, so it holds the names as they were before the
    // prefix was changed.
    const eng::ProgramNames before = eng::programNames();
    std::vector<std::string> lines;
};

TEST_F(Log, LinesCarryTheHandedInPrefixAndTheirLevel) {
    eng::log::error("image \"%s\" not found", "cake.png");
    eng::log::warning("%d of %d", 1, 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"party: error: image \"cake.png\" not found",
                                               "party: warning: 1 of 2"}));
}

TEST_F(Log, LinesBelowTheMinimumLevelAreDropped) {
    eng::log::debug("dropped by default");
    eng::log::info("kept");
    eng::log::setMinimumLevel(eng::log::Level::Warning);
    eng::log::info("dropped");
    eng::log::warning("kept too");
    eng::log::setMinimumLevel(eng::log::Level::Debug);
    eng::log::debug("now kept");
    EXPECT_EQ(lines, (std::vector<std::string>{"party: info: kept", "party: warning: kept too",
                                               "party: debug: now kept"}));
}

TEST_F(Log, ALongMessageIsCutNotOverrun) {
    const std::string longText(5000, 'x');
    eng::log::error("%s", longText.c_str());
    ASSERT_EQ(lines.size(), 1u);
    // Far below the 5000 characters passed in, yet loose enough not to pin the exact length of the
    // cut.
    EXPECT_LT(lines[0].size(), 1100u);
    EXPECT_EQ(lines[0].rfind("party: error: xxx", 0), 0u);
}

}  // namespace
