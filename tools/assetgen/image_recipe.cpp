/*
 * Paints a picture by parsing a recipe into operations and running them in order on one canvas, so
 * later ones cover earlier ones. Each operation reads its arguments through its own OpReader,
 * which collects failures; painting waits until the reader is still ok, and the first failed
 * operation ends the run. Positions are fractions of the canvas, while line widths, corner radii
 * and outlines are in pixels. Emoji and SVG drawings share one path: readPlacement() fills the box
 * and options, fitScale() finds the scale, and place() calls blit() once for each cut piece.
 */
#include "tools/assetgen/image_recipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/assetgen/recipe.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// A bad colour is recorded on the reader and a default Color comes back, so callers must check
// r.ok() before painting with it.
Color readColor(OpReader& r, const std::string& text) {
    Color c;
    if (!parseColor(text, c)) r.fail("'" + text + "' is not a colour (#rrggbb or #rrggbbaa)");
    return c;
}

struct ColourOps {
    bool tint = false;
    Color tintColor;
    float hue = 0, sat = 1, bright = 1;
    // False when every setting is neutral, which lets blit() skip dividing by alpha and
    // multiplying back.
    bool any() const { return tint || hue != 0 || sat != 1 || bright != 1; }
};

// Recolours one straight-alpha pixel in place.
void recolour(float rgb[3], const ColourOps& c) {
    float l = 0.299f * rgb[0] + 0.587f * rgb[1] + 0.114f * rgb[2];
    if (c.tint) {
        // Keep the glyph's shading but take the new colour: the glyph's mid tones map to the tint
        // itself, its shadows a little darker, its highlights lighter.
        float k = 0.5f + l;
        rgb[0] = c.tintColor.r * k, rgb[1] = c.tintColor.g * k, rgb[2] = c.tintColor.b * k;
        // The tint changed the brightness, and both the hue and saturation steps below work around
        // l.
        l = 0.299f * rgb[0] + 0.587f * rgb[1] + 0.114f * rgb[2];
    }
    if (c.hue != 0) {
        // Rotate chroma in YIQ space: a cheap hue turn that keeps brightness.
        float y = l;
        float i = 0.596f * rgb[0] - 0.274f * rgb[1] - 0.322f * rgb[2];
        float q = 0.211f * rgb[0] - 0.523f * rgb[1] + 0.312f * rgb[2];
        float a = c.hue * kPi / 180, ca = std::cos(a), sa = std::sin(a);
        float i2 = i * ca - q * sa, q2 = i * sa + q * ca;
        rgb[0] = y + 0.956f * i2 + 0.621f * q2;
        rgb[1] = y - 0.272f * i2 - 0.647f * q2;
        rgb[2] = y - 1.106f * i2 + 1.703f * q2;
    }
    if (c.sat != 1) {
        // Moves each channel towards or away from the grey of equal brightness: 0 gives pure grey,
        // 2 doubles the distance.
        for (int k = 0; k < 3; ++k) rgb[k] = l + (rgb[k] - l) * c.sat;
    }
    // Clamping waits until here so brightness can bring back overshoot: 0.8 tinted by 1.5 is 1.2,
    // and bright 0.5 makes it 0.6, where an early clamp would give 0.5.
    for (int k = 0; k < 3; ++k) rgb[k] = std::clamp(rgb[k] * c.bright, 0.f, 1.f);
}

// Bilinear sample of a premultiplied bitmap at continuous pixel coordinates.
void sample(const Bitmap& b, float x, float y, float out[4]) {
    // Pixel centres lie at half coordinates, so x = 2.5 becomes 2 with fx = 0 and reads pixel 2
    // alone.
    x -= 0.5f, y -= 0.5f;
    // floor, not a plain cast, because -0.3 must give -1; a cast would give 0 and a negative
    // weight.
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    for (int k = 0; k < 4; ++k) out[k] = 0;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            int sx = x0 + i, sy = y0 + j;
            // Neighbours outside the bitmap count as transparent and the weights are not rescaled,
            // so the picture's border fades out softly.
            if (sx < 0 || sy < 0 || sx >= b.w || sy >= b.h) continue;
            float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            const float* p = b.at(sx, sy);
            for (int k = 0; k < 4; ++k) out[k] += p[k] * w;
        }
}

// Scales refer to mips[0] even when a smaller copy is sampled. keep is left, top, right, bottom as
// fractions of the picture, and cx, cy is the centre of the whole picture even when keep shows
// only a part.
struct BlitParams {
    float cx = 0, cy = 0;  // destination centre of the glyph
    float sx = 1, sy = 1;  // glyph pixels to destination pixels
    float rot = 0;         // degrees, clockwise
    bool flipX = false, flipY = false;
    float keep[4] = {0, 0, 1, 1};
    float alpha = 1;
    ColourOps colour;
};

void blit(Canvas& cv, const EmojiImage& img, const BlitParams& p) {
    const Bitmap& base = img.mips[0];
    // Smaller copies for strong reductions; bilinear sampling copes with up to about 2:1.
    size_t level = 0;
    // The more reduced axis picks the level. At s = 0.2 the loop goes to 0.4 and then 0.8, so
    // level 2 is sampled at a mild reduction.
    float s = std::min(p.sx, p.sy);
    while (s * 2 < 1.f && level + 1 < img.mips.size()) s *= 2, ++level;
    const Bitmap& src = img.mips[level];
    // Measured from the real sizes instead of assuming powers of two, since an odd side does not
    // halve exactly.
    float lx = float(src.w) / base.w, ly = float(src.h) / base.h;

    float hw = base.w * p.sx / 2, hh = base.h * p.sy / 2;
    float a = p.rot * kPi / 180, ca = std::cos(a), sa = std::sin(a);
    // Half the size of the upright box around the turned picture. Half sizes 50 and 20 turned by
    // 90 degrees give ex = 20 and ey = 50.
    float ex = std::fabs(hw * ca) + std::fabs(hh * sa),
          ey = std::fabs(hw * sa) + std::fabs(hh * ca);
    int x0 = std::max(0, int(p.cx - ex) - 1), x1 = std::min(cv.width(), int(p.cx + ex) + 2);
    int y0 = std::max(0, int(p.cy - ey) - 1), y1 = std::min(cv.height(), int(p.cy + ey) + 2);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Works backwards from each destination pixel to the source, so a turned or enlarged
            // picture has no holes.
            float dx = x + 0.5f - p.cx, dy = y + 0.5f - p.cy;
            // Undo the clockwise turn (y points down, so this is the usual matrix).
            float ux = dx * ca + dy * sa, uy = -dx * sa + dy * ca;
            // Mirroring comes after the turn is undone, so it acts on the picture's own axes and
            // not on the canvas axes.
            if (p.flipX) ux = -ux;
            if (p.flipY) uy = -uy;
            float gx = ux / p.sx + base.w / 2.f, gy = uy / p.sy + base.h / 2.f;
            float fx = gx / base.w, fy = gy / base.h;
            if (fx < p.keep[0] || fx > p.keep[2] || fy < p.keep[1] || fy > p.keep[3]) continue;
            float px[4];
            sample(src, gx * lx, gy * ly, px);
            // Besides saving work, this keeps the division by px[3] below away from zero.
            if (px[3] <= 0.001f) continue;
            if (p.colour.any()) {
                float rgb[3] = {px[0] / px[3], px[1] / px[3], px[2] / px[3]};
                recolour(rgb, p.colour);
                for (int k = 0; k < 3; ++k) px[k] = rgb[k] * px[3];
            }
            cv.blendPremul(x, y, px, p.alpha);
        }
}

// Tiny deterministic generator so confetti is the same on every build.
struct Lcg {
    uint32_t s;
    float next() {
        s = s * 1664525u + 1013904223u;
        // Drops the low 8 bits, which repeat quickly in a generator that wraps at a power of two.
        // The 24 bits left fit a float exactly, so the result is at least 0 and below 1.
        return (s >> 8) / 16777216.f;
    }
};

// The options a placed picture (an emoji or one of our drawings) shares.
struct Placement {
    float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;  // the box, pixels
    BlitParams p;
    int cut = 1;
    float gap = 0.07f;
    bool stretch = false;
};

// Reads the box from arguments 1 to 4 and leaves argument 0, the picture's name or code, to the
// caller. Problems are only recorded, so the caller must check r.ok() before using pl.
void readPlacement(OpReader& r, const Canvas& cv, Placement& pl) {
    float W = float(cv.width()), H = float(cv.height());
    pl.bx0 = float(r.num(1)) * W, pl.by0 = float(r.num(2)) * H;
    pl.bx1 = float(r.num(3)) * W, pl.by1 = float(r.num(4)) * H;
    BlitParams& p = pl.p;
    p.rot = float(r.opt("rot", 0));
    std::string flip = r.optStr("flip", "");
    if (flip != "" && flip != "x" && flip != "y" && flip != "xy") r.fail("flip wants x, y or xy");
    p.flipX = flip.find('x') != std::string::npos;
    p.flipY = flip.find('y') != std::string::npos;
    if (r.has("tint")) {
        p.colour.tint = true;
        p.colour.tintColor = readColor(r, r.optStr("tint", ""));
    }
    p.colour.hue = float(r.opt("hue", 0));
    p.colour.sat = float(r.opt("sat", 1));
    p.colour.bright = float(r.opt("bright", 1));
    p.alpha = float(r.opt("alpha", 1));
    if (r.has("keep")) {
        std::vector<double> k;
        if (!parseList(r.optStr("keep", ""), k, 4)) r.fail("keep wants l,t,r,b");
        // A failed parse may leave fewer or more than four values, so the loop is bounded by both
        // counts.
        for (size_t i = 0; i < k.size() && i < 4; ++i) p.keep[i] = float(k[i]);
    }
    pl.cut = int(r.opt("cut", 1));
    pl.gap = float(r.opt("gap", 0.07));
    pl.stretch = r.opt("stretch", 0) != 0;
    // place() divides by cut, so zero must be refused here.
    if (pl.cut < 1 || pl.cut > 20) r.fail("cut wants 1..20 pieces");
}

// The picture's scale into its box: source units (glyph pixels or view-box units) to pixels.
void fitScale(const Placement& pl, float srcW, float srcH, float& sx, float& sy) {
    float bw = pl.bx1 - pl.bx0, bh = pl.by1 - pl.by0;
    // Cut pieces spread apart; shrink the whole so the spread still fits the box.
    float spread = 1 + pl.gap * (pl.cut - 1);
    // With cut 3 and gap 0.07 the spread is 1.14, so a 114-pixel box leaves 100 for the picture. A
    // 50 x 50 source in a box 60 high gets sx = 2 and sy = 1.2, and without stretch both become
    // 1.2.
    sx = bw / spread / srcW, sy = bh / srcH;
    if (!pl.stretch) sx = sy = std::min(sx, sy);
}

// Draws `img` into the placement's box, its full-size bitmap scaled by (sx, sy): the fit scale
// for a font glyph, about 1 for an SVG already drawn at its final size.
void place(Canvas& cv, const EmojiImage& img, const Placement& pl, float sx, float sy) {
    BlitParams p = pl.p;
    p.sx = sx, p.sy = sy;
    float bw = pl.bx1 - pl.bx0;
    float spread = 1 + pl.gap * (pl.cut - 1);
    float keepL = p.keep[0], keepR = p.keep[2];
    for (int i = 0; i < pl.cut; ++i) {
        BlitParams piece = p;
        // Piece i keeps its strip of the picture and moves outwards along its own x axis.
        float off = (i - (pl.cut - 1) / 2.f) * pl.gap * bw / spread;
        piece.cx = (pl.bx0 + pl.bx1) / 2 + off * std::cos(p.rot * kPi / 180);
        piece.cy = (pl.by0 + pl.by1) / 2 + off * std::sin(p.rot * kPi / 180);
        // The strip is cut down to the user's own keep range. With keep from 0.6 and two pieces,
        // the first strip becomes 0.6 to 0.5, which is empty and draws nothing.
        piece.keep[0] = std::max(keepL, float(i) / pl.cut);
        piece.keep[2] = std::min(keepR, float(i + 1) / pl.cut);
        blit(cv, img, piece);
    }
}

// An SVG drawn at exactly the size it takes on the canvas, then placed 1:1 (turns and cuts
// resample it once, at full resolution).
bool placeSvg(OpReader& r, Canvas& cv, const Placement& pl, const std::string& svg, float vw,
              float vh, const std::string& only = {}, ViewRect view = {}) {
    float sx, sy;
    fitScale(pl, vw, vh, sx, sy);
    // Rounded to whole pixels and at least 1, so a tiny picture still gets a bitmap.
    int rw = std::max(1, int(std::lround(vw * sx))), rh = std::max(1, int(std::lround(vh * sy)));
    EmojiImage img;
    img.mips.emplace_back();
    std::string err;
    if (!rasterise(svg, rw, rh, img.mips[0], err, only, view)) {
        r.fail(err);
        return false;
    }
    // The remaining scale makes up for the rounding: 100.4 pixels wanted and 100 drawn gives
    // 1.004.
    place(cv, img, pl, vw * sx / rw, vh * sy / rh);
    return true;
}

// Problems reach paintImage() through the reader; it does not look at the returned bool.
bool emojiOp(OpReader& r, Glyphs& glyphs, Canvas& cv) {
    r.expectArgs(5, 5);
    r.onlyOptions(
        {"rot", "flip", "tint", "hue", "sat", "bright", "alpha", "keep", "cut", "gap", "stretch"});
    const std::string& code = r.str(0);
    char* end = nullptr;
    unsigned long cp = std::strtoul(code.c_str(), &end, 16);
    // A character left over after the hex digits makes *end non-zero, so 1f600 passes as 128512
    // while 1f60z is refused. 10ffff is the last Unicode code point.
    if (code.empty() || *end != 0 || cp == 0 || cp > 0x10ffff)
        r.fail("'" + code + "' is not a hex code point");
    Placement pl;
    readPlacement(r, cv, pl);
    if (!r.ok()) return false;
    std::string err;
    // With the set open, a failed lookup fails the operation and the font is not tried.
    if (glyphs.emojiSet().isOpen()) {
        std::string svg;
        double vw = 0, vh = 0;
        if (!glyphs.emojiSet().svg(uint32_t(cp), svg, vw, vh, err)) {
            r.fail(err);
            return false;
        }
        // Checked after the lookup, so a zero-size canvas still reports a missing emoji.
        if (cv.width() == 0 || cv.height() == 0) return true;
        return placeSvg(r, cv, pl, svg, float(vw), float(vh));
    }
    const EmojiImage* img = glyphs.emoji(uint32_t(cp), err);
    if (!img) {
        r.fail(err);
        return false;
    }
    if (cv.width() == 0 || cv.height() == 0) return true;
    const Bitmap& g = img->mips[0];
    float sx, sy;
    fitScale(pl, float(g.w), float(g.h), sx, sy);
    place(cv, *img, pl, sx, sy);
    return true;
}

// One of our own drawings; options that are not placement options recolour its parameters.
bool drawingOp(OpReader& r, const Op& op, Glyphs& glyphs, Canvas& cv) {
    r.expectArgs(5, 5);
    std::string err;
    const Drawing* d = glyphs.drawings().get(r.str(0), err);
    if (!d) {
        r.fail(err);
        return false;
    }
    static const char* kPlacement[] = {"rot",  "flip", "tint", "hue",     "sat",  "bright", "alpha",
                                       "keep", "cut",  "gap",  "stretch", "part", "view"};
    // Copied because the colours are replaced in the text, and the drawing itself must stay
    // unchanged for other recipes.
    std::string svg = d->svg;
    // onlyOptions() cannot be used here, as the allowed names depend on the drawing. This loop
    // refuses unknown ones instead.
    for (const auto& [key, value] : op.opts) {
        if (std::find_if(std::begin(kPlacement), std::end(kPlacement),
                         [&](const char* k) { return key == k; }) != std::end(kPlacement))
            continue;
        // The value must be exactly #rrggbb, without alpha, because it is pasted into the SVG
        // text. Each search resumes after the inserted colour, so a value equal to the one it
        // replaces cannot loop forever.
        auto param = d->params.find(key);
        Color c;
        if (param == d->params.end()) {
            r.fail("unknown option '" + key + "' (" + r.str(0) + ".svg has no such param)");
        } else if (value.size() != 7 || !parseColor(value, c)) {
            r.fail(key + " wants #rrggbb");
        } else {
            // Every use of the stand-in colour takes the recipe's colour.
            for (size_t at = 0; (at = svg.find(param->second, at)) != std::string::npos;
                 at += value.size())
                svg.replace(at, param->second.size(), value);
        }
    }
    Placement pl;
    readPlacement(r, cv, pl);
    if (!r.ok()) return false;
    double vw = 0, vh = 0;
    if (!svgViewBox(svg, vw, vh, err)) {
        r.fail(err);
        return false;
    }
    ViewRect view;
    if (r.has("view")) {
        // The window of the drawing this picture shows: pictures that must line up (a body,
        // its head, each dress) are windows of one drawing at the places the screen puts them.
        std::vector<double> v;
        // An empty or reversed window is refused because fitScale() divides by its size. The
        // values are compared only when four were parsed.
        if (!parseList(r.optStr("view", ""), v, 4) || v[2] <= v[0] || v[3] <= v[1]) {
            r.fail("view wants x0,y0,x1,y1 in the drawing's units");
            return false;
        }
        // Corners become origin and size: 10,20,60,100 turns into x 10, y 20, width 50, height 80.
        // The fit then uses the window's size instead of the whole drawing's.
        view = {v[0], v[1], v[2] - v[0], v[3] - v[1]};
        vw = view.w, vh = view.h;
    }
    if (cv.width() == 0 || cv.height() == 0) return true;
    return placeSvg(r, cv, pl, svg, float(vw), float(vh), r.optStr("part", ""), view);
}

void textOp(OpReader& r, Glyphs& glyphs, Canvas& cv) {
    r.expectArgs(5, 5);
    r.onlyOptions({"outline", "ocolor", "maxw"});
    const std::string& s = r.str(0);
    float cx = float(r.num(1)) * cv.width(), cy = float(r.num(2)) * cv.height();
    float h = float(r.num(3)) * cv.height();
    Color c = readColor(r, r.str(4));
    float outline = float(r.opt("outline", 0));
    Color oc = readColor(r, r.optStr("ocolor", "#ffffff"));
    float maxw = float(r.opt("maxw", 0.94)) * cv.width();
    // Text under one pixel tall is left out without an error.
    if (!r.ok() || cv.width() == 0 || h < 1) return;
    Bitmap m = glyphs.text(s, int(std::lround(h)));
    // Only shrinks, never enlarges. On a 200-pixel canvas maxw is 188, an outline of 4 leaves 180,
    // and a mask 240 wide is scaled by 0.75.
    float scale = std::min(1.f, (maxw - 2 * outline) / std::max(1, m.w));
    float x0 = cx - m.w * scale / 2, y0 = cy - m.h * scale / 2;
    // Text coverage at a canvas point, used by both the outline and the fill so that they line up.
    auto cover = [&](float px, float py) {
        float gx = (px - x0) / scale, gy = (py - y0) / scale;
        float v[4];
        sample(m, gx, gy, v);
        return v[3];
    };
    int ox = int(std::ceil(outline));
    int X0 = std::max(0, int(x0) - ox - 1),
        X1 = std::min(cv.width(), int(x0 + m.w * scale) + ox + 2);
    int Y0 = std::max(0, int(y0) - ox - 1),
        Y1 = std::min(cv.height(), int(y0 + m.h * scale) + ox + 2);
    if (outline > 0) {
        // Dilate the mask by the outline radius: the maximum coverage within a disc.
        std::vector<float> base(size_t(X1 - X0) * (Y1 - Y0));
        for (int y = Y0; y < Y1; ++y)
            for (int x = X0; x < X1; ++x)
                base[size_t(y - Y0) * (X1 - X0) + (x - X0)] = cover(x + 0.5f, y + 0.5f);
        for (int y = Y0; y < Y1; ++y)
            for (int x = X0; x < X1; ++x) {
                float best = 0;
                for (int dy = -ox; dy <= ox; ++dy)
                    for (int dx = -ox; dx <= ox; ++dx) {
                        // The extra 0.5 rounds the disc: an outline of 1 reaches the four direct
                        // neighbours but not the diagonals, and 2 takes in the diagonals at
                        // distance 1.
                        if (dx * dx + dy * dy > outline * outline + 0.5f) continue;
                        int sx = x + dx, sy = y + dy;
                        if (sx < X0 || sy < Y0 || sx >= X1 || sy >= Y1) continue;
                        best = std::max(best, base[size_t(sy - Y0) * (X1 - X0) + (sx - X0)]);
                    }
                cv.blend(x, y, oc, best);
            }
    }
    // The fill goes on after the outline, which also lies under the letters and would otherwise
    // cover them.
    for (int y = Y0; y < Y1; ++y)
        for (int x = X0; x < X1; ++x) cv.blend(x, y, c, cover(x + 0.5f, y + 0.5f));
}

}  // namespace

// Returns false with `error` set at the first failed operation; what earlier operations painted
// stays on the canvas. A syntax error is found before anything is painted.
bool paintImage(const std::string& recipe, Glyphs& glyphs, Canvas& cv, std::string& error) {
    std::vector<Op> ops;
    if (!parseOps(recipe, ops, error)) return false;
    float W = float(cv.width()), H = float(cv.height());
    for (const Op& op : ops) {
        OpReader r(op);
        if (op.name == "fill") {
            r.expectArgs(1, 1);
            r.onlyOptions({});
            Color c = readColor(r, r.str(0));
            if (r.ok()) cv.fill(c);
        } else if (op.name == "vgrad") {
            r.expectArgs(2, 4);
            r.onlyOptions({});
            Color a = readColor(r, r.str(0)), b = readColor(r, r.str(1));
            // Without the optional rows the gradient runs over the whole height.
            float y0 = r.argCount() > 2 ? float(r.num(2)) : 0.f;
            float y1 = r.argCount() > 3 ? float(r.num(3)) : 1.f;
            if (r.ok()) cv.verticalGradient(a, b, y0 * H, y1 * H);
        } else if (op.name == "rect") {
            r.expectArgs(5, 5);
            r.onlyOptions({"r", "line"});
            float x0 = float(r.num(0)), y0 = float(r.num(1)), x1 = float(r.num(2)),
                  y1 = float(r.num(3));
            Color c = readColor(r, r.str(4));
            float rad = float(r.opt("r", 0)), line = float(r.opt("line", 0));
            if (r.ok()) cv.roundRect(x0 * W, y0 * H, x1 * W, y1 * H, rad, c, line);
        } else if (op.name == "oval") {
            r.expectArgs(5, 5);
            r.onlyOptions({"line"});
            float cx = float(r.num(0)), cy = float(r.num(1)), rx = float(r.num(2)),
                  ry = float(r.num(3));
            Color c = readColor(r, r.str(4));
            float line = float(r.opt("line", 0));
            // The radii scale with different sides, so 0.1 and 0.1 on a 200 x 100 canvas give 20 x
            // 10 pixels, not a circle.
            if (r.ok()) cv.ellipse(cx * W, cy * H, rx * W, ry * H, c, line);
        } else if (op.name == "line") {
            r.expectArgs(6, 6);
            r.onlyOptions({});
            Pt a{float(r.num(0)) * W, float(r.num(1)) * H},
                b{float(r.num(2)) * W, float(r.num(3)) * H};
            float w = float(r.num(4));
            Color c = readColor(r, r.str(5));
            if (r.ok()) cv.segment(a, b, w, c);
        } else if (op.name == "poly") {
            r.onlyOptions({});
            if (r.argCount() < 4) r.fail("wants at least three x,y points and a colour");
            std::vector<Pt> pts;
            // Stops one short because the last argument is the colour, and leaves at the first bad
            // point.
            for (size_t i = 0; r.ok() && i + 1 < r.argCount(); ++i) {
                std::vector<double> xy;
                if (!parseList(r.str(i), xy, 2))
                    r.fail("point '" + r.str(i) + "' is not x,y");
                else
                    pts.push_back({float(xy[0]) * W, float(xy[1]) * H});
            }
            // The r.ok() test also keeps argCount() - 1 from being used when there are no
            // arguments at all.
            Color c = r.ok() ? readColor(r, r.str(r.argCount() - 1)) : Color{};
            if (r.ok()) cv.polygon(pts, c);
        } else if (op.name == "star") {
            r.expectArgs(4, 4);
            r.onlyOptions({"points", "inner", "rot"});
            float cx = float(r.num(0)) * W, cy = float(r.num(1)) * H;
            // Measured against the shorter side, so a star keeps its shape on a wide canvas: 0.4
            // on 200 x 100 is 40 pixels.
            float rad = float(r.num(2)) * std::min(W, H);
            Color c = readColor(r, r.str(3));
            int n = int(r.opt("points", 5));
            float inner = float(r.opt("inner", 0.45)), rot = float(r.opt("rot", 0));
            if (n < 3 || n > 24) r.fail("points wants 3..24");
            if (r.ok()) {
                std::vector<Pt> pts;
                for (int i = 0; i < 2 * n; ++i) {
                    // The -90 puts the first tip at the top, as y points down. Five points give
                    // ten corners 36 degrees apart, with even ones on the outer radius and odd
                    // ones on the inner.
                    float a = (rot - 90) * kPi / 180 + i * kPi / n;
                    float rr = (i % 2) ? rad * inner : rad;
                    pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
                }
                cv.polygon(pts, c);
            }
        } else if (op.name == "emoji") {
            emojiOp(r, glyphs, cv);
        } else if (op.name == "svg") {
            drawingOp(r, op, glyphs, cv);
        } else if (op.name == "text") {
            textOp(r, glyphs, cv);
        } else if (op.name == "bunting") {
            r.onlyOptions({"size"});
            if (r.argCount() < 2) r.fail("wants a row and at least one colour");
            float y = float(r.num(0)) * H;
            std::vector<Color> cols;
            for (size_t i = 1; r.ok() && i < r.argCount(); ++i)
                cols.push_back(readColor(r, r.str(i)));
            float size = float(r.opt("size", 40));
            if (r.ok() && W > 0) {
                // The string sags a little between two nails, like a real garland.
                auto sag = [&](float x) { return y + size * 0.35f * std::sin(x / W * kPi); };
                // The curve is drawn as straight 4-pixel pieces, before the flags so that they
                // hang over it.
                for (float x = 0; x < W; x += 4)
                    cv.segment({x, sag(x)}, {x + 4, sag(x + 4)}, 2, Color{0.45f, 0.3f, 0.2f, 1});
                int k = 0;
                // At size 40 flags are 32 wide and start every 44 pixels from 8. A flag that would
                // reach the right edge is left out, so a 200-pixel canvas gets four.
                for (float x = size * 0.2f; x + size * 0.8f < W; x += size * 1.1f, ++k) {
                    float t = sag(x), t2 = sag(x + size * 0.8f);
                    cv.polygon(
                        {{x, t}, {x + size * 0.8f, t2}, {x + size * 0.4f, (t + t2) / 2 + size}},
                        cols[k % cols.size()]);
                }
            }
        } else if (op.name == "confetti") {
            r.onlyOptions({"y0", "y1", "size"});
            if (r.argCount() < 3) r.fail("wants a count, a seed and at least one colour");
            int n = int(r.num(0));
            uint32_t seed = uint32_t(r.num(1));
            std::vector<Color> cols;
            for (size_t i = 2; r.ok() && i < r.argCount(); ++i)
                cols.push_back(readColor(r, r.str(i)));
            float fy0 = float(r.opt("y0", 0)), fy1 = float(r.opt("y1", 1));
            float size = float(r.opt("size", 8));
            if (n < 0 || n > 5000) r.fail("count wants 0..5000");
            if (r.ok() && W > 0) {
                // The multiplier is odd, so different seeds give different starting states even
                // after wrapping, and neighbouring seeds start far apart.
                Lcg g{seed * 2654435761u + 1};
                for (int i = 0; i < n; ++i) {
                    // The order of the draws is part of the result: adding or moving a next() call
                    // changes the confetti of every existing seed.
                    float x = g.next() * W, yy = (fy0 + g.next() * (fy1 - fy0)) * H;
                    // Half a turn covers every direction, since a strip looks the same from either
                    // end. At size 8 the lengths run from 4.8 to just under 11.2 pixels.
                    float a = g.next() * kPi, s = size * (0.6f + g.next() * 0.8f);
                    const Color& c = cols[size_t(g.next() * cols.size()) % cols.size()];
                    Pt p{x + std::cos(a) * s / 2, yy + std::sin(a) * s / 2};
                    Pt q{x - std::cos(a) * s / 2, yy - std::sin(a) * s / 2};
                    cv.segment(p, q, s * 0.45f, c);
                }
            }
        } else {
            r.fail(
                "unknown operation (fill, vgrad, rect, oval, line, poly, star, emoji, svg, text, "
                "bunting, confetti)");
        }
        // The one place where a failure leaves the loop, shared by bad arguments, missing pictures
        // and unknown operations.
        if (!r.ok()) {
            error = r.error();
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
