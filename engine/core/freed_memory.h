#pragma once
// What happens to the pages of a large block once it is freed. glibc raises its mmap threshold
// each time a large block is freed, so after the first picture goes, later pictures come from the
// heap and their pages stay with the process after they are freed: a window's game that changes
// screens for an hour keeps the peak of every screen it showed. A short headless run wants the
// opposite: reuse freed pages rather than fault fresh ones in for every picture it decodes.
// Process-wide; a no-op where the C library is not glibc (Android's bionic manages its own).

namespace eng {

enum class FreedMemory {
    GiveBackLargeBlocks,  // blocks of 256 KB or more are mapped alone and unmapped when freed
    KeepForReuse,         // nothing is given back until the process ends
};

void setFreedMemoryPolicy(FreedMemory policy);

}  // namespace eng
