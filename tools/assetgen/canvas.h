#pragma once
// A floating-point RGBA canvas with premultiplied alpha and the handful of anti-aliased shapes
// our art is made of. Coordinates are pixels, origin top left, y down (image space, not the
// game's design space).

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0..1
};

// "#rrggbb" or "#rrggbbaa". Returns false on anything else.
bool parseColor(const std::string& text, Color& out);

struct Pt {
    float x = 0, y = 0;
};

class Canvas {
  public:
    Canvas() = default;
    Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h * 4, 0.f) {}

    int width() const { return w_; }
    int height() const { return h_; }
    // Premultiplied RGBA, rows top to bottom.
    float* at(int x, int y) { return &px_[(size_t(y) * w_ + x) * 4]; }
    const float* at(int x, int y) const { return &px_[(size_t(y) * w_ + x) * 4]; }

    // Blends a straight-alpha colour with the given coverage over one pixel.
    void blend(int x, int y, const Color& c, float coverage);
    // Blends an already premultiplied pixel over one pixel.
    void blendPremul(int x, int y, const float* p, float alpha);

    void fill(const Color& c);
    void verticalGradient(const Color& top, const Color& bottom, float y0, float y1);
    // Rounded rectangle; line > 0 draws only an outline of that width.
    void roundRect(float x0, float y0, float x1, float y1, float radius, const Color& c,
                   float line = 0);
    void ellipse(float cx, float cy, float rx, float ry, const Color& c, float line = 0);
    void segment(Pt a, Pt b, float width, const Color& c);
    void polygon(const std::vector<Pt>& pts, const Color& c);
    // Draws another canvas with its top-left corner at (x, y), scaled by `scale`.
    void drawCanvas(const Canvas& src, float x, float y, float scale);

    // Straight-alpha 8-bit RGBA, ready for a PNG.
    std::vector<uint8_t> toRGBA8() const;

  private:
    int w_ = 0, h_ = 0;
    std::vector<float> px_;
};

// An 8-bit-per-channel image kept premultiplied, used for glyphs and text masks.
struct Bitmap {
    int w = 0, h = 0;
    std::vector<float> px;  // premultiplied RGBA
    const float* at(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
};

// Box-filtered half-size copy; used to build mip levels so that a 136-pixel glyph drawn at 30
// pixels does not shimmer.
Bitmap halve(const Bitmap& src);

}  // namespace assetgen
