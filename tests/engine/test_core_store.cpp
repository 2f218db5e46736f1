// The persistent store: round trips, and that no interrupted flush can leave it unreadable.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "core_fixture.h"
#include "engine/core/program_names.h"
#include "engine/core/store.h"

namespace eng::coretest {
namespace {

namespace fs = std::filesystem;

using Values = std::map<std::string, bool>;

// Only keys the store has enter the map, so a lost key and a key stored as false compare as
// different. Keys outside `keys` go unnoticed.
Values valuesOf(const Store& s, const std::vector<std::string>& keys) {
    Values v;
    for (const auto& k : keys) {
        if (s.has(k)) v[k] = s.getBool(k);
    }
    return v;
}

// Each test works in its own folder, and TearDown deletes it with everything a test left there,
// set-aside files included.
class CoreStore : public ::testing::Test {
  protected:
    void SetUp() override { dir = freshDir("store"); }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    fs::path file() const { return dir / Store::kFileName; }
    // This name has to match the one the store's flush uses. If the two drifted apart, the checks
    // that no temporary file remains would pass without testing anything.
    fs::path temp() const { return dir / (std::string(Store::kFileName) + ".tmp"); }
};

TEST_F(CoreStore, ValuesSurviveAFlushAndOddKeysRoundTrip) {
    // An equals sign, a line break, a percent sign and no characters at all are the keys a
    // line-based key=value text would mix up unless it escapes them.
    const std::vector<std::string> keys = {"rectads",     "AllowApplovin", "a=b",
                                           "line\nbreak", "100%",          ""};
    {
        // The inner scope ends this store before the next one opens, so the values read below can
        // only come from the disk.
        Store s(dir);
        EXPECT_FALSE(s.has("rectads"));
        EXPECT_TRUE(s.getBool("rectads", true)) << "fallback for a missing key";
        // Values alternate, true at even indexes and false at odd ones, so a value that lands on
        // its neighbour's key shows up.
        for (size_t i = 0; i < keys.size(); ++i) s.setBool(keys[i], i % 2 == 0);
        ASSERT_TRUE(s.flush());
    }
    Store again(dir);
    for (size_t i = 0; i < keys.size(); ++i) {
        // Presence is checked before the value, because a lost key could otherwise pass on the
        // fallback that getBool returns.
        ASSERT_TRUE(again.has(keys[i])) << keys[i];
        EXPECT_EQ(again.getBool(keys[i]), i % 2 == 0) << keys[i];
    }
    EXPECT_FALSE(fs::exists(temp()));
}

TEST_F(CoreStore, AFlushInterruptedAtAnyPointLeavesOldOrNewValues) {
    const std::vector<std::string> keys = {"rectads", "AllowApplovin", "extra"};
    std::string oldFile, newFile;
    {
        // Two real flushes supply the bytes of the old and the new file, so the test need not know
        // the format it cuts up.
        Store s(dir);
        s.setBool("rectads", true);
        ASSERT_TRUE(s.flush());
        oldFile = readAll(file());
        s.setBool("rectads", false);
        s.setBool("AllowApplovin", true);
        s.setBool("extra", true);
        ASSERT_TRUE(s.flush());
        newFile = readAll(file());
    }
    const Values oldValues{{"rectads", true}};
    const Values newValues{{"rectads", false}, {"AllowApplovin", true}, {"extra", true}};
    ::testing::internal::CaptureStderr();
    // The bound is inclusive: cut 0 is an empty file, and cut == newFile.size() is the whole one,
    // the only length at which the new values may appear.
    for (size_t cut = 0; cut <= newFile.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::string part = newFile.substr(0, cut);
        // The temporary file cut short at any byte, the old file untouched: the old values.
        writeAll(file(), oldFile);
        writeAll(temp(), part);
        // This holds even at the last cut: a complete temporary file does not win while the old
        // store file is still in place.
        EXPECT_EQ(valuesOf(Store(dir), keys), oldValues);
        EXPECT_FALSE(fs::exists(temp())) << "the start removes what the flush left";
        // No old file (first ever flush) and a cut temporary file: empty, or the new values once
        // the temporary file is whole.
        fs::remove(file());
        writeAll(temp(), part);
        EXPECT_EQ(valuesOf(Store(dir), keys), cut == newFile.size() ? newValues : Values{});
        // A file system that cut the store file itself: never a partial set of values.
        writeAll(file(), part);
        // With the temporary file gone, values can come from the store file alone.
        fs::remove(temp());
        EXPECT_EQ(valuesOf(Store(dir), keys), cut == newFile.size() ? newValues : Values{});
    }
    ::testing::internal::GetCapturedStderr();
}

TEST_F(CoreStore, TheFileStartsWithTheWordTheProgramHandedIn) {
    // The names are shared by the whole process, so the current ones are kept here and put back
    // before the last check.
    const eng::ProgramNames before = eng::programNames();
    eng::ProgramNames names = before;
    names.storeMagic = "party-store";
    eng::setProgramNames(names);
    {
        Store s(dir);
        s.setBool("rectads", true);
        ASSERT_TRUE(s.flush());
    }
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // test.
    EXPECT_EQ(readAll(file()).rfind("party-store 1 1 ", 0), 0u) << readAll(file());
    EXPECT_TRUE(Store(dir).getBool("rectads"));
    // Another program's file is not taken for ours.
    eng::setProgramNames(before);
    ::testing::internal::CaptureStderr();
    // The file has not changed since it was read successfully above; only the expected first word
    // has, and that alone must make its values invisible.
    EXPECT_FALSE(Store(dir).has("rectads"));
    ::testing::internal::GetCapturedStderr();
}

TEST_F(CoreStore, GarbageIsKeptAsideWithANoteAndTheNextFlushWritesAFreshFile) {
    // Using the current word lets the last two samples get past the start of the header, so they
    // must be refused for what follows it.
    const std::string magic = eng::programNames().storeMagic;
    const std::string garbage[] = {"\x01\x02\xff garbage", "rectads=true\n",
                                   magic + " 1 1 0000000000000000\nrectads=true\n",
                                   magic + " 9 0 cbf29ce484222325\n"};
    // The folder is not emptied between samples, so earlier set-aside files stay and the suffix
    // climbs from .bad-1 to .bad-4.
    int n = 0;
    for (const auto& g : garbage) {
        SCOPED_TRACE(g);
        writeAll(file(), g);
        ::testing::internal::CaptureStderr();
        // Loading happens in the constructor, so the note about the bad file has to be captured
        // around this line.
        Store s(dir);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(s.has("rectads"));
        const fs::path aside = file().string() + ".bad-" + std::to_string(++n);
        EXPECT_NE(err.find(aside.string()), std::string::npos) << err;
        EXPECT_EQ(readAll(aside), g) << "the unreadable file is kept as it was";
        s.setBool("rectads", true);
        ASSERT_TRUE(s.flush());
        EXPECT_TRUE(Store(dir).getBool("rectads"));
    }
}

// What stands in the store's place may be anything: it is never read through, never hangs the
// start, never eats memory, and is never written through or replaced.
TEST_F(CoreStore, SomethingOtherThanAFileInTheStoresPlaceIsKeptAsideNotReadOrReplaced) {
    const fs::path outside = dir / "outside.txt";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // The lambdas run later, once the loop has emptied the folder. The oversized file is 2 << 20 =
    // 2,097,152 bytes.
    const Case cases[] = {
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file()); }},
        {"a link to a file", [&] { fs::create_symlink(outside, file()); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0); }},
        {"a folder", [&] { fs::create_directory(file()); }},
        {"a file too large to be a store", [&] { writeAll(file(), std::string(2 << 20, 'x')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all deletes a link itself and not its target. An empty folder for each case also
        // means the set-aside name is .bad-1 every time.
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeAll(outside, "someone else's file");
        c.make();
        ::testing::internal::CaptureStderr();
        Store s(dir);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("unreadable"), std::string::npos) << err;
        // symlink_status looks at the entry itself, so a link counts as present without its target
        // being consulted.
        EXPECT_TRUE(fs::exists(fs::symlink_status(file().string() + ".bad-1"))) << err;
        s.setBool("rectads", true);
        ASSERT_TRUE(s.flush());
        // A link to a regular file would fail here, since its own type is symlink; the flush must
        // have created a real file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
        EXPECT_TRUE(Store(dir).getBool("rectads"));
        EXPECT_EQ(readAll(outside), "someone else's file");
    }
}

TEST_F(CoreStore, AFlushNeverWritesThroughALinkPlantedAtItsTemporaryName) {
    const fs::path victim = dir / "victim.txt";
    writeAll(victim, "precious");
    Store s(dir);
    // The link is planted after the store has opened, because opening clears a leftover temporary
    // file. This way the flush itself runs into it.
    fs::create_symlink(victim, temp());
    s.setBool("rectads", true);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(readAll(victim), "precious");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
    // Without symlink_status, a link whose target is gone would wrongly count as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp())));
    EXPECT_TRUE(Store(dir).getBool("rectads"));
}

TEST_F(CoreStore, AStoreWithoutReadPermissionIsKeptAsideNotOverwritten) {
    // Permission bits do not stop root, so the file would be readable and the case would not
    // arise.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    writeAll(file(), "whatever was saved");
    fs::permissions(file(), fs::perms::none);
    ::testing::internal::CaptureStderr();
    // Renaming needs write access to the folder and not read access to the file, so even an
    // unreadable file can be moved aside.
    Store s(dir);
    ::testing::internal::GetCapturedStderr();
    s.setBool("rectads", true);
    ASSERT_TRUE(s.flush());
    const fs::path aside = file().string() + ".bad-1";
    // The file was moved with its permissions still empty, so the test needs read access back
    // before it can compare the contents.
    fs::permissions(aside, fs::perms::owner_read);
    EXPECT_EQ(readAll(aside), "whatever was saved");
}

TEST_F(CoreStore, AFailedFlushKeepsTheValuesAndSaysSo) {
    // The writable folder is a plain file: nothing can be written there.
    const fs::path blocked = dir / "blocked";
    writeAll(blocked, "not a folder");
    Store s(blocked);
    s.setBool("rectads", true);
    ::testing::internal::CaptureStderr();
    // Nothing can be created beneath a plain file, not even by root, so this failure needs no
    // permission setup.
    EXPECT_FALSE(s.flush());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("failed"), std::string::npos);
    EXPECT_TRUE(s.getBool("rectads"));
    EXPECT_EQ(readAll(blocked), "not a folder");
}

TEST_F(CoreStore, HostThreadWritesAreSeenByTheGameThread) {
    Store s(dir);
    std::thread host([&] {
        // The last pass, i = 1999, stores false, so the true stored after the loop is what gives
        // the final checks a definite answer.
        for (int i = 0; i < 2000; ++i) {
            s.setBool("AllowApplovin", i % 2 == 0);
            // Both threads flush at 0, 500, 1000 and 1500, so flushes can overlap each other as
            // well as the writes.
            if (i % 500 == 0) s.flush();
        }
        s.setBool("AllowApplovin", true);
        s.flush();
    });
    for (int i = 0; i < 2000; ++i) {
        (void)s.getBool("AllowApplovin");
        s.setBool("rectads", true);
        if (i % 500 == 0) s.flush();
    }
    // Joining first settles the host's last write. The flush after it then saves both threads'
    // final values, whichever earlier flush finished last.
    host.join();
    s.flush();
    EXPECT_TRUE(s.getBool("AllowApplovin"));
    Store reread(dir);
    EXPECT_TRUE(reread.getBool("AllowApplovin"));
    EXPECT_TRUE(reread.getBool("rectads"));
}

}  // namespace
}  // namespace eng::coretest
