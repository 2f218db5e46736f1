#pragma once
// Registers the menu-level screen classes, each with its scene factory.

#include "app/screen_registry.h"

// MainScreen and LevelScreen, the two menus a route opens; and the layers the game lays inside
// other screens (the loading screen, the popup, the settings panel, the hint overlay and the
// burst container), which a play script may still `start` on their own to look at one alone.
void registerMenuScreens(app::ScreenRegistry& registry);
