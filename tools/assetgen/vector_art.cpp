/*
 * Supplies SVG text and turns it into bitmaps of premultiplied floats through librsvg and cairo.
 * The text can come from an emoji set, which has to be opened before a code point can be looked
 * up, or from a folder of drawings that are read on first request and kept. The SVG travels
 * between the steps as a plain string, so measuring a picture and then drawing it parses it twice.
 * Failures come back as false or null with the reason in `error`.
 */
#include "tools/assetgen/vector_art.h"

#include "tools/assetgen/manifest.h"

#include <librsvg/rsvg.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// librsvg reports through GError; this turns one into our error text and frees it.
std::string takeError(GError* e, const char* what) {
    // A null GError is fine and yields just `what`. The caller must not touch `e` afterwards.
    std::string s = std::string(what) + (e && e->message ? std::string(": ") + e->message : "");
    if (e) g_error_free(e);
    return s;
}

// unique_ptr skips its deleter for null, so the empty Handle of a failed load needs no check here.
struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

Handle load(const std::string& svg, std::string& error) {
    GError* e = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()),
                                              gsize(svg.size()), &e);
    if (!h) error = takeError(e, "the SVG does not parse");
    return Handle(h);
}

// The view box wins over width and height: viewBox="0 0 128 64" with width="100%" measures 128 by
// 64. Without a usable box, both lengths must be in pixels, because percentages and font-relative
// units have no size on their own.
bool viewBoxOf(RsvgHandle* h, double& w, double& h2) {
    gboolean hasW = false, hasH = false, hasBox = false;
    RsvgLength lw, lh;
    RsvgRectangle box;
    rsvg_handle_get_intrinsic_dimensions(h, &hasW, &lw, &hasH, &lh, &hasBox, &box);
    if (hasBox && box.width > 0 && box.height > 0) {
        w = box.width, h2 = box.height;
        return true;
    }
    if (hasW && hasH && lw.unit == RSVG_UNIT_PX && lh.unit == RSVG_UNIT_PX) {
        w = lw.length, h2 = lh.length;
        return w > 0 && h2 > 0;
    }
    return false;
}

}  // namespace

bool EmojiSet::open(const fs::path& dir, std::string& error) {
    std::string iconsText, charsText;
    if (!readFile((dir / "icons.json").string(), iconsText) ||
        !readFile((dir / "chars.json").string(), charsText)) {
        error = "the SVG emoji set is not in " + dir.string() +
                " (./dev or the build installs it with npm from assets/emoji)";
        return false;
    }
    try {
        auto icons = nlohmann::json::parse(iconsText);
        // An icon's own size wins, then the set's, then 16.
        int defW = icons.value("width", 16), defH = icons.value("height", 16);
        for (auto& [name, v] : icons.at("icons").items())
            icons_[name] = {v.at("body").get<std::string>(), v.value("width", defW),
                            v.value("height", defH)};
        // An alias without its own transform draws its parent.
        if (icons.contains("aliases"))
            for (auto& [name, v] : icons["aliases"].items()) {
                // Aliases copy their parent's entry, so this pass has to follow the icons. One
                // with an unknown parent is left out.
                auto parent = icons_.find(v.value("parent", ""));
                if (parent != icons_.end() && !v.contains("rotate") && !v.contains("hFlip") &&
                    !v.contains("vFlip"))
                    icons_[name] = parent->second;
            }
        const auto chars = nlohmann::json::parse(charsText);
        for (auto& [code, name] : chars.items()) chars_[code] = name.get<std::string>();
    } catch (const std::exception& e) {
        // An exception can strike halfway through; clearing the icons makes every later lookup
        // fail instead of serving part of a set.
        icons_.clear();
        error = dir.string() + " is not an Iconify JSON set: " + e.what();
        return false;
    }
    if (icons_.empty()) error = dir.string() + "/icons.json holds no icons";
    return !icons_.empty();
}

bool EmojiSet::svg(uint32_t cp, std::string& out, double& vw, double& vh,
                   std::string& error) const {
    char code[16];
    std::snprintf(code, sizeof code, "%x", cp);
    // Keys are lowercase hex without padding. 0x2764 is tried as "2764", then as "2764-fe0f", the
    // form with the emoji variation selector.
    auto c = chars_.find(code);
    if (c == chars_.end()) c = chars_.find(std::string(code) + "-fe0f");
    // A code point without a name and a name without an icon both end up as icons_.end(), so one
    // check covers both.
    auto icon = c == chars_.end() ? icons_.end() : icons_.find(c->second);
    if (icon == icons_.end()) {
        std::snprintf(code, sizeof code, "U+%04X", cp);
        error = std::string("the SVG emoji set has no ") + code;
        return false;
    }
    const Icon& i = icon->second;
    vw = i.width, vh = i.height;
    std::string w = std::to_string(i.width), h = std::to_string(i.height);
    // An icon body is only a fragment: it needs this root element, and the xlink namespace for any
    // xlink:href inside it.
    out =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "width=\"" +
        w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">" + i.body + "</svg>";
    return true;
}

// The lock is held while the file is read, so threads asking for the same name load it once.
// Drawings are held by pointer and a cached one is not replaced here, so the returned address
// survives later additions. Failures are not cached, so a later call tries the file again.
const Drawing* DrawingFolder::get(const std::string& name, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second.get();
    // Plain names only: a recipe must not reach outside the drawings folder.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name[0] == '.') {
        error = "drawing name '" + name + "' must be a plain file name";
        return nullptr;
    }
    auto d = std::make_unique<Drawing>();
    fs::path file = dir_ / (name + ".svg");
    if (!readFile(file.string(), d->svg)) {
        error = "no drawing " + file.string();
        return nullptr;
    }
    // <!-- param NAME #colour --> lines declare what a recipe may recolour.
    for (size_t at = 0; (at = d->svg.find("<!-- param ", at)) != std::string::npos;) {
        // The 11 skipped characters are the opening marker itself. "<!-- param body #ff0000 -->"
        // stores params["body"] = "#ff0000"; a marker with fewer than two words is ignored, and a
        // repeated name keeps its last colour. If "-->" is missing, the rest of the text is read
        // and the search ends.
        size_t end = d->svg.find("-->", at);
        std::istringstream words(d->svg.substr(at + 11, end - at - 11));
        std::string key, colour;
        if (words >> key >> colour) d->params[key] = colour;
        at = end;
    }
    // Taken before the move, which leaves `d` null.
    const Drawing* out = d.get();
    cache_[name] = std::move(d);
    return out;
}

bool svgViewBox(const std::string& svg, double& w, double& h, std::string& error) {
    Handle handle = load(svg, error);
    if (!handle) return false;
    if (!viewBoxOf(handle.get(), w, h)) {
        error = "the SVG has neither a view box nor a size in pixels";
        return false;
    }
    return true;
}

// `view` selects the part of the picture to draw, in view box units counted from its top left
// corner, and stretches it to w by h pixels. `out` is written only on success.
bool rasterise(const std::string& svg, int w, int h, Bitmap& out, std::string& error,
               const std::string& only, ViewRect view) {
    Handle handle = load(svg, error);
    if (!handle) return false;
    double vw = 0, vh = 0;
    if (!viewBoxOf(handle.get(), vw, vh)) {
        error = "the SVG has neither a view box nor a size in pixels";
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, vw, vh};
    if (view.w <= 0 || view.h <= 0) view = {0, 0, vw, vh};
    // Points are translated first and scaled second, the reverse of the call order. With w = 256,
    // view.x = 32 and view.w = 64 the scale is 4: x = 32 lands on pixel 0 and x = 96 on 256.
    // Swapping the calls would make the offset count in pixels.
    cairo_scale(cr, w / view.w, h / view.h);
    cairo_translate(cr, -view.x, -view.y);
    GError* e = nullptr;
    std::string id = "#" + only;
    // A single layer is drawn where it sits in the whole document, so parts rendered separately
    // with the same view line up.
    bool ok = only.empty() ? rsvg_handle_render_document(handle.get(), cr, &viewport, &e)
                           : rsvg_handle_render_layer(handle.get(), cr, id.c_str(), &viewport, &e);
    if (!ok) error = takeError(e, only.empty() ? "the SVG did not draw" : "no such part");
    cairo_destroy(cr);
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(surface);
    if (ok) {
        out.w = w, out.h = h;
        out.px.assign(size_t(w) * h * 4, 0.f);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < h; ++y) {
            // Rows are found by stride, since cairo may pad them beyond w * 4 bytes.
            const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
            for (int x = 0; x < w; ++x) {
                // Cairo keeps premultiplied ARGB in native 32-bit words, as we keep floats.
                uint32_t p = row[x];
                // Shifting whole words works in either byte order. 0x80400000 becomes red 64/255 =
                // 0.25 with alpha 128/255 = 0.5, already multiplied.
                float* o = &out.px[(size_t(y) * w + x) * 4];
                o[0] = ((p >> 16) & 255) / 255.f;
                o[1] = ((p >> 8) & 255) / 255.f;
                o[2] = (p & 255) / 255.f;
                o[3] = (p >> 24) / 255.f;
            }
        }
    }
    cairo_surface_destroy(surface);
    return ok;
}

fs::path findEmojiSet(const fs::path& sourceDir) {
    fs::path p = sourceDir / "assets/emoji/node_modules/@iconify-json/noto";
    std::error_code ec;
    // With the error_code overload, a path that can't be examined counts as absent instead of
    // throwing. An empty path means no set was found.
    return fs::exists(p / "icons.json", ec) ? p : fs::path{};
}

}  // namespace assetgen
