#pragma once
// The few values the game takes as settings rather than code: the two store-page addresses.

#include <string>

namespace app {

struct GameSettings {
    // Opened by the more-apps buttons of the main menu and the activity select.
    std::string mainStoreUrl = "https://play.google.com/store/apps/developer?id=Tallowpine";
    // Opened by the settings panel's more-apps buttons.
    std::string panelStoreUrl = "https://play.google.com/store/apps/developer?id=Tallowpine+Kids";
};

// The process-wide settings (defaults above until something changes them).
GameSettings& settings();

}  // namespace app
