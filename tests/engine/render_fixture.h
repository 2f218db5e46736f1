#pragma once
// Pictures tested as pictures: a headless runtime with a software renderer, small PNG fixtures
// written with stb_image_write into the test's own folder, and a pixel check that names the first
// pixel that differs and saves what was drawn next to the fixtures.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/headless/headless.h"

namespace eng::rendertest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
};

inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kClear{0, 0, 0, 0};

// Writes a w x h PNG whose pixel (x, y) (y = 0 the top row) is fill(x, y).
void writeFixturePng(const std::filesystem::path& path, int w, int h,
                     const std::function<Rgba(int x, int y)>& fill);
// Reads any PNG back as RGBA (stb_image); false if it cannot be read.
bool readPng(const std::filesystem::path& path, Pixels& out, int* channelsInFile = nullptr);

// One expected colour at a point given in design space (1024 x 768, y up).
struct Expect {
    const char* what;
    Vec2 at;
    Rgba color;
};

// Checks every expectation (each channel within `tolerance`). On a mismatch the message names the
// first differing pixel and the picture is saved as `saveAs`.
::testing::AssertionResult pixelsMatch(const Pixels& pixels, const std::vector<Expect>& expects,
                                       int tolerance, const std::filesystem::path& saveAs);

// The pixel (column, row) of a design-space point in a picture of the given size.
void designToPixel(const Pixels& pixels, Vec2 design, int& column, int& row);

// Public members: table-driven cases build scenes through a reference to the fixture.
class RenderWorld : public ::testing::Test {
  public:
    void SetUp() override;
    void TearDown() override;

    // A fresh runtime (destroying any previous one) with its own running scene.
    void start(Size frame = kDesignSize, bool renderer = true, uint64_t seed = 0x5eed);
    // The same with this renderer in place of the software one.
    void startWith(std::unique_ptr<Renderer> renderer);

    // Standard fixtures: red.png and green.png (40 x 40), white.png (100 x 100), arrow.png
    // (20 x 60: top half red, bottom half green), half.png (40 x 40 red at alpha 128).
    void writeStandardImages();
    Sprite* addSprite(const std::string& image, Vec2 at, int z = 0, Node* parent = nullptr);

    // What the screen shows now.
    Pixels screenshot();
    // Pixel checks with the picture saved into the test's folder on failure.
    ::testing::AssertionResult shows(const Pixels& pixels, const std::vector<Expect>& expects,
                                     int tolerance = 3);

    void begin(headless::Options options);

    std::filesystem::path dir_;
    headless::Runtime rt_;
    Scene* scene_ = nullptr;
};

}  // namespace eng::rendertest
