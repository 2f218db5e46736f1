// The freed-memory policy, seen from outside: does a large block freed give its pages back?

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/core/freed_memory.h"

namespace eng {
namespace {

long residentKiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A picture-sized block, every page touched.
char* touchedBlock(size_t bytes) {
    char* volatile p = static_cast<char*>(std::malloc(bytes));
    std::memset(p, 1, bytes);
    return p;
}

TEST(FreedMemory, AFreedPicturesPagesGoBackOnlyWhenAskedFor) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "glibc's own allocator only";
#endif
    constexpr size_t kPicture = 4u << 20;
    struct Case {
        FreedMemory policy;
        bool givenBack;
    } cases[] = {{FreedMemory::KeepForReuse, false}, {FreedMemory::GiveBackLargeBlocks, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.givenBack ? "give back" : "keep");
        setFreedMemoryPolicy(c.policy);
        // A larger picture freed first: left to itself glibc would now keep the next one's pages.
        std::free(touchedBlock(2 * kPicture));
        char* picture = touchedBlock(kPicture);
        const long before = residentKiB();
        std::free(picture);
        const long dropped = before - residentKiB();
        if (c.givenBack)
            EXPECT_GE(dropped, static_cast<long>(kPicture / 1024) * 9 / 10);
        else
            EXPECT_LT(dropped, static_cast<long>(kPicture / 1024) / 10);
    }
}

}  // namespace
}  // namespace eng
