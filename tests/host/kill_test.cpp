// Killed at any moment: a child process writes without pause (store flushes, the photo, album
// copies) and is killed with SIGKILL after a random delay, hundreds of times for each writer. What
// it leaves must be the old file or the new one, never empty or half written, and the next start
// must leave no temporary file behind.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/renderer.h"
#include "engine/core/store.h"
#include "engine/core/texture.h"
#include "engine/headless/headless.h"
#include "host/desktop/host_behaviour.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKillsPerWriter = 400;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class KillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/gf-kill-XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs `write` in a child for ever and kills it after a random delay (up to `maxMicros`).
    void killDuring(const std::function<void(int round)>& write, int maxMicros) {
        const int delay = std::uniform_int_distribution<int>(0, maxMicros)(rng);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int round = 0;; ++round) write(round);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
    }

    // What the next start does in the writable folder: the engine's start-up, with its store.
    void startAgain() {
        eng::headless::Options o;
        o.writableDir = dir;
        o.softwareRenderer = false;
        eng::headless::Runtime rt = eng::headless::makeRuntime(std::move(o));
    }

    // No temporary file, and no store file that had to be kept aside as broken.
    void expectNoTemporaryFile(const fs::path& folder) {
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << e.path() << " is left behind";
            EXPECT_EQ(name.find(".bad-"), std::string::npos) << e.path() << " was broken";
        }
    }

    fs::path dir;
    std::mt19937 rng{20261224};
};

TEST_F(KillTest, AStoreFlushKilledAnywhereLeavesTheOldOrTheNewValues) {
    // Two sets of values the child writes in turn; any flush the kill lands in is between them.
    const std::map<std::string, bool> a{{"rectads", true}, {"AllowApplovin", false}};
    const std::map<std::string, bool> b{{"rectads", false}, {"AllowApplovin", true}, {"x", true}};
    for (int kill = 0; kill < kKillsPerWriter && !HasFailure(); ++kill) {
        killDuring(
            [&](int round) {
                eng::Store s(dir);
                for (const auto& [k, v] : (round % 2 ? b : a)) s.setBool(k, v);
                if (round % 2 == 0) s.setBool("x", false);
                s.flush();
            },
            3000);
        ::testing::internal::CaptureStderr();
        startAgain();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("unreadable"), std::string::npos) << "kill " << kill << ": " << err;
        eng::Store s(dir);
        if (s.has("rectads")) {
            const bool isB = !s.getBool("rectads");
            EXPECT_EQ(s.getBool("AllowApplovin"), isB) << "kill " << kill;
            EXPECT_EQ(s.getBool("x"), isB) << "kill " << kill;
        }
        expectNoTemporaryFile(dir);
    }
}

TEST_F(KillTest, APictureWriteKilledAnywhereLeavesTheOldOrTheNewPicture) {
    eng::Pixels pictures[2];
    for (int i = 0; i < 2; ++i) {
        pictures[i].width = 256;
        pictures[i].height = 192;
        pictures[i].rgba.resize(256 * 192 * 4);
        std::mt19937 noise(i);
        for (auto& byte : pictures[i].rgba) byte = static_cast<uint8_t>(noise());
    }
    const fs::path image = dir / "Image.png";
    for (int kill = 0; kill < kKillsPerWriter && !HasFailure(); ++kill) {
        killDuring(
            [&](int round) {
                std::string error;
                eng::writePng(pictures[round % 2], image.string(), error);
            },
            20000);
        startAgain();
        expectNoTemporaryFile(dir);
        if (!fs::exists(image)) continue;  // killed before the first picture was whole
        std::string error;
        const auto tex = eng::decodeImageFile(image, error);
        ASSERT_NE(tex, nullptr) << "kill " << kill << ": " << error;
        EXPECT_TRUE(*tex->pixels() == pictures[0].rgba || *tex->pixels() == pictures[1].rgba)
            << "kill " << kill << ": a picture that is neither";
    }
}

TEST_F(KillTest, AnAlbumCopyKilledAnywhereLeavesOnlyWholePictures) {
    const fs::path source = dir / "Image.png", album = dir / "album";
    std::string bytes(300 * 1024, '\0');
    std::mt19937 noise(7);
    for (char& c : bytes) c = static_cast<char>(noise());
    std::ofstream(source, std::ios::binary) << bytes;
    int pictures = 0;
    for (int kill = 0; kill < kKillsPerWriter && !HasFailure(); ++kill) {
        killDuring(
            [&](int round) {
                host::copyIntoAlbum(source, album,
                                    "kill-" + std::to_string(kill) + "-" + std::to_string(round));
            },
            5000);
        host::HostBehaviour::Config next;
        next.writableDir = dir;
        next.albumDir = album;
        host::HostBehaviour restarted(next);
        if (!fs::exists(album)) continue;
        expectNoTemporaryFile(album);
        for (const auto& e : fs::directory_iterator(album)) {
            EXPECT_EQ(fs::file_size(e.path()), bytes.size()) << e.path();
            ++pictures;
        }
        // Each round's pictures are checked once; the folder starts empty for the next kill.
        for (const auto& e : fs::directory_iterator(album))
            if (slurp(e.path()) != bytes) ADD_FAILURE() << e.path() << " is not the picture";
        fs::remove_all(album);
    }
    EXPECT_GT(pictures, 0) << "no kill let a copy finish: the delays are too short";
}

}  // namespace
