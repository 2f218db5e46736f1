/*
 * Turns code points and strings into float RGBA bitmaps through FreeType, with a built-in stroke
 * font when no text face is open. openEmoji() and openText() store the faces that later calls draw
 * from. emoji() loads a colour bitmap, adds smaller copies and caches the result, while text()
 * builds a new mask on each call. Both hold the same mutex while they use a face, because a
 * FreeType face has a single glyph slot that each load overwrites.
 */
#include "tools/assetgen/glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <stb/stb_easy_font.h>

namespace assetgen {

namespace fs = std::filesystem;

// Completed only here, so the Glyphs constructor and destructor must stay in this file: unique_ptr
// needs the whole type to delete it.
struct Glyphs::FtLibrary {
    FT_Library lib = nullptr;
};

namespace {

FT_Face face(void* p) {
    return static_cast<FT_Face>(p);
}

std::string hexCode(uint32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", cp);
    return buf;
}

// Decodes UTF-8; stray bytes come out as '?', which every font has.
std::vector<uint32_t> codePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        // The lead byte gives the sequence length, and the mask below strips its marker bits. E2
        // 82 AC has n = 3, so cp goes 2, then 130, then 8364, which is U+20AC.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the string also lands here. Only one byte is skipped,
        // so whatever follows is decoded afresh.
        if (n == 0 || i + n > s.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        uint32_t cp = n == 1 ? c : c & (0x7f >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (s[i + k] & 0x3f);
        out.push_back(cp);
        i += n;
    }
    return out;
}

}  // namespace

Glyphs::Glyphs() : ft_(std::make_unique<FtLibrary>()) {
    // On failure lib stays null, which openEmoji() reports and the destructor checks.
    FT_Init_FreeType(&ft_->lib);
}

Glyphs::~Glyphs() {
    // Faces go before the library, since FT_Done_FreeType frees the faces it still owns and
    // closing one afterwards would touch freed memory.
    if (emojiFace_) FT_Done_Face(face(emojiFace_));
    if (textFace_) FT_Done_Face(face(textFace_));
    if (ft_->lib) FT_Done_FreeType(ft_->lib);
}

fs::path findEmojiFont() {
    for (const char* p : {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
                          "/usr/share/fonts/noto/NotoColorEmoji.ttf",
                          "/usr/share/fonts/google-noto-emoji/NotoColorEmoji.ttf"}) {
        std::error_code ec;
        if (fs::exists(p, ec)) return p;
    }
    return {};
}

bool Glyphs::openEmoji(const fs::path& file, std::string& error) {
    if (!ft_->lib) {
        error = "FreeType could not start";
        return false;
    }
    FT_Face f = nullptr;
    if (FT_New_Face(ft_->lib, file.c_str(), 0, &f) != 0) {
        error = "cannot open the emoji font " + file.string() + " (install fonts-noto-color-emoji)";
        return false;
    }
    // A bitmap-only font: its single strike is chosen, not scaled.
    if (f->num_fixed_sizes < 1 || FT_Select_Size(f, 0) != 0) {
        FT_Done_Face(f);
        error = file.string() + " has no bitmap strike; is it really Noto Color Emoji?";
        return false;
    }
    // Stored only once the strike is selected, so emoji() can load glyphs without setting a size.
    // After a failure the member keeps its earlier value.
    emojiFace_ = f;
    return true;
}

void Glyphs::openText(const fs::path& preferred) {
    // "none" asks for the built-in stroke font: the same labels on every machine.
    if (preferred == "none") return;
    std::vector<fs::path> candidates;
    // The preferred file is only the first candidate: if it is missing or unreadable, the usual
    // places are tried without an error. If none opens, textFace_ stays null and text() draws
    // strokes.
    if (!preferred.empty()) candidates.push_back(preferred);
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                          "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
                          "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
                          "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf"})
        candidates.push_back(p);
    for (const fs::path& p : candidates) {
        std::error_code ec;
        if (!fs::exists(p, ec)) continue;
        FT_Face f = nullptr;
        if (FT_New_Face(ft_->lib, p.c_str(), 0, &f) == 0) {
            textFace_ = f;
            return;
        }
    }
}

const EmojiImage* Glyphs::emoji(uint32_t cp, std::string& error) {
    // Held from lookup to insert, so two threads asking for the same emoji load it once. Failures
    // are not cached and are looked up again.
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = cache_.find(cp);
    if (it != cache_.end()) return it->second.get();
    if (!emojiFace_) {
        error = "no emoji font is open";
        return nullptr;
    }
    FT_Face f = face(emojiFace_);
    FT_UInt index = FT_Get_Char_Index(f, cp);
    if (index == 0) {
        error = "the emoji font has no glyph " + hexCode(cp);
        return nullptr;
    }
    if (FT_Load_Glyph(f, index, FT_LOAD_COLOR) != 0 ||
        f->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
        error = "glyph " + hexCode(cp) + " is not a colour bitmap";
        return nullptr;
    }
    const FT_Bitmap& bm = f->glyph->bitmap;
    auto img = std::make_unique<EmojiImage>();
    Bitmap b;
    b.w = int(bm.width);
    b.h = int(bm.rows);
    b.px.resize(size_t(b.w) * b.h * 4);
    for (int y = 0; y < b.h; ++y) {
        // Rows are pitch bytes apart, which may be more than width * 4.
        const unsigned char* row = bm.buffer + y * bm.pitch;
        for (int x = 0; x < b.w; ++x) {
            // FreeType hands out premultiplied BGRA; we keep premultiplied RGBA floats.
            float* o = &b.px[(size_t(y) * b.w + x) * 4];
            o[0] = row[x * 4 + 2] / 255.f;
            o[1] = row[x * 4 + 1] / 255.f;
            o[2] = row[x * 4 + 0] / 255.f;
            o[3] = row[x * 4 + 3] / 255.f;
        }
    }
    img->mips.push_back(std::move(b));
    while (img->mips.back().w > 8 && img->mips.back().h > 8)
        img->mips.push_back(halve(img->mips.back()));
    // Taken before the move empties img. The map owns the image through a pointer, so later
    // inserts do not move it and callers may keep this address.
    const EmojiImage* out = img.get();
    cache_[cp] = std::move(img);
    return out;
}

Bitmap Glyphs::text(const std::string& s, int pixelHeight) {
    if (!textFace_) return strokeText(s, pixelHeight);
    std::lock_guard<std::mutex> lock(mutex_);
    FT_Face f = face(textFace_);
    // pixelHeight covers ascender to descender, so the em is a little smaller.
    FT_Set_Pixel_Sizes(f, 0, FT_UInt(std::max(1, int(pixelHeight * 0.8f))));
    // FreeType metrics are in 1/64 pixel, hence the shift by 6. The ascent is the baseline's
    // distance from the top row.
    int ascent = int(f->size->metrics.ascender >> 6);
    std::vector<uint32_t> cps = codePoints(s);
    // First pass measures, second draws.
    int width = 0;
    for (uint32_t cp : cps) {
        // Both passes skip a glyph that fails to load, so the measured width matches what the pen
        // covers.
        if (FT_Load_Char(f, cp, FT_LOAD_DEFAULT) != 0) continue;
        width += int(f->glyph->advance.x >> 6);
    }
    Bitmap out;
    // The 2 extra pixels leave a one-pixel margin on each side, which is why penX starts at 1.
    out.w = std::max(1, width + 2);
    out.h = std::max(1, pixelHeight);
    out.px.assign(size_t(out.w) * out.h * 4, 0.f);
    int penX = 1;
    for (uint32_t cp : cps) {
        if (FT_Load_Char(f, cp, FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap& bm = f->glyph->bitmap;
        int ox = penX + f->glyph->bitmap_left;
        int oy = ascent - f->glyph->bitmap_top;
        for (int y = 0; y < int(bm.rows); ++y)
            for (int x = 0; x < int(bm.width); ++x) {
                int tx = ox + x, ty = oy + y;
                if (tx < 0 || ty < 0 || tx >= out.w || ty >= out.h) continue;
                float a = bm.buffer[y * bm.pitch + x] / 255.f;
                float* o = &out.px[(size_t(ty) * out.w + tx) * 4];
                // Glyph boxes can overlap; taking the maximum stops one glyph's empty corner from
                // erasing its neighbour.
                float m = std::max(o[3], a);
                o[0] = o[1] = o[2] = o[3] = m;
            }
        penX += int(f->glyph->advance.x >> 6);
    }
    return out;
}

Bitmap Glyphs::strokeText(const std::string& s, int pixelHeight) {
    // stb_easy_font draws capitals 7 units tall on a 12-unit line; scale that line to fit.
    std::string copy = s;
    // Room for the quads of each character at 64 bytes per quad; the constant keeps the buffer
    // non-empty for an empty string.
    std::vector<char> buf(copy.size() * 300 + 64);
    int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buf.data(), int(buf.size()));
    // For pixelHeight 24 the scale is 2, so a 7-unit capital comes out 14 pixels tall.
    float scale = pixelHeight / 12.f;
    Bitmap out;
    out.w = std::max(1, int(std::ceil(stb_easy_font_width(copy.data()) * scale)) + 2);
    out.h = std::max(1, pixelHeight);
    out.px.assign(size_t(out.w) * out.h * 4, 0.f);
    Canvas c(out.w, out.h);
    for (int q = 0; q < quads; ++q) {
        const float* v = reinterpret_cast<const float*>(buf.data() + q * 64);
        // Vertex stride is 16 bytes: x, y, z, colour; corners 0 and 2 span the quad.
        float x0 = v[0] * scale + 1, y0 = v[1] * scale + scale;
        float x1 = v[8] * scale + 1, y1 = v[9] * scale + scale;
        c.roundRect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), 0,
                    Color{1, 1, 1, 1});
    }
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            std::copy(c.at(x, y), c.at(x, y) + 4, &out.px[(size_t(y) * out.w + x) * 4]);
    return out;
}

}  // namespace assetgen
