// The pack as the engine sees it: particle files in the format the emitter reads, and a broken or
// missing image leaving the game running with an empty sprite.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/particles.h"
#include "engine/core/texture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kPack = GF_ASSET_DIR;

TEST(AssetPackInEngine, EveryParticleFileLoadsWithItsOwnTexture) {
    int files = 0;
    for (const auto& e : fs::directory_iterator(kPack)) {
        if (e.path().extension() != ".plist") continue;
        ++files;
        eng::EmitterConfig c;
        std::string error;
        ASSERT_TRUE(eng::loadEmitterConfig(e.path().string(), c, error))
            << e.path() << ": " << error;
        EXPECT_FALSE(c.textureFileName.empty()) << e.path();
        EXPECT_TRUE(fs::is_regular_file(kPack / c.textureFileName)) << c.textureFileName;
        EXPECT_GT(c.maxParticles, 0) << e.path();
        EXPECT_GT(c.lifespan, 0) << e.path();
    }
    EXPECT_GE(files, 3);
}

class BrokenAssetPack : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("gf_broken_pack_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // A real image of the pack, cut short as an interrupted copy would leave it.
        std::ifstream in(kPack / "main_play.png", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 200u);
        std::ofstream(dir_ / "main_play.png", std::ios::binary).write(bytes.data(), 120);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(BrokenAssetPack, ATruncatedImageIsAnErrorNotACrash) {
    std::string error;
    EXPECT_EQ(eng::decodeImageFile(dir_ / "main_play.png", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(BrokenAssetPack, TheCacheGivesNoTextureForTruncatedOrMissingFiles) {
    eng::AssetPaths paths;
    paths.setRoots({dir_});
    eng::TextureCache cache(paths);
    EXPECT_EQ(cache.get("main_play.png"), nullptr);
    EXPECT_EQ(cache.get("not_in_the_pack.png"), nullptr);
    EXPECT_EQ(cache.get("main_play.png"), nullptr) << "asking again is still safe";
}

}  // namespace
