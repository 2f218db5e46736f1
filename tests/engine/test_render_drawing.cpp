// What the software renderer puts on screen for a scene: transforms, opacity, visibility, draw
// order and the exact-fit stretch to the frame.

#include <SDL.h>

#include "engine/render/sdl_drawer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/software_renderer.h"
#include "render_fixture.h"

namespace eng::rendertest {
namespace {

class Drawing : public RenderWorld {
  protected:
    void SetUp() override {
        RenderWorld::SetUp();
        writeStandardImages();
        start();
    }
};

struct TurnCase {
    const char* name;
    float rotation;
    bool flipY;
    Vec2 redAt, greenAt;  // offsets from the sprite's centre
};

// arrow.png is red on its top half: where the red half ends up shows which way it turned.
TEST_F(Drawing, RotationIsClockwiseAndFlipsMirror) {
    const TurnCase cases[] = {
        {"upright", 0, false, {0, 20}, {0, -20}},
        {"turned 90 points right", 90, false, {20, 0}, {-20, 0}},
        {"turned -90 points left", -90, false, {-20, 0}, {20, 0}},
        {"turned 180 points down", 180, false, {0, -20}, {0, 20}},
        {"flipped upside down", 0, true, {0, -20}, {0, 20}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        const Vec2 centre{512, 384};
        Sprite* arrow = addSprite("arrow.png", centre);
        arrow->setRotation(c.rotation);
        arrow->setFlippedY(c.flipY);
        EXPECT_TRUE(shows(screenshot(), {{"red half", centre + c.redAt, kRed},
                                         {"green half", centre + c.greenAt, kGreen},
                                         {"outside", centre + Vec2{0, 45}, kBlack}}));
    }
}

TEST_F(Drawing, SkewShearsTheQuadAlongEachAxis) {
    // white.png is 100 x 100, placed by its bottom-left corner at (200, 200).
    struct Case {
        const char* name;
        float ax, ay;
        std::vector<Expect> expects;
    };
    const Case cases[] = {
        {"skew x 45: the top row slides right by 100",
         45,
         0,
         {{"top row, shifted", {380, 290}, kWhite},
          {"top row, where it was", {210, 290}, kBlack},
          {"bottom row stays", {210, 205}, kWhite}}},
        {"skew y 45: the right column rises by 100",
         0,
         45,
         {{"right column, raised", {290, 380}, kWhite},
          {"right column, where it was", {290, 210}, kBlack},
          {"left column stays", {205, 210}, kWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        Sprite* s = addSprite("white.png", {200, 200});
        s->setAnchor({0, 0});
        s->setSkew(c.ax, c.ay);
        EXPECT_TRUE(shows(screenshot(), c.expects));
    }
}

TEST_F(Drawing, OpacityAndColourTintOnlyTheNodeItself) {
    // Upright quads tint through texture modulation, turned ones through vertex colours: both.
    for (const float turn : {0.0f, 30.0f}) {
        SCOPED_TRACE(turn == 0 ? "upright" : "turned");
        start();
        Sprite* parent = addSprite("white.png", {300, 300});
        parent->setOpacity(128);
        parent->setColor({255, 0, 0});
        parent->setRotation(turn);
        // The child sits beside its parent's centre (child positions are in the parent's space).
        Sprite* child = addSprite("green.png", {50 + 150, 50}, 0, parent);
        const Vec2 childAt = child->toWorld({20, 20});
        EXPECT_TRUE(
            shows(screenshot(), {{"half-opaque red parent on black", {300, 300}, {128, 0, 0, 255}},
                                 {"child at full strength", childAt, kGreen}}));
    }
}

TEST_F(Drawing, InvisibleNodesDrawNeitherThemselvesNorTheirChildren) {
    Sprite* hiddenParent = addSprite("white.png", {200, 200});
    addSprite("green.png", {50, 50}, 0, hiddenParent);  // at the parent's centre
    hiddenParent->setVisible(false);
    Sprite* shownParent = addSprite("white.png", {600, 200});
    Sprite* hiddenChild = addSprite("green.png", {50, 50}, 0, shownParent);
    hiddenChild->setVisible(false);
    EXPECT_TRUE(shows(screenshot(), {{"hidden parent", {170, 200}, kBlack},
                                     {"its visible child", {200, 200}, kBlack},
                                     {"shown parent", {570, 200}, kWhite},
                                     {"its hidden child", {600, 200}, kWhite}}));
}

TEST_F(Drawing, ZOrderDecidesWhatIsOnTop) {
    struct Case {
        const char* name;
        std::function<void(Drawing&)> build;
        Rgba top;
    };
    const Vec2 at{400, 400};
    const Case cases[] = {
        {"equal z: the one added later",
         [&](Drawing& t) {
             t.addSprite("red.png", at);
             t.addSprite("green.png", at);
         },
         kGreen},
        {"higher z wins over adding order",
         [&](Drawing& t) {
             t.addSprite("red.png", at, 1);
             t.addSprite("green.png", at, 0);
         },
         kRed},
        {"setting z again puts it after equal siblings",
         [&](Drawing& t) {
             Sprite* red = t.addSprite("red.png", at);
             t.addSprite("green.png", at);
             red->setZOrder(0);
         },
         kRed},
        {"negative z child draws under its parent",
         [&](Drawing& t) {
             Sprite* parent = t.addSprite("red.png", at);
             t.addSprite("green.png", {20, 20}, -1, parent);
         },
         kRed},
        {"zero z child draws over its parent",
         [&](Drawing& t) {
             Sprite* parent = t.addSprite("red.png", at);
             t.addSprite("green.png", {20, 20}, 0, parent);
         },
         kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        c.build(*this);
        EXPECT_TRUE(shows(screenshot(), {{"overlap", at, c.top}}));
    }
}

TEST_F(Drawing, DesignSpaceStretchesToTheFrameOnEachAxis) {
    for (const Size frame : {Size{512, 768}, Size{2048, 384}}) {
        SCOPED_TRACE(std::to_string(frame.width) + " x " + std::to_string(frame.height));
        start(frame);
        addSprite("red.png", {100, 100});  // covers design x and y 80..120
        const Pixels px = screenshot();
        ASSERT_EQ(px.width, static_cast<int>(frame.width));
        ASSERT_EQ(px.height, static_cast<int>(frame.height));
        EXPECT_TRUE(shows(px, {{"inside", {85, 85}, kRed},
                               {"inside", {115, 115}, kRed},
                               {"right of it", {125, 100}, kBlack},
                               {"above it", {100, 125}, kBlack}}));
    }
}

// Straight to the drawer: solid quads, additive blending, texture sub-rectangles, transparent
// targets read back with straight alpha.
class DrawListRendering : public RenderWorld {};

TEST_F(DrawListRendering, SolidAdditiveAndSubRectangleQuads) {
    auto renderer = render::makeSoftwareRenderer(1024, 768);
    ASSERT_NE(renderer, nullptr);
    auto arrow = std::make_shared<Texture>(
        "arrow", 2, 2,
        std::vector<uint8_t>{255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255});
    // red over green

    DrawList list;
    DrawCommand solid;  // red square, then green added on top of its right half: yellow
    solid.quad = {{100, 100}, {100, 100}};
    solid.color = {255, 0, 0, 255};
    list.push_back(solid);
    DrawCommand add = solid;
    add.quad = {{150, 100}, {50, 100}};
    add.color = {0, 255, 0, 255};
    add.additive = true;
    list.push_back(add);
    DrawCommand topHalf;  // only the red top row of the image, stretched over the whole quad
    topHalf.texture = arrow;
    topHalf.quad = {{400, 100}, {100, 100}};
    topHalf.uv = {{0, 0}, {1, 0.5f}};
    list.push_back(topHalf);
    DrawCommand turned = topHalf;  // a turned solid quad goes through geometry
    turned.texture = nullptr;
    turned.uv = {{0, 0}, {1, 1}};
    turned.color = {0, 0, 255, 255};
    turned.transform = Affine::translation(700, 150) * Affine::rotationDegrees(45);
    turned.quad = {{-40, -40}, {80, 80}};
    list.push_back(turned);

    Pixels px;
    ASSERT_TRUE(renderer->renderToPixels(list, 1024, 768, px));
    EXPECT_TRUE(
        shows(px, {{"solid red", {120, 150}, kRed},
                   {"red plus green", {175, 150}, {255, 255, 0, 255}},
                   {"sub-rectangle, bottom of quad", {450, 110}, kRed},
                   {"turned solid, centre", {700, 150}, {0, 0, 255, 255}},
                   {"turned solid, corner tip is 56 out", {700, 150 + 52}, {0, 0, 255, 255}},
                   {"turned solid, beside the tip", {700 + 45, 150 + 45}, kClear}}));
}

TEST_F(DrawListRendering, TransparentTargetsReadBackStraightAlpha) {
    auto renderer = render::makeSoftwareRenderer(64, 64);
    ASSERT_NE(renderer, nullptr);
    DrawList list;
    DrawCommand half;
    half.quad = {{0, 0}, {512, 768}};  // the left half of design space
    half.color = {200, 100, 50, 128};
    list.push_back(half);
    DrawCommand twice = half;  // two half-opaque layers: alpha 1 - 0.5^2, colour unchanged
    twice.quad = {{0, 0}, {256, 768}};
    list.push_back(twice);
    Pixels px;
    ASSERT_TRUE(renderer->renderToPixels(list, 1024, 768, px));
    ASSERT_EQ(px.width, 1024);
    EXPECT_TRUE(shows(px,
                      {{"one layer", {400, 384}, {200, 100, 50, 128}},
                       {"two layers", {100, 384}, {200, 100, 50, 192}},
                       {"nothing", {800, 384}, kClear}},
                      4));
}

// The drawer keeps GPU copies only while their Texture lives.
TEST(SdlDrawerCache, CopiesFollowTheLifeOfTheirTexture) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        render::SdlDrawer drawer(sdl);
        auto solid = [](uint8_t r, uint8_t g) {
            std::vector<uint8_t> rgba;
            for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {r, g, 0, 255});
            return std::make_shared<Texture>("", 4, 4, std::move(rgba));
        };
        auto drawAndRead = [&](const TexturePtr& t) {
            DrawList list;
            if (t)
                list.push_back(
                    {t, Affine::identity(), {{0, 0}, kDesignSize}, {{0, 0}, {1, 1}}, {}, false});
            drawer.draw(list, 64, 64);
            SDL_RenderFlush(sdl);
            return static_cast<const uint8_t*>(surface->pixels);
        };
        TexturePtr red = solid(255, 0);
        EXPECT_EQ(drawAndRead(red)[0], 255);
        EXPECT_EQ(drawer.cachedTextures(), 1u);
        red.reset();
        drawAndRead(nullptr);
        EXPECT_EQ(drawer.cachedTextures(), 0u) << "a freed texture's copy was kept";
        // A new texture (quite likely at the freed one's address) shows its own pixels.
        TexturePtr green = solid(0, 255);
        const uint8_t* p = drawAndRead(green);
        EXPECT_EQ(p[0], 0);
        EXPECT_EQ(p[1], 255);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

// A window's drawer lets a picture's CPU pixels go once it holds its copy, when the file can give
// them back, and reads the file again for a new copy; a file that changed since draws nothing and
// says so once, not once a frame.
TEST_F(DrawListRendering, AWindowsDrawerLetsFilePixelsGoAndReadsThemAgain) {
    writeStandardImages();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        render::SdlDrawer drawer(sdl);
        drawer.letPixelsGoOnUpload(true);
        std::string error;
        const TexturePtr fromFile = decodeImageFile(dir_ / "red.png", error);
        ASSERT_TRUE(fromFile) << error;
        const TexturePtr made =
            std::make_shared<Texture>("made", 1, 1, std::vector<uint8_t>{0, 255, 0, 255});
        auto firstPixel = [&](const TexturePtr& t) {
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
            SDL_RenderClear(sdl);
            drawer.draw(
                {{t, Affine::identity(), {{0, 0}, kDesignSize}, {{0, 0}, {1, 1}}, {}, false}}, 8,
                8);
            SDL_RenderFlush(sdl);
            const auto* p = static_cast<const uint8_t*>(surface->pixels);
            return Rgba{p[0], p[1], p[2], p[3]};
        };
        auto same = [](Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
        EXPECT_TRUE(same(firstPixel(fromFile), kRed));
        EXPECT_EQ(fromFile->pixels(), nullptr) << "the CPU copy stayed beside the uploaded one";
        EXPECT_TRUE(same(firstPixel(made), kGreen));
        EXPECT_NE(made->pixels(), nullptr) << "a picture made in memory lost its only pixels";

        drawer.clearCache();
        EXPECT_TRUE(same(firstPixel(fromFile), kRed)) << "not read again from its file";

        writeFixturePng(dir_ / "red.png", 8, 8, [](int, int) { return kGreen; });
        drawer.clearCache();
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(same(firstPixel(fromFile), kBlack));
        EXPECT_TRUE(same(firstPixel(fromFile), kBlack));
        const std::string err = ::testing::internal::GetCapturedStderr();
        const size_t first = err.find("red.png");
        EXPECT_NE(first, std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "said more than once: " << err;
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

// The window renderer over any SDL_Renderer (here a software one, so no display is needed):
// frames fill the whole output, off-screen pictures come back at the asked size, and drawing
// into a texture leaves the screen's own frame alone.
TEST_F(DrawListRendering, WindowRendererDrawsFramesAndOffScreenPictures) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 192, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        render::SdlRenderer renderer(sdl, nullptr);
        DrawList list;
        DrawCommand left;
        left.quad = {{0, 0}, {512, 768}};
        left.color = {255, 0, 0, 255};
        list.push_back(left);
        renderer.drawFrame(list);
        Pixels pic;
        ASSERT_TRUE(renderer.renderToPixels(list, 1024, 768, pic));
        EXPECT_TRUE(
            shows(pic, {{"left half", {100, 100}, kRed}, {"right half", {900, 100}, kClear}}));

        Pixels frame{256, 192, std::vector<uint8_t>(256 * 192 * 4)};
        SDL_ConvertPixels(256, 192, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_RGBA32, frame.rgba.data(), 256 * 4);
        EXPECT_TRUE(
            shows(frame, {{"left half", {100, 700}, kRed}, {"right half", {900, 700}, kBlack}}));
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace eng::rendertest
