/*
 * Runs the game interactively in an SDL window until its loop ends, and returns 0, or 1 if SDL,
 * the set-up or the game's start fails. The window comes first, since the platform, renderer and
 * view are made from it; the services then move into the director, which drives the loop. Nested
 * scopes undo this in reverse: director, app delegate, window and finally SDL.
 */
#include <SDL.h>

#include <iostream>

#include "engine/core/director.h"
#include "engine/sdl/desktop_platform.h"
#include "engine/sdl/frame_loop.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/window.h"
#include "host/desktop/desktop_host.h"
#include "host/desktop/pictures_dir.h"
#include "main/game_hooks.h"
#include "main/run.h"

namespace run {

int playWindow(const Plan& plan) {
    // The first click on a window that is not focused is a touch too, as on a tablet.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "glimmerfete: no display for the game window (" << SDL_GetError()
                  << "); try --headless --autoplay\n";
        return 1;
    }
    int code = 0;
    try {
        eng::sdl::WindowOptions wo;
        wo.width = plan.width, wo.height = plan.height, wo.fullscreen = plan.fullscreen;
        eng::sdl::Window window(wo);
        automation::GameHooks game = gameHooks();
        {
            // A plan without a host factory, or whose factory returns null, gets the desktop host.
            std::unique_ptr<eng::Host> gameHost = plan.makeHost ? plan.makeHost() : nullptr;
            if (!gameHost)
                gameHost = std::make_unique<host::DesktopHost>(plan.dataDir, host::albumDir());
            eng::Services s;
            s.audio = std::make_unique<eng::sdl::MixerAudio>();
            s.platform = std::make_unique<eng::sdl::DesktopPlatform>(window.sdlWindow());
            s.host = std::move(gameHost);
            s.renderer = window.makeRenderer();
            s.writableDir = plan.dataDir;
            s.assetRoots = plan.assetRoots;
            s.seed = plan.seed;
            std::unique_ptr<eng::AppDelegate> app = game.makeApp();
            {
                // The director (and with it the renderer) must go before the window.
                eng::Director director(std::move(s));
                auto view = window.makeView();
                view->setName("Fetelight");
                director.setView(std::move(view));
                // Told before the game starts, so the plan already has the director when the first
                // scene is set up.
                if (plan.directorChanged) plan.directorChanged(&director);
                if (!app->applicationDidFinishLaunching()) {
                    std::cerr << "glimmerfete: the game did not start\n";
                    code = 1;
                } else {
                    eng::sdl::runGameLoop(director, window, *app, {});
                }
                // Reached after a failed start as well as after the loop, while the director is
                // still alive.
                if (plan.directorChanged) plan.directorChanged(nullptr);
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "glimmerfete: " << e.what() << '\n';
        code = 1;
    }
    // Placed after the try block so that the window is already destroyed here, even when an
    // exception ended the game.
    SDL_Quit();
    return code;
}

}  // namespace run
