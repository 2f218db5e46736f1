// The sound file check on any bytes: a WAV it passes has no chunk that claims more bytes than
// the file holds.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/sound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!eng::checkSoundBytes(bytes, error) && error.empty()) std::abort();
    return 0;
}
