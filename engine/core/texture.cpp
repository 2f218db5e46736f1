// Images decoded on the CPU with stb_image, and the cache that knows every image's size.

#include "engine/core/texture.h"

#include <sys/stat.h>

#include <limits>
#include <list>
#include <mutex>

#include <stb_image.h>

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/png_fast_decode.h"

namespace eng {

// Turns an image name into a decoded RGBA picture that several owners can share. TextureCache::get
// tries its own map, then names that already failed, then a process-wide pool, and decodes only
// when none of them answers. decodeImageFile stamps and reads the file, and decodeImage checks the
// header before it makes pixels. The stamp serves twice: it lets a texture drop its pixels and
// read them back later, and it is part of the pool's key. The pool and each texture's pixel
// pointer have a mutex; a cache's own maps have none.
std::filesystem::path AssetPaths::find(const std::string& name) const {
    if (name.empty()) return {};
    std::error_code ec;
    const std::filesystem::path p(name);
    if (p.is_absolute())
        return std::filesystem::is_regular_file(p, ec) ? p : std::filesystem::path{};
    for (const auto& root : roots_) {
        // The first folder holding the name wins, so earlier roots override later ones. With the
        // error_code form, a folder that cannot be read counts as a miss instead of throwing.
        std::filesystem::path q = root / p;
        if (std::filesystem::is_regular_file(q, ec)) return q;
    }
    return {};
}

namespace {

// The file's size and modification time, or "" when it cannot be seen: a file written again
// since (even to the same size) has another stamp.
std::string fileStamp(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return std::to_string(st.st_size) + '\n' + std::to_string(st.st_mtim.tv_sec) + '.' +
           std::to_string(st.st_mtim.tv_nsec);
}

}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name(std::move(name)), width(width), height(height) {
    setPixels(std::move(rgba));
}

PixelBuffer Texture::pixels() const {
    std::lock_guard lock(mutex_);
    return rgba_;
}

void Texture::setPixels(std::vector<uint8_t> rgba) {
    auto made = std::make_shared<const std::vector<uint8_t>>(std::move(rgba));
    std::lock_guard lock(mutex_);
    rgba_ = std::move(made);
}

bool Texture::letPixelsGo() const {
    if (file_.empty() || fileStamp_.empty()) return false;
    // Locals are destroyed in reverse order, so declaring this before the lock is what puts the
    // release after the unlock.
    PixelBuffer going;  // freed outside the lock
    std::lock_guard lock(mutex_);
    going.swap(rgba_);
    // False on a second call, when the pixels had already gone.
    return going != nullptr;
}

PixelBuffer Texture::pixelsOrReread(std::string& error) const {
    // One locked copy of the pointer serves as both test and result, so a letPixelsGo on another
    // thread cannot empty it in between.
    if (PixelBuffer kept = pixels()) return kept;
    if (file_.empty()) {
        error = "no pixels, and no file to read them from";
        return nullptr;
    }
    if (fileStamp(file_) != fileStamp_) {
        error = file_.string() + " was changed or removed since it was read";
        return nullptr;
    }
    // Decoded into a separate texture, leaving this one's pixels null: each call after a let-go
    // decodes again.
    std::shared_ptr<Texture> again = decodeImageFile(file_, error);
    if (!again) {
        error = file_.string() + ": " + error;
        return nullptr;
    }
    // The file can still be replaced between the stamp check and the read, and width and height
    // must stay true for this texture.
    if (again->width != width || again->height != height) {
        error = file_.string() + " is no longer " + std::to_string(width) + " x " +
                std::to_string(height);
        return nullptr;
    }
    return again->pixels();
}

std::shared_ptr<Texture> decodeImageFile(const std::filesystem::path& path, std::string& error) {
    // Stamped before the read: a file written again during or after it never matches, so its
    // pixels, once let go, are never taken from a different picture.
    const std::string stamp = fileStamp(path);
    std::string bytes, why;
    switch (readRegularFile(path, {.maxBytes = kMaxImageFileBytes}, bytes, why)) {
        case ReadStatus::Missing:
            error = "cannot open: no such file";
            return nullptr;
        case ReadStatus::Failed:
            error = "cannot read: the file " + why;
            return nullptr;
        case ReadStatus::Ok:
            break;
    }
    std::shared_ptr<Texture> tex = decodeImage(bytes, error);
    if (tex) {
        // Only the last path component; TextureCache::get replaces it with the name it was asked
        // for.
        tex->name = path.filename().string();
        tex->file_ = path;
        tex->fileStamp_ = stamp;
    }
    return tex;
}

std::shared_ptr<Texture> decodeImage(const std::string& bytes, std::string& error) {
    // stb_image takes the length as an int. decodeImageFile asks for at most 128 MiB, so this
    // matters to callers passing bytes directly.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "image file too large";
        return nullptr;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header's size is checked before anything is decoded: a small file may claim a picture
    // of gigabytes.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        const char* why = stbi_failure_reason();
        error = std::string("not a readable image (") + (why ? why : "unknown reason") + ")";
        return nullptr;
    }
    if (w <= 0 || h <= 0) {
        error = "image has no pixels";
        return nullptr;
    }
    // Widened before multiplying, since 65536 x 65536 would overflow an int. The limit is on area,
    // not sides: 8192 x 2048 is exactly 16777216 and passes, 8192 x 2049 is refused.
    if (static_cast<long long>(w) * h > kMaxImagePixels) {
        error = "image of " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels is larger than the " + std::to_string(kMaxImagePixels) +
                " pixels an image may have";
        return nullptr;
    }
    // The quick PNG path goes first, and stb_image takes whatever it turns down. Its texture is
    // scoped to this if, so anything a failed attempt wrote is dropped.
    if (auto fast = std::make_shared<Texture>(); decodeCommonPng(bytes, kMaxImagePixels, *fast))
        return fast;
    // The final 4 forces RGBA output whatever the file holds; channels still receives the file's
    // own count.
    unsigned char* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        error = std::string("not a readable image (") + (why ? why : "unknown reason") + ")";
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(
        std::string(), w, h,
        std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4));
    // The texture has its own copy by now, so stb_image's buffer can go.
    stbi_image_free(pixels);
    return tex;
}

namespace {

// The decodes shared between caches: most recently used first, with a byte budget.
class SharedDecodes {
  public:
    static SharedDecodes& instance() {
        static SharedDecodes shared;
        return shared;
    }
    void setBudget(size_t bytes) {
        std::lock_guard lock(mutex_);
        budget_ = bytes;
        // A budget of 0 empties the pool here, as every entry has at least one pixel.
        trim();
    }
    // The key of the file at `path`, or empty when sharing is off or the file cannot be seen.
    std::string keyOf(const std::filesystem::path& path) {
        {
            std::lock_guard lock(mutex_);
            // The lock ends before the file is looked at, so a slow disk does not hold up other
            // caches.
            if (budget_ == 0) return {};
        }
        const std::string stamp = fileStamp(path);
        return stamp.empty() ? stamp : path.string() + '\n' + stamp;
    }
    std::shared_ptr<const Texture> find(const std::string& key) {
        std::lock_guard lock(mutex_);
        const auto at = index_.find(key);
        if (at == index_.end()) return nullptr;
        // splice moves the node without invalidating its iterator, so index_ needs no update.
        entries_.splice(entries_.begin(), entries_, at->second);
        return at->second->texture;
    }
    void add(const std::string& key, std::shared_ptr<const Texture> texture) {
        std::lock_guard lock(mutex_);
        // No lock is held between find and add, so two caches may decode the same file at once.
        // The first to arrive is pooled; the other's copy stays in its own cache.
        if (budget_ == 0 || index_.count(key)) return;
        // Counted from width and height, not from the pixels still held, so trim later subtracts
        // the same amount even if they were let go.
        bytes_ += texture->pixelBytes();
        entries_.push_front({key, std::move(texture)});
        index_.emplace(key, entries_.begin());
        // With a budget of 10000000 bytes, three 1024 x 768 pictures (3145728 each) fit and a
        // fourth pushes out the oldest. A picture bigger than the whole budget is itself dropped
        // at once.
        trim();
    }

  private:
    struct Entry {
        std::string key;
        std::shared_ptr<const Texture> texture;
    };
    void trim() {
        while (bytes_ > budget_ && !entries_.empty()) {
            bytes_ -= entries_.back().texture->pixelBytes();
            // Must precede pop_back, which destroys the key being read.
            index_.erase(entries_.back().key);
            entries_.pop_back();
        }
    }
    std::mutex mutex_;
    std::list<Entry> entries_;
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    size_t bytes_ = 0, budget_ = 0;
};

}  // namespace

void TextureCache::shareDecodes(size_t budgetBytes) {
    SharedDecodes::instance().setBudget(budgetBytes);
}

TexturePtr TextureCache::get(const std::string& name) {
    // A hit never looks at the disk, so a changed file is noticed only after its entry is dropped.
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    // One error per broken file, not one per sprite that asks for it.
    if (failed_.count(name)) return nullptr;
    const std::filesystem::path path = paths_.find(name);
    if (path.empty()) {
        std::string where;
        for (const auto& r : paths_.roots()) where += (where.empty() ? "" : ", ") + r.string();
        eng::log::error("image \"%s\" not found (looked in: %s)", name.c_str(),
                        where.empty() ? "no asset folders" : where.c_str());
        failed_.insert(name);
        return nullptr;
    }
    // Another cache's decode of the same file, under the same name, is this one's too.
    SharedDecodes& shared = SharedDecodes::instance();
    const std::string key = shared.keyOf(path);
    // The name is in the key because the texture carries it: one file asked for under two names
    // makes two entries.
    const std::string sharedKey = key.empty() ? key : key + '\n' + name;
    if (!key.empty())
        if (TexturePtr known = shared.find(sharedKey))
            return cache_.emplace(name, known).first->second;
    std::string error;
    std::shared_ptr<Texture> tex = decodeImageFile(path, error);
    if (!tex) {
        eng::log::error("image \"%s\" at %s: %s", name.c_str(), path.string().c_str(),
                        error.c_str());
        failed_.insert(name);
        return nullptr;
    }
    // Set before the texture is pooled, after which other caches may be reading it.
    tex->name = name;
    cache_.emplace(name, tex);
    if (!key.empty()) shared.add(sharedKey, tex);
    return tex;
}

void TextureCache::removeAll() {
    cache_.clear();
    failed_.clear();  // a fixed file may be loaded again
}

void TextureCache::removeUnused() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A count of 1 is this map's own reference. The pool's reference counts too, so a pooled
        // texture stays.
        it = it->second.use_count() == 1 ? cache_.erase(it) : std::next(it);
    }
}

}  // namespace eng
