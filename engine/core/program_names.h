#pragma once
// The names of the program the engine runs: the engine knows no game, so the composition root
// (main/) hands them in once at start, before any window, store or message.

#include <string>

namespace eng {

struct ProgramNames {
    // Every log line starts with it: "<messagePrefix>: error: ...".
    std::string messagePrefix = "engine";
    std::string windowTitle = "engine";
    // The first word of the store file; a file with another word is not this program's.
    std::string storeMagic = "engine-store";
};

void setProgramNames(ProgramNames names);
const ProgramNames& programNames();

}  // namespace eng
