// Vector art: the SVG emoji set and our own drawings are drawn at the size a row asks for
// (never an enlarged bitmap), a drawing's declared colours are swapped by the recipe, and a bad
// drawing or option is an error naming the operation.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/glyphs.h"
#include "tools/assetgen/image_recipe.h"
#include "tools/assetgen/vector_art.h"

namespace fs = std::filesystem;

namespace {

// The sharpest step between neighbouring pixels' alpha along the middle row: an enlarged
// bitmap blurs an edge over several pixels, a vector edge lands within one or two.
float sharpestEdge(const assetgen::Canvas& c) {
    float best = 0;
    for (int y = c.height() / 3; y < 2 * c.height() / 3; ++y)
        for (int x = 1; x < c.width(); ++x)
            best = std::max(best, std::fabs(c.at(x, y)[3] - c.at(x - 1, y)[3]));
    return best;
}

TEST(VectorArt, EmojiFromTheSvgSetAreCrispAtAnySize) {
    fs::path set = assetgen::findEmojiSet(GF_SOURCE_DIR);
    ASSERT_FALSE(set.empty()) << "the SVG emoji set is not installed (run ./dev test)";
    assetgen::Glyphs svg, font;
    std::string error;
    ASSERT_TRUE(svg.emojiSet().open(set, error)) << error;
    ASSERT_TRUE(font.openEmoji(assetgen::findEmojiFont(), error)) << error;
    // A red apple 420 pixels wide: three times the font's only strike.
    assetgen::Canvas fromSvg(420, 420), fromFont(420, 420);
    ASSERT_TRUE(assetgen::paintImage("emoji 1F34E 0 0 1 1", svg, fromSvg, error)) << error;
    ASSERT_TRUE(assetgen::paintImage("emoji 1F34E 0 0 1 1", font, fromFont, error)) << error;
    EXPECT_GT(sharpestEdge(fromSvg), 0.8f);
    EXPECT_LT(sharpestEdge(fromFont), 0.6f) << "the font's bitmap is no longer soft: recheck";
    // Still only inside its box.
    assetgen::Canvas half(200, 100);
    ASSERT_TRUE(assetgen::paintImage("emoji 1F34E 0 0 0.5 1", svg, half, error)) << error;
    float right = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x) right += half.at(x, y)[3];
    EXPECT_EQ(right, 0);
    EXPECT_FALSE(assetgen::paintImage("emoji 10FFFD 0 0 1 1", svg, half, error));
    EXPECT_NE(error.find("has no U+10FFFD"), std::string::npos) << error;
}

class Drawings : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("gf_drawings_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // A 20 x 10 drawing: a left square in the "body" colour, a right one in "dress".
        std::ofstream(dir_ / "two.svg")
            << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 20 10'>\n"
               "<!-- param body #112233 -->\n<!-- param dress #445566 -->\n"
               "<rect id='left' x='0' y='0' width='10' height='10' fill='#112233'/>\n"
               "<rect id='right' x='10' y='0' width='10' height='10' fill='#445566'/>\n"
               "</svg>\n";
        std::ofstream(dir_ / "broken.svg") << "<svg xmlns='http://www.w3.org/2000/svg'";
        glyphs_.drawings().setFolder(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    assetgen::Glyphs glyphs_;
};

TEST_F(Drawings, ParamsRecolourPartsDrawAloneAndTheBoxKeepsTheAspect) {
    std::string error;
    assetgen::Canvas c(40, 20);
    ASSERT_TRUE(assetgen::paintImage("svg two 0 0 1 1 dress=#ff0000", glyphs_, c, error)) << error;
    EXPECT_NEAR(c.at(30, 10)[0], 1.f, 0.01f) << "dress took the recipe's red";
    EXPECT_NEAR(c.at(10, 10)[2], 0x33 / 255.f, 0.01f) << "body kept its own colour";
    assetgen::Canvas part(40, 20);
    ASSERT_TRUE(assetgen::paintImage("svg two 0 0 1 1 part=right", glyphs_, part, error)) << error;
    EXPECT_EQ(part.at(10, 10)[3], 0) << "only the right square is drawn";
    EXPECT_GT(part.at(30, 10)[3], 0.99f);
    // Fitted into a square box the 2:1 drawing is centred with empty bands above and below.
    assetgen::Canvas square(40, 40);
    ASSERT_TRUE(assetgen::paintImage("svg two 0 0 1 1", glyphs_, square, error)) << error;
    EXPECT_EQ(square.at(20, 5)[3], 0);
    EXPECT_GT(square.at(20, 20)[3], 0.99f);
    EXPECT_EQ(square.at(20, 34)[3], 0);
}

TEST_F(Drawings, BadDrawingsAndOptionsAreErrorsNamingTheOperation) {
    struct Case {
        const char* recipe;
        const char* expect;
    } cases[] = {
        {"fill #ffffff ; svg nothere 0 0 1 1", "operation 2 'svg': no drawing"},
        {"svg ../two 0 0 1 1", "must be a plain file name"},
        {"svg broken 0 0 1 1", "does not parse"},
        {"svg two 0 0 1 1 hair=#ff0000", "two.svg has no such param"},
        {"svg two 0 0 1 1 dress=red", "dress wants #rrggbb"},
        {"svg two 0 0 1 1 part=middle", "no such part"},
    };
    for (const Case& k : cases) {
        std::string error;
        assetgen::Canvas c(20, 10);
        EXPECT_FALSE(assetgen::paintImage(k.recipe, glyphs_, c, error)) << k.recipe;
        EXPECT_NE(error.find(k.expect), std::string::npos) << k.recipe << " -> " << error;
    }
}

}  // namespace
