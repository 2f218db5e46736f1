// The pack as the engine sees it: particle files in the format the emitter reads, and a broken or
// missing image leaving the game running with an empty sprite.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/particles.h"
#include "engine/core/texture.h"
#include "tools/assetgen/manifest.h"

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

// Decoded through SDL_mixer as the desktop game plays them, every sound is exactly its manifest
// length: the MP3 encoder's priming silence is trimmed, so looping effects loop without a gap;
// and none of them clips.
TEST(AssetPackInEngine, SoundsDecodeToTheirExactLength) {
    std::string text;
    ASSERT_TRUE(assetgen::readFile(std::string(GF_SOURCE_DIR) + "/assets/manifest", text));
    std::vector<assetgen::Row> rows;
    std::vector<std::string> errors;
    ASSERT_TRUE(assetgen::parseManifest(text, "manifest", rows, errors));
    // No sound card needed: decoding is all this test asks of the mixer.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    int sounds = 0;
    for (const auto& r : rows) {
        if (r.kind != assetgen::Kind::Sound) continue;
        ++sounds;
        Mix_Chunk* chunk = Mix_LoadWAV((kPack / r.file).c_str());
        ASSERT_NE(chunk, nullptr) << r.file << ": " << Mix_GetError();
        long samples = long(chunk->alen / 2);
        // No file clips once decoded: the encoder's ringing must not reach full scale.
        const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
        long clipped = 0;
        int peak = 0;
        for (long i = 0; i < samples; ++i) {
            int a = std::abs(int(pcm[i]));
            peak = std::max(peak, a);
            clipped += a >= 32767;
        }
        Mix_FreeChunk(chunk);
        EXPECT_EQ(clipped, 0) << r.file << " clips (peak " << peak << ")";
        EXPECT_LT(peak, 32000) << r.file << " leaves no headroom";
        EXPECT_NEAR(samples, std::lround(r.seconds * 44100), 2)
            << r.file << (r.loop ? " (loops)" : "");
    }
    EXPECT_GT(sounds, 20);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
