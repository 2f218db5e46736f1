#pragma once
// Vector sources for the art, rasterised by librsvg at the exact size a row asks for, so no
// picture is ever an enlarged bitmap:
//  - the Noto emoji as SVG, read from the Iconify JSON set (@iconify-json/noto, pinned in
//    assets/emoji/package-lock.json and installed next to it by ./dev and the build);
//  - our own drawings (assets/art/*.svg): characters, dresses, popup pictures. A drawing names
//    the colours a recipe may swap in an XML comment, "<!-- param skin #f2c29b -->": a recipe's
//    skin=#8d5a3b then replaces every use of that colour, so one body serves every character.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen {

class EmojiSet {
  public:
    // Reads icons.json and chars.json from `dir`. False with `error` when they are missing or
    // not an Iconify set.
    bool open(const std::filesystem::path& dir, std::string& error);
    bool isOpen() const { return !icons_.empty(); }
    // A whole SVG document for the emoji of one code point; false when the set has none.
    // `w` and `h` get its view box.
    bool svg(uint32_t codePoint, std::string& out, double& w, double& h, std::string& error) const;

  private:
    struct Icon {
        std::string body;
        int width = 128, height = 128;
    };
    std::map<std::string, Icon> icons_;         // by Iconify name
    std::map<std::string, std::string> chars_;  // "1f382" -> "birthday-cake"
};

// One of our own drawings with its swappable colours.
struct Drawing {
    std::string svg;
    std::map<std::string, std::string> params;  // name -> the colour it stands for in `svg`
};

class DrawingFolder {
  public:
    void setFolder(const std::filesystem::path& dir) { dir_ = dir; }
    // The drawing NAME.svg, read once (thread-safe). nullptr with `error` when it is missing.
    const Drawing* get(const std::string& name, std::string& error);

  private:
    std::filesystem::path dir_;
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<Drawing>> cache_;
};

// The part of a drawing a picture shows, in the drawing's own units. Empty (w == 0): its whole
// view box.
struct ViewRect {
    double x = 0, y = 0, w = 0, h = 0;
};

// `svg` drawn into a w x h premultiplied bitmap, `view` (or its view box) stretched to fill it
// (callers keep the aspect themselves). `only` draws just the element with that id and what it
// holds, in its place.
bool rasterise(const std::string& svg, int w, int h, Bitmap& out, std::string& error,
               const std::string& only = {}, ViewRect view = {});
// The view box size of an SVG document.
bool svgViewBox(const std::string& svg, double& w, double& h, std::string& error);

// Where the build installs the emoji set, or an empty path when it is not there.
std::filesystem::path findEmojiSet(const std::filesystem::path& sourceDir);

}  // namespace assetgen
