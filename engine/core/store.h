#pragma once
// The persistent key-value store: bools by key, kept in a small file in the writable directory.
// Every flush writes a new file and renames it over the old one, so a crash leaves the old or the
// new file, never a broken one. A missing or unreadable file reads as empty. The host may set a
// key from its own thread; reads on the game's thread see the latest write. A corrupt or
// unreadable file is kept aside, never overwritten.

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace eng {

// The store file's text for these values, and back. parseStoreText is false (with `why`) for
// text that is cut, damaged or not a store, leaving `out` as it was.
std::string storeText(const std::map<std::string, bool>& values);
bool parseStoreText(const std::string& text, std::map<std::string, bool>& out, std::string& why);

class Store {
  public:
    // Reads `dir`/kFileName if present. An unreadable or corrupt file is moved aside to
    // "<file>.bad-N" and the store starts empty (saying so on stderr); when it cannot be moved,
    // flushes are refused rather than replace it.
    explicit Store(std::filesystem::path dir);

    static constexpr const char* kFileName = "store.ini";

    bool getBool(const std::string& key, bool fallback = false) const;
    void setBool(const std::string& key, bool value);
    bool has(const std::string& key) const;
    // Writes the whole store to disk (temporary file, fsync, rename) unless the file already holds
    // exactly these values (then it touches nothing). Returns false on failure,
    // keeping the old file intact; the values stay in memory.
    bool flush();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path dir_;
    std::filesystem::path path_;
    mutable std::mutex mutex_;
    std::map<std::string, bool> values_;
    bool keptUnreadable_ = false;
    // The bytes the store file is known to hold (loaded or last written); unset when unknown.
    std::optional<std::string> onDisk_;
};

}  // namespace eng
