/*
 * Passes the menu and overlay classes to the registry as template arguments, so adding one here
 * takes its include and a place in the list.
 */
#include "menus/menu_screens.h"

#include "app/particle_layer.h"
#include "app/screen_of.h"
#include "menus/exit_popup.h"
#include "menus/hint.h"
#include "menus/level_screen.h"
#include "menus/loading_screen.h"
#include "menus/main_screen.h"
#include "menus/setting_penal.h"

void registerMenuScreens(app::ScreenRegistry& registry) {
    app::registerScreens<MainScreen, LevelScreen, LoadingScreen, ExitPopoupView, setting_penal,
                         Hint, Particle>(registry);
}
