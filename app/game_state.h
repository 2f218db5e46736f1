#pragma once
// The game's shared state: a handful of process-wide variables through which the screens hand
// choices to one another, and the two store keys the game and the host signal each other with.
// They live on the main thread only (no locking) and are never saved: a fresh launch starts
// from the values below again, which is why video unlocks last for one run.

#include <cstdint>
#include <optional>
#include <string>

// Routing code: 0 main menu, 1 activity select, 2..12 the eleven activities.
extern int32_t whichLevelSelected;
// Activity number 1..11 shown on the activity select (routing code minus one).
extern int32_t NextIcon;
extern int32_t whichChar;                        // character 1..3 of the dress-up screens
extern int32_t whichtheme;                       // photo theme
extern int32_t WhichFlavour;                     // cake flavour
extern int32_t DV_ch1_No, DV_ch2_No, DV_ch3_No;  // dress-up dress per character
extern int32_t PV_ch1_No, PV_ch2_No, PV_ch3_No;  // party dress per character
extern bool isIphone5;                           // display-profile flag set at start-up
extern int32_t i5_Width;       // x offset of the settings panel's buttons; nothing changes it
extern bool isGameLoaded;      // the loading jingle has played once this run
extern bool isFromMainScreen;  // the activity select is being entered from the main menu
extern bool isLoadingScreen;   // a loading screen is counting down
extern bool isExitShow;        // the next-activity popup is open
extern bool isEndPopShow;      // the quit popup is open over the main menu
// Per activity number (1..11 used): unlocked by a rewarded video in this run.
inline constexpr int kVideoSlots = 30;
extern bool isVideo[kVideoSlots];

namespace app {

// Store keys. "rectads": game to host, true while the loading screen or a popup is up.
// "AllowApplovin": host to game, a rewarded video has been watched.
inline constexpr const char* kRectAdsKey = "rectads";
inline constexpr const char* kAllowApplovinKey = "AllowApplovin";

// Puts every shared variable back to its launch value.
void resetGameState();

// The variables by name, as text, for the driver and play scripts: "NextIcon" -> "1",
// "isVideo[4]" -> "true". Unknown names (or an index outside the array) give nothing.
std::optional<std::string> getVar(const std::string& name);
// Sets a variable from text ("3", "true"/"false"/"1"/"0"). False for an unknown name or a value
// that does not parse for its type; the variable is then left alone.
bool setVar(const std::string& name, const std::string& value);

// Writes a bool under `key` and flushes it to disk at once, as every write of the game does.
void storeFlag(const std::string& key, bool value);

}  // namespace app
