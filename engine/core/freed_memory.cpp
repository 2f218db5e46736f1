#include "engine/core/freed_memory.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void setFreedMemoryPolicy(FreedMemory policy) {
#if defined(__GLIBC__)
    switch (policy) {
        case FreedMemory::GiveBackLargeBlocks:
            // A fixed threshold also stops glibc's dynamic raising of it; the heap's free top is
            // given back past the same size.
            mallopt(M_MMAP_THRESHOLD, 256 * 1024);
            mallopt(M_TRIM_THRESHOLD, 256 * 1024);
            break;
        case FreedMemory::KeepForReuse:
            // The largest threshold glibc takes (32 MB on 64-bit) and no trimming of the heap.
            mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
            mallopt(M_TRIM_THRESHOLD, 1 << 30);
            break;
    }
#else
    (void)policy;
#endif
}

}  // namespace eng
