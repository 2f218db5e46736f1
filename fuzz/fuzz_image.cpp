// The image loader on any bytes: a decoded image is within the pixel cap and holds exactly its
// pixels; anything else is an error with a reason.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto tex = eng::decodeImage(bytes, error);
    if (!tex) {
        if (error.empty()) std::abort();
        return 0;
    }
    const long long pixels = static_cast<long long>(tex->width) * tex->height;
    if (tex->width <= 0 || tex->height <= 0 || pixels > eng::kMaxImagePixels) std::abort();
    if (!tex->pixels() || tex->pixels()->size() != static_cast<size_t>(pixels) * 4) std::abort();
    return 0;
}
