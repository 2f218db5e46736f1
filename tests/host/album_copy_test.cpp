#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "host/desktop/desktop_host.h"
#include "host/desktop/host_behaviour.h"
#include "host/desktop/pictures_dir.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

class AlbumCopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/gf-album-XXXXXX";
        root = mkdtemp(pattern);
        album = root / "Pictures" / "GlimmerFete";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root, album;
};

TEST_F(AlbumCopyTest, EveryCopyGetsANewNameAndNothingIsOverwritten) {
    write(root / "Image.png", "first");
    const auto a = host::copyIntoAlbum(root / "Image.png", album, "20261223-051500");
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.file, album / "GlimmerFete-20261223-051500.png");

    // Same second again, and a picture the person already had under the next name.
    write(album / "GlimmerFete-20261223-051500-2.png", "theirs");
    write(root / "Image.png", "second");
    const auto b = host::copyIntoAlbum(root / "Image.png", album, "20261223-051500");
    ASSERT_TRUE(b.ok) << b.error;
    EXPECT_EQ(b.file, album / "GlimmerFete-20261223-051500-3.png");

    EXPECT_EQ(slurp(a.file), "first");
    EXPECT_EQ(slurp(album / "GlimmerFete-20261223-051500-2.png"), "theirs");
    EXPECT_EQ(slurp(b.file), "second");
}

TEST_F(AlbumCopyTest, AMissingPictureIsReportedAndCopiesNothing) {
    const auto r = host::copyIntoAlbum(root / "Image.png", album, "x");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("Image.png is missing"), std::string::npos) << r.error;
    EXPECT_FALSE(fs::exists(album));
}

TEST_F(AlbumCopyTest, AnAlbumThatCannotBeMadeIsReported) {
    write(root / "Image.png", "pic");
    write(root / "blocked", "a file where the folder should be");
    const auto r = host::copyIntoAlbum(root / "Image.png", root / "blocked" / "GlimmerFete", "x");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("cannot create"), std::string::npos) << r.error;
}

// The window's host writes in the background, but each picture is the one on disk at its call:
// a capture that replaces "Image.png" right after does not change the picture already asked for.
TEST_F(AlbumCopyTest, TheDesktopHostCopiesThePictureOfEachAlbumCall) {
    host::DesktopHost h(root, album);
    write(root / "Image.png", "first");
    EXPECT_TRUE(h.callStatic(host::kHostClass, "SaveImageAndroidJNI", "(Z)V", true));
    write(root / "Image.png", "second");
    EXPECT_TRUE(h.callStatic(host::kHostClass, "SaveImageAndroidJNI", "(Z)V", true));
    h.finishAlbumWrites();
    const auto& copies = h.behaviour().albumCopies();
    ASSERT_EQ(copies.size(), 2u);
    ASSERT_TRUE(copies[0].ok && copies[1].ok);
    EXPECT_EQ(slurp(copies[0].file), "first");
    EXPECT_EQ(slurp(copies[1].file), "second");
    int files = 0;
    for (const auto& e : fs::directory_iterator(album)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2);
    // Methods the host activity does not have are skipped.
    EXPECT_FALSE(h.callStatic(host::kHostClass, "SaveImageAndroidJNI", "()V", std::nullopt));
    EXPECT_FALSE(h.callStatic("com/other/App", "showInterstitial", "()V", std::nullopt));
    EXPECT_FALSE(h.callStatic(host::kHostClass, "launchRockets", "()V", std::nullopt));
    EXPECT_TRUE(h.callStatic(host::kHostClass, "cacheInterstitial", "()V", std::nullopt));
}

// A game closed in the frame of the save still leaves the picture in the album; a call with no
// picture to copy fails at the call, with nothing handed to the writer.
TEST_F(AlbumCopyTest, TheDesktopHostWritesQueuedPicturesBeforeItGoes) {
    {
        host::DesktopHost h(root, album);
        write(root / "Image.png", "kept");
        EXPECT_TRUE(h.callStatic(host::kHostClass, "SaveImageAndroidJNI", "(Z)V", true));
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(album)) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(slurp(files[0]), "kept");

    host::DesktopHost h(root, album);
    fs::remove(root / "Image.png");
    EXPECT_TRUE(h.callStatic(host::kHostClass, "SaveImageAndroidJNI", "(Z)V", true));
    ASSERT_EQ(h.behaviour().albumCopies().size(), 1u);
    EXPECT_FALSE(h.behaviour().albumCopies()[0].ok);
    EXPECT_NE(h.behaviour().albumCopies()[0].error.find("missing"), std::string::npos);
}

// The copy dies half-way through its write (the file size limit kills the writer with SIGXFSZ,
// like a kill at that moment): no half picture may be in the album, and the next start removes
// what the dead writer left.
TEST_F(AlbumCopyTest, ACopyKilledHalfWayLeavesNoPictureAndTheNextStartCleansUp) {
    write(root / "Image.png", std::string(64 * 1024, 'p'));
    fs::create_directories(album);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit small{16 * 1024, 16 * 1024}, noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &small);
        host::copyIntoAlbum(root / "Image.png", album, "20261223-051500");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    for (const auto& e : fs::directory_iterator(album))
        EXPECT_EQ(e.path().filename().string().find("GlimmerFete-20261223-051500.png.tmp-"), 0u)
            << e.path();
    host::HostBehaviour::Config next;
    next.writableDir = root;
    next.albumDir = album;
    host::HostBehaviour restarted(next);
    EXPECT_TRUE(fs::is_empty(album));
}

// Environment lookups for the pictures folder, without touching the real environment.
std::map<std::string, std::string> env;
const char* fakeEnv(const char* name) {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
}

TEST_F(AlbumCopyTest, PicturesFolderFollowsXdgElsePictures) {
    env = {{"HOME", root.string()}, {"XDG_CONFIG_HOME", (root / "cfg").string()}};
    EXPECT_EQ(host::albumDir(fakeEnv), root / "Pictures" / "GlimmerFete");

    fs::create_directories(root / "cfg");
    write(root / "cfg" / "user-dirs.dirs",
          "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
          "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(host::picturesDir(fakeEnv), root / "Bilder");

    env["XDG_PICTURES_DIR"] = "/srv/photos";
    EXPECT_EQ(host::picturesDir(fakeEnv), fs::path("/srv/photos"));

    // A relative entry would land wherever the game was started: ignored.
    EXPECT_EQ(host::parseUserDirs("XDG_PICTURES_DIR=\"pics\"\n", "/home/k"), fs::path());
}

}  // namespace
