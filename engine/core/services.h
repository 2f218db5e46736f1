#pragma once
// Seams to the outside world: sound, the platform and the host. Each has a real implementation in
// a backend (engine/sdl, host/...) and a recording one for tests (engine/headless).

#include <optional>
#include <string>

namespace eng {

class Director;

// Sound effects by file name. At least 32 effects play at once; a start with no free channel is
// skipped and returns id 0. Ids of started effects are > 0.
class Audio {
  public:
    virtual ~Audio() = default;
    virtual int playEffect(const std::string& file, bool loop = false) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
};

class Platform {
  public:
    virtual ~Platform() = default;
    // Opens an address in the store or browser. Returns false when refused or failed.
    virtual bool openUrl(const std::string& url) = 0;
    // A modal message box.
    virtual void messageBox(const std::string& text, const std::string& title) = 0;
};

// Static method calls on the host activity, by class path, method name and JNI-style signature,
// with an optional bool argument. A missing class or method is skipped silently; the result
// says whether the method was found and called (the game never relies on it).
class Host {
  public:
    virtual ~Host() = default;
    virtual bool callStatic(const std::string& classPath, const std::string& method,
                            const std::string& signature, std::optional<bool> arg) = 0;
    // Host-side work between frames, on the game clock (a rewarded video that "finishes" a fixed
    // game time after it was asked for). The director calls it at the end of every frame it
    // steps, so every loop (window, headless, driver) runs it the same way.
    virtual void afterFrame(Director& /*director*/) {}
};

}  // namespace eng
