// writePng: stb_image_write encodes into memory; we write the bytes ourselves so that every
// failure (read-only folder, full disk) is seen, and rename over the final name only once the
// whole file is on disk.

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include <unistd.h>

#include "engine/core/renderer.h"

// Static linkage: tests and tools may compile their own copy of stb_image_write.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {

namespace {

// stb's defaults (level 8, all five filters tried on every row) take ~75 ms for a screen-sized
// picture here. Its compressor never goes below level 5, and one fixed filter skips the per-row
// trial; "sub" (1) was the fastest on screen-like pictures (~19 ms, files ~20% larger), see
// bench/bench_engine_capture.cpp. The knobs are globals in stb: set them once, before any thread
// encodes.
void configureEncoder() {
    static std::once_flag once;
    std::call_once(once, [] {
        stbi_write_png_compression_level = 5;
        stbi_write_force_png_filter = 1;
    });
}

struct StbFree {
    void operator()(unsigned char* p) const { STBIW_FREE(p); }
};

std::string errnoText(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// A unique temporary name beside the target, so the rename stays on one file system and two
// writers of the same picture never share a temporary file.
std::string temporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

bool writePng(const Pixels& pixels, const std::string& path, std::string& error) {
    const size_t expected = static_cast<size_t>(pixels.width) * pixels.height * 4;
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgba.size() != expected) {
        error = "bad picture for " + path + ": " + std::to_string(pixels.width) + " x " +
                std::to_string(pixels.height) + " with " + std::to_string(pixels.rgba.size()) +
                " bytes";
        return false;
    }
    configureEncoder();
    int length = 0;
    std::unique_ptr<unsigned char, StbFree> png(stbi_write_png_to_mem(
        pixels.rgba.data(), pixels.width * 4, pixels.width, pixels.height, 4, &length));
    if (!png || length <= 0) {
        error = "PNG encoding failed for " + path + " (out of memory?)";
        return false;
    }

    const std::string temp = temporaryName(path);
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        error = errnoText("cannot create", temp);
        return false;
    }
    bool ok =
        std::fwrite(png.get(), 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
    if (!ok) error = errnoText("cannot write", temp);
    // A full disk often shows only at flush or close; the sync makes the rename publish a file
    // whose bytes are really there if the device loses power.
    if (ok && std::fflush(file) != 0) ok = false, error = errnoText("cannot write", temp);
    if (ok && ::fsync(::fileno(file)) != 0) ok = false, error = errnoText("cannot sync", temp);
    if (std::fclose(file) != 0 && ok) ok = false, error = errnoText("cannot close", temp);
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errnoText("cannot rename to", path);
    }
    if (!ok) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
    }
    return ok;
}

}  // namespace eng
