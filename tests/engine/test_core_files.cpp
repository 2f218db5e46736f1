// Reading outside files and writing ours: only regular files are read, and only up to a cap;
// writes go through an exclusive temporary file and never replace what is not a regular file.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "core_fixture.h"
#include "engine/core/file_io.h"
#include "engine/core/renderer.h"
#include "engine/core/texture.h"

namespace eng::coretest {
namespace {

namespace fs = std::filesystem;

// A pid no process has: the writer of a stale temporary file.
long deadPid() {
    for (long pid = 4194000; pid > 1000; --pid)
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return pid;
    return -1;
}

class CoreFiles : public ::testing::Test {
  protected:
    void SetUp() override { dir = freshDir("files"); }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Things that are not a file of ours, each standing at `at`.
struct Odd {
    const char* what;
    std::function<void(const fs::path& at, const fs::path& victim)> make;
};
const Odd kOdd[] = {
    {"a link to a file", [](const fs::path& at, const fs::path& v) { fs::create_symlink(v, at); }},
    {"a link to /dev/null",
     [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/null", at); }},
    {"a FIFO",
     [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
    {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
};

TEST_F(CoreFiles, AWriteRefusesATargetThatIsNotARegularFileAndLeavesItAsItWas) {
    Pixels px;
    px.width = px.height = 2;
    px.rgba.assign(16, 255);
    for (const Odd& odd : kOdd) {
        SCOPED_TRACE(odd.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path target = dir / "shot.png", victim = dir / "victim.txt";
        writeAll(victim, "precious");
        odd.make(target, victim);
        const auto before = fs::symlink_status(target).type();
        std::string error;
        EXPECT_FALSE(writePng(px, target.string(), error));
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        EXPECT_FALSE(replaceFile(target, "data", error));
        EXPECT_EQ(fs::symlink_status(target).type(), before);
        EXPECT_EQ(readAll(victim), "precious");
        // Nothing left behind but what was there.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    }
    // A regular file is replaced as before.
    fs::remove_all(dir);
    fs::create_directories(dir);
    writeAll(dir / "shot.png", "old");
    std::string error;
    ASSERT_TRUE(writePng(px, (dir / "shot.png").string(), error)) << error;
    EXPECT_EQ(readAll(dir / "shot.png").substr(1, 3), "PNG");
}

TEST_F(CoreFiles, AReadTakesOnlyARegularFileUpToItsCap) {
    const fs::path p = dir / "in.txt", victim = dir / "victim.txt";
    writeAll(victim, "linked text");
    for (const Odd& odd : kOdd) {
        SCOPED_TRACE(odd.what);
        fs::remove_all(p);
        odd.make(p, victim);
        std::string out = "untouched", error;
        const bool isLinkToFile = std::string(odd.what) == "a link to a file";
        // Outside files may be links to files; our own files are read without following links.
        EXPECT_EQ(readRegularFile(p, {.maxBytes = 100}, out, error),
                  isLinkToFile ? ReadStatus::Ok : ReadStatus::Failed)
            << error;
        EXPECT_EQ(readRegularFile(p, {.maxBytes = 100, .noFollow = true}, out, error),
                  ReadStatus::Failed);
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    std::string out, error;
    EXPECT_EQ(readRegularFile("/dev/zero", {.maxBytes = 100}, out, error), ReadStatus::Failed);
    EXPECT_EQ(readRegularFile(dir / "none", {.maxBytes = 100}, out, error), ReadStatus::Missing);
    fs::remove_all(p);
    writeAll(p, std::string(100, 'x'));
    EXPECT_EQ(readRegularFile(p, {.maxBytes = 100}, out, error), ReadStatus::Ok);
    EXPECT_EQ(out.size(), 100u);
    writeAll(p, std::string(101, 'x'));
    EXPECT_EQ(readRegularFile(p, {.maxBytes = 100}, out, error), ReadStatus::Failed);
    EXPECT_NE(error.find("larger than the 100 bytes"), std::string::npos) << error;
}

TEST_F(CoreFiles, OnlyOurOwnStaleTemporaryFilesAreRemovedAtStart) {
    const long dead = deadPid();
    ASSERT_GT(dead, 0);
    const std::string d = std::to_string(dead), me = std::to_string(::getpid());
    const std::string stale[] = {"Image.png.tmp-" + d + "-0", "shot.png.tmp-" + d + "-17"};
    const std::string kept[] = {"Image.png.tmp-" + me + "-3",  // a writer still running
                                "Image.png.tmp-" + d + "-x", "notes.tmp-", "Image.png",
                                "store.ini.tmp-" + d};
    for (const auto& n : stale) writeAll(dir / n, "part");
    for (const auto& n : kept) writeAll(dir / n, "keep");
    EXPECT_EQ(removeStaleTemporaries(dir), 2);
    for (const auto& n : stale) EXPECT_FALSE(fs::exists(dir / n)) << n;
    for (const auto& n : kept) EXPECT_TRUE(fs::exists(dir / n)) << n;
}

// A small file whose header claims a huge picture is refused from the header, before any pixel
// memory is taken; the cap itself still decodes.
TEST_F(CoreFiles, AnImageIsRefusedFromItsHeaderWhenItClaimsTooManyPixels) {
    Pixels px;
    px.width = px.height = 1;
    px.rgba.assign(4, 200);
    std::string error;
    const fs::path file = dir / "tiny.png";
    ASSERT_TRUE(writePng(px, file.string(), error)) << error;
    const std::string png = readAll(file);
    auto claiming = [&](uint32_t w, uint32_t h) {
        std::string bytes = png;  // IHDR's width and height, big-endian, at bytes 16..23
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<char>(w >> (24 - 8 * i));
            bytes[20 + i] = static_cast<char>(h >> (24 - 8 * i));
        }
        return bytes;
    };
    struct Case {
        uint32_t w, h;
        bool refusedForSize;
    };
    const Case cases[] = {
        {16384, 16384, true}, {4097, 4096, true}, {4096, 4096, false}, {1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        writeAll(file, claiming(c.w, c.h));
        std::string why;
        auto tex = decodeImageFile(file, why);
        EXPECT_EQ(why.find("larger than the 16777216 pixels") != std::string::npos,
                  c.refusedForSize)
            << why;
        if (c.w == 1) {
            ASSERT_NE(tex, nullptr) << why;
        }
    }
    // Not a regular file: refused with the reason, not read.
    std::string why;
    EXPECT_EQ(decodeImageFile("/dev/zero", why), nullptr);
    EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
}

}  // namespace
}  // namespace eng::coretest
