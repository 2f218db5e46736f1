#pragma once
// Glyph sources for the art: colour emoji from Noto Color Emoji, and text for titles and the
// contact sheet (DejaVu Sans Bold when installed, else stb_easy_font's built-in strokes, so a
// machine without any text font still gets readable labels).

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/vector_art.h"

namespace assetgen {

// One emoji: its bitmap at the font's only strike and smaller box-filtered copies.
struct EmojiImage {
    std::vector<Bitmap> mips;  // mips[0] is the full strike (about 136 x 128)
};

class Glyphs {
  public:
    Glyphs();
    ~Glyphs();
    Glyphs(const Glyphs&) = delete;
    Glyphs& operator=(const Glyphs&) = delete;

    // Opens the emoji font. Returns false and fills `error` when it cannot be read.
    bool openEmoji(const std::filesystem::path& fontFile, std::string& error);
    // Looks for a text font in the usual places; without one (or with "none"), text uses the
    // stroke font.
    void openText(const std::filesystem::path& preferred = {});
    bool hasTextFont() const { return textFace_ != nullptr; }

    // The emoji for a code point, loaded on first use (thread-safe). nullptr and `error` filled
    // when the font has no such glyph.
    const EmojiImage* emoji(uint32_t codePoint, std::string& error);

    // A coverage mask of `text`, `pixelHeight` tall (cap height plus descenders), white, with
    // premultiplied alpha. Thread-safe.
    Bitmap text(const std::string& text, int pixelHeight);

    // The SVG emoji: when open, emoji are drawn from it and the font is only a fallback.
    EmojiSet& emojiSet() { return emojiSet_; }
    // Our own SVG drawings (assets/art).
    DrawingFolder& drawings() { return drawings_; }

  private:
    Bitmap strokeText(const std::string& text, int pixelHeight);

    struct FtLibrary;
    std::unique_ptr<FtLibrary> ft_;
    void* emojiFace_ = nullptr;  // FT_Face, kept opaque so FreeType stays out of this header
    void* textFace_ = nullptr;
    std::mutex mutex_;
    std::map<uint32_t, std::unique_ptr<EmojiImage>> cache_;
    EmojiSet emojiSet_;
    DrawingFolder drawings_;
};

// The Noto Color Emoji file on this machine, or an empty path.
std::filesystem::path findEmojiFont();

}  // namespace assetgen
