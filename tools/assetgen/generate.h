#pragma once
// The whole pack from a manifest: every row drawn, synthesised or written, then (only when every
// row succeeded) written into the output folder, each file under a temporary name renamed into
// place, so an interrupted run never leaves a half-written asset behind.

#include <filesystem>
#include <iosfwd>
#include <string>

namespace assetgen {

struct Options {
    std::filesystem::path manifest;
    std::filesystem::path outDir;
    std::filesystem::path contactSheet;  // empty: none
    std::filesystem::path emojiFont;     // empty: the usual place
    std::filesystem::path textFont;      // empty: the usual places
    int jobs = 0;                        // 0: one per core
    bool verbose = false;                // list the slowest rows
};

struct Report {
    int images = 0, sounds = 0, particles = 0;
    size_t bytes = 0;
    double seconds = 0;
    int threads = 1;
};

// Returns true on success. Every problem goes to `err` as "manifest:LINE: FILE: what".
bool generatePack(const Options& options, Report& report, std::ostream& err);

// Writes bytes to `path` through a temporary file and a rename.
bool writeFileAtomic(const std::filesystem::path& path, const void* data, size_t size,
                     std::string& error);

// PNG bytes of straight-alpha RGBA pixels.
std::string encodePng(const unsigned char* rgba, int w, int h);

}  // namespace assetgen
