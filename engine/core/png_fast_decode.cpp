// The common PNG (8 bits a channel, RGB or RGBA, not interlaced: every picture of the pack) read
// with libdeflate's whole-buffer inflate, which is about twice as fast as stb_image's over the
// pack (decoding was the largest share of a headless play-through). Anything else, and anything
// odd about such a file, is left to stb_image, so what a file decodes to, or the error it gets,
// never depends on this path; stb ignores the chunk CRCs, and so does this.

#include "engine/core/png_fast_decode.h"

#include <cstdint>
#include <cstring>
#include <memory>

#ifdef GF_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace eng {

#ifdef GF_HAVE_LIBDEFLATE

namespace {

uint32_t bigEndian(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

unsigned char paeth(int a, int b, int c) {
    const int pa = b > c ? b - c : c - b;                          // |p - a| with p = a + b - c
    const int pb = a > c ? a - c : c - a;                          // |p - b|
    const int pc = a + b > 2 * c ? a + b - 2 * c : 2 * c - a - b;  // |p - c|
    return static_cast<unsigned char>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes one row's filter into `out` (bpp bytes a pixel); `up` is the row above, already
// unfiltered (zeros for the first row). The first pixel has no left neighbour (zero), so it is
// done apart and the loops over the rest carry no test; `bpp` is a constant, so the compiler
// unrolls a pixel's bytes. False for a filter PNG does not have.
template <size_t bpp>
bool unfilterRow(int type, const unsigned char* in, unsigned char* out, const unsigned char* up,
                 size_t bytes) {
    using u8 = unsigned char;
    switch (type) {
        case 0:
            std::memcpy(out, in, bytes);
            return true;
        case 1:
            std::memcpy(out, in, bpp);
            if constexpr (bpp == 4) {
                // The pack's rows are all "sub": a pixel's four byte sums at once, each kept to its
                // own byte (the low seven bits added, the top bit put back by exclusive or).
                uint32_t left, here;
                std::memcpy(&left, out, 4);
                for (size_t i = 4; i + 4 <= bytes; i += 4) {
                    std::memcpy(&here, in + i, 4);
                    left = ((here & 0x7f7f7f7fu) + (left & 0x7f7f7f7fu)) ^
                           ((here ^ left) & 0x80808080u);
                    std::memcpy(out + i, &left, 4);
                }
            } else {
                for (size_t i = bpp; i < bytes; ++i) out[i] = static_cast<u8>(in[i] + out[i - bpp]);
            }
            return true;
        case 2:
            for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<u8>(in[i] + up[i]);
            return true;
        case 3:
            for (size_t i = 0; i < bpp; ++i) out[i] = static_cast<u8>(in[i] + (up[i] >> 1));
            for (size_t i = bpp; i < bytes; ++i)
                out[i] = static_cast<u8>(in[i] + ((out[i - bpp] + up[i]) >> 1));
            return true;
        case 4:
            for (size_t i = 0; i < bpp; ++i) out[i] = static_cast<u8>(in[i] + up[i]);
            for (size_t i = bpp; i < bytes; ++i)
                out[i] = static_cast<u8>(in[i] + paeth(out[i - bpp], up[i], up[i - bpp]));
            return true;
        default:
            return false;
    }
}

struct Decompressor {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    ~Decompressor() { libdeflate_free_decompressor(d); }
};

}  // namespace

bool decodeCommonPng(const std::string& bytes, long long maxPixels, Texture& out) {
    static const unsigned char kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    // The signature, then IHDR first and whole: length 13, "IHDR", 13 bytes, CRC.
    if (n < 8 + 25 || std::memcmp(p, kSignature, 8) != 0 || bigEndian(p + 8) != 13 ||
        std::memcmp(p + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t w = bigEndian(p + 16), h = bigEndian(p + 20);
    const int depth = p[24], colour = p[25];
    if (w == 0 || h == 0 || depth != 8 || (colour != 2 && colour != 6) || p[26] != 0 ||
        p[27] != 0 || p[28] != 0)
        return false;
    if (static_cast<long long>(w) * h > maxPixels) return false;
    const size_t bpp = colour == 6 ? 4 : 3;

    std::string compressed;
    bool ended = false;
    for (size_t at = 33; at + 12 <= n;) {
        const size_t length = bigEndian(p + at);
        if (length > n - at - 12) return false;  // a chunk running past the file's end
        const unsigned char* type = p + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0)
            compressed.append(reinterpret_cast<const char*>(p + at + 8), length);
        else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
            break;
        } else if (std::memcmp(type, "tRNS", 4) == 0 || (type[0] & 0x20) == 0) {
            // A colour key stb turns into transparency, or a critical chunk (a capital first
            // letter: a palette, a second header, one unknown) that stb checks and may refuse.
            return false;
        }
        at += 12 + length;
    }
    if (!ended || compressed.empty()) return false;

    const size_t stride = static_cast<size_t>(w) * bpp;
    // Not zeroed first: the inflate fills every byte or fails.
    const size_t rawBytes = (stride + 1) * h;
    std::unique_ptr<unsigned char[]> raw(new unsigned char[rawBytes]);
    static thread_local Decompressor inflater;
    if (!inflater.d) return false;
    // No actual-size pointer: anything but exactly the picture's bytes is a failure.
    if (libdeflate_zlib_decompress(inflater.d, compressed.data(), compressed.size(), raw.get(),
                                   rawBytes, nullptr) != LIBDEFLATE_SUCCESS)
        return false;

    // RGBA rows go straight into the picture; RGB ones through a buffer, then get their alpha.
    std::vector<unsigned char> rows(stride * h);
    const std::vector<unsigned char> zeros(stride);
    for (size_t y = 0; y < h; ++y) {
        const unsigned char* in = raw.get() + y * (stride + 1);
        unsigned char* row = rows.data() + y * stride;
        const unsigned char* up = y ? row - stride : zeros.data();
        if (!(bpp == 4 ? unfilterRow<4>(in[0], in + 1, row, up, stride)
                       : unfilterRow<3>(in[0], in + 1, row, up, stride)))
            return false;
    }
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    if (bpp == 4) {
        out.setPixels(std::move(rows));
        return true;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0, j = 0; i < rows.size(); i += 3, j += 4) {
        std::memcpy(&rgba[j], &rows[i], 3);
        rgba[j + 3] = 255;
    }
    out.setPixels(std::move(rgba));
    return true;
}

#else

bool decodeCommonPng(const std::string&, long long, Texture&) {
    return false;  // no libdeflate in this build: stb_image reads every picture
}

#endif

}  // namespace eng
