// The asset check: the code, the manifest and the generated pack agree. A typo in a file name in
// app/, menus/ or activities/ fails here, naming the source line and the file.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "tests/tools/asset_check.h"
#include "tests/tools/source_scan.h"
#include "tools/assetgen/manifest.h"

namespace fs = std::filesystem;
using assetgen::Kind;
using assetgen::Row;

namespace {

const std::vector<std::string> kGameFolders = {"app", "menus", "activities"};

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class AssetCheck : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string text;
        ASSERT_TRUE(assetgen::readFile(manifestPath().string(), text)) << manifestPath();
        std::vector<std::string> errors;
        rows_ = new std::vector<Row>;
        ASSERT_TRUE(assetgen::parseManifest(text, "assets/manifest", *rows_, errors))
            << (errors.empty() ? "" : errors.front());
        scan_ = new assetcheck::SourceScan(assetcheck::scanSources(GF_SOURCE_DIR, kGameFolders));
        ASSERT_TRUE(fs::is_directory(packDir()))
            << packDir() << " is missing: build the asset_pack target first";
    }
    static void TearDownTestSuite() {
        delete rows_;
        delete scan_;
        rows_ = nullptr;
        scan_ = nullptr;
    }
    static fs::path manifestPath() { return fs::path(GF_SOURCE_DIR) / "assets" / "manifest"; }
    static fs::path packDir() { return GF_ASSET_DIR; }
    static const Row* row(const std::string& file) {
        for (const Row& r : *rows_)
            if (r.file == file) return &r;
        return nullptr;
    }
    static std::vector<Row>* rows_;
    static assetcheck::SourceScan* scan_;
};

std::vector<Row>* AssetCheck::rows_ = nullptr;
assetcheck::SourceScan* AssetCheck::scan_ = nullptr;

void expectNone(const std::vector<std::string>& problems) {
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST_F(AssetCheck, EveryNameTheCodeLoadsIsARowAndAFileOfThePack) {
    expectNone(assetcheck::unknownNames(*scan_, *rows_, packDir()));
    // The scan must see the game's screens and names, or this check would pass on a tree it
    // cannot read.
    EXPECT_FALSE(scan_->classes.empty()) << "no screen classes found in the sources";
    EXPECT_FALSE(scan_->names.empty()) << "no asset names found in the sources";
}

TEST_F(AssetCheck, EveryNumberedPatternNamesAFamilyOfThePack) {
    expectNone(assetcheck::unknownFamilies(*scan_, *rows_, packDir()));
}

TEST_F(AssetCheck, EveryRowOfAScreenThatExistsIsLoadedByTheCode) {
    expectNone(assetcheck::unusedRows(*scan_, *rows_));
}

// The same checks on a small tree with a typo, to show they catch it and say where.
TEST(AssetCheckFixture, ATypoFailsNamingTheSourceLineAndTheFile) {
    fs::path root = fs::temp_directory_path() / ("gf_asset_fixture_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "menus");
    fs::create_directories(root / "pack");
    std::ofstream(root / "menus" / "typo_screen.cpp")
        << "// uses \"main_bg.png\" below\n"
           "class TypoScreen : public Screen {\n"
           "    const char* bg = \"main_bgg.png\";\n"
           "    const char* icon = \"lvl_icon_%d.png\";\n"
           "    const char* gone = \"gone.png\";\n"
           "    const char* card = \"card_%d.png\";\n"
           "};\n";
    // gone.png and card_2.png are rows of the manifest but missing from the pack.
    std::ofstream(root / "pack" / "main_bg.png") << "x";
    std::ofstream(root / "pack" / "card_1.png") << "x";
    std::vector<Row> rows;
    std::vector<std::string> errors;
    ASSERT_TRUE(
        assetgen::parseManifest("main_bg.png | 8x8 | TypoScreen | fill #ffffff\n"
                                "gone.png | 8x8 | TypoScreen | fill #ffffff\n"
                                "card_1.png | 8x8 | TypoScreen | fill #ffffff\n"
                                "card_2.png | 8x8 | TypoScreen | fill #ffffff\n"
                                "other.png | 8x8 | NotWrittenYet | fill #ffffff\n",
                                "manifest", rows, errors));
    auto scan = assetcheck::scanSources(root, {"menus"});
    auto names = assetcheck::unknownNames(scan, rows, root / "pack");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0],
              "menus/typo_screen.cpp:3: \"main_bgg.png\" is not a row of assets/manifest");
    EXPECT_EQ(names[1], "menus/typo_screen.cpp:5: \"gone.png\" is not in the pack " +
                            (root / "pack").string());
    auto families = assetcheck::unknownFamilies(scan, rows, root / "pack");
    ASSERT_EQ(families.size(), 2u);
    EXPECT_NE(families[0].find("menus/typo_screen.cpp:4"), std::string::npos) << families[0];
    EXPECT_EQ(families[1],
              "menus/typo_screen.cpp:6: \"card_2.png\" (from \"card_%d.png\") is "
              "not in the pack");
    // main_bg.png belongs to a screen that exists but is never loaded (the comment does not
    // count); other.png belongs to a screen not written yet and is not checked.
    auto unused = assetcheck::unusedRows(scan, rows);
    ASSERT_EQ(unused.size(), 1u);
    EXPECT_NE(unused[0].find("main_bg.png is listed for TypoScreen"), std::string::npos)
        << unused[0];
    fs::remove_all(root);
}

TEST_F(AssetCheck, EveryImageDecodesAtItsManifestSize) {
    for (const Row& r : *rows_) {
        if (r.kind != Kind::Image) continue;
        std::string bytes = readBytes(packDir() / r.file);
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load_from_memory(
            reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()), &w, &h, &n, 4);
        EXPECT_NE(px, nullptr) << r.file << " does not decode: " << stbi_failure_reason();
        if (!px) continue;
        stbi_image_free(px);
        EXPECT_EQ(w, r.width) << r.file;
        EXPECT_EQ(h, r.height) << r.file;
        EXPECT_EQ(n, 4) << r.file << " is not RGBA";
    }
}

// The first MP3 frame must be the LAME/Info tag: without it decoders keep the encoder's priming
// silence and a looping effect stutters at every turn.
TEST_F(AssetCheck, SoundsAreMp3WithTheirInfoTagOrPcmWav) {
    for (const Row& r : *rows_) {
        if (r.kind != Kind::Sound) continue;
        std::string b = readBytes(packDir() / r.file);
        ASSERT_GT(b.size(), 64u) << r.file;
        if (r.file.ends_with(".mp3")) {
            EXPECT_EQ(uint8_t(b[0]), 0xff) << r.file << " does not start with an MP3 frame";
            EXPECT_EQ(uint8_t(b[1]) & 0xe0, 0xe0) << r.file;
            std::string head = b.substr(0, 400);
            EXPECT_TRUE(head.find("Info") != std::string::npos ||
                        head.find("Xing") != std::string::npos)
                << r.file << " has no Info tag in its first frame";
            EXPECT_NE(head.find("LAME"), std::string::npos)
                << r.file << " has no LAME delay/padding";
        } else {
            EXPECT_EQ(b.substr(0, 4), "RIFF") << r.file;
            EXPECT_EQ(b.substr(8, 4), "WAVE") << r.file;
            uint32_t rate = 0, data = 0;
            std::memcpy(&rate, b.data() + 24, 4);
            std::memcpy(&data, b.data() + 40, 4);
            EXPECT_EQ(rate, 44100u) << r.file;
            EXPECT_EQ(data + 44, b.size()) << r.file << " data length does not match the file";
        }
    }
}

TEST_F(AssetCheck, ParticleFilesNameATextureImageOfThePack) {
    int files = 0;
    for (const Row& r : *rows_) {
        if (r.kind != Kind::Particles) continue;
        ++files;
        std::string xml = readBytes(packDir() / r.file);
        std::string key = "<key>textureFileName</key>";
        size_t at = xml.find(key);
        ASSERT_NE(at, std::string::npos) << r.file;
        size_t s = xml.find("<string>", at) + 8, e = xml.find("</string>", s);
        std::string texture = xml.substr(s, e - s);
        const Row* t = row(texture);
        ASSERT_NE(t, nullptr) << r.file << " names " << texture << ", which is not a row";
        EXPECT_EQ(t->kind, Kind::Image);
        EXPECT_TRUE(fs::is_regular_file(packDir() / texture)) << texture;
    }
    EXPECT_GE(files, 3) << "the bursts and the flour dust need their particle files";
}

// Sizes these files keep in any art pack: big enough to see and to tap, and the two that no
// screen table bounds (the loading dots' spacing is an animation's, the hint hand's is taste).
// What the screens' positions bound is checked on the live screens (test_screen_layout.cpp).
TEST_F(AssetCheck, SizesFitTheLayoutsThatPlaceThem) {
    struct Bound {
        const char* file;
        int maxW, maxH;  // 0: any
        int minW, minH;
        const char* why;
    };
    const Bound bounds[] = {
        {"Setting_2.png", 0, 0, 40, 40, "a settings button a finger finds"},
        {"Setting_3.png", 0, 0, 40, 40, "a settings button a finger finds"},
        {"Setting_4.png", 0, 0, 40, 40, "a settings button a finger finds"},
        {"more-apps.png", 0, 0, 40, 40, "a corner button a finger finds"},
        {"Loading_dot_animation.png", 10, 10, 6, 6, "loading dots stand 10 apart"},
        {"cm_cake_thmb_1.png", 0, 0, 0, 40, "a category button a finger finds"},
        {"DV_CH1_icon_1.png", 0, 0, 60, 60, "a dress icon a finger finds"},
        {"black_dot.png", 0, 0, 20, 20, "a cavity a child sees"},
        {"pic_icon_5.png", 0, 0, 60, 60, "a camera a finger finds"},
        {"HandHint.png", 160, 200, 60, 60, "the hint hand points, it does not cover the scene"},
    };
    for (const Bound& b : bounds) {
        const Row* r = row(b.file);
        ASSERT_NE(r, nullptr) << b.file;
        if (b.maxW) {
            EXPECT_LE(r->width, b.maxW) << b.file << ": " << b.why;
        }
        if (b.maxH) {
            EXPECT_LE(r->height, b.maxH) << b.file << ": " << b.why;
        }
        EXPECT_GE(r->width, b.minW) << b.file << ": " << b.why;
        EXPECT_GE(r->height, b.minH) << b.file << ": " << b.why;
    }
    // Full-screen pictures cover the 1024 x 768 design space exactly.
    for (const char* bg : {"main_bg.png", "lvl_bg.png", "loading_LandScape_background.png",
                           "CM_bg.png", "PizzaView_Bg.png", "PC_bg.png", "EV_bg.png", "WM_bg.png",
                           "PV_bg.png", "FP_bg.png", "pic_bg.png", "pic_bg_1.png", "pic_bg_2.png",
                           "pic_bg_3.png", "CV_bg.png", "DV_bg_1.png", "DV_bg_2.png"}) {
        const Row* r = row(bg);
        ASSERT_NE(r, nullptr) << bg;
        EXPECT_EQ(r->width, 1024) << bg;
        EXPECT_EQ(r->height, 768) << bg;
    }
}

}  // namespace
