#include "menus/routing.h"

#include "app/game_state.h"
#include "app/screen_registry.h"
#include "engine/core/director.h"
#include "engine/core/log.h"

namespace menus {
namespace {

// Every code the game knows. Which of them can be taken is decided by the registry when the
// route is asked for, so an activity only has to register its screen to become reachable.
constexpr Route kRoutes[] = {
    {0, "MainScreen", 0, 0},      {1, "LevelScreen", 0, 0}, {2, "CakeMakerView", 1, 0},
    {3, "CutView", 2, 0},         {4, "popCornView", 3, 0}, {5, "EatingView", 4, 0},
    {6, "WatchMovieView", 5, 0},  {7, "DressUpView", 6, 1}, {8, "FacePaintingView", 7, 0},
    {9, "PhotoChooseView", 8, 0}, {10, "PartyView", 9, 1},  {11, "CleaningView", 10, 0},
    {12, "DentiestView", 11, 0},
};

}  // namespace

const Route* findRoute(int code) {
    for (const Route& route : kRoutes)
        if (route.code == code) return &route;
    return nullptr;
}

void setRouteVariables(const Route& route) {
    if (route.nextIcon != 0) NextIcon = route.nextIcon;
    if (route.whichChar != 0) whichChar = route.whichChar;
}

bool canRoute(int code) {
    const Route* route = findRoute(code);
    return route != nullptr && app::ScreenRegistry::instance().has(route->screenClass);
}

std::unique_ptr<eng::Scene> sceneForCode(int code) {
    if (!canRoute(code)) return nullptr;
    return app::ScreenRegistry::instance().create(findRoute(code)->screenClass);
}

bool routeTo(int code, bool setVariables) {
    if (!canRoute(code)) {
        // Reachable only in a build that lacks the activity; tell the developer which one.
        const Route* route = findRoute(code);
        if (route) {
            eng::log::error("routing code %d goes nowhere: %s is not built in", code,
                            route->screenClass);
        } else {
            eng::log::error("routing code %d goes nowhere: no such code", code);
        }
        return false;
    }
    // Before the build: the new screen reads what the route sets (the dress-up screens build
    // their character from whichChar).
    const Route& route = *findRoute(code);
    if (setVariables) setRouteVariables(route);
    auto scene = app::ScreenRegistry::instance().create(route.screenClass);
    if (!scene) return false;
    eng::Director::get().replaceScene(std::move(scene), kRouteFadeSeconds);
    return true;
}

}  // namespace menus
