/*
 * Checks the path of a photo from the screen to the saved file, the host call and the message. A
 * probe screen of two flat colours makes the result readable from one pixel: red where the control
 * was hidden, blue where it was drawn. The picture is written after capturePhoto returns, so the
 * tests run a few frames before they look at the file, the calls or the messages. Each test builds
 * its own driver over a temporary asset folder that the fixture makes and removes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/photo_capture.h"
#include "app/screen_registry.h"
#include "engine/core/renderer.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"
#include "main/game_hooks.h"
#include "probe_screen.h"

namespace {

namespace fs = std::filesystem;

constexpr eng::Vec2 kControlAt{800, 600};

// A red backdrop over the whole screen and a blue camera-button stand-in.
class CaptureProbe : public app::Screen {
  public:
    std::string className() const override { return "CaptureProbe"; }
    bool init() override {
        if (!beginFrame(false)) return false;
        auto* bg = addChild(eng::Sprite::create("probe_bg.png"));
        bg->setPosition(512, 384);
        // The picture is 64 by 48, so a scale of 16 covers the 1024 by 768 screen exactly.
        bg->setScale(16);
        control = addChild(eng::Sprite::create("probe_ctrl.png"), 5);
        control->setPosition(kControlAt);
        endFrame(app::TouchGate::Activity);
        return true;
    }
    eng::Sprite* control = nullptr;
};

// Returns void because ASSERT_TRUE leaves the function with a plain return.
void writeSolid(const fs::path& file, int w, int h, eng::Color4B c) {
    eng::Pixels px;
    px.width = w;
    px.height = h;
    for (int i = 0; i < w * h; ++i) px.rgba.insert(px.rgba.end(), {c.r, c.g, c.b, c.a});
    std::string error;
    ASSERT_TRUE(eng::writePng(px, file.string(), error)) << error;
}

struct PixelAt {
    uint8_t r, g, b, a;
};

// The saved picture's pixel at a design-space point (y up; rows are stored top down).
PixelAt pixelAt(const fs::path& png, eng::Vec2 p) {
    std::string error;
    auto tex = eng::decodeImageFile(png, error);
    EXPECT_TRUE(tex) << error;
    // A picture that did not decode has already failed the test; the zero pixel only avoids
    // reading through a null pointer.
    if (!tex) return {};
    EXPECT_EQ(tex->width, 1024);
    EXPECT_EQ(tex->height, 768);
    // Row 0 is the top, so y is turned over: the control's point (800, 600) is read from column
    // 800 of row 167.
    const size_t x = static_cast<size_t>(p.x), y = static_cast<size_t>(767 - p.y);
    const uint8_t* q = &(*tex->pixels())[(y * 1024 + x) * 4];
    return {q[0], q[1], q[2], q[3]};
}

struct PhotoCapture : ::testing::Test {
    static automation::DriverOptions options(const fs::path& assets) {
        automation::DriverOptions o;
        // Two roots, so the probe pictures are found beside the game's own assets.
        o.assetRoots = {assets, GF_ASSET_DIR};
        return o;
    }
    static fs::path makeAssets() {
        // A writable array, since mkdtemp puts the folder's real name over the X characters.
        char pattern[] = "/tmp/gf-capture-assets-XXXXXX";
        const fs::path dir = mkdtemp(pattern);
        writeSolid(dir / "probe_bg.png", 64, 48, {255, 0, 0, 255});
        writeSolid(dir / "probe_ctrl.png", 100, 100, {0, 0, 255, 255});
        return dir;
    }
    PhotoCapture() {
        app::ScreenRegistry::instance().add("CaptureProbe",
                                            [] { return app::makeScene<CaptureProbe>(); });
    }
    ~PhotoCapture() override {
        std::error_code ec;
        // The error_code form does not throw on a failed removal, which would end the program from
        // inside a destructor.
        fs::remove_all(assets, ec);
    }
    void startProbe(automation::Driver& d) {
        d.start("CaptureProbe");
        probe = d.screenAs<CaptureProbe>();
        ASSERT_NE(probe, nullptr);
    }
    fs::path assets = makeAssets();
    CaptureProbe* probe = nullptr;
};

TEST_F(PhotoCapture, PictureLacksTheHiddenControlsWhichShowAgainAtOnce) {
    automation::Driver d(gameHooks(), options(assets));
    startProbe(d);
    // The control is hidden just for the picture. The next check runs before any frame, so it must
    // be visible again when the call returns.
    app::capturePhoto(*probe, {probe->control});
    EXPECT_TRUE(probe->control->isVisible());
    EXPECT_EQ(d.hostCalls("SaveImageAndroidJNI"), 0);  // not before the file is whole
    d.frames(3);
    ASSERT_TRUE(d.fileExists(app::kPhotoFile));
    const PixelAt under = pixelAt(d.dataDir() / app::kPhotoFile, kControlAt);
    EXPECT_EQ((std::array{under.r, under.g, under.b, under.a}),
              (std::array<uint8_t, 4>{255, 0, 0, 255}));
    ASSERT_EQ(d.hostCalls("SaveImageAndroidJNI"), 1);
    const auto& call = d.host().calls.back();
    EXPECT_EQ(call.classPath, "com/tallowpine/GlimmerFete/AppActivity");
    // The JNI form for a method that takes one boolean and returns nothing.
    EXPECT_EQ(call.signature, "(Z)V");
    EXPECT_EQ(call.arg, std::optional<bool>(true));
    ASSERT_EQ(d.messages(), 1);
    EXPECT_EQ(d.runtime().platform->messages[0].text, "Photo Save");
    EXPECT_EQ(d.runtime().platform->messages[0].title, "Image Save Successfully!!");
}

TEST_F(PhotoCapture, TwoCapturesInARowKeepTheLaterPictureAndTellTwice) {
    automation::Driver d(gameHooks(), options(assets));
    startProbe(d);
    app::capturePhoto(*probe, {probe->control});
    // Nothing is hidden this time, so blue at the control's place shows that the second picture
    // replaced the first.
    app::capturePhoto(*probe, {});
    d.frames(3);
    EXPECT_EQ(d.messages(), 2);
    EXPECT_EQ(d.hostCalls("SaveImageAndroidJNI"), 2);
    const PixelAt p = pixelAt(d.dataDir() / app::kPhotoFile, kControlAt);
    EXPECT_EQ((std::array{p.r, p.g, p.b}), (std::array<uint8_t, 3>{0, 0, 255}));
}

TEST_F(PhotoCapture, FailedWriteCallsNoHostAndClaimsNoSuccess) {
    automation::Driver d(gameHooks(), options(assets));
    startProbe(d);
    // A directory in the way of the file: the final rename cannot land (root ignores
    // permissions, so a read-only folder would not stop the write here).
    fs::create_directories(d.dataDir() / app::kPhotoFile / "in-the-way");
    app::capturePhoto(*probe, {probe->control});
    d.frames(3);
    // Both the host call and the message depend on the write having succeeded.
    EXPECT_EQ(d.hostCalls("SaveImageAndroidJNI"), 0);
    EXPECT_EQ(d.messages(), 0);
    // The game goes on: the control is back and the screen still answers.
    EXPECT_TRUE(probe->control->isVisible());
    EXPECT_EQ(d.screen(), "CaptureProbe");
    d.frames(5);
}

TEST_F(PhotoCapture, MissingHostMethodStillShowsTheMessage) {
    automation::GameHooks hooks = gameHooks();
    hooks.makeHost = [](const fs::path&) {
        auto host = std::make_unique<eng::headless::RecordingHost>();
        // This host knows one other method only, so the save call is recorded but marked as not
        // found.
        host->available = {"cacheInterstitial"};
        return host;
    };
    automation::Driver d(hooks, options(assets));
    startProbe(d);
    app::capturePhoto(*probe, {probe->control});
    d.frames(3);
    ASSERT_EQ(d.host().count("SaveImageAndroidJNI"), 1);
    EXPECT_FALSE(d.host().calls.back().found);
    EXPECT_EQ(d.messages(), 1);
}

TEST_F(PhotoCapture, ScreenGoneBeforeTheFileIsWrittenIsFine) {
    automation::Driver d(gameHooks(), options(assets));
    startProbe(d);
    app::capturePhoto(*probe, {probe->control});
    // From here probe points to a released screen and must not be used. The pending write has to
    // finish without it.
    d.start("CaptureProbe");  // the old screen is released at once
    d.frames(3);
    EXPECT_TRUE(d.fileExists(app::kPhotoFile));
    EXPECT_EQ(d.messages(), 1);
}

TEST_F(PhotoCapture, KeepsAControlHiddenThatWasHiddenBefore) {
    automation::Driver d(gameHooks(), options(assets));
    startProbe(d);
    probe->control->setVisible(false);
    // Restoring must bring back the earlier state, not simply show each control. The null entry
    // must be skipped.
    app::capturePhoto(*probe, {probe->control, nullptr});
    EXPECT_FALSE(probe->control->isVisible());
}

}  // namespace
