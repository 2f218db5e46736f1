#pragma once
// Images decoded on the CPU. The cache knows every image's size without a GPU; renderers upload
// pixels lazily and key their GPU copies on the Texture object.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/types.h"

namespace eng {

class Texture;
std::shared_ptr<Texture> decodeImageFile(const std::filesystem::path& path, std::string& error);

// Pixels that never change once made: whoever holds the pointer reads them safely on any thread,
// however long it keeps them, even after their texture has let them go.
using PixelBuffer = std::shared_ptr<const std::vector<uint8_t>>;

// A decoded image. Its name and size never change. Its CPU pixels may be let go once a renderer
// holds its own copy (a window's GPU texture), when they can be read again from the file they
// came from; a picture made in memory keeps them for good.
class Texture {
  public:
    std::string name;  // file name as asked for, e.g. "main_play.png"
    int width = 0;
    int height = 0;

    Texture() = default;
    Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);

    // Straight (not premultiplied) alpha, rows top to bottom; null once let go.
    PixelBuffer pixels() const;
    void setPixels(std::vector<uint8_t> rgba);
    size_t pixelBytes() const { return static_cast<size_t>(width) * height * 4; }

    // The file the pixels were decoded from (empty for a picture made in memory).
    const std::filesystem::path& sourceFile() const { return file_; }

    // Lets the CPU pixels go when they can be read again from the source file; true if they
    // went. Anyone holding them (a capture drawing on its worker) keeps its copy.
    bool letPixelsGo() const;
    // The pixels, decoded again from the source file when they were let go (not kept: the
    // caller holds them as long as it needs). Null and `error` when the file is gone, changed
    // since, or no longer the same picture.
    PixelBuffer pixelsOrReread(std::string& error) const;

  private:
    // Sets the source file, with its size and modification time as seen before it was read.
    friend std::shared_ptr<Texture> decodeImageFile(const std::filesystem::path& path,
                                                    std::string& error);

    mutable std::mutex mutex_;  // guards rgba_ only: the rest is fixed before anyone shares it
    mutable PixelBuffer rgba_;
    std::filesystem::path file_;
    std::string fileStamp_;
};

using TexturePtr = std::shared_ptr<const Texture>;

// Where asset files are looked up: a list of folders, searched in order.
class AssetPaths {
  public:
    void setRoots(std::vector<std::filesystem::path> roots) { roots_ = std::move(roots); }
    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    // Full path of an existing file with that name, or an empty path.
    std::filesystem::path find(const std::string& name) const;

  private:
    std::vector<std::filesystem::path> roots_;
};

class TextureCache {
  public:
    explicit TextureCache(const AssetPaths& paths) : paths_(paths) {}

    // The image by file name, loaded on first use. A missing or broken image prints one clear
    // error on stderr naming the file and returns nullptr (callers draw nothing, size 0 x 0).
    TexturePtr get(const std::string& name);
    // Drops every cached reference. Textures still held by sprites or recorded drawings live on.
    void removeAll();
    // Drops the cached textures nobody else holds.
    void removeUnused();
    size_t size() const { return cache_.size(); }

    // Lets every cache of the process share what any of them decoded, up to `budgetBytes` of
    // pixels (the least recently asked for go first; 0 turns sharing off and lets them go). For
    // runs that start many games one after another in one process (headless play-throughs), where
    // each game would otherwise decode the same pictures again. Keyed by the file's path, size and
    // modification time, so a file changed on disk is read again.
    static void shareDecodes(size_t budgetBytes);

  private:
    const AssetPaths& paths_;
    std::unordered_map<std::string, TexturePtr> cache_;
    std::unordered_set<std::string> failed_;  // reported once; retried after removeAll()
};

// Decodes a PNG (or any format stb_image reads) into RGBA. Returns nullptr and fills `error` on
// failure. Exposed for tools and tests.
std::shared_ptr<Texture> decodeImageFile(const std::filesystem::path& path, std::string& error);
// The same from the file's bytes (the texture's name is left empty).
std::shared_ptr<Texture> decodeImage(const std::string& bytes, std::string& error);

// The largest picture decoded: 4096 x 4096 (64 MB of pixels), four times the screen's size in
// each direction. Larger is a broken or hostile file, refused from its header before decoding.
inline constexpr long long kMaxImagePixels = 4096LL * 4096;
// A compressed file larger than this cannot be a picture within the pixel cap.
inline constexpr size_t kMaxImageFileBytes = 128u << 20;

}  // namespace eng
