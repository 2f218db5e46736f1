#include "app/photo_capture.h"

#include <string>

#include "app/bridge.h"
#include "engine/core/director.h"
#include "engine/core/log.h"

namespace app {

void SaveImageAndroidJNI(bool flag) {
    bridge::SaveImageAndroidJNI(flag);
    // The child is told even when the host has no album method: the picture is on disk.
    eng::Director::get().platform().messageBox(kPhotoSavedText, kPhotoSavedTitle);
}

void capturePhoto(Screen& screen, std::vector<eng::Node*> toHide) {
    eng::Director& director = eng::Director::get();
    // Free what the screens before this one left in the cache; the picture's own textures are
    // held by the sprites (and then by the recording), so they stay.
    director.textures().removeAll();
    director.textures().removeUnused();

    // Put back what each control was, not a blanket "visible": a control the screen had hidden
    // on purpose stays hidden after the picture.
    std::vector<bool> wasVisible;
    wasVisible.reserve(toHide.size());
    for (eng::Node* node : toHide) {
        wasVisible.push_back(node != nullptr && node->isVisible());
        if (node != nullptr) node->setVisible(false);
    }

    // The drawing is recorded now, with the controls hidden; the file is written after the next
    // frame's draw, off the main thread. The callback may run after the screen is gone, so it
    // captures nothing of it.
    director.captureNode(screen, kPhotoFile, [](bool ok, const std::string& fullPath) {
        if (!ok) {
            eng::log::error("the photo could not be written to %s; not saved", fullPath.c_str());
            return;
        }
        SaveImageAndroidJNI(true);
    });

    for (size_t i = 0; i < toHide.size(); ++i)
        if (toHide[i] != nullptr) toHide[i]->setVisible(wasVisible[i]);
}

}  // namespace app
