// The fast PNG path must read a picture exactly as stb_image does, for every row filter, and hand
// every file it does not fully understand back to stb_image untouched.

#include <gtest/gtest.h>

#include <stb_image.h>
// A copy of our own: the encoder's in-memory call and filter knob are internal to stb.
#include "engine/render/stb_image_write_copy.h"

#include <cstring>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/core/png_fast_decode.h"
#include "engine/core/renderer.h"
#include "engine/core/texture.h"

namespace eng::coretest {
namespace {

// A picture with smooth runs, edges and noise, so every filter has something to predict.
std::vector<unsigned char> picture(int w, int h, int channels) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * channels);
    unsigned seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                seed = seed * 1103515245u + 12345u;
                const int smooth = (x * 7 + y * 3 + c * 50) & 255;
                px[(static_cast<size_t>(y) * w + x) * channels + c] =
                    static_cast<unsigned char>((x / 5 + y / 3) % 2 ? smooth : seed >> 24);
            }
    return px;
}

std::string encode(const std::vector<unsigned char>& px, int w, int h, int channels, int filter) {
    stbi_write_force_png_filter = filter;
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(px.data(), w * channels, w, h, channels, &length);
    stbi_write_force_png_filter = -1;
    std::string bytes(reinterpret_cast<const char*>(png), static_cast<size_t>(length));
    STBIW_FREE(png);
    return bytes;
}

std::vector<unsigned char> stbDecode(const std::string& bytes) {
    int w = 0, h = 0, c = 0;
    unsigned char* p = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                             static_cast<int>(bytes.size()), &w, &h, &c, 4);
    if (!p) return {};
    std::vector<unsigned char> out(p, p + static_cast<size_t>(w) * h * 4);
    stbi_image_free(p);
    return out;
}

// Each filter alone (0 none, 1 sub, 2 up, 3 average, 4 Paeth) and stb's pick per row (-1), for
// RGBA and RGB, at widths of one pixel, an odd few and a screen row.
TEST(CorePngDecode, ReadsEveryRowFilterExactlyAsStbDoes) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{1, 1}, Size{1, 9}, Size{3, 4}, Size{37, 11}, Size{1024, 3}})
        for (const int channels : {3, 4})
            for (const int filter : {0, 1, 2, 3, 4, -1}) {
                SCOPED_TRACE(testing::Message() << size.w << " x " << size.h << ", " << channels
                                                << " channels, filter " << filter);
                const std::string png =
                    encode(picture(size.w, size.h, channels), size.w, size.h, channels, filter);
                Texture fast;
                ASSERT_TRUE(decodeCommonPng(png, kMaxImagePixels, fast));
                EXPECT_EQ(fast.width, size.w);
                EXPECT_EQ(fast.height, size.h);
                EXPECT_TRUE(*fast.pixels() == stbDecode(png)) << "pixels differ from stb's";
                std::string error;
                const auto viaCache = decodeImage(png, error);
                ASSERT_TRUE(viaCache) << error;
                EXPECT_TRUE(*viaCache->pixels() == *fast.pixels());
            }
}

// Files the fast path does not take: what they decode to, or that they fail, is stb's word alone.
TEST(CorePngDecode, LeavesOtherAndOddFilesToStb) {
    const std::string rgba = encode(picture(8, 6, 4), 8, 6, 4, 4);
    const size_t iend = rgba.size() - 12;
    // A colour-keyed RGB file: a tRNS chunk (length 6, no CRC check) before IDAT.
    std::string keyed = encode(picture(8, 6, 3), 8, 6, 3, 1);
    keyed.insert(33, std::string("\0\0\0\x06tRNS\0\0\0\0\0\0\0\0\0\0", 18));
    std::string sixteenBit = rgba;
    sixteenBit[24] = 16;
    // Critical chunks stb checks and refuses here: an unknown one, a second header, a palette in
    // an RGBA file. The path taken must not change the answer.
    std::string unknownCritical = rgba;
    unknownCritical.insert(iend, std::string("\0\0\0\0XXXX\0\0\0\0", 12));
    std::string twoHeaders = rgba;
    twoHeaders.insert(33, rgba.substr(8, 25));
    std::string palette = rgba;
    palette.insert(33, std::string("\0\0\0\x04PLTE\0\0\0\0\0\0\0\0", 16));
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"grey", encode(picture(8, 6, 1), 8, 6, 1, 1)},
        {"grey and alpha", encode(picture(8, 6, 2), 8, 6, 2, 1)},
        {"a colour key", keyed},
        {"16 bits a channel claimed", sixteenBit},
        {"no IEND", rgba.substr(0, iend)},
        {"cut inside IDAT", rgba.substr(0, iend - 20)},
        {"a chunk longer than the file", rgba.substr(0, 33) + std::string("\0\0\xff\xff"
                                                                          "IDAT",
                                                                          8)},
        {"not a PNG", std::string("GIF89a") + std::string(40, '\0')},
        {"an unknown critical chunk", unknownCritical},
        {"a second IHDR", twoHeaders},
        {"a palette in an RGBA file", palette},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texture t;
        EXPECT_FALSE(decodeCommonPng(c.bytes, kMaxImagePixels, t));
        EXPECT_EQ(t.pixels(), nullptr);
        std::string error;
        const auto tex = decodeImage(c.bytes, error);
        const std::vector<unsigned char> stb = stbDecode(c.bytes);
        EXPECT_EQ(tex != nullptr, !stb.empty()) << error;
        if (tex) {
            EXPECT_TRUE(*tex->pixels() == stb);
        }
    }
    // Larger than the cap: refused by size, not decoded.
    Texture t;
    EXPECT_FALSE(decodeCommonPng(rgba, 8 * 6 - 1, t));
    EXPECT_TRUE(decodeCommonPng(rgba, 8 * 6, t));
}

// Games played one after another in one process share their decodes when asked to: the same file
// under the same name is decoded once; a file changed on disk, a budget too small for a picture,
// or sharing turned off decode again. Each cache still names its pictures as it was asked.
TEST(CorePngDecode, CachesShareDecodesOnlyWhileAskedAndWhileTheFileIsTheSame) {
    const std::filesystem::path dir = freshDir("shared_decodes");
    const auto put = [&](int w) {
        Pixels px{w, 2, std::vector<uint8_t>(static_cast<size_t>(w) * 2 * 4, 200)};
        std::string error;
        ASSERT_TRUE(writePng(px, (dir / "a.png").string(), error)) << error;
    };
    put(3);
    AssetPaths paths;
    paths.setRoots({dir});
    const auto fresh = [&] { return TextureCache(paths).get("a.png"); };

    EXPECT_NE(fresh(), fresh()) << "sharing is off until asked for";
    TextureCache::shareDecodes(1 << 20);
    const TexturePtr first = fresh();
    EXPECT_EQ(fresh(), first) << "a second game's cache gets the first one's decode";
    EXPECT_EQ(first->name, "a.png");
    // Another mtime and size: written again, one pixel wider.
    put(4);
    const TexturePtr changed = fresh();
    EXPECT_NE(changed, first);
    EXPECT_EQ(changed->width, 4);
    EXPECT_EQ(fresh(), changed);
    // 4 x 2 pixels are 32 bytes: a budget of 31 keeps none, one of 32 keeps it.
    TextureCache::shareDecodes(31);
    EXPECT_NE(fresh(), fresh());
    TextureCache::shareDecodes(32);
    const TexturePtr kept = fresh();
    EXPECT_EQ(fresh(), kept);
    TextureCache::shareDecodes(0);
    EXPECT_NE(fresh(), kept) << "turned off: what was shared is let go";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng::coretest
