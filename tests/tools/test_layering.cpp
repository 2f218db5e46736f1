// Dependencies point down: activities -> menus -> app -> engine, and the host knows no
// automation. Every quoted include of every source is checked against what its folder may reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks the direction of dependencies from the source text alone: files of a folder are scanned
// line by line for quoted includes, each include is cut down to its top folder, and one found in
// that folder's forbidden set becomes a readable violation. One test applies all the rules to the
// real tree and expects no violations; the other plants one in a small temporary tree to show that
// the scan can find it. Rules list what is forbidden, so a new top folder is unrestricted until it
// is added to them.
struct Rule {
    const char* folder;
    std::set<std::string> forbidden;  // top folders it must not include from
};

// The probe test below picks the app rule as kRules[1], so keep that position when adding rows.
const Rule kRules[] = {
    {"engine", {"app", "menus", "activities", "main", "host", "automation"}},
    {"app", {"menus", "activities", "main", "host", "automation"}},
    {"menus", {"activities", "main", "host", "automation"}},
    {"activities", {"main", "host", "automation"}},
    {"host", {"automation", "app", "menus", "activities", "main"}},
};

// "engine/core/node.h" -> "engine"; a name without a folder -> "".
std::string topFolder(const std::string& included) {
    const auto slash = included.find('/');
    // The empty name is in no forbidden set, so an include without a folder passes.
    return slash == std::string::npos ? std::string() : included.substr(0, slash);
}

// Every `#include "X"` of the sources under `dir`, as "file:line: X".
std::vector<std::pair<std::string, std::string>> includesUnder(const fs::path& root,
                                                               const std::string& dir) {
    // The # must be the first thing on the line after blanks, which leaves out includes behind //
    // while accepting indented ones. Angle brackets do not match.
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::pair<std::string, std::string>> out;
    // Throws if the folder does not exist, so renaming a folder without its rule fails the test
    // instead of passing with nothing scanned.
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".cc") continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (std::regex_search(line, m, include))
                out.emplace_back(
                    fs::relative(entry.path(), root).string() + ":" + std::to_string(n),
                    m[1].str());
        }
    }
    return out;
}

std::vector<std::string> violations(const fs::path& root, const Rule& rule) {
    std::vector<std::string> out;
    for (const auto& [where, included] : includesUnder(root, rule.folder))
        if (rule.forbidden.count(topFolder(included))) out.push_back(where + ": " + included);
    return out;
}

TEST(Layering, EveryFolderIncludesOnlyWhatLiesBelowIt) {
    for (const Rule& rule : kRules) {
        // Comparing with an empty list, instead of asking whether it is empty, makes a failure
        // print every offending line.
        EXPECT_EQ(violations(GF_SOURCE_DIR, rule), std::vector<std::string>{})
            << rule.folder << " reaches above itself";
    }
}

TEST(Layering, TheCheckSeesAnIncludeThatPointsUp) {
    const fs::path root = fs::temp_directory_path() / "gf_layering_probe";
    fs::remove_all(root);
    fs::create_directories(root / "app");
    std::ofstream(root / "app" / "bad.h") << "#pragma once\n  #include \"menus/hint.h\"\n"
                                          << "#include \"app/screen.h\"\n// #include <menus>\n";
    EXPECT_EQ(violations(root, kRules[1]), std::vector<std::string>{"app/bad.h:2: menus/hint.h"});
    fs::remove_all(root);
}

}  // namespace
