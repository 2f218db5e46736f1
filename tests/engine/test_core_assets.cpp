// Images, sprites and the texture cache; the random generator; the recording sound seam.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <map>

#include <stb_image_write.h>

#include "core_fixture.h"
#include "engine/core/random.h"
#include "engine/core/sprite.h"

namespace eng::coretest {
namespace {

// Adds two file writers to the shared world. Both write into `dir`, where the tests' sprites and
// cache lookups then find the images by bare file name.
class CoreAssets : public CoreWorld {
  protected:
    // Fills each byte with 180, alpha included, so a row is w * 4 bytes long. A failed write ends
    // this helper only; the calling test runs on.
    void png(const std::string& name, int w, int h) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 180);
        ASSERT_TRUE(stbi_write_png((dir / name).c_str(), w, h, 4, px.data(), w * 4));
    }
    void garbage(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // when the helper returns.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
};

TEST_F(CoreAssets, SpriteTakesItsImagesSizeAndDrawsIt) {
    png("ball.png", 40, 30);
    auto* s = scene->addChild(Sprite::create("ball.png"));
    s->setPosition(100, 100);
    s->setOpacity(180);
    EXPECT_EQ(s->contentSize(), (Size{40, 30}));
    // The box is centred on the position: 100 - 40 / 2 = 80 and 100 - 30 / 2 = 85.
    EXPECT_EQ(s->boundingBox(), (Rect{{80, 85}, {40, 30}}));
    DrawList list;
    scene->visit(list, Affine::identity());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].texture->name, "ball.png");
    EXPECT_EQ(list[0].color.a, 180);
    // Mirrored in place: the flipped quad covers the same box.
    s->setFlippedX(true);
    list.clear();
    scene->visit(list, Affine::identity());
    // Boxes are compared after the transform, because mirroring swaps the quad's left and right
    // corners but must not move the area they cover.
    EXPECT_EQ(list[0].transform.applyToRect(list[0].quad), s->boundingBox());
    EXPECT_LT(list[0].transform.a, 0);
}

TEST_F(CoreAssets, MissingOrBrokenImageGivesAnEmptySpriteAndOneErrorNamingTheFile) {
    // Begins like a PNG but holds no image, so this case opens and then fails to decode, while the
    // other case has no file at all.
    garbage("broken.png", "\x89PNG this is not really a png");
    png("good.png", 8, 8);
    struct Case {
        const char* file;
    } cases[] = {{"nowhere.png"}, {"broken.png"}};
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        auto* a = scene->addChild(Sprite::create(c.file));
        // A second sprite of the same file is made inside the capture, so a repeated report would
        // show up as a second newline.
        auto* b = scene->addChild(Sprite::create(c.file));
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.file), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one error, not one per sprite";
        for (Sprite* s : {a, b}) {
            EXPECT_EQ(s->texture(), nullptr);
            EXPECT_EQ(s->contentSize(), (Size{0, 0}));
            EXPECT_EQ(s->imageName(), c.file);
            // Even its own position must lie outside a zero-size box, so an empty sprite contains
            // no point.
            EXPECT_FALSE(s->boundingBox().containsPoint(s->position()));
        }
    }
    DrawList list;
    scene->visit(list, Affine::identity());
    EXPECT_TRUE(list.empty());
    frames(2);  // and the frame goes on

    // Replacing a good image by a missing one empties the sprite.
    auto* g = scene->addChild(Sprite::create("good.png"));
    ::testing::internal::CaptureStderr();
    // The loop above already reported this name, so a failed load stays remembered and setImage
    // adds no second message.
    g->setImage("nowhere.png");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "already reported";
    EXPECT_EQ(g->contentSize(), (Size{0, 0}));
}

TEST_F(CoreAssets, PurgingTheCacheDropsOnlyItsOwnReferences) {
    png("kept.png", 4, 4);
    png("loose.png", 4, 4);
    auto* kept = scene->addChild(Sprite::create("kept.png"));
    (void)director->textures().get("loose.png");
    // One entry is shared with the sprite; the other is held by the cache alone, since the pointer
    // returned for it was dropped. Only that one may go in removeUnused.
    EXPECT_EQ(director->textures().size(), 2u);
    director->textures().removeUnused();
    EXPECT_EQ(director->textures().size(), 1u);
    // The sprite keeps this texture alive, so its address cannot be reused by the later reload and
    // a different address really means a new object.
    const Texture* before = kept->texture().get();
    director->textures().removeAll();
    EXPECT_EQ(director->textures().size(), 0u);
    ASSERT_NE(kept->texture(), nullptr);
    EXPECT_EQ(kept->texture().get(), before);
    // 4 x 4 pixels of 4 bytes make 64.
    EXPECT_EQ(kept->texture()->pixels()->size(), 64u) << "still whole";
    EXPECT_NE(director->textures().get("kept.png").get(), before) << "loaded afresh";
}

// A scene left lets go of the pictures only it used, the moment it is gone: at once without a
// fade, at the fade's end with one (it is drawn until then). Pictures the next scene shares, and
// any held elsewhere, stay.
TEST_F(CoreAssets, LeavingASceneLetsGoOfThePicturesOnlyItUsed) {
    for (const double fade : {0.0, 0.5}) {
        SCOPED_TRACE(fade);
        for (const char* name : {"old.png", "both.png", "new.png", "held.png"}) png(name, 4, 4);
        scene->addChild(Sprite::create("old.png"));
        scene->addChild(Sprite::create("both.png"));
        TexturePtr held = director->textures().get("held.png");
        // A weak pointer watches the texture without counting as a user; a shared one would keep
        // it alive and defeat the check.
        std::weak_ptr<const Texture> old = director->textures().get("old.png");
        auto next = Scene::create();
        next->addChild(Sprite::create("both.png"));
        next->addChild(Sprite::create("new.png"));
        // Taken before the move, after which `next` no longer owns the scene and is null.
        Scene* nextScene = next.get();
        director->replaceScene(std::move(next), fade);
        // One frame lets the replacement begin. Without a fade it is also complete, so the loop
        // below is skipped.
        frames(1);
        while (director->isFading()) {
            EXPECT_FALSE(old.expired()) << "still drawn while the fade runs";
            frames(1);
        }
        EXPECT_EQ(director->runningScene(), nextScene);
        EXPECT_TRUE(old.expired());
        EXPECT_EQ(director->textures().size(), 3u) << "both, new and held stay";
        EXPECT_EQ(director->textures().get("held.png"), held);
        // The fixture's pointer still names the scene that was left, so it must move to the new
        // one before the next round adds sprites through it.
        scene = nextScene;
        scene->removeAllChildren();
        held.reset();
        // With the sprites and `held` gone too, the second round starts from an empty cache and
        // its count of 3 is not inflated by the first.
        director->textures().removeAll();
    }
}

// A picture's CPU pixels may go only when its file can give them back; whoever holds them keeps
// them; reading them again refuses a file that is not the one decoded.
TEST_F(CoreAssets, PixelsGoOnlyWhenTheirFileCanGiveThemBack) {
    png("ball.png", 4, 3);
    std::string error;
    auto tex = decodeImageFile(dir / "ball.png", error);
    ASSERT_TRUE(tex) << error;
    // `held` shares the texture's buffer, while `before` is a separate copy to compare it with
    // once the texture has given up its own reference.
    const PixelBuffer held = tex->pixels();
    const std::vector<uint8_t> before = *held;
    EXPECT_TRUE(tex->letPixelsGo());
    EXPECT_EQ(tex->pixels(), nullptr);
    EXPECT_EQ(*held, before) << "a holder's pixels changed when the texture let them go";
    EXPECT_FALSE(tex->letPixelsGo()) << "nothing left to let go";
    const PixelBuffer again = tex->pixelsOrReread(error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(*again, before);
    // The reread buffer belongs to the caller alone; the texture stays without pixels.
    EXPECT_EQ(tex->pixels(), nullptr) << "reading again must not keep the pixels";

    const Texture made("made", 1, 1, {1, 2, 3, 4});
    EXPECT_FALSE(made.letPixelsGo()) << "a picture made in memory has nowhere to get them back";
    EXPECT_NE(made.pixels(), nullptr);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"file removed", [this] { std::filesystem::remove(dir / "ball.png"); }},
        {"written again at another size", [this] { png("ball.png", 5, 3); }},
        {"written again, same bytes, later",
         [this] {
             // Contents and size stay the same and only the write time moves by a second, so the
             // time alone must be enough to refuse the file.
             const auto at = std::filesystem::last_write_time(dir / "ball.png");
             std::filesystem::last_write_time(dir / "ball.png", at + std::chrono::seconds(1));
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, because the one before may have removed or resized it.
        png("ball.png", 4, 3);
        auto loaded = decodeImageFile(dir / "ball.png", error);
        ASSERT_TRUE(loaded) << error;
        ASSERT_TRUE(loaded->letPixelsGo());
        c.apply();
        // Cleared so that the file name found below can only come from this reread.
        error.clear();
        EXPECT_EQ(loaded->pixelsOrReread(error), nullptr);
        EXPECT_NE(error.find("ball.png"), std::string::npos) << error;
    }
}

TEST(CoreRandom, WholeNumbersAreUniformWithBothEndsIncluded) {
    Random r(42);
    std::map<int, int> seen;
    for (int i = 0; i < 6000; ++i) ++seen[r.randomInt(1, 3)];
    ASSERT_EQ(seen.size(), 3u);
    for (auto [v, n] : seen) {
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 3);
        // 6000 draws over 3 values give 2000 each. The standard deviation is about 37, so 200
        // leaves wide room, and the fixed seed repeats the same counts on each run.
        EXPECT_NEAR(n, 2000, 200) << v;
    }
    EXPECT_EQ(r.randomInt(5, 5), 5);
    // The full int range is drawn too, though its 2^32 values overflow a 32-bit span. Any int is a
    // valid result there, so nothing is compared.
    for (int i = 0; i < 100; ++i) {
        const int v = r.randomInt(3, -3);  // reversed ends still mean [-3, 3]
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
        (void)r.randomInt(INT_MIN, INT_MAX);
        const double d = r.randomReal(-1, 1);
        EXPECT_GE(d, -1);
        EXPECT_LE(d, 1);
    }
}

TEST(CoreRandom, ASeedReplaysExactlyThroughTheDirector) {
    Random a(7), b(7), c(8);
    std::vector<uint64_t> va, vb, vc;
    for (int i = 0; i < 5; ++i)
        va.push_back(a.next()), vb.push_back(b.next()), vc.push_back(c.next());
    EXPECT_EQ(va, vb);
    EXPECT_NE(va, vc);

    Services s;
    s.writableDir = freshDir("random");
    s.seed = 99;
    Director d(std::move(s));
    Random expect(99);
    // Matches only if building the director used up no draws and each call consumes as many as
    // randomInt does.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(eng::random(0, 1000), expect.randomInt(0, 1000));
    // This test has no fixture to clean up after it.
    std::filesystem::remove_all(d.writableDir());
}

TEST(CoreRecordingAudio, LoopsHoldChannelsOneShotsDoNot) {
    headless::RecordingAudio audio;
    // Far more plays than the 32 channels filled below, yet each gets a positive id, because
    // one-shots do not occupy a channel.
    for (int i = 0; i < 100; ++i) EXPECT_GT(audio.playEffect("click.mp3"), 0);
    std::vector<int> loops;
    for (int i = 0; i < 32; ++i) loops.push_back(audio.playEffect("machine.mp3", true));
    EXPECT_EQ(audio.playEffect("machine.mp3", true), 0) << "no free channel: skipped";
    // A one-shot still needs a free channel at the moment it starts, and the 32 loops hold them
    // all.
    EXPECT_EQ(audio.playEffect("click.mp3"), 0);
    EXPECT_EQ(audio.log.back(), "skip click.mp3");
    // The skipped play is not counted as a start.
    EXPECT_EQ(audio.startCount("click.mp3"), 100);
    // Ending a single loop frees the channel that the next one-shot needs.
    audio.stopEffect(loops[0]);
    EXPECT_GT(audio.playEffect("click.mp3"), 0);
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isLooping("machine.mp3"));
    EXPECT_EQ(audio.activeCount(), 0);
}

}  // namespace
}  // namespace eng::coretest
