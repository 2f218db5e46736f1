#pragma once
// The command line of the glimmerfete program:
//   glimmerfete [--headless] [--script FILE]... [--autoplay] [--shots DIR] [--seed N]
//               [--assets DIR] [--data-dir DIR] [--settings FILE] [--fullscreen] [--size WxH]
//               [--monkey N]

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct Options {
    bool help = false;
    bool headless = false;
    std::vector<std::string> scripts;
    bool autoplay = false;
    std::string shotsDir;
    std::optional<uint64_t> seed;
    std::string assetsDir;
    std::string dataDir;
    std::string settingsFile;
    bool fullscreen = false;
    std::optional<int> width, height;  // --size
    long monkeyEvents = 0;             // --monkey N (0: no monkey run)
};

// A billion events is days of play even in a release build.
inline constexpr long kMaxMonkeyEvents = 1000000000;

// Parses argv (argv[0] is the program). On a mistake returns false and says what in `error`.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

// "1024x768" -> 1024, 768; sizes from 64 to 16384 a side.
bool parseSize(const std::string& text, int& w, int& h);

// What --help prints.
std::string helpText();

}  // namespace cli
