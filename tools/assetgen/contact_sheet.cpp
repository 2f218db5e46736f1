#include "tools/assetgen/contact_sheet.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/generate.h"

namespace assetgen {

namespace {

constexpr int kColumns = 16;
constexpr int kCellW = 160, kCellH = 176;
constexpr int kLabel = 13;  // text height of the two label lines

void label(Canvas& sheet, Glyphs& glyphs, const std::string& s, int cx, int y, const Color& c) {
    Bitmap m = glyphs.text(s, kLabel);
    float scale = std::min(1.f, (kCellW - 6.f) / m.w);
    int w = int(m.w * scale), h = int(m.h * scale);
    int x0 = cx - w / 2;
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            int sx = std::min(m.w - 1, int(xx / scale)), sy = std::min(m.h - 1, int(yy / scale));
            int px = x0 + xx, py = y + yy;
            if (px < 0 || py < 0 || px >= sheet.width() || py >= sheet.height()) continue;
            sheet.blend(px, py, c, m.at(sx, sy)[3]);
        }
}

}  // namespace

bool writeContactSheet(const std::vector<SheetCell>& cells, Glyphs& glyphs,
                       const std::filesystem::path& path, std::string& error) {
    int rows = int((cells.size() + kColumns - 1) / kColumns);
    Canvas sheet(kColumns * kCellW, std::max(1, rows) * kCellH);
    sheet.fill(Color{0.97f, 0.97f, 0.95f, 1});
    for (size_t i = 0; i < cells.size(); ++i) {
        const SheetCell& c = cells[i];
        int cx = int(i % kColumns) * kCellW, cy = int(i / kColumns) * kCellH;
        int pad = (kCellW - kThumbSize) / 2;
        // Checkerboard under the picture's own rectangle only: its size shows at a glance.
        const Canvas& t = *c.thumb;
        int ox = cx + (kCellW - t.width()) / 2, oy = cy + pad + (kThumbSize - t.height()) / 2;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) {
                bool dark = ((x / 8) + (y / 8)) % 2;
                sheet.blend(ox + x, oy + y, dark ? Color{0.78f, 0.78f, 0.8f, 1} : Color{1, 1, 1, 1},
                            1);
            }
        sheet.drawCanvas(t, float(ox), float(oy), 1);
        int ly = cy + pad + kThumbSize + 3;
        label(sheet, glyphs, c.name, cx + kCellW / 2, ly, Color{0.1f, 0.1f, 0.15f, 1});
        label(sheet, glyphs, std::to_string(c.width) + " x " + std::to_string(c.height),
              cx + kCellW / 2, ly + kLabel + 1, Color{0.4f, 0.4f, 0.45f, 1});
    }
    std::vector<uint8_t> px = sheet.toRGBA8();
    std::string png = encodePng(px.data(), sheet.width(), sheet.height());
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return writeFileAtomic(path, png.data(), png.size(), error);
}

}  // namespace assetgen
