/*
 * Rasterises simple shapes and whole images into a float buffer of premultiplied RGBA. The shape
 * methods clip a slightly enlarged bounding box to the canvas, work out how far each pixel centre
 * lies from the shape's edge, turn that distance into coverage and pass it to blend, which
 * composites over what is already there. Whole images go through drawCanvas and blendPremul
 * instead, because their pixels already carry alpha. Later calls paint over earlier ones, so call
 * order is layer order. Alpha becomes straight and 8-bit only in toRGBA8; halve works on the
 * separate Bitmap type.
 */
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Gives -1 for a character that is not a hex digit, so parseColor can tell a bad digit from a real
// 0.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Coverage of a pixel by a shape whose signed distance (negative inside) at the pixel centre is d.
float coverage(float d) {
    // A ramp one pixel wide, centred on the edge: d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5
    // gives 0.
    return clamp01(0.5f - d);
}

// Pixel bounds of a float box, clipped to the canvas.
struct Span {
    // x1 and y1 are exclusive. A box wholly off the canvas ends up with x0 >= x1 or y0 >= y1, so
    // the callers' loops simply do not run.
    int x0, y0, x1, y1;
};
Span clip(float x0, float y0, float x1, float y1, int w, int h) {
    // One extra pixel on each side, because an anti-aliased edge reaches half a pixel past the
    // shape itself.
    Span s{int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1,
           int(std::ceil(y1)) + 1};
    s.x0 = std::max(s.x0, 0);
    s.y0 = std::max(s.y0, 0);
    s.x1 = std::min(s.x1, w);
    s.y1 = std::min(s.y1, h);
    return s;
}

}  // namespace

bool parseColor(const std::string& t, Color& out) {
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return false;
    // Alpha starts at 255, so the six-digit form comes out opaque.
    int v[4] = {0, 0, 0, 255};
    // i steps 0, 2, 4 for seven characters and on to 6 for nine; each step reads the two digits
    // after it. A bad digit returns before out is touched.
    for (size_t i = 0; i + 1 < t.size(); i += 2) {
        int hi = hexDigit(t[i + 1]), lo = hexDigit(t[i + 2]);
        if (hi < 0 || lo < 0) return false;
        v[i / 2] = hi * 16 + lo;
    }
    out = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
    return true;
}

// The colour is straight, so it is multiplied by its alpha here: half-transparent red over opaque
// white gives (1, 0.5, 0.5, 1). There is no bounds check; callers must keep x and y on the canvas.
void Canvas::blend(int x, int y, const Color& c, float cov) {
    float a = c.a * cov;
    if (a <= 0) return;
    float* d = at(x, y);
    float k = 1 - a;
    d[0] = c.r * a + d[0] * k;
    d[1] = c.g * a + d[1] * k;
    d[2] = c.b * a + d[2] * k;
    d[3] = a + d[3] * k;
}

// p is scaled by alpha alone: its colour already contains p[3], and multiplying by that again
// would darken soft edges.
void Canvas::blendPremul(int x, int y, const float* p, float alpha) {
    float a = p[3] * alpha;
    if (a <= 0) return;
    float* d = at(x, y);
    float k = 1 - a;
    d[0] = p[0] * alpha + d[0] * k;
    d[1] = p[1] * alpha + d[1] * k;
    d[2] = p[2] * alpha + d[2] * k;
    d[3] = a + d[3] * k;
}

// Blends rather than overwrites, so a translucent colour leaves the earlier picture showing
// through.
void Canvas::fill(const Color& c) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) blend(x, y, c, 1);
}

void Canvas::verticalGradient(const Color& top, const Color& bottom, float y0, float y1) {
    Span s = clip(0, y0, float(w_), y1, w_, h_);
    for (int y = s.y0; y < s.y1; ++y) {
        float cy = y + 0.5f;
        // clip adds a margin row at each end; rows whose centre lies outside y0..y1 are dropped
        // here, which gives the band hard edges.
        if (cy < y0 || cy > y1) continue;
        // t is taken at the row's centre: for y0 = 0 and y1 = 4 the rows get 0.125, 0.375, 0.625
        // and 0.875. A band of no height uses the top colour instead of dividing by zero.
        float t = y1 > y0 ? (cy - y0) / (y1 - y0) : 0;
        Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
        for (int x = 0; x < w_; ++x) blend(x, y, c, 1);
    }
}

void Canvas::roundRect(float x0, float y0, float x1, float y1, float r, const Color& c,
                       float line) {
    float hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    if (hw <= 0 || hh <= 0) return;
    // The radius cannot exceed half the shorter side: a 40 x 20 box asked for radius 50 gets 10
    // and becomes a pill.
    r = std::min({r, hw, hh});
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    Span s = clip(x0, y0, x1, y1, w_, h_);
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) {
            // By symmetry one quarter is enough: qx and qy measure how far the pixel lies beyond
            // the inner box whose corners are the centres of the corner arcs. Both positive means
            // the corner zone, where the distance is round; otherwise the nearer straight side
            // decides.
            float qx = std::fabs(x + 0.5f - cx) - (hw - r);
            float qy = std::fabs(y + 0.5f - cy) - (hh - r);
            float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
            float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
            float cov = coverage(d);
            // Subtracting the same shape shrunk by line leaves a ring just inside the edge. With
            // line = 2, a pixel at d = -1 keeps 1 - 0 = 1, and one at d = -3 gets 1 - 1 = 0.
            if (line > 0) cov -= coverage(d + line);
            blend(x, y, c, cov);
        }
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, const Color& c, float line) {
    if (rx <= 0 || ry <= 0) return;
    Span s = clip(cx - rx, cy - ry, cx + rx, cy + ry, w_, h_);
    float m = std::min(rx, ry);
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) {
            // Dividing by the radii maps the ellipse onto a unit circle; multiplying by m below
            // brings the result back to pixels.
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            // Distance in units of the shorter radius: exact for circles, close enough for the
            // mildly squashed ellipses we draw.
            float d = (std::sqrt(dx * dx + dy * dy) - 1) * m;
            float cov = coverage(d);
            if (line > 0) cov -= coverage(d + line);
            blend(x, y, c, cov);
        }
}

// Draws every pixel within width / 2 of the line from a to b, so the ends are round caps that
// reach past both points.
void Canvas::segment(Pt a, Pt b, float width, const Color& c) {
    float r = width / 2;
    Span s = clip(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
                  std::max(a.y, b.y) + r, w_, h_);
    float vx = b.x - a.x, vy = b.y - a.y;
    float len2 = vx * vx + vy * vy;
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) {
            float px = x + 0.5f - a.x, py = y + 0.5f - a.y;
            // t is the nearest point along the line, held to 0..1 so that pixels beyond an end
            // measure to that end. When a equals b, t stays 0 and the result is a round dot.
            float t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.f, 1.f) : 0;
            float dx = px - vx * t, dy = py - vy * t;
            blend(x, y, c, coverage(std::sqrt(dx * dx + dy * dy) - r));
        }
}

// The outline closes itself, as the first edge runs from the last point to the first. Filling is
// even-odd, so an area the outline covers twice becomes a hole.
void Canvas::polygon(const std::vector<Pt>& pts, const Color& c) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (const Pt& p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    Span s = clip(x0, y0, x1, y1, w_, h_);
    size_t n = pts.size();
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            bool inside = false;
            float best = 1e30f;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                Pt a = pts[j], b = pts[i];
                // Counts the edges crossed by a ray going right from the pixel centre. The strict
                // test on both ends counts a shared vertex once, and it also means a.y and b.y
                // differ whenever the division runs.
                if ((b.y > py) != (a.y > py) && px < (a.x - b.x) * (py - b.y) / (a.y - b.y) + b.x)
                    inside = !inside;
                float vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy;
                float t =
                    len2 > 0 ? std::clamp(((px - a.x) * vx + (py - a.y) * vy) / len2, 0.f, 1.f) : 0;
                float dx = px - a.x - vx * t, dy = py - a.y - vy * t;
                // Squared distances are compared, so the square root is taken once per pixel
                // rather than once per edge.
                best = std::min(best, dx * dx + dy * dy);
            }
            float d = std::sqrt(best);
            blend(x, y, c, coverage(inside ? -d : d));
        }
}

void Canvas::drawCanvas(const Canvas& src, float ox, float oy, float scale) {
    if (scale <= 0) return;
    Span s = clip(ox, oy, ox + src.width() * scale, oy + src.height() * scale, w_, h_);
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) {
            // Box filter over the source pixels that fall inside this destination pixel.
            float sx0 = (x - ox) / scale, sx1 = (x + 1 - ox) / scale;
            float sy0 = (y - oy) / scale, sy1 = (y + 1 - oy) / scale;
            // Every source pixel touched counts in full, without weights. At scale 0.5 with ox =
            // 0, destination column 3 covers source 6 to 8 and averages columns 6 and 7.
            int ix0 = std::max(0, int(sx0)), ix1 = std::min(src.width(), int(std::ceil(sx1)));
            int iy0 = std::max(0, int(sy0)), iy1 = std::min(src.height(), int(std::ceil(sy1)));
            // The margin from clip has no source pixels behind it; skipping it also keeps n above
            // zero.
            if (ix0 >= ix1 || iy0 >= iy1) continue;
            float acc[4] = {0, 0, 0, 0};
            for (int sy = iy0; sy < iy1; ++sy)
                for (int sx = ix0; sx < ix1; ++sx) {
                    const float* p = src.at(sx, sy);
                    for (int k = 0; k < 4; ++k) acc[k] += p[k];
                }
            float n = float((ix1 - ix0) * (iy1 - iy0));
            // The average is taken on premultiplied values, so transparent neighbours do not tint
            // the colour of an edge.
            for (float& v : acc) v /= n;
            blendPremul(x, y, acc, 1);
        }
}

std::vector<uint8_t> Canvas::toRGBA8() const {
    std::vector<uint8_t> out(size_t(w_) * h_ * 4);
    for (size_t i = 0; i < size_t(w_) * h_; ++i) {
        const float* p = &px_[i * 4];
        float a = clamp01(p[3]);
        uint8_t* o = &out[i * 4];
        // Fully transparent pixels have no colour to recover, and dividing by their alpha would
        // fail.
        if (a <= 0) {
            o[0] = o[1] = o[2] = o[3] = 0;
            continue;
        }
        // Undoes the premultiplication: red stored as 0.5 with alpha 0.5 gives 0.5 * 510 = 255,
        // with alpha written as 128.
        float inv = 255.f / a;
        for (int k = 0; k < 3; ++k)
            o[k] = uint8_t(std::min(255.f, std::max(0.f, p[k] * inv)) + 0.5f);
        o[3] = uint8_t(a * 255 + 0.5f);
    }
    return out;
}

Bitmap halve(const Bitmap& src) {
    Bitmap out;
    // A side never drops below one pixel, so a 1-pixel side stays 1 however often the image is
    // halved.
    out.w = std::max(1, src.w / 2);
    out.h = std::max(1, src.h / 2);
    out.px.assign(size_t(out.w) * out.h * 4, 0.f);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            float* o = &out.px[(size_t(y) * out.w + x) * 4];
            int n = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    // Clamping repeats the last column or row when a side is one pixel long. A
                    // longer odd side loses its last one: width 5 becomes 2, which reads columns 0
                    // to 3. The source must have at least one pixel.
                    int sx = std::min(src.w - 1, x * 2 + dx), sy = std::min(src.h - 1, y * 2 + dy);
                    const float* p = src.at(sx, sy);
                    for (int k = 0; k < 4; ++k) o[k] += p[k];
                    ++n;
                }
            for (int k = 0; k < 4; ++k) o[k] /= float(n);
        }
    return out;
}

}  // namespace assetgen
