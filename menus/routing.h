#pragma once
// Routing codes (whichLevelSelected) -> the screen that opens for them, and what the route also
// sets on the way. Targets are named by class and looked up in the screen registry when the
// route is taken, so a code whose screen is not built into this program simply goes nowhere.

#include <memory>
#include <string>

#include "engine/core/scene.h"

namespace menus {

struct Route {
    int code;
    const char* screenClass;
    int nextIcon;   // NextIcon set on the way; 0: left alone
    int whichChar;  // whichChar set on the way; 0: left alone
};

inline constexpr double kRouteFadeSeconds = 0.5;

// The row of a code, or null for a code outside the table.
const Route* findRoute(int code);
// Sets what the row also sets on the way (NextIcon, whichChar).
void setRouteVariables(const Route& route);
// True when the code has a row and its screen class is registered.
bool canRoute(int code);
// A new scene for the code's screen; null when the code has no row or no registered screen.
std::unique_ptr<eng::Scene> sceneForCode(int code);
// Takes the route of `code`: sets the row's variables when `setVariables` (the loading screen
// does, the activity select does not) and replaces the running scene with a 0.5 s fade through
// black. A code with no row or no registered screen changes nothing and returns false.
bool routeTo(int code, bool setVariables);

}  // namespace menus
