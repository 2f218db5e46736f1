#pragma once
// A tiny game for driver and script tests: a screen class with a few known sprites, and PNG
// fixtures of known sizes in a temporary asset folder. Its layer records every input it gets.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "automation/driver.h"
#include "engine/core/sprite.h"

namespace testgame {

// What the screen's listeners saw, in order: "began 0:100,200 1:..." per event, "key 6".
extern std::vector<std::string> inputLog;
// Shared variables of the little game, for set/var.
extern std::map<std::string, std::string> vars;

// Writes box.png (100 x 50), dot.png (10 x 10) and "two words.png" (20 x 20) into `dir`.
void writeFixtures(const std::filesystem::path& dir);

// Screen classes: "TestScreen" (see test_game.cpp for its layout), "OtherScreen" (empty) and
// "BrokenScreen" (building it throws std::runtime_error).
automation::GameHooks hooks();

// A driver on the little game with the fixtures as its assets, "TestScreen" running.
struct Fixture {
    Fixture();
    ~Fixture();
    std::filesystem::path assets;
    std::unique_ptr<automation::Driver> driver;
};

}  // namespace testgame
