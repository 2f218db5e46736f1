#pragma once
// Runs a parsed play script on a driver. `expect` records a pass or a failure and goes on;
// `require` stops the script at a failure. A failure prints "FILE:LINE: expected ..., got ...";
// a script error (a sprite that cannot be found, a screen class the game does not know, ...)
// prints "FILE:LINE: error: ..." and ends the script.

#include <filesystem>
#include <functional>
#include <iosfwd>

#include "automation/driver.h"
#include "automation/script.h"

namespace automation {

struct RunOptions {
    // Relative `screenshot` and `dump` files land here (the current directory when empty).
    std::filesystem::path outputDir;
    // Runs after every command (autoplay takes its screenshots here).
    std::function<void(Driver&)> afterCommand;
};

struct RunResult {
    int passed = 0;
    int failed = 0;
    bool error = false;    // a script error ended the run
    bool stopped = false;  // a `require` failed
    RunResult& operator+=(const RunResult& o);
};

RunResult runScript(Driver& driver, const Script& script, std::ostream& out,
                    const RunOptions& options = {});

// "N passed, M failed"
std::string summaryLine(const RunResult& result);
// 2 after a script error, 1 after a failure, else 0.
int exitCode(const RunResult& result);

}  // namespace automation
