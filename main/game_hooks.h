#pragma once
// The game as the driver sees it: the app delegate, the screen registry (every menu and activity
// screen registered) and the shared variables. Tests of the screens start here:
//   automation::Driver d(gameHooks());
//   d.launch();

#include "automation/driver.h"

// Headless runs get the recording host (host/recording): the rewarded video counts as watched
// 2 s of game time after it is asked for, and the album copy lands in album/ inside the writable
// directory.
automation::GameHooks gameHooks();

// Registers every screen class of the game in the app's registry (once per process).
void registerAllScreens();

// For a headless run of script after script, each on a fresh game that would decode the same
// pictures again: the games share one process-wide set of decodes, and freed pages are kept for
// the next picture rather than faulted in afresh (a window keeps to one game's memory).
void useHeadlessPictureMemory();
