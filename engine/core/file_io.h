#pragma once
// Small POSIX file helpers shared by every reader of outside files and every writer of ours.
//
// Reading: only a regular file is read, and only up to a cap, so a FIFO, a device or a link to
// /dev/zero in a file's place is an error instead of a hang or gigabytes of memory.
// Writing: a file is replaced through a temporary file created exclusively (O_EXCL|O_NOFOLLOW)
// beside it, synced and renamed over it; a target that is not a regular file (a link, a folder,
// a device) is refused, so a write never lands anywhere but in a file of ours.

#include <cstddef>
#include <filesystem>
#include <string>

namespace eng {

// Writes all of `data` to `fd`, retrying short writes and EINTR. False on any failure.
bool writeAll(int fd, const std::string& data);

enum class ReadStatus { Ok, Missing, Failed };

struct ReadOptions {
    size_t maxBytes = 0;
    // A symbolic link in the file's place is refused instead of followed (files only we write).
    bool noFollow = false;
};

// Reads the whole regular file at `path` into `out`. Missing: nothing is there. Failed: `error`
// says why (not a regular file, too large, a read error).
ReadStatus readRegularFile(const std::filesystem::path& path, const ReadOptions& options,
                           std::string& out, std::string& error);

// A name for a temporary file beside `target`: "<target>.tmp-<pid>-<n>", unique in this process.
// removeStaleTemporaries() knows this pattern.
std::filesystem::path temporaryNameFor(const std::filesystem::path& target);

// Replaces (or creates) `target` with `data`: a temporary file (`temp`, or temporaryNameFor) is
// created exclusively and without following links, written, synced and renamed over the target,
// then the folder is synced. A crash leaves the old file or the new one. A target that exists and
// is not a regular file is refused. On failure `error` names the file and the reason, the target
// is untouched and the temporary file is gone.
bool replaceFile(const std::filesystem::path& target, const std::string& data, std::string& error,
                 const std::filesystem::path& temp = {});

// Like replaceFile, but never replaces anything: false with `exists` set when `target` is taken.
bool createNewFile(const std::filesystem::path& target, const std::string& data, std::string& error,
                   bool& exists);

// A folder whose files nobody keeps: it is removed when its owner is done (a scripted run's
// temporary data folder). While one stands, a file written under it still goes through the
// temporary file and the rename, so no reader sees half a file, but is not forced to the disk:
// a crash loses nothing anyone wanted, and the syncs were most of a scripted run's wall time.
// Folders are compared as given and made absolute; one inside another is covered by it.
class ScratchFolder {
  public:
    explicit ScratchFolder(std::filesystem::path dir);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

  private:
    std::filesystem::path dir_;
};

// Whether `file` lies under a folder a ScratchFolder names now.
bool inScratchFolder(const std::filesystem::path& file);

// Removes the temporary files of our naming ("*.tmp-<pid>-<n>") in `dir` that a killed writer
// left behind (those of a process that no longer runs). Returns how many were removed.
int removeStaleTemporaries(const std::filesystem::path& dir);

}  // namespace eng
