#pragma once
// One PNG showing every image of the pack in a grid, each on a checkerboard (so transparent
// parts show) with its name and size underneath, for reviewing the art at a glance.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/glyphs.h"

namespace assetgen {

constexpr int kThumbSize = 136;  // longest side of an image's picture in its cell

struct SheetCell {
    std::string name;
    int width = 0, height = 0;
    const Canvas* thumb = nullptr;
};

bool writeContactSheet(const std::vector<SheetCell>& cells, Glyphs& glyphs,
                       const std::filesystem::path& path, std::string& error);

}  // namespace assetgen
