// What a store flush does on the disk, watched from outside the store: the new bytes go to a
// temporary file beside the store file, are forced to the disk, the temporary file is renamed over
// the store file and the rename itself is forced to the disk. A flush cut off part-way (here by a
// file-size limit in a child process) must leave the old file as it was, byte for byte.
//
// This program wraps fsync and rename for the whole process, so it is a program of its own.

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/file_io.h"
#include "engine/core/store.h"

namespace fs = std::filesystem;

namespace {

// One file operation the store asked the system for, as seen at the moment it was asked.
struct FileOp {
    enum Kind { SyncFile, SyncFolder, Rename } kind;
    std::string path;  // what was synced, or the rename's source
    std::string to;    // the rename's target
};

std::vector<FileOp>* gWatched = nullptr;

std::string pathOfFd(int fd) {
    char buf[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
    return n < 0 ? std::string() : std::string(buf, static_cast<size_t>(n));
}

std::string absolute(int dirFd, const char* path) {
    if (path[0] == '/' || dirFd == AT_FDCWD) return fs::absolute(path).lexically_normal().string();
    return (fs::path(pathOfFd(dirFd)) / path).lexically_normal().string();
}

void noteSync(int fd) {
    if (gWatched == nullptr) return;
    struct stat st {};
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    gWatched->push_back({folder ? FileOp::SyncFolder : FileOp::SyncFile, pathOfFd(fd), {}});
}

void noteRename(int fromDir, const char* from, int toDir, const char* to) {
    if (gWatched == nullptr) return;
    gWatched->push_back({FileOp::Rename, absolute(fromDir, from), absolute(toDir, to)});
}

template <class Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// The wrappers: each notes what it was asked and hands the call on to the system's own.
extern "C" int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    noteSync(fd);
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    noteSync(fd);
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    noteRename(AT_FDCWD, from, AT_FDCWD, to);
    return real(from, to);
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept {
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    noteRename(fromDir, from, toDir, to);
    return real(fromDir, from, toDir, to);
}

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class StoreFlush : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("gf_store_flush_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        dir = fs::canonical(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path file() const { return dir / eng::Store::kFileName; }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        return names;
    }
    fs::path dir;
};

TEST_F(StoreFlush, WritesATemporaryFileBesideItSyncsItRenamesItOverAndSyncsTheFolder) {
    eng::Store store(dir);
    store.setBool("rectads", true);
    std::vector<FileOp> ops;
    gWatched = &ops;
    const bool flushed = store.flush();
    gWatched = nullptr;
    ASSERT_TRUE(flushed);

    const std::string target = file().string();
    size_t renameAt = ops.size();
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].kind == FileOp::Rename && ops[i].to == target) {
            EXPECT_EQ(renameAt, ops.size()) << "renamed onto the store twice";
            renameAt = i;
        }
    }
    ASSERT_LT(renameAt, ops.size())
        << "nothing was renamed onto " << target << ": the store was written in place";
    const std::string temp = ops[renameAt].path;
    EXPECT_NE(temp, target);
    EXPECT_EQ(fs::path(temp).parent_path(), dir) << "a rename is atomic only within one folder";

    bool tempSynced = false;
    for (size_t i = 0; i < renameAt; ++i)
        tempSynced |= ops[i].kind == FileOp::SyncFile && ops[i].path == temp;
    EXPECT_TRUE(tempSynced) << "the new bytes were not forced to the disk before the rename";
    bool folderSynced = false;
    for (size_t i = renameAt + 1; i < ops.size(); ++i)
        folderSynced |= ops[i].kind == FileOp::SyncFolder && ops[i].path == dir.string();
    EXPECT_TRUE(folderSynced) << "the rename itself was not forced to the disk";

    EXPECT_TRUE(eng::Store(dir).getBool("rectads"));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{eng::Store::kFileName});
}

// Every screen build flushes, mostly with nothing changed: such a flush touches no file, while a
// changed value, or a store file gone from under it, is written again.
TEST_F(StoreFlush, AFlushOfUnchangedValuesTouchesNoFile) {
    eng::Store store(dir);
    store.setBool("rectads", true);
    ASSERT_TRUE(store.flush());
    const auto opsOf = [&](auto&& change) {
        change();
        std::vector<FileOp> ops;
        gWatched = &ops;
        EXPECT_TRUE(store.flush());
        gWatched = nullptr;
        return ops.size();
    };
    EXPECT_EQ(opsOf([] {}), 0u) << "nothing changed";
    EXPECT_EQ(opsOf([&] { store.setBool("rectads", true); }), 0u) << "set to what it was";
    EXPECT_GT(opsOf([&] { store.setBool("rectads", false); }), 0u) << "a changed value";
    EXPECT_GT(opsOf([&] { fs::remove(file()); }), 0u) << "the file gone";
    EXPECT_FALSE(eng::Store(dir).getBool("rectads", true));
    // A store that starts from its file knows what the file holds.
    eng::Store reopened(dir);
    std::vector<FileOp> ops;
    gWatched = &ops;
    EXPECT_TRUE(reopened.flush());
    gWatched = nullptr;
    EXPECT_TRUE(ops.empty());
}

// The child flushes under a limit of `limit` bytes a file; returns its exit code (0: the flush
// said it worked, 1: it said it failed), or -1 if it died.
int flushInAChildLimitedTo(const fs::path& dir, rlim_t limit) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // over the limit, write() fails with EFBIG instead
        const rlimit lim{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        ::close(STDERR_FILENO);  // the store's own report of the failure is not this test's
        eng::Store store(dir);
        store.setBool("rectads", false);
        store.setBool("AllowApplovin", true);
        store.setBool("a key long enough to make the new file the larger one", true);
        ::_exit(store.flush() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(StoreFlush, AFlushCutOffPartWayLeavesTheOldFileByteForByteAndSaysItFailed) {
    {
        eng::Store store(dir);
        store.setBool("rectads", true);
        ASSERT_TRUE(store.flush());
    }
    const std::string before = readAll(file());
    ASSERT_FALSE(before.empty());
    // How large the new file is, written once without a limit in a copy of the folder.
    const fs::path copy = dir.string() + "_copy";
    fs::remove_all(copy);
    fs::create_directories(copy);
    fs::copy_file(file(), copy / eng::Store::kFileName);
    ASSERT_EQ(flushInAChildLimitedTo(copy, RLIM_INFINITY), 0);
    const size_t newSize = fs::file_size(copy / eng::Store::kFileName);
    fs::remove_all(copy);
    ASSERT_GT(newSize, before.size());

    for (size_t limit = 0; limit < newSize; ++limit) {
        SCOPED_TRACE("cut after " + std::to_string(limit) + " bytes");
        EXPECT_EQ(flushInAChildLimitedTo(dir, limit), 1) << "a cut-off flush reported success";
        EXPECT_EQ(readAll(file()), before);
        EXPECT_EQ(filesInDir(), std::vector<std::string>{eng::Store::kFileName})
            << "a failed flush left its temporary file behind";
        if (HasFailure()) return;
    }
    // With room enough the same flush goes through.
    EXPECT_EQ(flushInAChildLimitedTo(dir, newSize), 0);
    EXPECT_TRUE(eng::Store(dir).getBool("AllowApplovin"));
}

// A scripted run's own data folder is removed when the run ends: what is written there still
// replaces its file whole (temporary file, rename) but is never synced. Only that folder and what
// lies inside it: a folder whose name merely begins the same, and the same folder once the scratch
// folder is gone, are synced as before.
TEST_F(StoreFlush, FilesUnderAScratchFolderAreRenamedIntoPlaceButNotSynced) {
    const fs::path scratch = dir / "run", inner = scratch / "album", twin = dir / "run2";
    for (const auto& d : {inner, twin}) fs::create_directories(d);
    const auto opsWriting = [](const fs::path& target) {
        std::vector<FileOp> ops;
        std::string error;
        gWatched = &ops;
        EXPECT_TRUE(eng::replaceFile(target, "bytes", error)) << error;
        gWatched = nullptr;
        EXPECT_EQ(readAll(target), "bytes");
        size_t syncs = 0, renames = 0;
        for (const auto& op : ops) (op.kind == FileOp::Rename ? renames : syncs) += 1;
        EXPECT_EQ(renames, 1u) << target;
        return syncs;
    };
    EXPECT_EQ(opsWriting(scratch / "a"), 2u) << "no scratch folder yet: file and folder synced";
    {
        // Given with a trailing separator and a detour, as a caller might.
        eng::ScratchFolder marked(dir / "x" / ".." / "run" / "");
        EXPECT_EQ(opsWriting(scratch / "a"), 0u);
        EXPECT_EQ(opsWriting(inner / "photo.png"), 0u) << "a folder inside the scratch folder";
        EXPECT_EQ(opsWriting(twin / "a"), 2u) << "a folder whose name begins the same";
        EXPECT_EQ(opsWriting(dir / "a"), 2u) << "the folder around it";
        eng::Store store(scratch);
        store.setBool("rectads", true);
        std::vector<FileOp> ops;
        gWatched = &ops;
        EXPECT_TRUE(store.flush());
        gWatched = nullptr;
        for (const auto& op : ops) EXPECT_EQ(op.kind, FileOp::Rename) << op.path;
        EXPECT_TRUE(eng::Store(scratch).getBool("rectads"));
    }
    EXPECT_EQ(opsWriting(scratch / "a"), 2u) << "the scratch folder gone: synced again";
}

}  // namespace
