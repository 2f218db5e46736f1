#pragma once
// Photo capture: the camera button of the five photo screens turns the screen into "Image.png"
// in the writable directory and asks the host to copy it into the album.

#include <vector>

#include "app/screen.h"
#include "engine/core/node.h"

namespace app {

inline constexpr const char* kPhotoFile = "Image.png";
inline constexpr const char* kPhotoSavedText = "Photo Save";
inline constexpr const char* kPhotoSavedTitle = "Image Save Successfully!!";

// Purges the texture cache, hides `toHide`, records the screen's drawing, shows `toHide` again
// at once, and lets the engine write Image.png off the main thread. When the file is whole on
// disk: the host's "SaveImageAndroidJNI"(true) and the confirmation message. When the write
// failed: neither (the child is not told a lie); the failure goes to stderr for the developer.
// The completion never touches `screen`, which may be gone by then.
void capturePhoto(Screen& screen, std::vector<eng::Node*> toHide);

// The album step of a finished capture: the host call, then the message box, which shows
// whether or not the host had the method.
void SaveImageAndroidJNI(bool flag);

}  // namespace app
