#pragma once
// Reads the game's sources the way the asset check needs: every string literal that names an
// asset file (or a "%d" pattern of one), with where it was written, and every class defined.
// Comments are skipped, so a name mentioned in a comment is neither required nor counted.

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace assetcheck {

struct NameUse {
    std::string where;  // "menus/level_screen.cpp:142"
    std::string text;   // the literal as written, e.g. "level_icon_%d.png"
    bool pattern = false;
    std::regex regex;  // patterns only: the names the pattern can produce
};

struct SourceScan {
    std::vector<NameUse> names;
    std::set<std::string> classes;  // classes and structs defined (not just declared)
};

// Scans .h/.hpp/.cpp/.cc files under each folder of `folders` (relative to `root`).
SourceScan scanSources(const std::filesystem::path& root, const std::vector<std::string>& folders);

// String literals of one source text, in order, with their line numbers (for the tests).
std::vector<std::pair<int, std::string>> stringLiterals(const std::string& source);

// True for a literal naming an asset: ends in .png, .mp3, .wav or .plist (after any pattern).
bool namesAsset(const std::string& literal);
// True when the literal has a number hole: %d, %i, %u, %02d, {} ...
bool isPattern(const std::string& literal);
std::regex patternRegex(const std::string& literal);

}  // namespace assetcheck
