#pragma once
// A fast path for the PNGs the game ships (8 bits a channel, RGB or RGBA, not interlaced).

#include <string>

#include "engine/core/texture.h"

namespace eng {

// Decodes `bytes` into `out` (straight RGBA) when it is such a PNG of at most `maxPixels` and
// whole; false, with `out` untouched, for anything else: the caller hands the file to stb_image,
// which reads every other kind and names what is wrong with a broken one.
bool decodeCommonPng(const std::string& bytes, long long maxPixels, Texture& out);

}  // namespace eng
