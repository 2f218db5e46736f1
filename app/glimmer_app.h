#pragma once
// The application object: the four calls the engine makes into the game.

#include "engine/core/director.h"

namespace app {

class GlimmerApp : public eng::AppDelegate {
  public:
    static constexpr const char* kViewName = "Fetelight";

    eng::ContextAttributes contextAttributes() override;
    // Start-up: view, statistics off, 1/60 s, display profile, 1024 x 768 exact fit, then the
    // "MainScreen" from the registry as the first scene. Always reports true.
    bool applicationDidFinishLaunching() override;
    // Freezes the frame loop and every sound where it is.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

// The display-profile flag for a full-screen size in pixels (see isIphone5).
bool isIphone5Display(float width, float height);

}  // namespace app
