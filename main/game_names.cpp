#include "main/game_names.h"

#include "engine/core/program_names.h"

void handInGameNames() {
    // The store word is the one every saved game on disk starts with: it never changes.
    eng::setProgramNames({
        .messagePrefix = "glimmerfete",
        .windowTitle = "Fetelight",
        .storeMagic = "glimmer-fete-store",
    });
}
