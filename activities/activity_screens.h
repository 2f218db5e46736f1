#pragma once
// Registers the activity screens by class name, so routing, the driver's `start CLASS` and the
// screens' own hand-overs all build them the same way. Later activities add their rows.

#include "app/screen_registry.h"

void registerActivityScreens(app::ScreenRegistry& registry);
