// Images decoded on the CPU with stb_image, and the cache that knows every image's size.

#include "engine/core/texture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include <stb_image.h>

namespace eng {

std::filesystem::path AssetPaths::find(const std::string& name) const {
    if (name.empty()) return {};
    std::error_code ec;
    const std::filesystem::path p(name);
    if (p.is_absolute())
        return std::filesystem::is_regular_file(p, ec) ? p : std::filesystem::path{};
    for (const auto& root : roots_) {
        std::filesystem::path q = root / p;
        if (std::filesystem::is_regular_file(q, ec)) return q;
    }
    return {};
}

std::shared_ptr<Texture> decodeImageFile(const std::filesystem::path& path, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load_from_file(f, &w, &h, &channels, 4);
    std::fclose(f);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = std::string("not a readable image (") + (why ? why : "unknown reason") + ")";
        return nullptr;
    }
    if (w <= 0 || h <= 0) {
        stbi_image_free(data);
        error = "image has no pixels";
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->name = path.filename().string();
    tex->width = w;
    tex->height = h;
    tex->rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return tex;
}

TexturePtr TextureCache::get(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    // One error per broken file, not one per sprite that asks for it.
    if (failed_.count(name)) return nullptr;
    const std::filesystem::path path = paths_.find(name);
    if (path.empty()) {
        std::string where;
        for (const auto& r : paths_.roots()) where += (where.empty() ? "" : ", ") + r.string();
        std::cerr << "error: image \"" << name
                  << "\" not found (looked in: " << (where.empty() ? "no asset folders" : where)
                  << ")\n";
        failed_.insert(name);
        return nullptr;
    }
    std::string error;
    std::shared_ptr<Texture> tex = decodeImageFile(path, error);
    if (!tex) {
        std::cerr << "error: image \"" << name << "\" at " << path.string() << ": " << error
                  << "\n";
        failed_.insert(name);
        return nullptr;
    }
    tex->name = name;
    cache_.emplace(name, tex);
    return tex;
}

void TextureCache::removeAll() {
    cache_.clear();
    failed_.clear();  // a fixed file may be loaded again
}

void TextureCache::removeUnused() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        it = it->second.use_count() == 1 ? cache_.erase(it) : std::next(it);
    }
}

}  // namespace eng
