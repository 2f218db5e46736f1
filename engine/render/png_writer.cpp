// writePng: stb_image_write encodes into memory; we write the bytes ourselves so that every
// failure (read-only folder, full disk) is seen, and rename over the final name only once the
// whole file is on disk (replaceFile).

#include <memory>
#include <mutex>
#include <string>

#include "engine/core/file_io.h"
#include "engine/core/renderer.h"

#ifdef GF_HAVE_LIBDEFLATE
#include <libdeflate.h>

#include <cstdlib>

namespace {

// stb lays out the PNG and filters its rows; libdeflate compresses them, several times faster
// than stb's own compressor at a smaller file (a photo was most of a headless run's CPU). The
// buffer is malloc'd because stb frees it with free().
constexpr int kDeflateLevel = 1;

unsigned char* deflateForPng(unsigned char* data, int length, int* outLength, int /*quality*/) {
    struct Compressor {
        libdeflate_compressor* c = libdeflate_alloc_compressor(kDeflateLevel);
        ~Compressor() { libdeflate_free_compressor(c); }
    };
    static thread_local Compressor compressor;
    if (!compressor.c || length < 0) return nullptr;
    const size_t bound = libdeflate_zlib_compress_bound(compressor.c, static_cast<size_t>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(bound));
    if (!out) return nullptr;
    const size_t written =
        libdeflate_zlib_compress(compressor.c, data, static_cast<size_t>(length), out, bound);
    if (written == 0 || written > static_cast<size_t>(INT32_MAX)) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(written);
    return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS deflateForPng
#endif

// Static linkage: tests and tools may compile their own copy of stb_image_write.
#include "engine/render/stb_image_write_copy.h"

namespace eng {

namespace {

// stb's defaults (level 8, all five filters tried on every row) take ~75 ms for a screen-sized
// picture here. Its compressor never goes below level 5, and one fixed filter skips the per-row
// trial; "sub" (1) was the fastest on screen-like pictures (~19 ms, files ~20% larger), see
// bench/bench_engine_capture.cpp. (With libdeflate above, stb's level is unused; the filter still
// counts.) The knobs are globals in stb: set them once, before any thread encodes.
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

    // Through a temporary file beside the target, renamed over it once whole; a target that is
    // not a regular file (a device, a folder, a link) is refused rather than replaced.
    return replaceFile(
        path, std::string(reinterpret_cast<const char*>(png.get()), static_cast<size_t>(length)),
        error);
}

}  // namespace eng
