/*
 * Walks the chunk headers of a RIFF/WAVE file, comparing each claimed length with the bytes left,
 * without looking at the samples.
 */
#include "engine/core/sound_file.h"

#include <cstdint>

namespace eng {

namespace {

// Needs four bytes from at; without the unsigned char casts, bytes from 0x80 up could sign-extend
// over the others.
uint32_t le32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

}  // namespace

bool checkSoundBytes(const std::string& bytes, std::string& error) {
    if (bytes.size() > kMaxSoundBytes) {
        error = "sound file of " + std::to_string(bytes.size()) + " bytes is larger than the " +
                std::to_string(kMaxSoundBytes) + " a sound may have";
        return false;
    }
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return true;
    // Every chunk after the RIFF header: a four-letter id, a little-endian length, the bytes
    // (padded to an even length).
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const uint64_t length = le32(bytes, at + 4);
        // Cannot wrap below zero: the loop condition guarantees these 8 header bytes.
        const uint64_t room = bytes.size() - at - 8;
        if (length > room) {
            error = "WAV chunk \"" + id + "\" claims " + std::to_string(length) +
                    " bytes but the file holds " + std::to_string(room) + " after it";
            return false;
        }
        // A 5-byte chunk at 12 moves at to 26 (8 + 5 + 1 pad); a missing last pad byte merely ends
        // the loop.
        at += 8 + static_cast<size_t>(length) + (length & 1);
    }
    return true;
}

}  // namespace eng
