// The persistent store. File format (text, one entry a line):
//
//   <magic> 1 <entries> <fnv1a-64 of everything after this line, 16 hex digits>
//   <key>=true
//   <key>=false
//
// Keys escape '%', '=', CR and LF as %25, %3D, %0D, %0A. The header's count and checksum let a
// reader tell a whole file from a cut or garbled one. A flush writes "<file>.tmp", fsyncs it and
// renames it over the file, then fsyncs the folder: a crash at any point leaves the old file or the
// new one. The temporary file is created exclusively and never through a link, and a store file
// that is not a regular file is never replaced. A file that fails its check (or cannot be read at
// all) is moved aside as "<file>.bad-N" and the store starts empty; if a whole temporary file is
// left over (a crash between its fsync and the rename), its values are taken instead.

#include "engine/core/store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/program_names.h"

namespace eng {

namespace {

// The program's own first word (ProgramNames, handed in by main/).
const char* magicWord() {
    return programNames().storeMagic.c_str();
}
constexpr int kVersion = 1;

uint64_t fnv1a(const std::string& s) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string escapeKey(const std::string& k) {
    std::string out;
    for (char c : k) {
        switch (c) {
            case '%':
                out += "%25";
                break;
            case '=':
                out += "%3D";
                break;
            case '\n':
                out += "%0A";
                break;
            case '\r':
                out += "%0D";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool unescapeKey(const std::string& k, std::string& out) {
    out.clear();
    for (size_t i = 0; i < k.size(); ++i) {
        if (k[i] != '%') {
            out += k[i];
            continue;
        }
        if (i + 2 >= k.size()) return false;
        const std::string code = k.substr(i + 1, 2);
        if (code == "25")
            out += '%';
        else if (code == "3D")
            out += '=';
        else if (code == "0A")
            out += '\n';
        else if (code == "0D")
            out += '\r';
        else
            return false;
        i += 2;
    }
    return true;
}

std::string serialize(const std::map<std::string, bool>& values) {
    std::string body;
    for (const auto& [k, v] : values) body += escapeKey(k) + (v ? "=true\n" : "=false\n");
    char header[96];
    std::snprintf(header, sizeof header, "%s %d %zu %016" PRIx64 "\n", magicWord(), kVersion,
                  values.size(), fnv1a(body));
    return header + body;
}

enum class Load { Ok, Missing, Bad };

// A store holds a handful of flags; anything near this size is not ours.
constexpr size_t kMaxStoreBytes = 1 << 20;

// Reads and checks one store file. `why` says what is wrong with a bad one.
Load loadFile(const std::filesystem::path& path, std::map<std::string, bool>& out,
              std::string& why) {
    std::string text;
    switch (readRegularFile(path, {.maxBytes = kMaxStoreBytes, .noFollow = true}, text, why)) {
        case ReadStatus::Missing:
            return Load::Missing;
        case ReadStatus::Failed:
            return Load::Bad;
        case ReadStatus::Ok:
            break;
    }
    return parseStoreText(text, out, why) ? Load::Ok : Load::Bad;
}

std::filesystem::path tempPathOf(const std::filesystem::path& p) {
    return std::filesystem::path(p.string() + ".tmp");
}

// Moves an unreadable store file to "<file>.bad-N" (the first free N) so that no flush replaces
// it: it may hold a child's progress that someone can still recover by hand.
bool keepAside(const std::filesystem::path& path, std::filesystem::path& aside) {
    for (int n = 1; n < 1000; ++n) {
        aside = path.string() + ".bad-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

}  // namespace

std::string storeText(const std::map<std::string, bool>& values) {
    return serialize(values);
}

bool parseStoreText(const std::string& text, std::map<std::string, bool>& out, std::string& why) {
    const size_t eol = text.find('\n');
    if (eol == std::string::npos) {
        why = "no header line";
        return false;
    }
    std::istringstream header(text.substr(0, eol));
    std::string magic, sum;
    int version = 0;
    size_t count = 0;
    if (!(header >> magic >> version >> count >> sum) || magic != magicWord()) {
        why = "not a store file";
        return false;
    }
    if (version != kVersion) {
        why = "unknown version " + std::to_string(version);
        return false;
    }
    const std::string body = text.substr(eol + 1);
    char expect[17];
    std::snprintf(expect, sizeof expect, "%016" PRIx64, fnv1a(body));
    if (sum != expect) {
        why = "checksum mismatch (cut short or damaged)";
        return false;
    }
    std::map<std::string, bool> values;
    std::istringstream lines(body);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t eq = line.rfind('=');
        std::string key;
        if (eq == std::string::npos || !unescapeKey(line.substr(0, eq), key)) {
            why = "bad line \"" + line + "\"";
            return false;
        }
        const std::string v = line.substr(eq + 1);
        if (v != "true" && v != "false") {
            why = "bad value in \"" + line + "\"";
            return false;
        }
        values[key] = v == "true";
    }
    if (values.size() != count) {
        why = "entry count mismatch";
        return false;
    }
    out = std::move(values);
    return true;
}

Store::Store(std::filesystem::path dir) : dir_(std::move(dir)), path_(dir_ / kFileName) {
    std::string why;
    const Load main = loadFile(path_, values_, why);
    const std::filesystem::path temp = tempPathOf(path_);
    if (main == Load::Ok) {
        // A temporary file beside a whole store is what a flush killed before its rename left.
        ::unlink(temp.c_str());
        onDisk_ = serialize(values_);
        return;
    }
    if (main == Load::Bad) {
        std::filesystem::path aside;
        if (keepAside(path_, aside)) {
            log::warning("store file %s is unreadable (%s); kept as %s, starting empty",
                         path_.c_str(), why.c_str(), aside.c_str());
        } else {
            keptUnreadable_ = true;
            log::error(
                "store file %s is unreadable (%s) and cannot be moved aside (%s); starting "
                "empty, and it is never overwritten",
                path_.c_str(), why.c_str(), std::strerror(errno));
        }
    }
    std::string tmpWhy;
    if (loadFile(temp, values_, tmpWhy) == Load::Ok) {
        log::warning("store recovered from the whole temporary file of an interrupted flush");
        // The flush is finished for it: the whole file takes the store's name.
        if (!keptUnreadable_) ::rename(temp.c_str(), path_.c_str());
    } else {
        values_.clear();
        ::unlink(temp.c_str());
    }
}

bool Store::getBool(const std::string& key, bool fallback) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void Store::setBool(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_[key] = value;
}

bool Store::has(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.count(key) != 0;
}

bool Store::flush() {
    // The lock is held through the write so two flushes (game and host thread) cannot land out of
    // order and leave the older values on disk.
    std::lock_guard<std::mutex> lock(mutex_);
    if (keptUnreadable_) {
        log::error("store flush to %s refused: the unreadable file there could not be moved aside",
                   path_.c_str());
        return false;
    }
    std::string data = serialize(values_);
    std::error_code ec;
    // Nothing changed since the last write: the file already holds these bytes (every screen
    // build flushes, mostly the same values), so no write, fsync or rename is needed. A file gone
    // from under us is written again.
    if (onDisk_ && *onDisk_ == data && std::filesystem::is_regular_file(path_, ec)) return true;
    onDisk_.reset();
    if (!dir_.empty()) std::filesystem::create_directories(dir_, ec);
    std::string error;
    if (!replaceFile(path_, data, error, tempPathOf(path_))) {
        log::error("store flush to %s failed (%s); the old file is kept", path_.c_str(),
                   error.c_str());
        return false;
    }
    onDisk_ = std::move(data);
    return true;
}

}  // namespace eng
