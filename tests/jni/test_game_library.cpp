// The whole game as the library the host activity loads, on a real Java VM: a stand-in of the
// activity (loaded by its own class loader) loads libglimmerfete, plays a child's taps through
// the library's scripted entry, and sees the host calls those taps cause come back to it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/store.h"
#include "main/game_names.h"
#include "tests/jni/test_vm.h"

namespace {

namespace fs = std::filesystem;

bool has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

class GameLibrary : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The store files the library writes carry the game's word; read them as the game does.
        handInGameNames();
        jnitest::TestVm::get().loadLibraryFromActivity(GF_GAME_LIBRARY);
    }
    void SetUp() override {
        files = fs::temp_directory_path() /
                ("gf_files_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(files);
        fs::create_directories(files);
        vm.takeCalls();
        vm.takeJniWarnings();
    }
    void TearDown() override {
        EXPECT_EQ(vm.takeJniWarnings(), std::vector<std::string>{});
        fs::remove_all(files);
    }
    int play(const std::string& script) {
        return vm.playScriptFromActivity(files.string(), GF_ASSET_DIR, script);
    }
    jnitest::TestVm& vm = jnitest::TestVm::get();
    fs::path files;
};

TEST_F(GameLibrary, ALockedCardsVideoIsAskedOfTheActivityAndItsAnswerUnlocksTheCard) {
    vm.answerVideos(true);
    ASSERT_EQ(play(GF_SOURCE_DIR "/tests/jni/play/activity_unlock.play"), 0);
    vm.answerVideos(false);
    const auto calls = vm.takeCalls();
    EXPECT_TRUE(has(calls, "cacheInterstitial"));
    EXPECT_TRUE(has(calls, "showInterstitial"));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ApplovinInterstitial"), 1);
    // The activity wrote true through nativeSetStoredBool; the select saw it and stored false.
    const eng::Store store(files);
    EXPECT_TRUE(store.has("AllowApplovin"));
    EXPECT_FALSE(store.getBool("AllowApplovin", true));
}

TEST_F(GameLibrary, TheCakePhotoReachesTheActivityWithImagePngInItsFilesFolder) {
    ASSERT_EQ(play(GF_SOURCE_DIR "/automation/autoplay/01-cake.play"), 0);
    const auto calls = vm.takeCalls();
    EXPECT_TRUE(has(calls, "SaveImageAndroidJNI true")) << calls.size() << " calls";
    EXPECT_FALSE(has(calls, "SaveImageAndroidJNI false"));
    EXPECT_TRUE(fs::is_regular_file(files / "Image.png"));
    EXPECT_GT(fs::file_size(files / "Image.png"), 1000u);
}

TEST_F(GameLibrary, AScriptThatCannotRunIsReportedNotPlayed) {
    EXPECT_EQ(play("/nonexistent/script.play"), 2);
    EXPECT_EQ(vm.takeCalls(), std::vector<std::string>{});
}

}  // namespace
