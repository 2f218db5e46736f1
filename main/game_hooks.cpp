/*
 * Builds the set of callbacks through which the automation driver launches and inspects this game.
 * gameHooks hands in the names and registers the screens before it fills the callbacks, so its
 * callers need no setup of their own. The callbacks capture nothing and work on the process-wide
 * registry and the app's shared state.
 */
#include "main/game_hooks.h"

#include <mutex>

#include "activities/activity_screens.h"
#include "app/game_state.h"
#include "app/glimmer_app.h"
#include "app/screen_registry.h"
#include "engine/core/freed_memory.h"
#include "engine/core/texture.h"
#include "host/recording/recording_host.h"
#include "main/game_names.h"
#include "menus/menu_screens.h"

void registerAllScreens() {
    // Many drivers may live in one test process; the registry is process-wide.
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = app::ScreenRegistry::instance();
        registerMenuScreens(registry);
        registerActivityScreens(registry);
    });
}

automation::GameHooks gameHooks() {
    handInGameNames();
    registerAllScreens();
    automation::GameHooks hooks;
    hooks.makeApp = [] { return std::make_unique<app::GlimmerApp>(); };
    hooks.makeScene = [](const std::string& cls) -> std::unique_ptr<eng::Scene> {
        const auto& registry = app::ScreenRegistry::instance();
        // An unregistered class gives null, so create is called only for names the registry has.
        return registry.has(cls) ? registry.create(cls) : nullptr;
    };
    hooks.getVar = [](const std::string& name) { return app::getVar(name); };
    hooks.setVar = [](const std::string& name, const std::string& v) {
        return app::setVar(name, v);
    };
    hooks.resetState = [] { app::resetGameState(); };
    hooks.makeHost = [](const std::filesystem::path& writableDir) {
        return std::make_unique<host::RecordingGameHost>(writableDir);
    };
    return hooks;
}

// The shared decodes get a budget of 256 << 20 = 268435456 bytes, which is 256 MiB.
void useHeadlessPictureMemory() {
    constexpr size_t kSharedDecodeBytes = 256u << 20;
    eng::TextureCache::shareDecodes(kSharedDecodeBytes);
    eng::setFreedMemoryPolicy(eng::FreedMemory::KeepForReuse);
}
