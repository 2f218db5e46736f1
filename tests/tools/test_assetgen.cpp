// The generator: clear errors for bad rows, nothing written unless every row is good, a pack
// that stays in step with the manifest, colour kept straight through premultiplication, and
// looping sounds that join without a click.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/source_scan.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/generate.h"
#include "tools/assetgen/glyphs.h"
#include "tools/assetgen/image_recipe.h"
#include "tools/assetgen/manifest.h"
#include "tools/assetgen/sound_recipe.h"

namespace fs = std::filesystem;

namespace {

// Tests the asset generator at two levels: whole runs from manifest text to an output folder, and
// direct calls to its glyph, canvas, image, sound and source-scan helpers. Whole runs go through
// this fixture, which gives a test its own temporary folder, writes the manifest there and hands
// back the success flag with the collected error text. The folder is the only state that passes
// from one generate() call to the next, so a test can call it twice to see what a second run does
// to the first one's output. Tests of shipped sounds synthesise rows of the real manifest in
// memory and need no generated pack.
class AssetgenRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("gf_assetgen_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run never reaches TearDown and process ids come round again, so an old folder
        // may still be here; its files would pass for output of this test.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    bool generate(const std::string& manifest, std::string& messages) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // generatePack opens the file. Opening also truncates, so a second call replaces the
        // manifest instead of adding to it.
        std::ofstream(dir_ / "manifest") << manifest;
        assetgen::Options o;
        o.manifest = dir_ / "manifest";
        o.outDir = dir_ / "pack";
        o.jobs = 2;
        assetgen::Report report;
        std::ostringstream err;
        bool ok = assetgen::generatePack(o, report, err);
        messages = err.str();
        return ok;
    }
    fs::path dir_;
};

// The real manifest's rows (empty when it does not parse).
std::vector<assetgen::Row> manifestRows() {
    std::string text;
    std::vector<assetgen::Row> rows;
    std::vector<std::string> errors;
    // Parsing runs only if the read succeeded. After either failure the rows are emptied, so
    // callers need a single check for empty and never work on a half-read manifest.
    if (!assetgen::readFile(std::string(GF_SOURCE_DIR) + "/assets/manifest", text) ||
        !assetgen::parseManifest(text, "manifest", rows, errors))
        rows.clear();
    return rows;
}

// It ends in a newline so that the tests can append another row directly behind it.
const char* kGoodImage = "ok.png | 8x8 | MainScreen | fill #ff0000\n";

TEST_F(AssetgenRun, ABadRowIsReportedByLineAndFileAndNothingIsWritten) {
    // Each row is appended behind kGoodImage, and some cases lean on that: the misspelt emitter
    // key names ok.png so that its texture is valid and only the key is wrong, and the last case
    // repeats the name ok.png.
    struct Case {
        const char* row;
        const char* expect;  // part of the message
    } cases[] = {
        {"a.png | 8x8 | MainScreen\n", "expected 4 columns"},
        {"a.png | 8by8 | MainScreen | fill #ffffff\n", "bad size '8by8'"},
        {"a.mp3 | 0.2 | MainScreen | tone 440\n", "bad size '0.2'"},
        {"a.txt | 8x8 | MainScreen | fill #ffffff\n", "unknown file type"},
        {"../a.png | 8x8 | MainScreen | fill #ffffff\n", "not a plain file name"},
        {"a.png | 8x8 | Main Screen | fill #ffffff\n", "bad 'used by' entry"},
        {"a.png | 8x8 | MainScreen | fil #ffffff\n", "unknown operation"},
        {"a.png | 8x8 | MainScreen | rect 0 0 1 1 #ffffff rr=4\n", "unknown option 'rr'"},
        {"a.png | 8x8 | MainScreen | rect 0 0 1 #ffffff\n", "takes 5 arguments"},
        {"a.png | 8x8 | MainScreen | fill #fffff\n", "not a colour"},
        {"a.png | 8x8 | MainScreen | emoji 10FFFD 0 0 1 1\n", "no glyph U+10FFFD"},
        {"a.mp3 | 0.2s | MainScreen | tone 440 wave=sqare\n", "wave wants"},
        {"a.mp3 | 0.2s | MainScreen | notes C5 H5\n", "'H5' is not a note"},
        {"a.plist | - | Particle | emitter maxParticles=10\n", "texture=NAME.png is required"},
        {"a.plist | - | Particle | emitter texture=none.png\n", "not an image row"},
        {"a.plist | - | Particle | emitter texture=ok.png speeed=3\n",
         "unknown emitter key 'speeed'"},
        {"ok.png | 8x8 | MainScreen | fill #000000\n", "listed twice"},
    };
    for (const Case& c : cases) {
        std::string messages;
        std::string manifest = std::string("# header\n") + kGoodImage + c.row;
        EXPECT_FALSE(generate(manifest, messages)) << c.row;
        EXPECT_NE(messages.find("manifest:3: "), std::string::npos) << c.row << messages;
        EXPECT_NE(messages.find(c.expect), std::string::npos) << c.row << " gave: " << messages;
        // The folder is not emptied between cases, so once one case writes ok.png the later ones
        // fail here too; look at the first failure.
        EXPECT_FALSE(fs::exists(dir_ / "pack" / "ok.png"))
            << "a good row was written beside a bad one";
    }
}

TEST_F(AssetgenRun, ThePackFollowsTheManifestAndKeepsUnchangedFiles) {
    std::string messages;
    ASSERT_TRUE(
        generate(std::string(kGoodImage) + "old.png | 4x4 | MainScreen | fill #00ff00\n", messages))
        << messages;
    ASSERT_TRUE(fs::exists(dir_ / "pack" / "old.png"));
    auto stamp = fs::last_write_time(dir_ / "pack" / "ok.png");
    // Without the pause a rewrite could land on the same file timestamp as the first write, and
    // the comparison below would miss it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // old.png renamed to new.png: the old file must go, or a typo could still find it.
    ASSERT_TRUE(
        generate(std::string(kGoodImage) + "new.png | 4x4 | MainScreen | fill #00ff00\n", messages))
        << messages;
    EXPECT_FALSE(fs::exists(dir_ / "pack" / "old.png"));
    EXPECT_TRUE(fs::exists(dir_ / "pack" / "new.png"));
    EXPECT_EQ(fs::last_write_time(dir_ / "pack" / "ok.png"), stamp)
        << "an unchanged file was rewritten";
    // Besides its record, the generator may leave only the manifest's images here; a temporary
    // file with another extension would show up in this loop.
    for (const auto& e : fs::directory_iterator(dir_ / "pack")) {
        if (e.path().filename() == ".assetgen-files") continue;  // the generator's own record
        EXPECT_EQ(e.path().extension(), ".png") << "left behind: " << e.path();
    }
}

TEST_F(AssetgenRun, FilesItDidNotWriteAreLeftAlone) {
    // Someone's own picture in the folder, with a name the manifest does not have.
    fs::create_directories(dir_ / "pack");
    std::ofstream(dir_ / "pack" / "my_drawing.png") << "precious";
    std::string messages;
    ASSERT_TRUE(generate(kGoodImage, messages)) << messages;
    // The second run starts from what the first one left, so a generator that had wrongly taken
    // my_drawing.png for its own output would delete it now.
    ASSERT_TRUE(generate(kGoodImage, messages)) << messages;
    EXPECT_TRUE(fs::exists(dir_ / "pack" / "my_drawing.png"));
}

// Sets up the options itself because generate() has no way to name a font. The manifest draws no
// emoji, so this also pins down that a named font that cannot be opened fails the run even when no
// row uses it.
TEST_F(AssetgenRun, AMissingEmojiFontIsAClearErrorNotACrash) {
    std::ofstream(dir_ / "manifest") << kGoodImage;
    assetgen::Options o;
    o.manifest = dir_ / "manifest";
    o.outDir = dir_ / "pack";
    o.emojiFont = dir_ / "no_such_font.ttf";
    assetgen::Report report;
    std::ostringstream err;
    EXPECT_FALSE(assetgen::generatePack(o, report, err));
    EXPECT_NE(err.str().find("cannot open the emoji font"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(dir_ / "pack" / "ok.png"));
}

// Titles and the contact sheet still get readable text on a machine with no text font.
TEST(AssetgenText, TheStrokeFontDrawsWhenNoTextFontIsInstalled) {
    assetgen::Glyphs glyphs;
    glyphs.openText("none");
    // Stops here if a font was found after all, since the checks below would then say nothing
    // about the strokes.
    ASSERT_FALSE(glyphs.hasTextFont());
    assetgen::Bitmap wide = glyphs.text("YES", 24), narrow = glyphs.text("I", 24);
    EXPECT_EQ(wide.h, 24);
    EXPECT_GT(wide.w, narrow.w * 2);
    // Sums the alpha channel, because a bitmap of the right size could still be blank.
    float ink = 0;
    for (int y = 0; y < wide.h; ++y)
        for (int x = 0; x < wide.w; ++x) ink += wide.at(x, y)[3];
    EXPECT_GT(ink, 40) << "no strokes were drawn";
}

TEST(AssetgenCanvas, HalfCoveredColourComesOutStraightNotDarkened) {
    assetgen::Canvas c(2, 1);
    c.blend(0, 0, {1, 0, 0, 1}, 0.5f);  // half-covered red
    c.blend(1, 0, {0, 0, 1, 0.5f}, 1);  // half-transparent blue
    c.blend(1, 0, {1, 1, 1, 0.5f}, 1);  // then half-transparent white on top
    // Four bytes per pixel, so px[0..3] is the left pixel and px[4..7] the right. On the right,
    // blue leaves premultiplied (0, 0, 0.5, 0.5); white over it gives (0.5, 0.5, 0.75, 0.75).
    // Dividing by alpha 0.75 gives red 0.667, or 170, and blue 1, or 255.
    std::vector<uint8_t> px = c.toRGBA8();
    EXPECT_EQ(px[0], 255);  // still pure red: premultiplied values are divided back out
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[3], 128);
    EXPECT_EQ(px[7], 191);       // 0.5 + 0.5 * 0.5
    EXPECT_NEAR(px[4], 170, 1);  // white over blue, weighted 2:1
    EXPECT_NEAR(px[6], 255, 1);
}

TEST(AssetgenImage, EmojiAreDrawnInTheirBoxAndTintedByBrightness) {
    assetgen::Glyphs glyphs;
    std::string error;
    fs::path font = assetgen::findEmojiFont();
    // The font is a requirement of this test, not a reason to skip it: a machine without it fails
    // here.
    ASSERT_FALSE(font.empty()) << "Noto Color Emoji is not installed";
    ASSERT_TRUE(glyphs.openEmoji(font, error)) << error;
    // Twice as wide as high, so the recipe's box, given as fractions of the canvas, is the 50x50
    // square left of x = 50.
    assetgen::Canvas c(100, 50);
    // A strawberry in the left half only, tinted blue.
    ASSERT_TRUE(assetgen::paintImage("emoji 1F353 0 0 0.5 1 tint=#0000ff", glyphs, c, error))
        << error;
    float left = 0, right = 0, red = 0, blue = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            const float* p = c.at(x, y);
            (x < 50 ? left : right) += p[3];
            red += p[0], blue += p[2];
        }
    EXPECT_GT(left, 300) << "the glyph is missing";
    // An exact zero is fair for a float sum here: untouched pixels add exactly 0, so a single
    // stray pixel is enough to fail.
    EXPECT_EQ(right, 0) << "the glyph spilled out of its box";
    EXPECT_GT(blue, red * 4) << "the tint did not recolour the strawberry";
}

// A looping effect (mixer motor, stove, shaver, knife) must end where it begins: the jump
// across the seam is no bigger than the largest step inside the sound.
TEST(AssetgenSound, LoopsJoinWithoutAClick) {
    std::string error;
    const std::vector<assetgen::Row> rows = manifestRows();
    ASSERT_FALSE(rows.empty());
    int loops = 0;
    for (const auto& r : rows) {
        if (r.kind != assetgen::Kind::Sound || !r.loop) continue;
        // Counted so that the test cannot pass by finding no looping rows; the check after the
        // loop needs at least three.
        ++loops;
        std::vector<float> s;
        ASSERT_TRUE(assetgen::synthSound(r.recipe, r.seconds, true, s, error)) << r.file << error;
        // The largest step between neighbouring samples is the sound's own yardstick: a noisy
        // effect may have a bigger seam than a soft hum without it being heard as a click. The
        // comparison allows 5% on top.
        float biggest = 0;
        for (size_t i = 1; i < s.size(); ++i)
            biggest = std::max(biggest, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), biggest * 1.05f)
            << r.file << " clicks at its seam";
        // And no dip in loudness where the tail was folded in.
        auto rms = [&](size_t from, size_t n) {
            double acc = 0;
            for (size_t i = from; i < from + n; ++i) acc += double(s[i]) * s[i];
            return std::sqrt(acc / n);
        };
        // Compares the first tenth of the sound with a tenth starting at its middle. The start
        // must keep more than half of that level, so a drop of about 6 dB or more fails.
        size_t win = s.size() / 10;
        EXPECT_GT(rms(0, win), rms(s.size() / 2, win) * 0.5) << r.file << " fades in at its start";
    }
    EXPECT_GE(loops, 3) << "machine.mp3, stove_burning.mp3 and tool3_shaver.mp3 loop";
}

TEST(AssetgenSound, OneShotsStartAndEndInSilence) {
    std::vector<float> s;
    std::string error;
    ASSERT_TRUE(assetgen::synthSound("tone 880 amp=0.8", 0.2, false, s, error)) << error;
    // The length is the duration times the sample rate, cut down to a whole number of samples,
    // with no padding added.
    EXPECT_EQ(s.size(), size_t(0.2 * assetgen::kSampleRate));
    EXPECT_LT(std::fabs(s.front()), 0.02f);
    EXPECT_LT(std::fabs(s.back()), 0.02f) << "a one-shot must not end on a click";
    // The lower bound catches a sound that is silent throughout, which would pass the two checks
    // on its ends.
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 0.9f) << "normalised below full scale, never clipped";
}

// Sounds of one family play equally loud, so no click or voice jumps out of the others.
TEST(AssetgenSound, EachFamilyPlaysWithinThreeDecibels) {
    std::string error;
    const std::vector<assetgen::Row> rows = manifestRows();
    ASSERT_FALSE(rows.empty());
    // The entries are file names from the manifest, spelt exactly, case included. Renaming a sound
    // there means renaming it here, or the lookup fails.
    const std::vector<std::vector<std::string>> families = {
        {"btnClick.mp3", "button_click.mp3", "Button_Click.mp3"},
        {"mmmm-01.mp3", "girl_sad.mp3", "ooooh.mp3", "ooch-03.mp3"},
        {"machine.mp3", "tool3_shaver.mp3"},
        {"pouring_water.mp3", "add_flour.mp3", "drop_oil.mp3", "rub.mp3", "brushNew.mp3",
         "tool_10_wiper.mp3"},
    };
    for (const auto& family : families) {
        // The seeds assume levels between -200 and 0 dB, so the first file replaces both: at -20
        // dB, lo and hi become -20 and the span is 0.
        double lo = 0, hi = -200;
        for (const std::string& file : family) {
            auto row = std::find_if(rows.begin(), rows.end(),
                                    [&](const assetgen::Row& r) { return r.file == file; });
            // Has to be fatal, because the next call dereferences row. It ends the whole test, so
            // later families go unchecked until the name is found.
            ASSERT_NE(row, rows.end()) << file;
            std::vector<float> s;
            ASSERT_TRUE(assetgen::synthSound(row->recipe, row->seconds, row->loop, s, error))
                << file << ": " << error;
            double db = assetgen::loudnessDb(s);
            lo = std::min(lo, db), hi = std::max(hi, db);
            float peak = 0;
            for (float v : s) peak = std::max(peak, std::fabs(v));
            // 0.71 of full scale is about -3 dB.
            EXPECT_LE(peak, 0.71f) << file << " peaks above the ceiling";
        }
        // Highest minus lowest bounds every pair in the family, not just neighbours in the list.
        EXPECT_LE(hi - lo, 3.0) << family.front() << "'s family spans " << lo << ".." << hi;
    }
}

// A formant voice puts its energy where the vowel's resonances are: a hummed "mm" darkest, an
// open "ah" brightest. Brightness here is the level of the signal's slope against the signal.
TEST(AssetgenSound, VoicesShapeTheirVowels) {
    auto brightness = [](const char* recipe) {
        std::vector<float> s;
        std::string error;
        // EXPECT rather than ASSERT because a fatal assertion returns without a value, which a
        // lambda returning double cannot do.
        EXPECT_TRUE(assetgen::synthSound(recipe, 0.5, false, s, error)) << error;
        // Both sums grow with the square of the volume, so their ratio does not depend on how loud
        // a voice is. Higher frequencies make steeper steps and raise it.
        double a = 0, d = 0;
        for (size_t i = 1; i < s.size(); ++i)
            a += double(s[i]) * s[i], d += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
        return std::sqrt(d / a);
    };
    // Pitch, breath and length are the same for all three, so only the vowel can cause a
    // difference.
    double mm = brightness("voice 300 vowel=mm breath=0"),
           oo = brightness("voice 300 vowel=oo breath=0"),
           ah = brightness("voice 300 vowel=ah breath=0");
    EXPECT_LT(mm, oo);
    EXPECT_LT(oo * 1.3, ah);
    std::vector<float> s;
    std::string error;
    EXPECT_FALSE(assetgen::synthSound("voice 300 vowel=uh", 0.5, false, s, error));
    EXPECT_NE(error.find("vowel wants mm, oo"), std::string::npos) << error;
    // The same recipe name worked with 300 above, so the refusal comes from the number 20.
    EXPECT_FALSE(assetgen::synthSound("voice 20", 0.5, false, s, error));
}

TEST(AssetSourceScan, FindsNamesAndPatternsButNotComments) {
    const char* src = R"src(
// "commented.png" is only a remark
/* "block.png"
   spans lines */
auto a = "main_bg.png";
auto b = numbered("level_icon_%d.png", 3);
char q = '"'; auto c = "btnClick.mp3";
auto d = std::format("Pizza_Veg{}_{}.png", v, t);
auto e = ".png";
)src";
    std::vector<std::string> names;
    std::vector<int> lines;
    // The two vectors grow together, so lines[i] belongs to names[i]. The bare ".png" is a string
    // literal too, but namesAsset has to turn it down.
    for (auto& [line, text] : assetcheck::stringLiterals(src))
        if (assetcheck::namesAsset(text)) names.push_back(text), lines.push_back(line);
    // Fatal, because the checks below index into lines and rely on this count and order.
    ASSERT_EQ(names, (std::vector<std::string>{"main_bg.png", "level_icon_%d.png", "btnClick.mp3",
                                               "Pizza_Veg{}_{}.png"}));
    EXPECT_EQ(lines[0], 5);
    EXPECT_EQ(lines[2], 7);
    std::regex family = assetcheck::patternRegex("Pizza_Veg{}_{}.png");
    EXPECT_TRUE(std::regex_match("Pizza_Veg6_10.png", family));
    // A placeholder stands for at least one character, so an empty second number does not match.
    EXPECT_FALSE(std::regex_match("Pizza_Veg6_.png", family));
    // The dot of the pattern must be matched literally; as a regex wildcard it would accept the x.
    EXPECT_FALSE(
        std::regex_match("Pizza_Veg6_1xpng", assetcheck::patternRegex("Pizza_Veg%d_%d.png")));
}

}  // namespace
