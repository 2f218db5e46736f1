#pragma once
// Registers the menu-level screen classes that can run as a scene of their own.

#include "app/screen_registry.h"

// MainScreen and LevelScreen. (The loading screen, the popup, the settings panel and the hint
// overlay are layers inside other screens, never scenes of their own.)
void registerMenuScreens(app::ScreenRegistry& registry);
