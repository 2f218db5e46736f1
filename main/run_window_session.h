#pragma once
// A play script in a real window: the driver's usual recording services (so every check still
// works and no message box stops the run), but drawn in the window, heard through SDL_mixer and
// paced to real time.

#include <memory>

#include "automation/driver.h"
#include "engine/sdl/frame_loop.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/window.h"

namespace run {

class WindowSession {
  public:
    // Starts SDL's video; throws std::runtime_error when there is no display. Unpaced (and with
    // no vsync) each scripted frame follows the last at once: a bench plays the whole party in a
    // window that way for its peak memory, in a minute rather than six.
    WindowSession(int width, int height, bool fullscreen, bool paced = true);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Fills the driver options' runtime and frame hooks. The session must outlive the driver.
    void attach(automation::DriverOptions& options);
    bool closed() const { return closed_; }

  private:
    eng::sdl::Window* window_ = nullptr;
    std::unique_ptr<eng::sdl::Window> windowOwner_;
    std::unique_ptr<eng::sdl::MixerAudio> mixer_;
    eng::sdl::FramePacer pacer_{1.0 / 60};
    bool closed_ = false;
    bool paced_ = true;
};

}  // namespace run
