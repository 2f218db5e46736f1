#pragma once
// Checks a saved photo against pictures of the screen: the photo must match the screen with
// exactly the screen's controls hidden, and must visibly differ from the screen with them shown
// (so the check could fail). On a mismatch the photo is kept for a look.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "automation/driver.h"
#include "engine/core/node.h"
#include "engine/core/renderer.h"
#include "engine/core/texture.h"

namespace photo_check {

// Pixels off by more than a rounding step in any colour channel.
inline int differingPixels(const eng::Pixels& reference, const std::vector<uint8_t>& rgba) {
    int count = 0;
    for (size_t i = 0; i + 3 < reference.rgba.size() && i + 3 < rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(reference.rgba[i + c]) - int(rgba[i + c])) > 8) {
                ++count;
                break;
            }
    return count;
}

// Takes the screen with `controls` hidden and shown, taps `camera`, lets the save finish and
// compares "Image.png" with both. The controls must be visible again right after the tap.
inline void expectPhotoWithout(automation::Driver& d, eng::Node* camera,
                               const std::vector<eng::Node*>& controls, const std::string& name) {
    for (eng::Node* n : controls) n->setVisible(false);
    eng::Pixels expected;
    ASSERT_TRUE(d.runtime().screenshot(expected));
    for (eng::Node* n : controls) n->setVisible(true);
    eng::Pixels withControls;
    ASSERT_TRUE(d.runtime().screenshot(withControls));

    const eng::Rect box = camera->worldBoundingBox();
    const int messagesBefore = d.messages();
    d.tap({box.midX(), box.midY()});
    for (eng::Node* n : controls) EXPECT_TRUE(n->isVisible());  // shown again at once
    d.frames(2);
    ASSERT_TRUE(d.fileExists("Image.png"));
    EXPECT_EQ(d.messages(), messagesBefore + 1);

    std::string error;
    auto saved = eng::decodeImageFile(d.dataDir() / "Image.png", error);
    ASSERT_TRUE(saved) << error;
    ASSERT_EQ(saved->width, 1024);
    ASSERT_EQ(saved->height, 768);
    const int offExpected = differingPixels(expected, *saved->pixels());
    EXPECT_LT(offExpected, 200) << "the photo is not the screen without exactly its controls";
    EXPECT_GT(differingPixels(withControls, *saved->pixels()), 2000)
        << "the controls should have made a visible difference";
    if (offExpected >= 200) {
        const auto keep = std::filesystem::temp_directory_path() / (name + "_capture_actual.png");
        std::filesystem::copy_file(d.dataDir() / "Image.png", keep,
                                   std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << "saved the photo as " << keep;
    }
}

}  // namespace photo_check
