/*
 * Writes small pictures into a folder of the test's own, runs a headless scene that loads from
 * that folder, and compares chosen points of the drawn picture with expected colours. SetUp picks
 * the folder, and begin, reached through start or startWith, then fills rt_ and scene_, which
 * addSprite (without a parent) and screenshot depend on. A picture from screenshot goes to shows,
 * which hands it to pixelsMatch and, on a mismatch, leaves it in the folder. TearDown drops the
 * director first and deletes the folder unless the test failed.
 */
#include "render_fixture.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <system_error>

// Private copies of stb: the engine compiles its own, and other tests may too.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng::rendertest {

// fill must keep each channel within 0 to 255, because the narrowing to uint8_t wraps: 256 would
// be stored as 0. Rows go out top first with no padding, so the stride is w * 4 bytes.
void writeFixturePng(const std::filesystem::path& path, int w, int h,
                     const std::function<Rgba(int x, int y)>& fill) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba c = fill(x, y);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(c.r), p[1] = static_cast<uint8_t>(c.g);
            p[2] = static_cast<uint8_t>(c.b), p[3] = static_cast<uint8_t>(c.a);
        }
    }
    // ASSERT_TRUE leaves this function alone, so after a failed write the calling test carries on,
    // already marked as failed.
    ASSERT_TRUE(stbi_write_png(path.string().c_str(), w, h, 4, rgba.data(), w * 4))
        << "cannot write fixture " << path;
}

// On failure both out and channelsInFile keep their old contents. The pixels are expanded to four
// channels, while channelsInFile reports how many the file itself holds.
bool readPng(const std::filesystem::path& path, Pixels& out, int* channelsInFile) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    if (!data) return false;
    out.width = w, out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    if (channelsInFile) *channelsInFile = n;
    return true;
}

void designToPixel(const Pixels& pixels, Vec2 design, int& column, int& row) {
    column = static_cast<int>(std::floor(design.x * pixels.width / kDesignSize.width));
    row = static_cast<int>(
        std::floor((kDesignSize.height - design.y) * pixels.height / kDesignSize.height));
}

::testing::AssertionResult pixelsMatch(const Pixels& pixels, const std::vector<Expect>& expects,
                                       int tolerance, const std::filesystem::path& saveAs) {
    // The indexing below relies on this check: the byte count must fit the stated size exactly.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4) {
        return ::testing::AssertionFailure()
               << "no picture (" << pixels.width << " x " << pixels.height << ")";
    }
    std::ostringstream failures;
    int bad = 0;
    for (const Expect& e : expects) {
        int col = 0, row = 0;
        designToPixel(pixels, e.at, col, row);
        if (col < 0 || row < 0 || col >= pixels.width || row >= pixels.height) {
            failures << "\n  " << e.what << ": design (" << e.at.x << ", " << e.at.y
                     << ") is off the picture";
            ++bad;
            continue;
        }
        const uint8_t* p = &pixels.rgba[(static_cast<size_t>(row) * pixels.width + col) * 4];
        const int got[4] = {p[0], p[1], p[2], p[3]};
        const int want[4] = {e.color.r, e.color.g, e.color.b, e.color.a};
        bool same = true;
        // The tolerance is inclusive and applies to each channel, alpha too: with 3, a 252 passes
        // for 255 and a 251 does not.
        for (int c = 0; c < 4; ++c) same = same && std::abs(got[c] - want[c]) <= tolerance;
        if (same) continue;
        if (bad++ == 0) failures << "\n  first difference:";
        failures << "\n  " << e.what << " at pixel (" << col << ", " << row << ") [design ("
                 << e.at.x << ", " << e.at.y << ")]: got rgba(" << got[0] << ", " << got[1] << ", "
                 << got[2] << ", " << got[3] << "), want rgba(" << want[0] << ", " << want[1]
                 << ", " << want[2] << ", " << want[3] << ") +-" << tolerance;
    }
    if (bad == 0) return ::testing::AssertionSuccess();
    // A failed save just adds a note to the message; the result stays the pixel failure.
    std::string error;
    if (writePng(pixels, saveAs.string(), error)) {
        failures << "\n  picture saved as " << saveAs.string();
    } else {
        failures << "\n  (could not save the picture: " << error << ")";
    }
    return ::testing::AssertionFailure() << bad << " pixel(s) differ:" << failures.str();
}

// The process id keeps test programs running side by side apart, and the counter separates tests
// within one process, even repeats of the same name.
void RenderWorld::SetUp() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterised tests have slashes in their names, which would otherwise turn into nested
    // folders.
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    dir_ = std::filesystem::temp_directory_path() / ("gf_render_" + std::to_string(::getpid()) +
                                                     "_" + std::to_string(counter++) + "_" + name);
    std::filesystem::create_directories(dir_);
}

void RenderWorld::TearDown() {
    rt_.director.reset();
    // Keep the folder when the test failed: the saved picture is in it.
    if (!HasFailure()) {
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

void RenderWorld::start(Size frame, bool renderer, uint64_t seed) {
    headless::Options options;
    options.frameSize = frame;
    options.softwareRenderer = renderer;
    options.seed = seed;
    begin(std::move(options));
}

// Seed, frame size and the software renderer flag keep the defaults of headless::Options here.
void RenderWorld::startWith(std::unique_ptr<Renderer> renderer) {
    headless::Options options;
    options.renderer = std::move(renderer);
    begin(std::move(options));
}

void RenderWorld::begin(headless::Options options) {
    // Without this reset the old director would live until the assignment below, overlapping with
    // the new runtime while it is built.
    rt_.director.reset();
    options.writableDir = dir_;
    // The same folder serves for writing and for assets, so fixtures load by bare file name such
    // as "red.png".
    options.assetRoots = {dir_};
    rt_ = headless::makeRuntime(std::move(options));
    auto scene = Scene::create();
    // The raw pointer has to be taken before the move, which hands the scene to the director.
    scene_ = scene.get();
    rt_.director->runWithScene(std::move(scene));
}

void RenderWorld::writeStandardImages() {
    writeFixturePng(dir_ / "red.png", 40, 40, [](int, int) { return kRed; });
    writeFixturePng(dir_ / "green.png", 40, 40, [](int, int) { return kGreen; });
    writeFixturePng(dir_ / "white.png", 100, 100, [](int, int) { return kWhite; });
    writeFixturePng(dir_ / "arrow.png", 20, 60, [](int, int y) { return y < 30 ? kRed : kGreen; });
    writeFixturePng(dir_ / "half.png", 40, 40, [](int, int) { return Rgba{255, 0, 0, 128}; });
}

Sprite* RenderWorld::addSprite(const std::string& image, Vec2 at, int z, Node* parent) {
    // With no parent given, begin must have run, or scene_ is still null.
    Node* into = parent ? parent : scene_;
    Sprite* s = into->addChild(Sprite::create(image), z);
    s->setPosition(at);
    return s;
}

Pixels RenderWorld::screenshot() {
    Pixels px;
    // A failed capture does not stop the test; px is returned as it stands.
    EXPECT_TRUE(rt_.screenshot(px)) << "no screenshot";
    return px;
}

::testing::AssertionResult RenderWorld::shows(const Pixels& pixels,
                                              const std::vector<Expect>& expects, int tolerance) {
    // All checks of one test share this file name.
    return pixelsMatch(pixels, expects, tolerance, dir_ / "actual.png");
}

}  // namespace eng::rendertest
