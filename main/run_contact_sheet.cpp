/*
 * Shrinks a list of screenshots into one PNG with up to four pictures a row. writeContactSheet
 * sizes and fills the sheet, decodes the shots one at a time and has shrinkInto average each into
 * its cell. Every cell has the same size, so a shot of another shape is stretched to fit.
 */
#include <algorithm>

#include "engine/core/renderer.h"
#include "engine/core/texture.h"
#include "main/run.h"

namespace run {
namespace {

constexpr int kThumbW = 256, kThumbH = 192, kGap = 8, kColumns = 4;

// Box-filters `src` down into the w x h cell at (x0, y0) of `sheet`.
void shrinkInto(const eng::Texture& src, eng::Pixels& sheet, int x0, int y0) {
    const eng::PixelBuffer pixels = src.pixels();  // just decoded: never let go
    const std::vector<uint8_t>& rgba = *pixels;
    for (int y = 0; y < kThumbH; ++y) {
        // Each small row averages its share of source rows: a 768 high shot gives 4 rows to each
        // of the 192. The max keeps at least one row when the source is smaller, so n is never
        // zero below.
        const int sy0 = y * src.height / kThumbH,
                  sy1 = std::max(sy0 + 1, (y + 1) * src.height / kThumbH);
        for (int x = 0; x < kThumbW; ++x) {
            const int sx0 = x * src.width / kThumbW,
                      sx1 = std::max(sx0 + 1, (x + 1) * src.width / kThumbW);
            unsigned sum[4] = {0, 0, 0, 0}, n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx, ++n)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += rgba[(static_cast<size_t>(sy) * src.width + sx) * 4 + c];
            uint8_t* out = &sheet.rgba[(static_cast<size_t>(y0 + y) * sheet.width + x0 + x) * 4];
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(sum[c] / n);
            out[3] = 255;  // a screenshot shows what is on screen: no see-through holes
        }
    }
}

}  // namespace

bool writeContactSheet(const std::vector<std::filesystem::path>& shots,
                       const std::filesystem::path& out, std::string& error) {
    if (shots.empty()) {
        error = "no screenshots";
        return false;
    }
    const int n = static_cast<int>(shots.size());
    // Rows round up: 5 shots give 4 columns and (5 + 3) / 4 = 2 rows, a sheet of 1064 x 408.
    const int cols = std::min(n, kColumns), rows = (n + kColumns - 1) / kColumns;
    eng::Pixels sheet;
    sheet.width = kGap + cols * (kThumbW + kGap);
    sheet.height = kGap + rows * (kThumbH + kGap);
    // Fills every byte with 40, alpha included; the next loop makes the dark grey opaque.
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 40);
    for (size_t i = 3; i < sheet.rgba.size(); i += 4) sheet.rgba[i] = 255;
    for (int i = 0; i < n; ++i) {
        std::string why;
        auto tex = eng::decodeImageFile(shots[i], why);
        if (!tex || tex->width <= 0 || tex->height <= 0 || !tex->pixels())
            continue;  // leave its cell dark
        // Shot 5 lands in column 1, row 1, at x = 8 + 264 = 272 and y = 8 + 200 = 208.
        shrinkInto(*tex, sheet, kGap + (i % kColumns) * (kThumbW + kGap),
                   kGap + (i / kColumns) * (kThumbH + kGap));
    }
    return eng::writePng(sheet, out.string(), error);
}

}  // namespace run
