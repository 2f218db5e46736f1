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
    std::filesystem::path sheetsDir;     // one contact sheet per activity (NAME.png); empty: none
    std::filesystem::path emojiFont;     // empty: the usual place
    // The SVG emoji set (Iconify JSON). Empty: emoji/node_modules/@iconify-json/noto beside the
    // manifest; "none" or not installed: emoji come from the font.
    std::filesystem::path emojiSet;
    std::filesystem::path drawings;  // our SVG drawings; empty: art/ beside the manifest
    std::filesystem::path textFont;  // empty: the usual places
    int jobs = 0;                    // 0: one per core
    bool verbose = false;            // list the slowest rows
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

// The activity (contact sheet name) a screen class belongs to: "menus", "cake", "pizza", ...;
// "other" for a class no activity owns.
std::string activityOf(const std::string& screenClass);

// PNG bytes of straight-alpha RGBA pixels.
std::string encodePng(const unsigned char* rgba, int w, int h);

}  // namespace assetgen
