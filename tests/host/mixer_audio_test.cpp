#include "engine/sdl/mixer_audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/headless/headless.h"

namespace {

// A second of a quiet tone, 16-bit mono PCM; `claimed` replaces the data chunk's length.
void writeWav(const std::filesystem::path& file, uint32_t claimed = 0) {
    const uint32_t rate = 22050, samples = rate;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(claimed ? claimed : samples * 2);
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) * 100));
}

class MixerAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/gf-mixer-XXXXXX";
        dir = mkdtemp(pattern);
        writeWav(dir / "tone.wav");
        eng::headless::Options o;
        o.writableDir = dir;
        o.assetRoots = {dir};
        o.softwareRenderer = false;
        rt = eng::headless::makeRuntime(std::move(o));
        audio = std::make_unique<eng::sdl::MixerAudio>();
        if (!audio->isOpen()) GTEST_SKIP() << "no audio device (set SDL_AUDIODRIVER=dummy)";
    }
    void TearDown() override {
        audio.reset();
        rt.director.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    eng::headless::Runtime rt;
    std::unique_ptr<eng::sdl::MixerAudio> audio;
};

TEST_F(MixerAudioTest, EffectsOverlapAndLoopsStopById) {
    const int once = audio->playEffect("tone.wav");
    const int loop = audio->playEffect("tone.wav", true);
    EXPECT_GT(once, 0);
    EXPECT_GT(loop, once);
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio->stopEffect(loop);
    EXPECT_EQ(Mix_Playing(-1), 1);
    // The channel of a stopped effect may go to a new one: the old id must not stop it.
    const int next = audio->playEffect("tone.wav", true);
    audio->stopEffect(loop);
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio->pauseAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 2);
    audio->resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    audio->stopEffect(next);
    audio->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerAudioTest, AMissingFileAndFullChannelsSkipTheStart) {
    EXPECT_EQ(audio->playEffect("no such sound.mp3"), 0);
    std::ofstream(dir / "broken.mp3") << "not a sound";
    EXPECT_EQ(audio->playEffect("broken.mp3"), 0);
    // At least 32 effects play at once; past the last free channel every start is skipped
    // with id 0, and stopping one effect makes room for exactly one more.
    std::vector<int> ids;
    for (int i = 0; i < 200; ++i) ids.push_back(audio->playEffect("tone.wav", true));
    const auto firstSkipped = std::find(ids.begin(), ids.end(), 0);
    ASSERT_NE(firstSkipped, ids.end()) << "200 effects at once: the channels never ran out";
    EXPECT_GE(firstSkipped - ids.begin(), 32);
    EXPECT_TRUE(std::all_of(firstSkipped, ids.end(), [](int id) { return id == 0; }));
    audio->stopEffect(ids.front());
    EXPECT_GT(audio->playEffect("tone.wav", true), 0);
    EXPECT_EQ(audio->playEffect("tone.wav", true), 0);
}

// A header claiming 4 GB of samples in a file of 44 KB is refused before the mixer believes it;
// one byte more than the file holds is already too much.
TEST_F(MixerAudioTest, AWavClaimingMoreThanItHoldsIsRefusedWithTheReason) {
    writeWav(dir / "huge.wav", 0xFFFFFFF0u);
    writeWav(dir / "one-over.wav", 22050 * 2 + 1);
    for (const char* name : {"huge.wav", "one-over.wav"}) {
        SCOPED_TRACE(name);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(audio->playEffect(name), 0);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("claims"), std::string::npos) << err;
    }
    EXPECT_GT(audio->playEffect("tone.wav"), 0) << "the exact length plays";
}

}  // namespace
