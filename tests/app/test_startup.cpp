/*
 * Starts the real game on headless displays of chosen sizes and checks what holds from launch
 * onwards: the design space, the frame rate, the small-display flag and the pause in the
 * background. A helper builds driver options that fix the display size, and the tests then launch
 * the app and read the results from the director, the runtime and the shared variables. Two checks
 * need no running game and call the app's code directly.
 */
#include <gtest/gtest.h>

#include <array>

#include "app/game_state.h"
#include "app/glimmer_app.h"
#include "app/screen.h"
#include "main/game_hooks.h"
#include "probe_screen.h"

namespace {

automation::DriverOptions withFrame(eng::Size frame) {
    automation::DriverOptions o;
    o.assetRoots = {GF_ASSET_DIR};
    // The size is captured by value because the driver calls this after withFrame has returned.
    o.makeRuntime = [frame](eng::headless::Options options) {
        options.frameSize = frame;
        return eng::headless::makeRuntime(std::move(options));
    };
    return o;
}

TEST(StartUp, RunsTheMainMenuInTheDesignSpaceAtSixtyFrames) {
    // A 16:9 display under a 4:3 design space: exact fit stretches x by 1.875 and y by about 1.41,
    // while the game still sees 1024 x 768.
    automation::Driver d(gameHooks(), withFrame({1920, 1080}));
    d.launch();
    EXPECT_EQ(d.screen(), "MainScreen");
    eng::Director& director = d.director();
    EXPECT_EQ(director.winSize(), (eng::Size{1024, 768}));
    EXPECT_EQ(director.view()->policy(), eng::ResolutionPolicy::ExactFit);
    EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 60);
    EXPECT_FALSE(director.displayStats());
    // Whatever the device, the screens lay out at scale 1.
    auto* menu = d.screenAs<app::Screen>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(menu->scalefactorx, 1.0f);
    EXPECT_FLOAT_EQ(menu->scalefactory, 1.0f);
    EXPECT_FLOAT_EQ(menu->scalefactor, 1.0f);
    EXPECT_EQ(d.var("isIphone5"), "false");
}

TEST(StartUp, AsksForTheSurfaceBitDepths) {
    app::GlimmerApp glimmer;
    const eng::ContextAttributes a = glimmer.contextAttributes();
    EXPECT_EQ((std::array{a.red, a.green, a.blue, a.alpha, a.depth, a.stencil}),
              (std::array{8, 8, 8, 8, 24, 8}));
}

TEST(StartUp, FlagsOnlyTheListedSmallDisplays) {
    struct Case {
        float w, h;
        bool flagged;
    };
    // Order matters: 1920 x 320 is flagged but 320 x 1920 is not. One pixel is enough to miss, as
    // with 1136 x 641.
    const Case cases[] = {
        {480, 320, true},   {960, 640, true},    {1920, 320, true},  {568, 320, true},
        {1136, 640, true},  {320, 480, true},    {640, 960, true},   {320, 568, true},
        {640, 1136, true},  {320, 1920, false},  {1024, 768, false}, {640, 480, false},
        {1136, 641, false}, {2048, 1536, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::isIphone5Display(c.w, c.h), c.flagged) << c.w << " x " << c.h;

    // The same rule seen through a full launch; being flagged leaves the design size alone.
    automation::Driver d(gameHooks(), withFrame({960, 640}));
    d.launch();
    EXPECT_EQ(d.var("isIphone5"), "true");
    EXPECT_EQ(d.director().winSize(), (eng::Size{1024, 768}));
}

TEST(StartUp, BackgroundFreezesTimeAndSoundAndForegroundResumesTheSameScene) {
    automation::Driver d(gameHooks(), withFrame({1024, 768}));
    d.launch();
    d.frames(5);
    eng::Scene* scene = d.director().runningScene();
    d.director().audio().playEffect("btnClick.mp3");
    const double before = d.director().time();

    d.background();
    EXPECT_TRUE(d.runtime().audio->effectsPaused);
    EXPECT_TRUE(d.runtime().audio->musicPaused);
    d.frames(30);
    // Thirty frames were asked for, but the clock must not move at all.
    EXPECT_DOUBLE_EQ(d.director().time(), before);

    d.foreground();
    EXPECT_FALSE(d.runtime().audio->effectsPaused);
    EXPECT_FALSE(d.runtime().audio->musicPaused);
    // Time advances with frames, so one must run before the clock can be compared.
    d.frames(1);
    EXPECT_GT(d.director().time(), before);
    EXPECT_EQ(d.director().runningScene(), scene);
}

}  // namespace
