#pragma once
// Checks a sound file's bytes before the mixer decodes them: a WAV header may claim gigabytes of
// samples in a small file, and the mixer would take it at its word.

#include <cstddef>
#include <string>

namespace eng {

// The most a sound file may hold, compressed or not: minutes of CD-quality stereo.
inline constexpr size_t kMaxSoundBytes = 64u << 20;

// False (with `error`) for a WAV whose chunks claim more bytes than the file holds or than
// kMaxSoundBytes. Other formats (MP3, OGG) pass: their decoders read what is there.
bool checkSoundBytes(const std::string& bytes, std::string& error);

}  // namespace eng
