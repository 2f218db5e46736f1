/*
 * Holds the game's global variables and lets them be read and written as text by name. Two tables
 * pair names with addresses, and lookUp turns a name into a typed pointer that getVar prints and
 * setVar parses into. The tables also drive resetGameState, so a scalar left out of them can be
 * neither reached by name nor reset. storeFlag is separate: it writes to the engine's store and
 * touches none of these variables.
 */
#include "app/game_state.h"

#include <charconv>
#include <cstddef>
#include <string_view>
#include <variant>

#include "engine/core/director.h"

int32_t whichLevelSelected = 0;
int32_t NextIcon = 1;
int32_t whichChar = 1;
int32_t whichtheme = 1;
int32_t WhichFlavour = 1;
int32_t DV_ch1_No = 1, DV_ch2_No = 1, DV_ch3_No = 1;
int32_t PV_ch1_No = 1, PV_ch2_No = 1, PV_ch3_No = 1;
bool isIphone5 = false;
int32_t i5_Width = 0;
bool isGameLoaded = false;
bool isFromMainScreen = false;
bool isLoadingScreen = false;
bool isExitShow = false;
bool isEndPopShow = false;
bool isVideo[kVideoSlots] = {};

namespace app {
namespace {

struct IntVar {
    const char* name;
    int32_t* value;
    // Repeats the variable's initialiser above; change both together, or a reset gives a different
    // state from a fresh start.
    int32_t start;
};
struct BoolVar {
    const char* name;
    bool* value;
};

constexpr IntVar kIntVars[] = {
    {"whichLevelSelected", &whichLevelSelected, 0},
    {"NextIcon", &NextIcon, 1},
    {"whichChar", &whichChar, 1},
    {"whichtheme", &whichtheme, 1},
    {"WhichFlavour", &WhichFlavour, 1},
    {"DV_ch1_No", &DV_ch1_No, 1},
    {"DV_ch2_No", &DV_ch2_No, 1},
    {"DV_ch3_No", &DV_ch3_No, 1},
    {"PV_ch1_No", &PV_ch1_No, 1},
    {"PV_ch2_No", &PV_ch2_No, 1},
    {"PV_ch3_No", &PV_ch3_No, 1},
    {"i5_Width", &i5_Width, 0},
};

// Every bool starts false.
constexpr BoolVar kBoolVars[] = {
    {"isIphone5", &isIphone5},
    {"isGameLoaded", &isGameLoaded},
    {"isFromMainScreen", &isFromMainScreen},
    {"isLoadingScreen", &isLoadingScreen},
    {"isExitShow", &isExitShow},
    {"isEndPopShow", &isEndPopShow},
};

// Resolves a name to the variable it means; "isVideo[4]" is an element of the array.
std::variant<std::monostate, int32_t*, bool*> lookUp(std::string_view name) {
    for (const IntVar& v : kIntVars)
        if (name == v.name) return v.value;
    for (const BoolVar& v : kBoolVars)
        if (name == v.name) return v.value;
    constexpr std::string_view kArray = "isVideo[";
    // The prefix is 8 characters, so a name must be longer than 9 to have something between the
    // brackets: "isVideo[]" is turned away here.
    if (name.size() > kArray.size() + 1 && name.substr(0, kArray.size()) == kArray &&
        name.back() == ']') {
        // For "isVideo[4]", 10 characters long, this takes 10 - 8 - 1 = 1 character from position
        // 8: "4".
        const std::string_view digits = name.substr(kArray.size(), name.size() - kArray.size() - 1);
        int index = -1;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // Parsing must use up all the digits, so "4x" fails, and the range test keeps "-1" or
        // kVideoSlots from pointing outside the array.
        if (ec == std::errc() && end == digits.data() + digits.size() && index >= 0 &&
            index < kVideoSlots)
            return &isVideo[index];
    }
    return std::monostate{};
}

}  // namespace

void resetGameState() {
    for (const IntVar& v : kIntVars) *v.value = v.start;
    for (const BoolVar& v : kBoolVars) *v.value = false;
    // The array is in neither table, so it needs its own loop.
    for (bool& unlocked : isVideo) unlocked = false;
}

std::optional<std::string> getVar(const std::string& name) {
    const auto target = lookUp(name);
    if (auto* i = std::get_if<int32_t*>(&target)) return std::to_string(**i);
    if (auto* b = std::get_if<bool*>(&target)) return std::string(**b ? "true" : "false");
    return std::nullopt;
}

bool setVar(const std::string& name, const std::string& value) {
    const auto target = lookUp(name);
    if (auto* i = std::get_if<int32_t*>(&target)) {
        int32_t parsed = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
        // Empty text, trailing characters as in "12a", or a number too big for 32 bits is refused;
        // parsing into a local leaves the variable unchanged then.
        if (ec != std::errc() || end != value.data() + value.size()) return false;
        **i = parsed;
        return true;
    }
    if (auto* b = std::get_if<bool*>(&target)) {
        if (value == "true" || value == "1") {
            **b = true;
        } else if (value == "false" || value == "0") {
            **b = false;
        } else {
            return false;
        }
        return true;
    }
    return false;
}

void storeFlag(const std::string& key, bool value) {
    eng::Store& store = eng::Director::get().store();
    store.setBool(key, value);
    // The host reads the file, not our memory: a value it must see has to be on disk now.
    store.flush();
}

}  // namespace app
