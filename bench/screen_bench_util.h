#pragma once
// Shared by the activity benchmarks: a driver that knows only the screens a benchmark names (no
// menus, no host behaviour), and the options that find the pack.

#include <memory>
#include <string>

#include "app/game_state.h"
#include "app/screen_of.h"
#include "automation/driver.h"
#include "engine/core/scene.h"

template <class... Screens>
automation::GameHooks screenHooks() {
    automation::GameHooks hooks;
    hooks.makeScene = [](const std::string& cls) -> std::unique_ptr<eng::Scene> {
        for (const app::RegistryEntry& entry : {app::entryOf<Screens>()...})
            if (cls == entry.screenClass) return entry.factory();
        return nullptr;
    };
    hooks.getVar = app::getVar;
    hooks.setVar = app::setVar;
    hooks.resetState = app::resetGameState;
    return hooks;
}

inline automation::DriverOptions benchOptions() {
    automation::DriverOptions o;
    o.assetRoots = {GF_ASSET_DIR};
    return o;
}
