#include "menus/menu_screens.h"

#include "app/particle_layer.h"
#include "menus/exit_popup.h"
#include "menus/hint.h"
#include "menus/level_screen.h"
#include "menus/loading_screen.h"
#include "menus/main_screen.h"
#include "menus/setting_penal.h"

namespace {

struct ScreenRow {
    const char* screenClass;
    app::ScreenRegistry::Factory factory;
};

}  // namespace

void registerMenuScreens(app::ScreenRegistry& registry) {
    const ScreenRow rows[] = {
        {"MainScreen", MainScreen::scene},       {"LevelScreen", LevelScreen::scene},
        {"LoadingScreen", LoadingScreen::scene}, {"ExitPopoupView", ExitPopoupView::scene},
        {"setting_penal", setting_penal::scene}, {"Hint", Hint::scene},
        {"Particle", Particle::scene},
    };
    for (const ScreenRow& row : rows) registry.add(row.screenClass, row.factory);
}
