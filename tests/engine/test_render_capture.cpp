// Render-to-texture: what a capture holds, when its callback runs, and how a failed write ends.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include <SDL.h>

#include "engine/render/sdl_renderer.h"
#include "render_fixture.h"

namespace eng::rendertest {
namespace {

namespace fs = std::filesystem;

// Counting calls exposes a callback that never ran as well as one that ran twice. A default thread
// id matches no running thread, so comparing `thread` also fails if nothing was delivered.
struct Done {
    int calls = 0;
    bool ok = false;
    std::string path;
    std::thread::id thread;
};

// The callback keeps a reference to `d`, so the Done must outlive the capture's delivery.
Director::SaveCallback recordInto(Done& d) {
    return [&d](bool ok, const std::string& path) {
        ++d.calls;
        d.ok = ok;
        d.path = path;
        d.thread = std::this_thread::get_id();
    };
}

// Files in `dir` other than the fixtures: what a capture left behind.
std::vector<std::string> leftovers(const fs::path& dir) {
    std::vector<std::string> out;
    // The search goes into subfolders and matches names containing ".tmp" or "pic", which covers
    // both half-written and finished captures.
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(".tmp") != std::string::npos || name.find("pic") != std::string::npos) {
            out.push_back(fs::relative(e.path(), dir).string());
        }
    }
    return out;
}

// A renderer whose captures fail to draw (on the worker, where they are drawn).
class GivesFailingPainter : public Renderer {
    // This is the renderer that makeCaptureRenderer hands out. Handing over the capture succeeds,
    // and only the drawing reports false.
    struct FailingPainter : Renderer {
        void drawFrame(const DrawList&) override {}
        bool renderToPixels(const DrawList&, int, int, Pixels&) override { return false; }
    };

  public:
    void drawFrame(const DrawList&) override {}
    bool renderToPixels(const DrawList&, int, int, Pixels&) override { return false; }
    std::unique_ptr<Renderer> makeCaptureRenderer() const override {
        return std::make_unique<FailingPainter>();
    }
};

// The image files are written before the world starts, so each test can add sprites from them at
// once.
class Capture : public RenderWorld {
  protected:
    void SetUp() override {
        RenderWorld::SetUp();
        writeStandardImages();
        start();
    }
};

TEST_F(Capture, HoldsTheSceneAsItWasWhenAskedWithStraightAlpha) {
    addSprite("red.png", {100, 100});
    Sprite* button = addSprite("green.png", {300, 100});
    Sprite* ghost = addSprite("half.png", {500, 100});
    Sprite* moved = addSprite("white.png", {700, 300});
    // The photo hides the controls, captures, and shows them again straight away.
    button->setVisible(false);
    Done done;
    // The scene is recorded during this call. The button is hidden only around it, yet must be
    // missing from the picture, and changes made afterwards must not show.
    rt_.director->captureNode(*scene_, "pic.png", recordInto(done));
    button->setVisible(true);
    moved->setPosition({700, 600});
    // Purging the cache must not take a recorded texture away from the capture.
    rt_.director->textures().removeAll();
    // One frame draws the capture and the next delivers the callback.
    rt_.frames(2);

    ASSERT_EQ(done.calls, 1);
    ASSERT_TRUE(done.ok);
    EXPECT_EQ(fs::path(done.path), dir_ / "pic.png");
    Pixels png;
    int channels = 0;
    ASSERT_TRUE(readPng(dir_ / "pic.png", png, &channels));
    EXPECT_EQ(png.width, 1024);
    EXPECT_EQ(png.height, 768);
    EXPECT_EQ(channels, 4) << "the PNG has no alpha channel";
    // Straight alpha keeps the half-transparent red at (255, 0, 0, 128); premultiplied data would
    // show a red of about 128 instead.
    EXPECT_TRUE(
        pixelsMatch(png,
                    {{"shown sprite", {100, 100}, kRed},
                     {"control hidden at capture time", {300, 100}, kClear},
                     {"half-transparent sprite keeps its colour", {500, 100}, {255, 0, 0, 128}},
                     {"moved sprite, where it was", {700, 300}, kWhite},
                     {"moved sprite, where it went", {700, 600}, kClear},
                     {"empty background", {900, 700}, kClear}},
                    2, dir_ / "actual.png"));
    (void)ghost;
}

TEST_F(Capture, CallbackRunsOnTheMainThreadAfterTheNextFramesDraw) {
    addSprite("red.png", {100, 100});
    Done done;
    rt_.director->captureNode(*scene_, "pic.png", recordInto(done));
    // A capture counts as pending from the request until its callback has been delivered, not
    // merely until it is drawn.
    EXPECT_EQ(rt_.director->pendingCaptures(), 1);
    EXPECT_EQ(done.calls, 0) << "the callback ran inside captureNode";
    rt_.frames(1);  // draws and starts the encoder; the file is not announced yet
    EXPECT_EQ(done.calls, 0) << "the callback ran before the frame after the draw";
    rt_.frames(1);
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.ok);
    EXPECT_EQ(done.thread, std::this_thread::get_id());
    EXPECT_TRUE(fs::exists(dir_ / "pic.png")) << "announced before the file was whole";
    EXPECT_EQ(rt_.director->pendingCaptures(), 0);
    // Extra frames give a wrongly repeated delivery the chance to show.
    rt_.frames(3);
    EXPECT_EQ(done.calls, 1) << "the callback ran twice";
}

TEST_F(Capture, ACallbackMayOutliveTheNodeAndAskForAnotherCapture) {
    Sprite* s = addSprite("red.png", {100, 100});
    Done second;
    int firstCalls = 0;
    // The callback asks for a new capture while the first is being delivered, so the director must
    // accept requests in the middle of that step.
    rt_.director->captureNode(*s, "pic1.png", [&](bool ok, const std::string&) {
        ++firstCalls;
        EXPECT_TRUE(ok);
        rt_.director->captureNode(*scene_, "pic2.png", recordInto(second));
    });
    // The sprite leaves the scene before any frame has run, so the picture must come from what was
    // recorded at the request.
    s->removeFromParent();
    // Four frames allow two for each capture, the second starting only once the first is
    // delivered.
    rt_.frames(4);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(second.ok);
    Pixels png;
    ASSERT_TRUE(readPng(dir_ / "pic1.png", png));
    EXPECT_TRUE(pixelsMatch(png, {{"removed sprite, recorded before", {100, 100}, kRed}}, 2,
                            dir_ / "actual.png"));
}

TEST_F(Capture, AFailedWriteReportsFailureAndLeavesNoFile) {
    // `prepare` runs once the world has started and may set up an obstacle before it returns the
    // name. The two flags choose the renderer, and by default it is present and working.
    struct Case {
        const char* name;
        std::function<std::string(Capture&)> prepare;  // returns the file name to ask for
        bool renderer = true;
        bool drawingFails = false;  // on the worker, after the frame handed the list over
    };
    const Case cases[] = {
        {"folder that does not exist", [](Capture&) { return std::string("missing/pic.png"); }},
        {"a folder already holds the name",
         [](Capture& t) {
             fs::create_directories(t.dir_ / "pic.png");
             return std::string("pic.png");
         }},
        {"no renderer", [](Capture&) { return std::string("pic.png"); }, false},
        {"drawing fails", [](Capture&) { return std::string("pic.png"); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // The folder made by the second case would block the later ones too, and they must fail
        // for their own reasons.
        fs::remove_all(dir_ / "pic.png", ec);
        if (c.drawingFails) {
            startWith(std::make_unique<GivesFailingPainter>());
        } else {
            start(kDesignSize, c.renderer);
        }
        addSprite("red.png", {100, 100});
        const std::string name = c.prepare(*this);
        Done done;
        ::testing::internal::CaptureStderr();
        rt_.director->captureNode(*scene_, name, recordInto(done));
        // Failures keep the same timetable as successes: two frames, one callback on the main
        // thread, even with no renderer at all.
        rt_.frames(2);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(done.calls, 1);
        EXPECT_FALSE(done.ok);
        EXPECT_EQ(done.thread, std::this_thread::get_id());
        EXPECT_NE(err.find("pic.png"), std::string::npos)
            << "the error does not name the file: " << err;
        // A plain existence check would trip over the folder that already holds the name in the
        // second case.
        EXPECT_FALSE(fs::is_regular_file(dir_ / name));
        for (const std::string& f : leftovers(dir_)) {
            EXPECT_EQ(f, "pic.png") << "left behind: " << f;  // only the blocking folder may stay
        }
    }
}

// A window's renderer (over SDL's software renderer here, so no display is needed) lets a
// picture's CPU pixels go once drawn: the capture's worker reads them again from the files, and
// the screen may drop everything while the worker draws.
class WindowCapture : public Capture {
  protected:
    // The base sets up a world with its usual renderer first; startWith then replaces that with
    // one drawing into surface_.
    void SetUp() override {
        Capture::SetUp();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr);
        startWith(std::make_unique<render::SdlRenderer>(sdl_, nullptr));
        // Frames must really be drawn here, because a picture's CPU pixels are let go only after
        // drawing.
        rt_.director->setDrawingEnabled(true);
    }
    // The SDL renderer goes before the surface it draws into. The null checks matter when an
    // ASSERT stopped SetUp early, since TearDown still runs then.
    void TearDown() override {
        Capture::TearDown();  // the director and its renderer go first
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
};

TEST_F(WindowCapture, DrawsPicturesLetGoFromTheirFilesWhileTheScreenDropsThem) {
    Sprite* red = addSprite("red.png", {100, 100});
    addSprite("half.png", {500, 100});
    rt_.frames(1);
    // This is a precondition: if the pixels were still in memory, the capture could use them and
    // the reading from files would go untested.
    ASSERT_EQ(red->texture()->pixels(), nullptr) << "the window kept a CPU copy of a drawn picture";
    Done done;
    rt_.director->captureNode(*scene_, "pic.png", recordInto(done));
    rt_.frames(1);  // hands the list to the worker
    // The worker may still be drawing at this point, so the recorded list must not depend on the
    // scene or the texture cache.
    scene_->removeAllChildren();
    rt_.director->textures().removeAll();
    rt_.frames(1);
    ASSERT_EQ(done.calls, 1);
    ASSERT_TRUE(done.ok);
    EXPECT_EQ(done.thread, std::this_thread::get_id());
    Pixels png;
    ASSERT_TRUE(readPng(dir_ / "pic.png", png));
    EXPECT_TRUE(pixelsMatch(png,
                            {{"picture read again", {100, 100}, kRed},
                             {"half-transparent, read again", {500, 100}, {255, 0, 0, 128}},
                             {"empty background", {900, 700}, kClear}},
                            2, dir_ / "actual.png"));
}

TEST_F(Capture, ReadOnlyFolderFailsCleanly) {
    const fs::path ro = dir_ / "ro";
    fs::create_directories(ro);
    ::chmod(ro.c_str(), 0555);
    // False + a message, and nothing at all left in the folder.
    auto failsCleanly = [&ro] {
        // 2 x 2 pixels of 4 bytes are 16, so the picture itself is valid and only the folder can
        // cause the failure.
        Pixels px{2, 2, std::vector<uint8_t>(16, 255)};
        std::string error;
        // is_empty also catches a temporary file left behind under some other name.
        return !writePng(px, (ro / "pic.png").string(), error) && !error.empty() &&
               fs::is_empty(ro);
    };
    // Only the child gives up root, so the parent can still restore the folder. Exit code 2 means
    // the user could not be changed, 1 that the write did not fail cleanly. _Exit skips exit
    // handlers and static destructors in the child.
    if (::geteuid() != 0) {
        EXPECT_TRUE(failsCleanly());
    } else {
        // Root writes anywhere: try it in a child process that has become an ordinary user.
        EXPECT_EXIT(
            {
                if (::seteuid(65534) != 0) std::_Exit(2);
                std::_Exit(failsCleanly() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
    ::chmod(ro.c_str(), 0755);
}

TEST(WritePng, RejectsPixelsThatDoNotMatchTheirSize) {
    // The process id in the name keeps test runs going on at the same time from sharing a file.
    const fs::path path =
        fs::temp_directory_path() / ("gf_bad_" + std::to_string(::getpid()) + ".png");
    // The sizes are empty, one byte short (2 x 2 x 4 = 16, given 15) and negative. Each must be
    // refused before a file appears.
    const Pixels bad[] = {{0, 0, {}}, {2, 2, std::vector<uint8_t>(15)}, {-1, 4, {}}};
    for (const Pixels& px : bad) {
        std::string error;
        EXPECT_FALSE(writePng(px, path.string(), error));
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(path));
    }
}

TEST(WritePng, ReplacesAnOldFileWhole) {
    const fs::path path =
        fs::temp_directory_path() / ("gf_replace_" + std::to_string(::getpid()) + ".png");
    // The temporary stream closes at the end of this statement, so the old contents are on disk
    // before writePng starts.
    std::ofstream(path) << "an older, broken picture";
    Pixels px{3, 2, {}};
    // Alpha runs 0, 40, up to 200 over the six pixels. The first is fully transparent yet keeps
    // its colour (10, 20, 30), so a writer that premultiplied or cleared hidden colours would fail
    // the comparison below.
    for (int i = 0; i < 6; ++i)
        px.rgba.insert(px.rgba.end(), {10, 20, 30, static_cast<uint8_t>(40 * i)});
    std::string error;
    ASSERT_TRUE(writePng(px, path.string(), error)) << error;
    Pixels back;
    ASSERT_TRUE(readPng(path, back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    // PNG is lossless, so the bytes must match exactly, with no tolerance.
    EXPECT_EQ(back.rgba, px.rgba);
    fs::remove(path);
}

}  // namespace
}  // namespace eng::rendertest
