#pragma once
// The ways the program runs, each a function main() picks by the command line.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/services.h"

#include "main/cli_options.h"
#include "main/cli_settings.h"

namespace eng {
class Director;
}

namespace run {

// Everything a run needs, resolved from the command line, the settings file and the places the
// program is installed in.
struct Plan {
    cli::Options options;
    std::vector<std::filesystem::path> assetRoots;  // --assets first, then the bundled pack
    std::filesystem::path scriptDir;                // bundled autoplay scripts
    std::filesystem::path dataDir;                  // empty: a temporary one (headless only)
    uint64_t seed = 1;
    int width = 1024, height = 768;
    bool fullscreen = false;
    // Optional: the host the game talks to instead of the desktop's (the Android library hands
    // in the host activity's). A window run uses it as it is; a scripted run records every call
    // for the script's checks and passes it on.
    std::function<std::unique_ptr<eng::Host>()> makeHost;
    // Optional: told of each game's director once it exists, and told null before it goes (the
    // Android library hands the director's store to the host activity here).
    std::function<void(eng::Director*)> directorChanged;
};

// Where the program's own files are: beside an installed binary (../share/glimmerfete), else
// the build tree it was built in.
std::filesystem::path bundledAssets();
std::filesystem::path bundledScripts();
// $XDG_DATA_HOME/glimmerfete, else ~/.local/share/glimmerfete.
std::filesystem::path defaultDataDir();
// $XDG_CONFIG_HOME/glimmerfete/settings.ini, else ~/.config/glimmerfete/settings.ini.
std::filesystem::path defaultSettingsFile();
// Creates `dir` (and its parents) for this user only. False with `error` on failure.
bool makePrivateDir(const std::filesystem::path& dir, std::string& error);

// The screen classes a bundled script needs, from its "# needs: A B" line.
std::vector<std::string> scriptNeeds(const std::filesystem::path& file);

// The game in a window, played by a person. Returns the exit code.
int playWindow(const Plan& plan);
// Play scripts (headless or in a window). Prints "N passed, M failed"; returns 0, 1 or 2.
int playScripts(const Plan& plan);
// Every activity from the main menu by the bundled scripts, a screenshot of every screen.
int autoplay(const Plan& plan);

// `--monkey N`: N seeded toddler events headless over every registered screen, each reached by
// navigation from a fresh launch. Returns 0, or 1 after a failure (named by seed and event).
int monkey(const Plan& plan);

// Lays the PNGs of `shots` (sorted by name) out as small pictures in one PNG.
bool writeContactSheet(const std::vector<std::filesystem::path>& shots,
                       const std::filesystem::path& out, std::string& error);

}  // namespace run
