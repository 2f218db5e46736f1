#pragma once
// The platform on the desktop: store pages open in the browser through xdg-open, started
// directly (no shell, so nothing in an address can become a command) and for https addresses
// only; the message box is SDL's, over the game window.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/services.h"

struct SDL_Window;

namespace eng::sdl {

// Starts argv[0] (looked up on PATH) with those arguments, without a shell and without waiting
// for it; the child is reaped in the background. False when it could not be started.
bool spawnDetached(const std::vector<std::string>& argv);

// An address we hand to the browser: https, a host, and no spaces or control characters.
bool isOpenableUrl(const std::string& url);

class DesktopPlatform : public Platform {
  public:
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    // `window` (may be null) is the message box's parent. `launch` starts xdg-open.
    explicit DesktopPlatform(SDL_Window* window = nullptr, Launcher launch = spawnDetached);

    // Refuses (false, with a note on stderr) anything but an https address.
    bool openUrl(const std::string& url) override;
    // Blocks until the box is closed; the frame loop caps the next frame's dt, so no timers
    // burst afterwards. Without a display the message goes to stderr.
    void messageBox(const std::string& text, const std::string& title) override;

  private:
    SDL_Window* window_;
    Launcher launch_;
};

}  // namespace eng::sdl
