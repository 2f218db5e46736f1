/*
 * Builds the one shared settings object on the first call.
 */
#include "app/settings.h"

namespace app {

GameSettings& settings() {
    static GameSettings values;
    return values;
}

}  // namespace app
