#pragma once
// The bundled activity scripts, in the order the autoplay plays them (by file name).

#include <algorithm>
#include <filesystem>
#include <vector>

inline std::vector<std::filesystem::path> bundledScriptFiles() {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(GF_SCRIPT_DIR, ec))
        if (e.path().extension() == ".play") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}
