// The asset check: the code, the manifest and the generated pack agree. A typo in a file name in
// app/, menus/ or activities/ fails here, naming the source line and the file.

#include <gtest/gtest.h>

#include <algorithm>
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

// Sizes the screens' layouts depend on. Each bound comes from a screen's positions: these
// files decide hit and drop tests, so a replacement art pack must keep to them too.
TEST_F(AssetCheck, SizesFitTheLayoutsThatPlaceThem) {
    struct Bound {
        const char* file;
        int maxW, maxH;  // 0: any
        int minW, minH;
        const char* why;
    };
    const Bound bounds[] = {
        {"Setting_2.png", 90, 0, 40, 40, "settings buttons slide out 90 apart"},
        {"Setting_3.png", 90, 0, 40, 40, "settings buttons slide out 90 apart"},
        {"Setting_4.png", 90, 0, 40, 40, "settings buttons slide out 90 apart"},
        {"more-apps.png", 76, 76, 40, 40, "the corner button at (984, 730) stays on screen"},
        {"Loading_dot_animation.png", 10, 10, 6, 6, "loading dots stand 10 apart"},
        {"cm_cake_thmb_1.png", 0, 90, 0, 40, "cake categories stand 90 apart"},
        {"DV_CH1_icon_1.png", 150, 0, 60, 60, "dress icons (x0.9) fit the 140-wide panel"},
        {"black_dot.png", 36, 36, 20, 20, "the two cavities stand 36 apart"},
        {"pic_icon_5.png", 120, 120, 60, 60, "the camera (x0.7) ends left of the corner button"},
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

// Geometry the screens' rules depend on, checked as rectangles in design space.
TEST_F(AssetCheck, DropTargetsAndTapAreasLieWhereTheScreensNeedThem) {
    struct Box {
        float x0, y0, x1, y1;
        bool contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
        bool inside(const Box& o) const {
            return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1;
        }
    };
    auto box = [&](const char* file, float cx, float cy, float sx = 1, float sy = 1) {
        const Row* r = row(file);
        EXPECT_NE(r, nullptr) << file;
        float w = r ? r->width * sx : 0, h = r ? r->height * sy : 0;
        return Box{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
    };
    // Pizza: toppings land in the base's 0.6-sized copy, which lies inside the base.
    Box base = box("Pizza_Roti.png", 483, 423), drop = box("Pizza_Roti.png", 483, 423, 0.6f, 0.6f);
    EXPECT_TRUE(drop.inside(base));
    for (int k : {1, 2, 3}) {
        const float ys[] = {638, 418, 197}, xs[] = {837, 913, 868};
        Box bowl = box("Pizza_DecorBowl1.png", xs[k - 1], ys[k - 1]);
        EXPECT_FALSE(bowl.contains(drop.x1, ys[k - 1]))
            << "bowl " << k << " lies over the drop area";
    }
    // Eating: each 4.9-scaled dot covers its girl's mouth, and the targets are apart.
    const float mouths[3][2] = {{185, 511}, {510, 514}, {826, 502}};
    for (auto& m : mouths) {
        Box t = box("Loading_dot_animation.png", m[0], m[1], 4.9f, 4.9f);
        EXPECT_GE(t.x1 - t.x0, 30) << "a mouth target a child can hit";
        EXPECT_LE(t.x1 - t.x0, 120) << "a mouth target that does not swallow the table";
    }
    // Oven: the switch is not inside the open door's box (a switch tap must not close it).
    EXPECT_FALSE(box("oven_1.png", 495, 356).contains(700, 448));
    // Cake: the bowl catches a release over its rim; the tools start outside it.
    Box bowl = box("bowl_1.png", 502, 295);
    EXPECT_TRUE(bowl.contains(404, 463 - 60)) << "a jug poured at the pour point is over the bowl";
    for (auto [x, y] : {std::pair{252.f, 347.f}, {266.f, 225.f}, {763.f, 246.f}})
        EXPECT_FALSE(bowl.contains(x, y))
            << "a tool at rest (" << x << ", " << y << ") is inside the bowl";
    // Paged panels: the top and bottom icons clear the up (933, 664) and down (934, 126) arrows,
    // or one tap would both pick an item and turn the page.
    Box up = box("common_up.png", 933, 664), down = box("common_down.png", 934, 126);
    struct Slot {
        const char* file;
        float x, top, bottom, scale;
    };
    for (const Slot& s : {Slot{"DV_CH1_icon_1.png", 935, 574, 226, 0.9f},
                          Slot{"PV_CH3_icon_3.png", 935, 549, 216, 0.9f},
                          Slot{"DV_icon_1.png", 939, 577, 251, 0.6f},
                          Slot{"cm_cake_thmb_1.png", 937, 577, 234, 1}}) {
        Box high = box(s.file, s.x, s.top, s.scale, s.scale),
            low = box(s.file, s.x, s.bottom, s.scale, s.scale);
        EXPECT_LT(high.y1, up.y0) << s.file << " reaches under the up arrow";
        EXPECT_GT(low.y0, down.y1) << s.file << " reaches under the down arrow";
    }
    // Panels hold their arrows and icons (positions in each panel's own coordinates).
    struct Held {
        const char* file;
        float x, y, sx, sy;
    };
    struct PanelCase {
        const char* panel;
        float x, y, sx, sy;
        std::vector<Held> items;
    };
    const PanelCase panels[] = {
        {"CM_panel.png",
         65,
         394,
         1,
         0.8f,
         {{"CV_up.png", 63, 635, 1, 1},
          {"CV_down.png", 64, 155, 1, 1},
          {"cm_flavour_1.png", 54, 542, 1, 1},
          {"cm_flavour_1.png", 61, 257, 1, 1}}},
        {"common_panel.png",
         935,
         394,
         1,
         1,
         {{"common_up.png", 933, 664, 1, 1},
          {"common_down.png", 934, 126, 1, 1},
          {"cm_cake_thmb_1.png", 937, 577, 1, 1},
          {"DV_CH1_icon_1.png", 935, 574, 0.9f, 0.9f},
          {"WM_icon_1.png", 937, 577, 1, 1},
          {"DV_icon_1.png", 939, 577, 0.6f, 0.6f}}},
        {"CV_panel.png",
         65,
         394,
         1,
         1,
         {{"CV_up.png", 63, 614, 1, 1},
          {"CV_down.png", 64, 186, 1, 1},
          {"cv_icon_1.png", 54, 542, 1, 1},
          {"cv_icon_3.png", 61, 257, 1, 1}}},
        {"FP_panel.png",
         200,
         384,
         1,
         1,
         {{"CV_up.png", 203, 691, 1, 1},
          {"CV_down.png", 203, 119, 1, 1},
          {"FP_icon_1_1.png", 205, 580, 1, 1},
          {"FP_icon_1_3.png", 210, 237, 1, 1}}},
        {"Panel.png",
         531,
         165,
         1,
         1,
         {{"common_up.png", 849, 163, 1, 1},
          {"common_up.png", 222, 163, 1, 1},
          {"thm1_icon_1.png", 350, 155, 0.8f, 0.8f},
          {"thm1_icon_3.png", 709, 166, 0.8f, 0.8f}}},
    };
    for (const PanelCase& pc : panels) {
        Box panel = box(pc.panel, pc.x, pc.y, pc.sx, pc.sy);
        for (const Held& h : pc.items)
            EXPECT_TRUE(box(h.file, h.x, h.y, h.sx, h.sy).inside(panel))
                << h.file << " at (" << h.x << ", " << h.y << ") sticks out of " << pc.panel;
    }
    // The settings panel's corner buttons lie over every activity: the next button at (60, 130)
    // (scale 1.0 at most) and the toggle at (60, 730) must not cover what the child taps there,
    // or a tap meant for the activity would open the popup or the panel.
    Box next = box("lvl_next.png", 60, 130), toggle = box("Setting_1.png", 60, 730);
    struct Near {
        const char* file;
        float x, y;
        const char* where;
    };
    for (const Near& n : {Near{"CV_down.png", 64, 155 + 40, "cake flavour panel"},
                          Near{"CV_up.png", 63, 635 + 40, "cake flavour panel"},
                          Near{"CV_down.png", 64, 186, "cleaning tool panel"},
                          Near{"EV_corn1_1.png", 64, 218, "eating corn tub 1"},
                          Near{"pic_icon_5.png", 71, 219, "photo booth camera"}}) {
        Box b = box(n.file, n.x, n.y);
        bool apart = b.x0 > next.x1 || b.x1 < next.x0 || b.y0 > next.y1 || b.y1 < next.y0;
        bool apartToggle =
            b.x0 > toggle.x1 || b.x1 < toggle.x0 || b.y0 > toggle.y1 || b.y1 < toggle.y0;
        EXPECT_TRUE(apart && apartToggle)
            << n.file << " (" << n.where << ") overlaps a settings button";
    }
    // Activity select: the arrows are not under the activity picture (anchored top centre).
    const Row* icon = row("level_icon_1.png");
    ASSERT_NE(icon, nullptr);
    Box picture{523.f - icon->width / 2.f, 714.f - icon->height, 523.f + icon->width / 2.f, 714};
    EXPECT_FALSE(picture.contains(973, 387));
    EXPECT_FALSE(picture.contains(47, 387));
}

// What the child sees lying over what: the drawn (not transparent) part of each picture, placed
// in design space (y up) where its screen puts it. A picture's box may be larger than what is
// drawn in it, so these checks read the pixels of the pack.
TEST_F(AssetCheck, DrawnPicturesDoNotCoverWhatLiesNextToThem) {
    struct Drawn {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // design units, y up
        bool overlaps(const Drawn& o) const {
            return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
        }
    };
    // Pixels at least a quarter opaque count as drawn: soft shadows and glows do not.
    auto drawn = [&](const char* file, float cx, float cy, float scale = 1) {
        std::string bytes = readBytes(packDir() / file);
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load_from_memory(
            reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()), &w, &h, &n, 4);
        EXPECT_NE(px, nullptr) << file;
        int c0 = w, c1 = -1, r0 = h, r1 = -1;
        for (int y = 0; px && y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (px[(size_t(y) * w + x) * 4 + 3] >= 64)
                    c0 = std::min(c0, x), c1 = std::max(c1, x), r0 = std::min(r0, y),
                    r1 = std::max(r1, y);
        stbi_image_free(px);
        EXPECT_GE(c1, 0) << file << " draws nothing";
        return Drawn{cx + (c0 - w / 2.f) * scale, cy + (h / 2.f - r1 - 1) * scale,
                     cx + (c1 + 1 - w / 2.f) * scale, cy + (h / 2.f - r0) * scale};
    };
    // Cake decorating: the camera (x0.7) in the corner stays clear of the item panel's top, and
    // the panel still holds its up arrow.
    Drawn camera = drawn("pic_icon_5.png", 904, 730, 0.7f),
          panel = drawn("common_panel.png", 935, 394);
    EXPECT_FALSE(camera.overlaps(panel))
        << "the camera lies under the item panel's top (" << camera.y0 << " < " << panel.y1 << ")";
    Drawn up = drawn("common_up.png", 933, 664);
    EXPECT_LE(up.y1, panel.y1) << "the up arrow sticks out of the panel's top";
    // Every candle set stands within every topper it is put in.
    for (int c = 1; c <= 8; ++c)
        for (int t = 1; t <= 8; ++t) {
            std::string candle = "cm_candle_" + std::to_string(c) + ".png",
                        topper = "cm_top_" + std::to_string(t) + ".png";
            Drawn a = drawn(candle.c_str(), 531, 479), b = drawn(topper.c_str(), 519, 462);
            EXPECT_TRUE(a.x0 >= b.x0 - 4 && a.x1 <= b.x1 + 4)
                << candle << " (" << a.x0 << ".." << a.x1 << ") is wider than " << topper << " ("
                << b.x0 << ".." << b.x1 << ")";
        }
    // Oven: the progress bar stands above the oven, not across its top band.
    EXPECT_GT(drawn("oven_loading.png", 510, 557).y0, drawn("cm_oven.png", 495, 358).y1);
    // Activity select: the lock (at the screen's centre + 14) lies below each card's picture,
    // which fills the top 58% of the card (anchored top centre at (523, 714)), so it never
    // covers a face.
    const Row* card = row("level_icon_1.png");
    ASSERT_NE(card, nullptr);
    float pictureBottom = 714 - 0.58f * card->height;
    EXPECT_LE(drawn("UNLOCK.png", 526, 384).y1, pictureBottom) << "the lock covers the picture";
}

}  // namespace
