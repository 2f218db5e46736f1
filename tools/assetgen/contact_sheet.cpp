/*
 * Lays thumbnails out in a grid and saves it as one PNG. writeContactSheet fills an opaque
 * background, then gives each cell a checkerboard, the thumbnail over it and two centred label
 * lines, all drawn through Sheet::put. The result goes to encodePng and writeFileAtomic, which the
 * generator also uses for its own files. Thumbnails are read through pointers, so their canvases
 * must outlive the call.
 */
#include "tools/assetgen/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/assetgen/generate.h"

namespace assetgen {

namespace {

constexpr int kColumns = 16;
constexpr int kCellW = 160, kCellH = 176;
constexpr int kLabel = 13;  // text height of the two label lines

// The sheet is large (every image of the pack), so it is composed straight into 8-bit RGB.
struct Sheet {
    int w, h;
    std::vector<uint8_t> px;  // RGBA, opaque
    // Expects premultiplied colour: r, g and b are not multiplied by a. Pixels off the sheet are
    // dropped, and the alpha byte is left alone because the sheet is opaque from the start.
    void put(int x, int y, float r, float g, float b, float a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        uint8_t* d = &px[(size_t(y) * w + x) * 4];
        float k = 1 - a;
        d[0] = uint8_t(std::min(255.f, r * 255 + d[0] * k) + 0.5f);
        d[1] = uint8_t(std::min(255.f, g * 255 + d[1] * k) + 0.5f);
        d[2] = uint8_t(std::min(255.f, b * 255 + d[2] * k) + 0.5f);
    }
};

void label(Sheet& sheet, Glyphs& glyphs, const std::string& s, int cx, int y, float grey) {
    Bitmap m = glyphs.text(s, kLabel);
    // Long names shrink to fit the cell less 6 pixels, so text 308 wide is drawn at half size;
    // short ones are not enlarged.
    float scale = std::min(1.f, (kCellW - 6.f) / m.w);
    int w = int(m.w * scale), h = int(m.h * scale);
    int x0 = cx - w / 2;
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            int sx = std::min(m.w - 1, int(xx / scale)), sy = std::min(m.h - 1, int(yy / scale));
            float a = m.at(sx, sy)[3];
            // Only the text's alpha is used as a mask; the grey is multiplied by it because put
            // wants premultiplied colour.
            sheet.put(x0 + xx, y + yy, grey * a, grey * a, (grey + 0.05f) * a, a);
        }
}

}  // namespace

bool writeContactSheet(const std::vector<SheetCell>& cells, Glyphs& glyphs,
                       const std::filesystem::path& path, std::string& error) {
    // Rounds up, so 17 cells take 2 rows. The sheet itself has at least one row, which keeps the
    // image valid for an empty list.
    int rows = int((cells.size() + kColumns - 1) / kColumns);
    Sheet sheet{kColumns * kCellW, std::max(1, rows) * kCellH, {}};
    sheet.px.assign(size_t(sheet.w) * sheet.h * 4, 0);
    for (size_t i = 0; i < sheet.px.size(); i += 4) {
        sheet.px[i] = sheet.px[i + 1] = 247;
        sheet.px[i + 2] = 242;
        sheet.px[i + 3] = 255;
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        const SheetCell& c = cells[i];
        int cx = int(i % kColumns) * kCellW, cy = int(i / kColumns) * kCellH;
        int pad = (kCellW - kThumbSize) / 2;
        // Checkerboard under the picture's own rectangle only: its shape shows at a glance.
        const Canvas& t = *c.thumb;
        // Centres the thumbnail in the square of kThumbSize: one of 136 x 68 starts 12 pixels in
        // and 12 + 34 = 46 down.
        int ox = cx + (kCellW - t.width()) / 2, oy = cy + pad + (kThumbSize - t.height()) / 2;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) {
                float g = ((x / 8) + (y / 8)) % 2 ? 0.78f : 1.f;
                sheet.put(ox + x, oy + y, g, g, g, 1);
                const float* p = t.at(x, y);
                sheet.put(ox + x, oy + y, p[0], p[1], p[2], std::min(1.f, p[3]));
            }
        int ly = cy + pad + kThumbSize + 3;
        label(sheet, glyphs, c.name, cx + kCellW / 2, ly, 0.1f);
        label(sheet, glyphs, std::to_string(c.width) + " x " + std::to_string(c.height),
              cx + kCellW / 2, ly + kLabel + 1, 0.4f);
    }
    std::string png = encodePng(sheet.px.data(), sheet.w, sheet.h);
    // The result is not checked here: if the folder is missing, writeFileAtomic cannot open its
    // file and reports that.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return writeFileAtomic(path, png.data(), png.size(), error);
}

}  // namespace assetgen
