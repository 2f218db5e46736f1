#pragma once
// Sound effects as the screens play them: once (or looping) at pitch 1.0, pan 0, gain 1.0.

#include "engine/core/director.h"

namespace app {

// Returns the effect's handle, which a looping sound keeps to stop it alone later.
inline int play(const char* file, bool loop = false) {
    return eng::Director::get().audio().playEffect(file, loop);
}
inline void stopSound(int handle) {
    eng::Director::get().audio().stopEffect(handle);
}
inline void stopAllSounds() {
    eng::Director::get().audio().stopAllEffects();
}

// The sounds many screens share.
inline constexpr const char* kClickSound = "btnClick.mp3";
inline constexpr const char* kPickSound = "tool_pick.mp3";
inline constexpr const char* kPickUpSound = "tool_pick_up.mp3";
inline constexpr const char* kSuccessSound = "success_particle_4.mp3";
inline constexpr const char* kCameraSound = "btn_camera.mp3";

}  // namespace app
