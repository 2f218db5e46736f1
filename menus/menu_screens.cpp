#include "menus/menu_screens.h"

#include "menus/level_screen.h"
#include "menus/main_screen.h"

void registerMenuScreens(app::ScreenRegistry& registry) {
    registry.add("MainScreen", [] { return MainScreen::scene(); });
    registry.add("LevelScreen", [] { return LevelScreen::scene(); });
}
